/*
 * Takes one offer at a time from selection to closing. Selecting an offer requests its layout;
 * ReceivedLayout starts a routine that instantiates it, waits for its set and passes it to
 * AddDisplayToScene, which checks the cooldown and layout rules before the manager places it.
 * CloseDisplay reverses this, drops the offer and, for automatic components, stores the time from
 * which LoadCyclingState works out what is left of the cooldown. The selection, the offer list and
 * the layout cache are shared by these steps, and since events can change them between a request
 * and its answer, each step checks them again.
 */
#include "promo/displays/SingleDisplayComponent.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "promo/displays/PromoLayoutSeams.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

// Null and an offer without a configuration both count as not triggered, so callers pass
// CurrentOffer unchecked.
bool IsTriggered(const Offer* offer) {
    return offer != nullptr && offer->Config() && offer->Config()->OfferType() == OfferType::Triggered;
}

}  // namespace

bool SingleDisplayComponent::CanCycle() const { return canCycleStateValue || IsTriggered(CurrentOffer); }

bool SingleDisplayComponent::CanShow() const {
    // While the component may not cycle, an automatic display is held back unless its offer is
    // triggered. With IsCurrentDisplayAuto clear, only the two checks below decide.
    if (!canCycleStateValue && !IsTriggered(CurrentOffer) && IsCurrentDisplayAuto) return false;
    return HasDisplaysToShow() && LayoutAllowsShowing();
}

IPromotionComponentManager* SingleDisplayComponent::PromotionComponentManager() const {
    if (componentManager == nullptr) return nullptr;
    // A manager of another kind gives null here, which callers treat like having no manager:
    // ShowDisplay returns false and RemoveDisplay does nothing.
    auto* manager = dynamic_cast<IPromotionComponentManager*>(componentManager);
    if (manager == nullptr) {
        Platform::Log::Error("SingleDisplayComponent " + promotionComponentName +
                             ": its display manager is not a single-display manager");
    }
    return manager;
}

bool SingleDisplayComponent::OfferMeetsRequirementsToShow(const Offer& offer) const {
    if (MainDisplayOf(offer) == nullptr) return false;
    // IsAutoDisplay refreshes the offer's automatic flag; the offer is the
    // promotion system's.
    return const_cast<Offer&>(offer).IsAutoDisplay(GetMainDisplayType(false), &offer == CurrentOffer);
}

void SingleDisplayComponent::GetNextOffer() {
    // An offer that is already current stays, so a call while it loads or shows starts no second
    // request.
    if (CurrentOffer != nullptr) return;
    if (OffersOfType.empty()) {
        SetCurrentOfferIndex(ResetOfferValue);
        return;
    }
    SetCurrentOfferIndex(0);
    RequestCurrentOfferLayout();
}

void SingleDisplayComponent::StopShowDisplayRoutine() {
    if (showDisplayRoutine.IsValid()) StopCoroutine(showDisplayRoutine);
    // Cleared so that a later call does not stop the same routine twice.
    showDisplayRoutine = {};
}

void SingleDisplayComponent::StartCycleRoutine(float timeToNextCycle) {
    // With two cooldowns running, the earlier one would end the later one's wait, so the old one
    // goes first.
    StopShowDisplayRoutine();
    showDisplayRoutine = StartCoroutine(Cycle(timeToNextCycle));
}

Platform::Enumerator SingleDisplayComponent::Cycle(float seconds) {
    return CycleBody(Platform::Handle<SingleDisplayComponent>(this), seconds);
}

// A static coroutine that holds a handle instead of `this`: the component may be destroyed during
// the wait, in which case Get() returns null and nothing more happens.
Platform::Enumerator SingleDisplayComponent::CycleBody(Platform::Handle<SingleDisplayComponent> self,
                                                       float seconds) {
    co_yield Platform::WaitForSecondsRealtime{seconds};
    if (SingleDisplayComponent* component = self.Get()) component->OnCycleElapsed();
}

void SingleDisplayComponent::OnCycleElapsed() {
    // The routine is in its last step, so its handle is dropped before anything below could try to
    // stop it.
    showDisplayRoutine = {};
    canCycleStateValue = true;
    // A display already on screen keeps its offer; the next close cycles on.
    if (IsShowingDisplay()) return;
    if (!OffersOfType.empty() && HasDisplaysToShow()) {
        // Index 0 is the next offer because CloseDisplay takes the closed one out of the list.
        SetCurrentOfferIndex(0);
        RequestCurrentOfferLayout();
        hasOfferInQueue = false;
    }
}

