/*
 * Holds the loaded offers, keeps the active ones sorted, and matches them to the display
 * components registered for their display types. Offers enter through LoadStateWithConfiguration
 * or AddOffer, which hand them to offers_, their sole owner; activeOffers_ and the components only
 * borrow pointers. Activation and deactivation change the active list, and components learn of
 * offers through OnRegister, OnOfferIsReady and OnOfferDeactivated. The clock is pushed to the
 * offers, and it is saved with their records through the current storage. Because of the
 * borrowing, teardown has to release components and the active list before the offers, as Cleanup
 * does.
 */
#include "promo/engine/PromoSystem.h"

#include <algorithm>
#include <exception>

#include "platform/log/Log.h"
#include "promo/engine/ActionManager.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/storage/XmlPromoStorage.h"

namespace Orvex::PromoSystem {

namespace {

// Sorts downwards: the greater value gives -1 and so comes first. CompareValues(5, 3) is -1, (3,
// 5) is 1 and (4, 4) is 0, which sends Compare on to its next key.
int CompareValues(auto a, auto b) { return a > b ? -1 : (a < b ? 1 : 0); }

// The default store is built on the first call, so a process that sets its own storage before any
// use never creates it.
IPromoStorage& DefaultStorage() {
    static XmlPromoStorage storage;
    return storage;
}

}  // namespace

int OfferPriorityComparer::Compare(const Offer& a, const Offer& b) {
    // The enum is compared by its numeric value, greater first. An offer of type value 2 precedes
    // one of type value 1 whatever their priorities are.
    if (int c = CompareValues(static_cast<std::int32_t>(a.Config()->offerType),
                              static_cast<std::int32_t>(b.Config()->offerType));
        c != 0) {
        return c;
    }
    if (int c = CompareValues(a.OfferPriority, b.OfferPriority); c != 0) return c;
    // Here less comes first, the reverse of CompareValues. With 60 and 300 left, the offer with 60
    // leads; with 0 and 300 this key is passed over and the activation time decides.
    const std::int64_t badgeA = a.GetBadgeRemainingTime();
    const std::int64_t badgeB = b.GetBadgeRemainingTime();
    if (badgeA > 0 && badgeB > 0 && badgeA != badgeB) return badgeA < badgeB ? -1 : 1;
    if (int c = CompareValues(a.LastActivationTimestamp, b.LastActivationTimestamp); c != 0) return c;
    // Names sort upwards, so "A" precedes "B". Two offers compare as 0 only when their names are
    // equal too.
    const int names = a.OfferName().compare(b.OfferName());
    return names < 0 ? -1 : (names > 0 ? 1 : 0);
}

PromoSystem& PromoSystem::Instance() {
    static PromoSystem instance;
    return instance;
}

// Takes effect on the next Storage() call; nothing is moved from the previous store. The caller
// keeps ownership, so the object must outlive its use here or be replaced first.
void PromoSystem::SetStorage(IPromoStorage* storage) { storage_ = storage; }

IPromoStorage& PromoSystem::Storage() { return storage_ != nullptr ? *storage_ : DefaultStorage(); }

// Linear search by exact name; the first match wins. The pointer is borrowed and stays valid until
// Cleanup destroys the offers.
Offer* PromoSystem::GetOffer(std::string_view offerName) const {
    for (const auto& offer : offers_) {
        if (offer->OfferName() == offerName) return offer.get();
    }
    return nullptr;
}

void PromoSystem::SetCurrentTimestamp(std::int64_t timestamp) {
    // An equal timestamp passes on purpose of the strict comparison: with the clock at 100, 90 is
    // dropped, while 100 is sent to the offers again.
    if (timestamp < currentTimestamp_) return;
    // Set before the loop, so an offer that asks for CurrentTimestamp() while handling the change
    // already reads the new time.
    currentTimestamp_ = timestamp;
    // An offer's handlers never add offers, but index anyway.
    for (std::size_t i = 0; i < offers_.size(); ++i) offers_[i]->SetCurrentTimestamp(timestamp);
}

Offer& PromoSystem::AddOffer(std::unique_ptr<Offer> offer) {
    // The reference is taken before the move empties the pointer. It stays valid afterwards
    // because the offer lives on the heap and growth of offers_ moves only the pointers. The
    // argument must not be null.
    Offer& added = *offer;
    if (std::none_of(offers_.begin(), offers_.end(),
                     [&](const auto& held) { return held.get() == &added; })) {
        offers_.push_back(std::move(offer));
    }
    AddToActive(added);
    return added;
}

void PromoSystem::SortActive() {
    std::sort(activeOffers_.begin(), activeOffers_.end(), OfferPriorityComparer{});
}

void PromoSystem::AddToActive(Offer& offer) {
    // Unlike OfferActivated, this path asks the offer first whether it belongs in the list, so
    // AddOffer can call it for any offer.
    if (!offer.IsActiveCandidate()) return;
    if (std::find(activeOffers_.begin(), activeOffers_.end(), &offer) != activeOffers_.end()) return;
    activeOffers_.push_back(&offer);
    SortActive();
}

// Sorts even when the offer was already listed, because its sort keys, such as the activation
// time, may have changed since the last sort.
void PromoSystem::OfferActivated(Offer& offer) {
    if (std::find(activeOffers_.begin(), activeOffers_.end(), &offer) == activeOffers_.end()) {
        activeOffers_.push_back(&offer);
    }
    SortActive();
}

void PromoSystem::OfferDeactivated(Offer& offer) {
    // The offer leaves the list before the components hear of it, so a component that asks for its
    // offers during the callback no longer gets this one.
    std::erase(activeOffers_, &offer);
    RemoveOfferFromComponents(offer);
}

void PromoSystem::AddOfferToComponents(Offer& offer) {
    for (IPromotionComponent* component : GetComponentsWithDisplayTypesOfOffer(offer)) {
        std::vector<Offer*> offers = GetOffersForComponent(*component);
        // A component for which no offer qualifies is not called. The list passed is the
        // component's full current selection, and the offer that prompted the call need not be in
        // it.
        if (!offers.empty()) component->OnOfferIsReady(offer, offers);
    }
}

void PromoSystem::RemoveOfferFromComponents(Offer& offer, const std::vector<IPromotionComponent*>* components,
                                            const IPromotionComponent* caller, bool onlyAutoDisplays) {
    // A local copy, so a callback that changes the caller's list does not disturb the loop. A null
    // list means the components found through the offer's own displays.
    const std::vector<IPromotionComponent*> found =
        components != nullptr ? *components : GetComponentsWithDisplayTypesOfOffer(offer);
    for (IPromotionComponent* component : found) {
        // A component that starts the removal passes itself as caller and is spared its own
        // notification.
        if (component == caller) continue;
        if (onlyAutoDisplays && !component->ShowsAutoDisplays()) continue;
        component->OnOfferDeactivated(offer);
    }
}

// Refreshes the offer's displays for all types (nullopt), then looks each one up in the
// registration map. The result follows the order of the offer's displays; types without a
// registered component are skipped, and an offer without a config or displays gives an empty list.
std::vector<IPromotionComponent*> PromoSystem::GetComponentsWithDisplayTypesOfOffer(Offer& offer) {
    std::vector<IPromotionComponent*> result;
    if (!offer.Config()) return result;
    offer.UpdateDisplayConfigs(std::nullopt);
    if (!offer.Displays) return result;
    for (const PromotionDisplay& display : *offer.Displays) {
        if (auto it = componentPerDisplayType_.find(display.DisplayType);
            it != componentPerDisplayType_.end()) {
            result.push_back(it->second);
        }
    }
    return result;
}

std::vector<Offer*> PromoSystem::GetOffersForComponent(const IPromotionComponent& component) {
    std::vector<Offer*> result;
    // Zero slots give no offers, a positive count is the limit, and a negative count means no
    // limit, since the check after each addition applies only above zero.
    const std::int32_t slots = component.NumberOfDisplays();
    if (slots == 0) return result;
    std::vector<Offer*> candidates;
    candidates.reserve(activeOffers_.size());
    for (Offer* offer : activeOffers_) {
        // Priorities are refreshed before sorting because the order of activeOffers_ may rest on
        // older ones. The sort works on a copy, which leaves activeOffers_ as it is.
        offer->UpdateOfferPriority();
        candidates.push_back(offer);
    }
    std::sort(candidates.begin(), candidates.end(), OfferPriorityComparer{});
    for (Offer* offer : candidates) {
        for (const DisplayType& type : component.DisplayTypes()) {
            // The display for this type must be refreshed before GetDisplay is asked for it, and
            // visibility before IsVisible is read.
            offer->UpdateDisplayConfigs(type);
            if (offer->GetDisplay(type) == nullptr) continue;
            offer->UpdateIsVisible();
            // The search in result keeps an offer that fits several display types from taking more
            // than one slot. With 2 slots and sorted candidates A, B, C that all qualify, A and B
            // are returned and C is never examined.
            if (!offer->IsVisible() || !offer->IsReady() || !component.OfferMeetsRequirementsToShow(*offer) ||
                std::find(result.begin(), result.end(), offer) != result.end()) {
                continue;
            }
            result.push_back(offer);
            if (slots > 0 && static_cast<std::int32_t>(result.size()) >= slots) return result;
        }
    }
    return result;
}

bool PromoSystem::ShowOfferForDisplayType(std::string_view displayTypeName, Offer& offer) {
    for (IPromotionComponent* component : GetComponentsWithDisplayTypesOfOffer(offer)) {
        // The first component whose main display type has this name decides the result, even if
        // its ShowOffer returns false. With no such component the answer is false.
        if (component->GetMainDisplayType(false).GetName() == displayTypeName)
            return component->ShowOffer(offer);
    }
    return false;
}

void PromoSystem::RegisterDisplayComponent(IPromotionComponent& component) {
    for (const DisplayType& type : component.DisplayTypes()) {
        // The first component to hold a display type keeps it. OnRegister is reached only when no
        // type was found taken.
        if (componentPerDisplayType_.contains(type)) return;
        componentPerDisplayType_.emplace(type, &component);
    }
    component.OnRegister(GetOffersForComponent(component));
}

void PromoSystem::UnregisterDisplayComponent(const IPromotionComponent& component) {
    // Only the types this component holds: a component that found its types
    // taken must not take them from the one that holds them.
    for (const DisplayType& type : component.DisplayTypes()) {
        auto it = componentPerDisplayType_.find(type);
        if (it != componentPerDisplayType_.end() && it->second == &component)
            componentPerDisplayType_.erase(it);
    }
}

void PromoSystem::SetIsReady(bool value, std::string_view offerName) {
    Offer* offer = GetOffer(offerName);
    if (offer == nullptr) {
        Platform::Log::Error("PromoSystem: SetIsReady for an offer that is not loaded: " +
                             std::string(offerName));
        return;
    }
    offer->SetIsReady(value);
}

void PromoSystem::UpdateIsEnabled() {
    // Uses the stored clock, so SetCurrentTimestamp or LoadSystemState should have run for the
    // answer to reflect the present time.
    for (std::size_t i = 0; i < offers_.size(); ++i) offers_[i]->UpdateIsEnabled(currentTimestamp_);
}

void PromoSystem::ProcessFocusedOffersState() {
    for (std::size_t i = 0; i < activeOffers_.size(); ++i) activeOffers_[i]->ProcessPendingDismissEvents();
}

void PromoSystem::LoadSystemState() {
    // Written directly, without the check in SetCurrentTimestamp and without telling the offers.
    // With no stored timestamp the clock keeps its value.
    if (auto stored = Storage().LoadTimestamp()) currentTimestamp_ = *stored;
    Storage().LoadPersistenceKeys(persistence_);
    ActionManager::LoadWaitingActions();
}

void PromoSystem::LoadStateWithConfiguration(const std::vector<std::shared_ptr<OfferConfig>>& configs) {
    offerConfiguration_.insert(offerConfiguration_.end(), configs.begin(), configs.end());
    bool added = false;
    for (const auto& config : configs) {
        if (!config) continue;
        // Stays null both when nothing is stored and when reading throws, so either case reaches
        // InstantiateOffer below.
        std::unique_ptr<Offer> stored;
        try {
            stored = Storage().LoadOffer(config->campaignId, config->OfferId());
        } catch (const std::exception& error) {
            Platform::Log::Error("PromoSystem: the stored record of " + config->offerName +
                                 " cannot be read and is dropped: " + error.what());
        }
        if (stored) {
            // A record that refuses its config is discarded, and no fresh offer replaces it in
            // this pass.
            if (!stored->SetConfigAfterLoad(config)) continue;
            Offer& offer = AddOffer(std::move(stored));
            added = true;
            // Only an offer restored as enabled and active asks for its visual assets here; one
            // newly instantiated does not.
            if (offer.IsEnabled && offer.OfferState == OfferState::Active) {
                if (DeliveryDelegate* delivery = PromoManager::DeliveryDelegate()) {
                    if (delivery->OfferSetStateActiveCallback) delivery->OfferSetStateActiveCallback(*config);
                    delivery->RequestVisualAssets(*config);
                }
            }
        } else if (std::unique_ptr<Offer> offer = config->InstantiateOffer()) {
            AddOffer(std::move(offer));
            added = true;
        }
    }
    if (!added && !configs.empty() && configs.front()) UnloadConfiguration(configs.front()->campaignId);
}

void PromoSystem::SaveAllData() {
    IPromoStorage& storage = Storage();
    storage.StartBulkSave();
    try {
        // Offers marked shouldSkipSaveState get no record of their own, yet they are in the list
        // handed to SavePersistenceKeys below.
        for (const auto& offer : offers_) {
            if (!offer->Config()->shouldSkipSaveState) storage.SaveOffer(*offer);
        }
        storage.SaveTimestamp(currentTimestamp_);
        std::vector<const Offer*> offers;
        for (const auto& offer : offers_) offers.push_back(offer.get());
        storage.SavePersistenceKeys(persistence_, offers);
    } catch (...) {
        storage.StopBulkSave();
        throw;
    }
    storage.StopBulkSave();
}

void PromoSystem::SaveOfferData(const Offer& offer) {
    // Skipped offers leave the stored timestamp untouched as well.
    if (!offer.Config() || offer.Config()->shouldSkipSaveState) return;
    Storage().SaveOffer(offer);
    Storage().SaveTimestamp(currentTimestamp_);
}

void PromoSystem::SaveCampaignData(std::string_view campaignId) {
    for (const auto& offer : offers_) {
        if (offer->Config()->campaignId == campaignId) Storage().SaveOffer(*offer);
    }
    Storage().SaveTimestamp(currentTimestamp_);
}

void PromoSystem::UnloadConfiguration(const std::string& campaignId) {
    if (DeliveryDelegate* delivery = PromoManager::DeliveryDelegate())
        delivery->UnloadConfiguration(campaignId);
}

void PromoSystem::UnloadLayoutsAndConfigurations() {
    DeliveryDelegate* delivery = PromoManager::DeliveryDelegate();
    if (delivery == nullptr) return;
    for (const auto& offer : offers_) {
        const std::string& campaignId = offer->Config()->campaignId;
        // Layouts go before the configuration of their campaign. The configuration call is made
        // once per offer, so a campaign with three offers is unloaded three times.
        if (offer->Displays) {
            for (const PromotionDisplay& display : *offer->Displays)
                delivery->UnloadLayout(campaignId, display.DisplayName);
        }
        delivery->UnloadConfiguration(campaignId);
    }
}

void PromoSystem::ClosePromoComponentDisplays() {
    // Iterates over a copy, since closing a display may lead a component to unregister, which
    // erases from the map.
    const auto components = componentPerDisplayType_;
    for (const auto& [type, component] : components) component->CloseDisplay();
}

void PromoSystem::Cleanup() {
    // Needs offers_ for the campaign and display names, just as the next call needs the
    // registration map, so both run before anything is cleared.
    UnloadLayoutsAndConfigurations();
    ClosePromoComponentDisplays();
    // Live components keep borrowed offers: they let them go before the offers do.
    const std::vector<IPromotionComponent*> live = PromotionComponentRegistry::Components();
    for (IPromotionComponent* component : live) component->OnPromotionSystemCleared();
    PromoEventDispatcher::CleanUp();
    // The raw pointers go before the offers they point to. The storage choice in storage_ is kept.
    activeOffers_.clear();
    offers_.clear();
    offerConfiguration_.clear();
    componentPerDisplayType_.clear();
    persistence_.ClearPersistenceKeys();
    ActionManager::ClearWaitingActions();
    currentTimestamp_ = 0;
}

// Keeps the offers, configurations and registered components, unlike Cleanup. The clock is
// assigned directly because SetCurrentTimestamp would refuse to go back to 0.
void PromoSystem::Reset() {
    activeOffers_.clear();
    for (std::size_t i = 0; i < offers_.size(); ++i) offers_[i]->Reset();
    currentTimestamp_ = 0;
}

}  // namespace Orvex::PromoSystem
