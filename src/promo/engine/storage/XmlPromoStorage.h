#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "promo/engine/PromoStorage.h"

namespace Orvex::PromoSystem {

// The promotion records as XML (PromoRecords) in the persistence service's
// user scope (StorageUtils): each offer under its offerId in the domain of
// its campaignId; "Timestamp", "PersistenceInfo" and the waiting actions in
// the domain "PromoSystem". Nothing here deletes an offer or a campaign
// domain. Main thread only.
//
// An offer record that cannot be read throws from LoadOffer (the promotion
// system logs it and starts the offer afresh; the stored bytes stay until
// the new offer is stored). An unreadable clock, waiting-action or
// frozen-value record is logged as an error and reads as absent, so start-up
// goes on.
class XmlPromoStorage final : public IPromoStorage {
public:
    [[nodiscard]] std::optional<std::int64_t> LoadTimestamp() override;
    void SaveTimestamp(std::int64_t timestamp) override;
    [[nodiscard]] std::unique_ptr<Offer> LoadOffer(const std::string& campaignId,
                                                   const std::string& offerId) override;
    void SaveOffer(const Offer& offer) override;
    [[nodiscard]] std::optional<WaitingActions> LoadWaitingActions() override;
    void SaveWaitingActions(const WaitingActions& actions) override;
    [[nodiscard]] std::optional<std::vector<ActionConfig>> LoadLegacyWaitingActions() override;
    void DeleteLegacyWaitingActions() override;
    // Adds each stored value to the manager (a key it holds already is
    // refused there with an error).
    void LoadPersistenceKeys(DataAccessPersistenceManager& manager) override;
    void SavePersistenceKeys(const DataAccessPersistenceManager& manager,
                             const std::vector<const Offer*>& offers) override;
    void StartBulkSave() override;
    void StopBulkSave() override;
    [[nodiscard]] std::optional<std::string> LoadDisplayState(const std::string& key) override;
    void SaveDisplayState(const std::string& key, const std::string& value) override;
};

}  // namespace Orvex::PromoSystem