void SingleDisplayComponent::SaveCyclingState(const std::string& lastShownOfferId) {
    (void)lastShownOfferId;
    if (!showsAutoDisplays) return;
    // Stored as decimal text, which LoadCyclingState parses back. The cooldown counts from this
    // moment of closing, not from when the display appeared.
    SaveCooldownState(std::to_string(CurrentTime()));
    canCycleStateValue = false;
    // While the component is being disabled only the time is stored; the next registration resumes
    // the cooldown from it.
    if (!disabling) StartCycleRoutine(static_cast<float>(autoCooldownSeconds));
}

void SingleDisplayComponent::LoadCyclingState() {
    if (!showsAutoDisplays) {
        // Without automatic displays there is no cooldown to resume. A triggered current offer
        // still passes CanCycle with the flag clear.
        canCycleStateValue = false;
        return;
    }
    if (std::optional<std::string> stored = LoadCooldownState()) {
        if (std::optional<double> time = ParseTime(*stored)) {
            // With a stored time of 1000, a cooldown of 300 and a current time of 1100, readyAt is
            // 1300 and the routine waits the remaining 200 seconds; from 1300 on the component may
            // cycle at once. The subtraction is done in double and only the small difference is
            // narrowed, since a float would lose whole seconds on a large time value.
            const double readyAt = *time + static_cast<double>(autoCooldownSeconds);
            const auto now = static_cast<double>(CurrentTime());
            if (readyAt > now) {
                StartCycleRoutine(static_cast<float>(readyAt - now));
                return;
            }
        }
    }
    // Reached when nothing is stored, when the stored text is not a time, or when the cooldown is
    // over.
    canCycleStateValue = true;
}

void SingleDisplayComponent::OnRegister(const std::vector<Offer*>& offers) {
    numberOfDisplays = -1;
    // The cooldown state is loaded before GetNextOffer requests a layout, because
    // AddDisplayToScene checks canCycleStateValue when that layout arrives.
    LoadCyclingState();
    PromotionComponent::OnRegister(offers);
    GetNextOffer();
}

void SingleDisplayComponent::ReceivedLayout(const LayoutTemplate& layoutTemplate, const std::string& offerId,
                                            DisplayType displayType) {
    (void)displayType;
    // Layouts arrive some time after the request. If the selection has changed by then, the layout
    // is dropped, so that it is not shown under another offer.
    if (layoutTemplate == nullptr || CurrentOffer == nullptr || CurrentOffer->OfferId() != offerId) return;
    // A second load of the same layout (two requests in flight) finds the
    // first one's instance: that one is being filled or shown already.
    if (LayoutFor(offerId) != nullptr) return;
    // Only one wait runs at a time: a layout for a newly current offer ends the wait for the
    // previous one.
    if (waitForAssetsRoutine.IsValid()) StopCoroutine(waitForAssetsRoutine);
    waitForAssetsRoutine = StartCoroutine(WaitForAssetsToLoad(layoutTemplate, offerId));
}

Platform::Enumerator SingleDisplayComponent::WaitForAssetsToLoad(LayoutTemplate layoutTemplate,
                                                                 std::string offerId) {
    return WaitBody(Platform::Handle<SingleDisplayComponent>(this), std::move(layoutTemplate),
                    std::move(offerId));
}

// The template and the ID are taken by value because they must stay valid across the yields, after
// the caller's arguments are gone.
Platform::Enumerator SingleDisplayComponent::WaitBody(Platform::Handle<SingleDisplayComponent> self,
                                                      LayoutTemplate layoutTemplate, std::string offerId) {
    SingleDisplayComponent* component = self.Get();
    if (component == nullptr || component->CurrentOffer == nullptr) co_return;
    Platform::GameObject* created =
        component->InstantiateLayout(layoutTemplate, *component->CurrentOffer, nullptr);
    if (created == nullptr) co_return;
    Platform::Handle<Platform::GameObject> instance(created);
    // Recorded before the wait begins, so that ReceivedLayout recognises a second load of this
    // layout and OnOfferDeactivated can find the instance and destroy it.
    component->offerIdToLayout[offerId] = instance;
    for (;;) {
        // Looked up again on each pass, since the instance may be destroyed between two passes. A
        // layout without a promo set counts as ready.
        Platform::GameObject* node = instance.Get();
        if (node == nullptr) co_return;
        const IPromoSetComponent* set = FindPromoSet(*node);
        if (set == nullptr || set->SetIsReady()) break;
        co_yield nullptr;
        if (!self) co_return;
    }
    // The component pointer taken before the loop may be stale after a yield, so it is fetched
    // again from the handle.
    component = self.Get();
    if (component != nullptr && instance) component->AddDisplayToScene(instance.Get(), offerId);
}

