#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "promo/engine/DataAccessPersistenceManager.h"
#include "promo/engine/IPromotionComponent.h"
#include "promo/engine/Offer.h"
#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

class IPromoStorage;

// Orders offers for the active list and for each component: offer type, then
// priority (higher first), then badge time left (less first, only when both
// are positive and differ), then the later activation, then the name.
struct OfferPriorityComparer {
    // Negative when a comes first.
    [[nodiscard]] static int Compare(const Offer& a, const Offer& b);
    [[nodiscard]] bool operator()(const Offer* a, const Offer* b) const { return Compare(*a, *b) < 0; }
};

// Every loaded offer, the active ones in priority order, the component
// registered per display type and the promotion clock. One instance for the
// life of the process; Cleanup empties it. Main thread only.
class PromoSystem {
public:
    static constexpr std::string_view PromoSystemDomain = "PromoSystem";
    static constexpr std::string_view TimestampSaveKey = "Timestamp";

    [[nodiscard]] static PromoSystem& Instance();

    PromoSystem(const PromoSystem&) = delete;
    PromoSystem& operator=(const PromoSystem&) = delete;

    // The record store (borrowed; null restores the default, the XML records
    // in the persistence service).
    void SetStorage(IPromoStorage* storage);
    [[nodiscard]] IPromoStorage& Storage();

    [[nodiscard]] const std::vector<std::unique_ptr<Offer>>& Offers() const noexcept { return offers_; }
    [[nodiscard]] const std::vector<Offer*>& ActiveOffers() const noexcept { return activeOffers_; }
    [[nodiscard]] const std::map<DisplayType, IPromotionComponent*>& ComponentPerDisplayType()
        const noexcept {
        return componentPerDisplayType_;
    }
    [[nodiscard]] std::int64_t CurrentTimestamp() const noexcept { return currentTimestamp_; }
    [[nodiscard]] ::Orvex::PromoSystem::DataAccessPersistenceManager&
    DataAccessPersistenceManager() noexcept {
        return persistence_;
    }

    [[nodiscard]] Offer* GetOffer(std::string_view offerName) const;
    // Ignores a value earlier than the clock: the clock never runs back.
    void SetCurrentTimestamp(std::int64_t timestamp);
    // Takes ownership; an offer already held is not added again.
    Offer& AddOffer(std::unique_ptr<Offer> offer);
    void AddToActive(Offer& offer);
    void OfferActivated(Offer& offer);
    void OfferDeactivated(Offer& offer);
    void ShowOfferDisplay(Offer& offer) { AddOfferToComponents(offer); }
    void HideOfferForEveryDisplay(Offer& offer) { RemoveOfferFromComponents(offer); }
    void AddOfferToComponents(Offer& offer);
    void RemoveOfferFromComponents(Offer& offer,
                                   const std::vector<IPromotionComponent*>* components = nullptr,
                                   const IPromotionComponent* caller = nullptr,
                                   bool onlyAutoDisplays = false);
    [[nodiscard]] std::vector<IPromotionComponent*> GetComponentsWithDisplayTypesOfOffer(Offer& offer);
    [[nodiscard]] std::vector<Offer*> GetOffersForComponent(const IPromotionComponent& component);
    bool ShowOfferForDisplayType(std::string_view displayTypeName, Offer& offer);
    void RegisterDisplayComponent(IPromotionComponent& component);
    void UnregisterDisplayComponent(const IPromotionComponent& component);
    // An offer name that is not loaded is logged and ignored.
    void SetIsReady(bool value, std::string_view offerName);
    void UpdateIsEnabled();
    void ProcessFocusedOffersState();

    void LoadSystemState();
    // A stored record that cannot be read is logged and dropped: the offer
    // starts afresh.
    void LoadStateWithConfiguration(const std::vector<std::shared_ptr<OfferConfig>>& configs);

    // The bulk save is closed also when a step fails; the failure then
    // propagates.
    void SaveAllData();
    void SaveOfferData(const Offer& offer);
    void SaveCampaignData(std::string_view campaignId);

    void UnloadLayoutsAndConfigurations();
    void UnloadConfiguration(const std::string& campaignId);
    void ClosePromoComponentDisplays();
    void Cleanup();
    void Reset();

private:
    PromoSystem() = default;
    void SortActive();

    std::vector<std::unique_ptr<Offer>> offers_;
    std::vector<Offer*> activeOffers_;
    std::vector<std::shared_ptr<OfferConfig>> offerConfiguration_;
    std::map<DisplayType, IPromotionComponent*> componentPerDisplayType_;
    std::int64_t currentTimestamp_ = 0;
    ::Orvex::PromoSystem::DataAccessPersistenceManager persistence_;
    IPromoStorage* storage_ = nullptr;
};

}  // namespace Orvex::PromoSystem
