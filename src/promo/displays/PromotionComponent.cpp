/*
 * Keeps a component's list of offers, picks the current one and takes its layout from request to
 * screen. The promotion system fills the lists through OnRegister, OnOfferIsReady and
 * OnOfferDeactivated, and derived classes choose the next offer in GetNextOffer. A request reuses
 * a live instance or loads a template that comes back through ReceivedLayout, which binds a new
 * instance and passes it to AddDisplayToScene. Closing reports the dismissal, moves on to the next
 * offer and refreshes the components. The cooldown helpers at the end store one text per component
 * or family.
 */
#include "promo/displays/PromotionComponent.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "promo/displays/IOfferDependent.h"
#include "promo/displays/PromoLayoutSeams.h"
#include "promo/engine/ActionManager.h"
#include "promo/engine/DataAccessPersistenceManager.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoStorage.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

namespace {

// Keys of the domain "PromoSystem" that belong to the engine's own records.
bool IsReservedStateKey(const std::string& key) {
    // The empty key counts as reserved, so a component with neither a family nor a name has no
    // stored cooldown state.
    return key.empty() || key == PromoSystem::TimestampSaveKey ||
           key == ActionManager::WaitingActionsSaveKey || key == ActionManager::LegacyWaitingActionsSaveKey ||
           key == DataAccessPersistenceManager::DataAccessPersistenceKey;
}

}  // namespace

LayoutTemplate LayoutTemplateFrom(const std::any& layout) {
    using Platform::Assets::NodeTemplate;
    // any_cast matches the exact stored type and does no pointer conversion, so the const and the
    // non-const shared pointer each need their own attempt. An empty value matches neither and
    // gives null.
    if (const auto* shared = std::any_cast<std::shared_ptr<NodeTemplate>>(&layout)) return *shared;
    if (const auto* constant = std::any_cast<std::shared_ptr<const NodeTemplate>>(&layout)) return *constant;
    return nullptr;
}

// Repeats the removal done in OnDisable and OnDestroy, so that the registry holds no dangling
// pointer whichever way the component goes. Remove is therefore called for components that have
// already left.
PromotionComponent::~PromotionComponent() { PromotionComponentRegistry::Remove(this); }

bool PromotionComponent::ShouldSendAnalyticsEvents() const {
    if (CurrentOffer == nullptr) return false;
    const PromotionDisplay* display = MainDisplayOf(*CurrentOffer);
    return ResolveTernary(display != nullptr ? display->SendAnalyticsEvents : TernaryBoolean::Default,
                          sendAnalyticsEvents);
}

bool PromotionComponent::ShouldKeepInFocusIfDeactivatedWhileOnFocus() const {
    if (CurrentOffer == nullptr) return false;
    const PromotionDisplay* display = MainDisplayOf(*CurrentOffer);
    return ResolveTernary(
        display != nullptr ? display->KeepInFocusIfDeactivatedWhileOnFocus : TernaryBoolean::Default,
        keepInFocusIfDeactivatedWhileOnFocus);
}

void PromotionComponent::SetCurrentOfferIndex(std::int32_t value) {
    const auto count = static_cast<std::int32_t>(OffersOfType.size());
    // With three offers, -1 selects index 2, 3 wraps to 0 and -2 clears. The empty list must be
    // caught first: there -1 would become count - 1, which is -1 again, and index the vector out
    // of range.
    if (count == 0 || value < GetPreviousOfferValue) {
        currentOfferIndex = -1;
        CurrentOffer = nullptr;
        return;
    }
    if (value == GetPreviousOfferValue) value = count - 1;
    if (value >= count) value = 0;
    currentOfferIndex = value;
    CurrentOffer = OffersOfType[static_cast<std::size_t>(value)];
}