void SingleDisplayComponent::AddDisplayToScene(Platform::GameObject* object, const std::string& offerId) {
    if (IsShowingDisplay()) return;
    if (object == nullptr) {
        Platform::Log::Debug("SingleDisplayComponent AddDisplayToScene: the display object is missing");
        return;
    }
    // Checked here as well as before the request, because the cooldown or the layout rules may
    // have changed while the layout was loading.
    if (!CanShow() || !CanCycle()) {
        SetCurrentOfferIndex(LowestOfferValue);
        hasOfferInQueue = true;
        return;
    }
    // A false result, from a missing manager or one that declines, leaves the state untouched: the
    // object is recorded as the current display only after it was shown.
    if (CurrentOffer == nullptr || !ShowDisplay(object, offerId)) return;
    currentDisplayObject = Platform::Handle<Platform::GameObject>(object);
    // An offer without a configuration counts as a manual display.
    displayGenerationType = CurrentOffer->Config() && CurrentOffer->Config()->isAuto
                                ? DisplayGenerationType::Auto
                                : DisplayGenerationType::Manual;
    CurrentOffer->EnableDismissTrigger();
    SetOfferDisplayed(object, offerId);
    // CurrentOffer is read afresh after SetOfferDisplayed rather than assumed unchanged.
    if (CurrentOffer != nullptr) CurrentOffer->SavePendingDismissEventsDisplayType(MainDisplayTypeName());
}

bool SingleDisplayComponent::ShowOffer(Offer& offer) {
    if (MainDisplayOf(offer) == nullptr) {
        Platform::Log::Error("SingleDisplayComponent " + promotionComponentName + ": the offer " +
                             offer.OfferName() + " has no display of the component's main type");
        return false;
    }
    displayGenerationType = DisplayGenerationType::Manual;
    IsCurrentDisplayAuto = false;
    canCycleStateValue = false;
    // A cooldown left running would end in OnCycleElapsed, which could switch the selection to
    // index 0 while this offer is still loading.
    StopShowDisplayRoutine();
    auto found = std::find(OffersOfType.begin(), OffersOfType.end(), &offer);
    if (found != OffersOfType.end()) {
        SetCurrentOfferIndex(static_cast<std::int32_t>(found - OffersOfType.begin()));
    } else {
        // The offer enters both lists, because deactivation later looks for it in each. With three
        // offers listed the new one is appended as the fourth, so the index becomes 4 - 1 = 3.
        if (!DisplaysToShow) DisplaysToShow.emplace();
        OffersOfType.push_back(&offer);
        DisplaysToShow->push_back(*MainDisplayOf(offer));
        SetCurrentOfferIndex(static_cast<std::int32_t>(OffersOfType.size()) - 1);
    }
    RequestCurrentOfferLayout();
    // True says only that the layout was requested, not that it is on screen.
    return true;
}

void SingleDisplayComponent::CloseDisplay() {
    // Removing the display and sending the events below run other code; a call to CloseDisplay
    // from there returns at once instead of closing twice.
    if (closingDisplay) return;
    closingDisplay = true;
    RemoveDisplay(false);
    if (Offer* offer = CurrentOffer) {
        // The name, the ID and the offer pointer are kept in locals because RemoveAt changes the
        // list and selection while the steps after it still need them.
        const std::string name = MainDisplayTypeName();
        const std::string offerId = offer->OfferId();
        offer->ActivatePopUpTriggerAndDeactivateDismissTrigger();
        offer->ClearPendingDismissEventsForDisplayType(name);
        SendGotDismissedEvents();
        RemoveAt(currentOfferIndex);
        offerIdToLayout.erase(offerId);
        offer->UnloadOfferLayoutForDisplay(GetMainDisplayType(false), false);
        RefreshAllPromotionComponents();
    }
    // ShowOffer clears this flag for a manual display; closing sets it back to what the component
    // is configured for.
    IsCurrentDisplayAuto = ShowsAutoDisplays();
    SaveCyclingState(CurrentOffer != nullptr ? CurrentOffer->OfferId() : std::string());
    UnloadInfoOnDisplayClosed();
    // A triggered offer at the front does not wait for the cooldown. This has to follow
    // SaveCyclingState, whose freshly started routine is replaced by one with no delay.
    if (!OffersOfType.empty() && IsTriggered(OffersOfType.front()) && !disabling) StartCycleRoutine(0);
    closingDisplay = false;
}

