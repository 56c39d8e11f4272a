#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "promo/engine/ActionManager.h"
#include "promo/engine/Offer.h"

namespace Orvex::PromoSystem {

class DataAccessPersistenceManager;

// Where the promotion system keeps its records in the user scope: offers by
// offerId in the domain of their campaignId, and in the domain "PromoSystem"
// the clock ("Timestamp"), the waiting actions and the frozen data-access
// values. Main thread only.
class IPromoStorage {
public:
    virtual ~IPromoStorage() = default;

    [[nodiscard]] virtual std::optional<std::int64_t> LoadTimestamp() = 0;
    virtual void SaveTimestamp(std::int64_t timestamp) = 0;
    // A stored offer built with its stored fields and parameterless triggers,
    // before SetConfigAfterLoad; null when none is stored. Throws when the
    // record cannot be read.
    [[nodiscard]] virtual std::unique_ptr<Offer> LoadOffer(const std::string& campaignId,
                                                           const std::string& offerId) = 0;
    virtual void SaveOffer(const Offer& offer) = 0;
    [[nodiscard]] virtual std::optional<WaitingActions> LoadWaitingActions() = 0;
    virtual void SaveWaitingActions(const WaitingActions& actions) = 0;
    // The older record of waiting actions (a list of actions), and its removal.
    [[nodiscard]] virtual std::optional<std::vector<ActionConfig>> LoadLegacyWaitingActions() = 0;
    virtual void DeleteLegacyWaitingActions() = 0;
    virtual void LoadPersistenceKeys(DataAccessPersistenceManager& manager) = 0;
    virtual void SavePersistenceKeys(const DataAccessPersistenceManager& manager,
                                     const std::vector<const Offer*>& offers) = 0;
    // A bulk save collects changes and writes them at its end.
    virtual void StartBulkSave() = 0;
    virtual void StopBulkSave() = 0;
    // A display component's state (its cooldown), a text under the
    // component's key in the domain "PromoSystem"; none when not stored.
    [[nodiscard]] virtual std::optional<std::string> LoadDisplayState(const std::string& key) = 0;
    virtual void SaveDisplayState(const std::string& key, const std::string& value) = 0;
};

// Records kept in memory: the tests' store (the default store is
// XmlPromoStorage). Offers keep their scalar fields, displays, pending
// dismiss names and counters; their triggers are not kept.
class MemoryPromoStorage final : public IPromoStorage {
public:
    struct OfferRecord {
        OfferState State = OfferState::NotStarted;
        bool IsInterrupted = false;
        bool IsAuto = false;
        bool IsVisible = true;
        bool IsEnabled = true;
        std::int64_t StartTimestamp = -1;
        std::int64_t EndTimestamp = -1;
        std::int64_t EndOfActivationTimestamp = -1;
        std::int64_t LastActivationTimestamp = -1;
        std::int64_t CurrentTimestamp = -1;
        std::int32_t OfferPriority = 0;
        std::optional<std::vector<PromotionDisplay>> Displays;
        std::vector<std::string> PendingDismissEventsDisplayTypes;
        std::vector<ActionInfo> actionInfos;
    };
    using OfferKey = std::pair<std::string, std::string>;  // campaignId, offerId

    [[nodiscard]] std::optional<std::int64_t> LoadTimestamp() override { return timestamp; }
    void SaveTimestamp(std::int64_t value) override { timestamp = value; }
    [[nodiscard]] std::unique_ptr<Offer> LoadOffer(const std::string& campaignId,
                                                   const std::string& offerId) override;
    void SaveOffer(const Offer& offer) override;
    [[nodiscard]] std::optional<WaitingActions> LoadWaitingActions() override { return waitingActions; }
    void SaveWaitingActions(const WaitingActions& actions) override {
        waitingActions = actions;
        ++waitingActionSaves;
    }
    [[nodiscard]] std::optional<std::vector<ActionConfig>> LoadLegacyWaitingActions() override {
        return legacyWaitingActions;
    }
    void DeleteLegacyWaitingActions() override { legacyWaitingActions.reset(); }
    void LoadPersistenceKeys(DataAccessPersistenceManager&) override {}
    void SavePersistenceKeys(const DataAccessPersistenceManager&, const std::vector<const Offer*>&) override {
        ++persistenceKeySaves;
    }
    void StartBulkSave() override { ++bulkDepth; }
    void StopBulkSave() override { --bulkDepth; }
    [[nodiscard]] std::optional<std::string> LoadDisplayState(const std::string& key) override {
        auto it = displayStates.find(key);
        return it == displayStates.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void SaveDisplayState(const std::string& key, const std::string& value) override {
        displayStates[key] = value;
    }

    std::optional<std::int64_t> timestamp;
    std::map<OfferKey, OfferRecord> offers;
    std::map<OfferKey, int> offerSaves;
    std::optional<WaitingActions> waitingActions;
    int waitingActionSaves = 0;
    std::optional<std::vector<ActionConfig>> legacyWaitingActions;
    int persistenceKeySaves = 0;
    int bulkDepth = 0;
    std::map<std::string, std::string> displayStates;
    // Set to make the next SaveOffer throw (a failing store).
    bool failNextOfferSave = false;
};

}  // namespace Orvex::PromoSystem