std::int32_t PromotionComponent::GetOfferIndexInList(const std::string& offerId) const {
    for (std::size_t i = 0; i < OffersOfType.size(); ++i) {
        if (OffersOfType[i] != nullptr && OffersOfType[i]->OfferId() == offerId)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

bool PromotionComponent::OfferIndexInListIsValid(std::int32_t index) const noexcept {
    return index >= 0 && index < static_cast<std::int32_t>(OffersOfType.size());
}

DisplayType PromotionComponent::GetMainDisplayType(bool isAnalyticsDisplayType) const {
    (void)isAnalyticsDisplayType;
    return displayTypes.empty() ? DisplayType() : displayTypes.front();
}

std::string PromotionComponent::MainDisplayTypeName() const { return GetMainDisplayType(false).GetName(); }

// Returns the offer's own display object, so writes through it reach the offer, unlike writes to
// the copies in DisplaysToShow.
PromotionDisplay* PromotionComponent::MainDisplayOf(const Offer& offer) const {
    // GetDisplay only looks; the offer is the promotion system's.
    return const_cast<Offer&>(offer).GetDisplay(GetMainDisplayType(false));
}

bool PromotionComponent::OfferMeetsRequirementsToShow(const Offer& offer) const {
    return MainDisplayOf(offer) != nullptr;
}

bool PromotionComponent::ShowOffer(Offer& offer) {
    (void)offer;
    IsCurrentDisplayAuto = false;
    return true;
}

void PromotionComponent::OnRegister(const std::vector<Offer*>& offers) {
    OffersOfType = offers;
    DisplaysToShow.emplace();
    // Positions of offers without a main-type display. They are collected first and erased
    // afterwards, because erasing inside the loop would shift the entries still to be visited.
    std::vector<std::size_t> without;
    for (std::size_t i = 0; i < OffersOfType.size(); ++i) {
        const PromotionDisplay* display =
            OffersOfType[i] != nullptr ? MainDisplayOf(*OffersOfType[i]) : nullptr;
        if (display != nullptr) {
            DisplaysToShow->push_back(*display);
        } else {
            without.push_back(i);
        }
    }
    // Erases from the back so that the remaining positions stay valid: for {1, 3}, entry 3 goes
    // first and entry 1 has not moved. What is left lines up with DisplaysToShow again.
    for (auto it = without.rbegin(); it != without.rend(); ++it) {
        OffersOfType.erase(OffersOfType.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    if (CurrentOffer == nullptr) return;
    // The old current offer is searched for by address and dereferenced only when it is in the new
    // list. If it is gone, the offer now at the same index takes over, or the first one when the
    // list has become too short; an empty list clears the current offer.
    if (std::find(OffersOfType.begin(), OffersOfType.end(), CurrentOffer) != OffersOfType.end()) {
        SetCurrentOfferIndex(GetOfferIndexInList(CurrentOffer->OfferId()));
    } else {
        SetCurrentOfferIndex(
            currentOfferIndex < static_cast<std::int32_t>(OffersOfType.size()) ? currentOfferIndex : 0);
    }
}

void PromotionComponent::OnPromotionSystemLoad() {
    OffersOfType.clear();
    DisplaysToShow.emplace();
    SetCurrentOfferIndex(ResetOfferValue);
}

void PromotionComponent::OnPromotionSystemCleared() {
    // Closing comes first because it still calls into the current offer. It also moves on to
    // another offer, so the lists and the current offer are cleared last, in
    // OnPromotionSystemLoad.
    if (IsShowingDisplay()) CloseDisplay();
    DestroyLayouts();
    currentDisplayObject.Reset();
    OnPromotionSystemLoad();
}

void PromotionComponent::OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) {
    const PromotionDisplay* display = MainDisplayOf(offer);
    if (!OfferMeetsRequirementsToShow(offer) || display == nullptr) return;
    OffersOfType = offers;
    auto found = std::find(OffersOfType.begin(), OffersOfType.end(), &offer);
    if (found == OffersOfType.end() || !DisplaysToShow) return;
    const auto index = static_cast<std::int32_t>(found - OffersOfType.begin());
    // Clamped so that the insert position is never past the end of DisplaysToShow, even when that
    // list is shorter than the offer's index.
    const auto at = std::min(static_cast<std::size_t>(index), DisplaysToShow->size());
    DisplaysToShow->insert(DisplaysToShow->begin() + static_cast<std::ptrdiff_t>(at), *display);
    // An offer inserted at or before the current one pushes it back by one: with current index 1
    // and a new offer at 0 or 1, the index becomes 2 and CurrentOffer stays the same.
    if (currentOfferIndex >= 0 && currentOfferIndex >= index) ++currentOfferIndex;
    if (CurrentOffer == nullptr) {
        GetNextOffer();
        return;
    }
    // Here another offer is already current, so a load started for the new one is a look-ahead;
    // ReceivedLayout drops its template unless that offer has become current by then.
    if (ShouldFetchAssetForOffer(index)) RequestLayoutFromPromotionDisplay(&(*DisplaysToShow)[at]);
}

void PromotionComponent::OnOfferDeactivated(Offer& offer) {
    auto indexOf = [&]() -> std::int32_t {
        auto it = std::find(OffersOfType.begin(), OffersOfType.end(), &offer);
        return it == OffersOfType.end() ? -1 : static_cast<std::int32_t>(it - OffersOfType.begin());
    };
    std::int32_t index = indexOf();
    if (index < 0) return;
    if (&offer == CurrentOffer) {
        CloseDisplay();
        // CloseDisplay runs the derived class's GetNextOffer, which may change the list, so the
        // position found before it can't be relied on and is looked up again.
        index = indexOf();
        if (index >= 0) RemoveAt(index);
        --currentOfferIndex;
        GetNextOffer();
        return;
    }
    RemoveAt(index);
    // Removing an entry before the current one moves it forward: with current index 2 and entry 0
    // removed, the index becomes 1. CurrentOffer itself is untouched.
    if (currentOfferIndex >= 0 && currentOfferIndex >= index) --currentOfferIndex;
}

// Checks the index against each list separately, so an index out of range for one leaves that list
// as it is. It does not adjust currentOfferIndex; that is left to the caller.
void PromotionComponent::RemoveAt(std::int32_t index) {
    const auto at = static_cast<std::ptrdiff_t>(index);
    if (index >= 0 && index < static_cast<std::int32_t>(OffersOfType.size()))
        OffersOfType.erase(OffersOfType.begin() + at);
    if (DisplaysToShow && index >= 0 && index < static_cast<std::int32_t>(DisplaysToShow->size())) {
        DisplaysToShow->erase(DisplaysToShow->begin() + at);
    }
}

const PromotionDisplay* PromotionComponent::CurrentDisplay() const {
    if (!DisplaysToShow || currentOfferIndex < 0 ||
        currentOfferIndex >= static_cast<std::int32_t>(DisplaysToShow->size()))
        return nullptr;
    // Points into the vector, so the result is valid only until DisplaysToShow is next changed.
    return &(*DisplaysToShow)[static_cast<std::size_t>(currentOfferIndex)];
}

// An instance destroyed elsewhere leaves its entry in the map; such an entry counts as no layout
// and is overwritten when ReceivedLayout stores a new instance.
Platform::GameObject* PromotionComponent::LayoutFor(const std::string& offerId) const {
    auto it = offerIdToLayout.find(offerId);
    if (it == offerIdToLayout.end()) return nullptr;
    Platform::GameObject* instance = it->second.Get();
    return instance != nullptr && instance->IsAlive() ? instance : nullptr;
}

bool PromotionComponent::LayoutAllowsShowing() const {
    LayoutDelegate* layout = PromoManager::LayoutDelegate();
    return layout == nullptr || layout->CanShowPromotionDisplayForComponent(*this);
}

void PromotionComponent::RefreshAllPromotionComponents() {
    if (LayoutDelegate* layout = PromoManager::LayoutDelegate()) layout->RefreshPromotionComponents();
}

void PromotionComponent::RequestLayoutFromPromotionDisplay(const PromotionDisplay* display) {
    if (display == nullptr || display->DisplayName.empty()) return;
    // The display is matched to its offer by id, not by position, and nothing is loaded for an
    // offer that is no longer listed.
    const std::int32_t index = GetOfferIndexInList(display->OfferId);
    if (index < 0) return;
    if (Platform::GameObject* instance = LayoutFor(display->OfferId)) {
        AddDisplayToScene(instance, display->OfferId);
        return;
    }
    DeliveryDelegate* delivery = PromoManager::DeliveryDelegate();
    if (delivery == nullptr) {
        Platform::Log::Error("PromotionComponent: no delivery hook to load the layout " +
                             display->DisplayName);
        return;
    }
    // The campaign of the offer the layout belongs to (the current offer's
    // is another campaign's for a look-ahead load of an offer of another).
    const Offer* owner = OffersOfType[static_cast<std::size_t>(index)];
    const std::string campaign = owner->Config() ? owner->Config()->CampaignId() : std::string();
    // The load can finish after this component is destroyed. The callback holds a weak handle
    // instead of `this` and does nothing once the component is gone.
    Platform::Handle<PromotionComponent> self(this);
    delivery->LoadLayoutForOffer(
        campaign, display->OfferId, display->DisplayName, display->DisplayType,
        [self](const std::any& layout, const std::string& offerId, DisplayType type) {
            if (PromotionComponent* component = self.Get())
                component->ReceivedLayout(LayoutTemplateFrom(layout), offerId, type);
        });
}

void PromotionComponent::ReceivedLayout(const LayoutTemplate& layoutTemplate, const std::string& offerId,
                                        DisplayType displayType) {
    (void)displayType;
    // The current offer may have changed while the load ran, so its id is compared again when the
    // template arrives.
    if (layoutTemplate == nullptr || CurrentOffer == nullptr || CurrentOffer->OfferId() != offerId) return;
    // A second load of the same layout (two requests in flight) finds the
    // first one's instance, which may be on screen: that one stays.
    if (Platform::GameObject* existing = LayoutFor(offerId)) {
        AddDisplayToScene(existing, offerId);
        return;
    }
    Platform::GameObject* instance = InstantiateLayout(layoutTemplate, *CurrentOffer, nullptr);
    if (instance == nullptr) return;
    // Recorded before the instance is added to the scene, so that LayoutFor already finds it while
    // AddDisplayToScene runs and DestroyLayouts will clean it up.
    offerIdToLayout[offerId] = Platform::Handle<Platform::GameObject>(instance);
    AddDisplayToScene(instance, offerId);
}

namespace {

// The components of type T on `root` and on the objects under it whose own
// active flag is set (the root counts whatever its flag: a layout instance
// is deactivated until it is shown).
template <class T>
void CollectOnActiveObjects(const Platform::GameObject& root, std::vector<T*>& found, bool first) {
    for (T* component : root.GetComponents<T>()) {
        found.push_back(component);
        if (first) return;
    }
    // Walks depth first, with a parent's components before its children's. An inactive child ends
    // its whole branch, even if objects below it have their own flag set. With `first` set,
    // `found` has to be empty at the start, since any entry stops the search.
    for (const Platform::GameObject* child : root.Children()) {
        if (!child->ActiveSelf()) continue;
        CollectOnActiveObjects(*child, found, first);
        if (first && !found.empty()) return;
    }
}

}  // namespace

IPromoSetComponent* PromotionComponent::FindPromoSet(const Platform::GameObject& instance) {
    std::vector<IPromoSetComponent*> found;
    CollectOnActiveObjects(instance, found, true);
    return found.empty() ? nullptr : found.front();
}

Platform::GameObject* PromotionComponent::InstantiateLayout(const LayoutTemplate& layoutTemplate,
                                                            Offer& offer, Platform::GameObject* parent) {
    if (layoutTemplate == nullptr) return nullptr;
    Platform::GameObject* instance = layoutTemplate->Instantiate(parent);
    // Filling and binding run code of the layout's own components, which may destroy the instance.
    // The weak handle shows that afterwards, where the raw pointer would dangle.
    Platform::Handle<Platform::GameObject> alive(instance);
    if (IPromoSetComponent* set = FindPromoSet(*instance)) {
        Platform::Task<void> fill = set->ProcessPromoSet(offer, GetMainDisplayType(false), true);
        (void)fill;
    }
    if (!alive) return nullptr;
    std::vector<IActionComponent*> actions;
    CollectOnActiveObjects(*instance, actions, false);
    for (IActionComponent* action : actions) action->SetPromotionComponent(this);
    // Components such as PromoTimerBase set themselves up from SetOffer, so their text is written
    // before the layout is shown.
    for (IOfferDependent* dependent : instance->GetComponentsInChildren<IOfferDependent>(true)) {
        dependent->SetOffer(&offer);
    }
    if (!alive) return nullptr;
    // Deactivated only after all binding is done; whoever puts the layout on screen has to
    // activate it.
    instance->SetActive(false);
    return instance;
}

void PromotionComponent::AddDisplayToScene(Platform::GameObject* object, const std::string& offerId) {
    SetOfferDisplayed(object, offerId);
}

void PromotionComponent::SetOfferDisplayed(Platform::GameObject* object, const std::string& offerId) {
    (void)object;
    (void)offerId;
    // Everything below acts on the current offer and ignores both arguments, so the caller must
    // have made the displayed offer current.
    if (CurrentOffer == nullptr) return;
    const std::string name = MainDisplayTypeName();
    if (ShouldKeepInFocusIfDeactivatedWhileOnFocus())
        CurrentOffer->AddFocusedCountAndRegisterForDismissedEvent(name);
    // Marks the display held by the offer. The copy in DisplaysToShow keeps the state it had when
    // it was listed.
    if (PromotionDisplay* display = MainDisplayOf(*CurrentOffer)) display->Shown = true;
    if (ShouldSendAnalyticsEvents() && name != UnnamedDisplayTypeName) {
        PromoAnalytics::SendImpressionEvent(CurrentOffer->AnalyticsIds(), name, displayGenerationType);
    }
}

bool PromotionComponent::ShouldFetchAssetForOffer(std::int32_t offerIndex) const {
    (void)offerIndex;
    return true;
}

void PromotionComponent::SendGotDismissedEvents() {
    if (CurrentOffer != nullptr) CurrentOffer->SendGotDismissedEvents(MainDisplayTypeName());
}

// Reports the click only; closing the display is a separate call to CloseDisplay.
void PromotionComponent::OnBackButtonPress() {
    if (CurrentOffer == nullptr) return;
    PromoAnalytics::SendClickEvent(InteractionType::Close, CurrentOffer->AnalyticsIds(),
                                   MainDisplayTypeName(), displayGenerationType);
}

void PromotionComponent::CloseDisplay() {
    if (CurrentOffer == nullptr) return;
    // The dismissal and the triggers belong to the offer being closed, so they must come before
    // GetNextOffer, which may replace CurrentOffer. The refresh is last, so the layout hook sees
    // the component with its next offer already chosen.
    SendGotDismissedEvents();
    CurrentOffer->ActivatePopUpTriggerAndDeactivateDismissTrigger();
    GetNextOffer();
    RefreshAllPromotionComponents();
}

void PromotionComponent::Refresh() {
    if (IsShowingDisplay() || CurrentOffer == nullptr || !LayoutAllowsShowing()) return;
    RequestCurrentOfferLayout();
}

void PromotionComponent::DestroyLayouts() {
    for (auto& [offerId, instance] : offerIdToLayout) {
        // Handles whose instance is already gone give null and are skipped. currentDisplayObject
        // is not reset here.
        if (Platform::GameObject* node = instance.Get()) Platform::Object::Destroy(node);
    }
    offerIdToLayout.clear();
}

void PromotionComponent::FindComponentManager() {
    componentManager = GetComponent<IGenericPromotionComponentManager>();
}

void PromotionComponent::OnEnable() {
    // Joins the live components before registering, because registration is answered with
    // OnRegister. OnDisable undoes the two steps in reverse order.
    PromotionComponentRegistry::Add(this);
    EnableHook();
}

void PromotionComponent::OnDisable() {
    DisableHook();
    PromotionComponentRegistry::Remove(this);
}

void PromotionComponent::OnDestroy() {
    PromotionComponentRegistry::Remove(this);
    // After a normal disable the map is already empty and this does nothing; it catches instances
    // created since.
    DestroyLayouts();
}

void PromotionComponent::EnableHook() {
    FindComponentManager();
    PromoManager::RegisterDisplayComponent(*this);
}

void PromotionComponent::DisableHook() {
    // Stays set while CloseDisplay and its GetNextOffer run, which lets derived classes tell a
    // shutdown from an ordinary close. Unregistering comes before closing, and the layouts are
    // destroyed only after the close has finished.
    disabling = true;
    PromoManager::UnregisterDisplayComponent(*this);
    if (IsShowingDisplay()) CloseDisplay();
    DestroyLayouts();
    disabling = false;
}

std::string PromotionComponent::CooldownKey() const {
    return promotionComponentFamily.empty() ? promotionComponentName : promotionComponentFamily;
}

std::optional<std::string> PromotionComponent::LoadCooldownState() const {
    const std::string key = CooldownKey();
    // A reserved key reads as no stored state, so the system's own records are never taken for a
    // cooldown.
    if (IsReservedStateKey(key)) return std::nullopt;
    return PromoSystem::Instance().Storage().LoadDisplayState(key);
}

void PromotionComponent::SaveCooldownState(const std::string& value) const {
    const std::string key = CooldownKey();
    // Writing under a reserved key would overwrite a record of the promotion system, so the state
    // is dropped and an error logged.
    if (IsReservedStateKey(key)) {
        Platform::Log::Error(
            "PromotionComponent: the cooldown key '" + key +
            "' is empty or one of the promotion system's own records; the state is not stored");
        return;
    }
    PromoSystem::Instance().Storage().SaveDisplayState(key, value);
}

std::int64_t PromotionComponent::CurrentTime() { return PromoManager::CurrentTimestamp(); }

std::optional<double> PromotionComponent::ParseTime(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, value);
    // The whole text has to be a finite number: "12.5" gives 12.5, while "", " 12" and "12s" give
    // none. from_chars also accepts "inf" and "nan", which is why isfinite is checked as well. The
    // parse does not depend on the locale.
    if (error != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace Orvex::PromoSystem