void SingleDisplayComponent::OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) {
    // The base call does not report whether it took the offer, so growth of the list is used as
    // the sign. An offer that was already listed does not count as new.
    const std::size_t countBefore = OffersOfType.size();
    const bool hadCurrentOffer = CurrentOffer != nullptr;
    PromotionComponent::OnOfferIsReady(offer, offers);
    if (OffersOfType.size() > countBefore && IsTriggered(&offer) && !hadCurrentOffer) {
        // A triggered offer cuts a running cooldown short when nothing was current.
        StopShowDisplayRoutine();
        canCycleStateValue = true;
        // GetNextOffer keeps an existing selection, so it is reset first in case the base call
        // made one.
        SetCurrentOfferIndex(ResetOfferValue);
        GetNextOffer();
    }
}

void SingleDisplayComponent::OnOfferDeactivated(Offer& offer) {
    auto found = std::find(OffersOfType.begin(), OffersOfType.end(), &offer);
    if (found == OffersOfType.end()) return;
    if (&offer != CurrentOffer) {
        const auto index = static_cast<std::int32_t>(found - OffersOfType.begin());
        const std::string offerId = offer.OfferId();
        if (DisplaysToShow) {
            auto display = std::find_if(DisplaysToShow->begin(), DisplaysToShow->end(),
                                        [&](const PromotionDisplay& d) { return d.OfferId == offerId; });
            if (display != DisplaysToShow->end()) DisplaysToShow->erase(display);
        }
        // The cached instance is destroyed unless it is the one on screen, which CloseDisplay
        // takes care of.
        if (Platform::GameObject* cached = LayoutFor(offerId);
            cached != nullptr && cached != CurrentDisplayObject()) {
            Platform::Object::Destroy(cached);
        }
        offerIdToLayout.erase(offerId);
        OffersOfType.erase(found);
        // Removing an earlier entry shifts the rest down. With the current offer at index 2 and
        // index 0 removed, the index becomes 1 and still refers to the same offer.
        if (CurrentOffer != nullptr && index < currentOfferIndex) --currentOfferIndex;
        return;
    }
    if (IsShowingDisplay()) CloseDisplay();
}

void SingleDisplayComponent::Refresh() {
    if (showsAutoDisplays) {
        LoadCyclingState();
        return;
    }
    if (hasOfferInQueue && !IsShowingDisplay() && CurrentOffer != nullptr && CanCycle() && CanShow()) {
        RequestCurrentOfferLayout();
    }
}

void SingleDisplayComponent::DisableHook() {
    PromoManager::UnregisterDisplayComponent(*this);
    // Set before CloseDisplay so that closing starts no new cooldown routine on a component that
    // is going away. Both routines are stopped first, so neither can bring up a display
    // afterwards.
    disabling = true;
    StopShowDisplayRoutine();
    if (waitForAssetsRoutine.IsValid()) StopCoroutine(waitForAssetsRoutine);
    waitForAssetsRoutine = {};
    CloseDisplay();
    disabling = false;
}

bool SingleDisplayComponent::ShowDisplay(Platform::GameObject* layoutObject, const std::string& offerId) {
    (void)offerId;
    IPromotionComponentManager* manager = PromotionComponentManager();
    return manager != nullptr && manager->ShowDisplay(layoutObject);
}

void SingleDisplayComponent::RemoveDisplay(bool forceExit) {
    (void)forceExit;
    // The argument is not passed on: the manager receives false whatever the caller gave.
    if (IPromotionComponentManager* manager = PromotionComponentManager()) manager->RemoveDisplay(false);
}

void SingleDisplayComponent::UnloadInfoOnDisplayClosed() {
    // CloseDisplay calls RemoveDisplay beforehand, so the manager lets go of the object before it
    // is destroyed. CloseDisplay does not reset the index itself, so an override of this hook has
    // to keep that step.
    if (Platform::GameObject* shown = currentDisplayObject.Get()) Platform::Object::Destroy(shown);
    currentDisplayObject.Reset();
    SetCurrentOfferIndex(ResetOfferValue);
}

}  // namespace Orvex::PromoSystem
