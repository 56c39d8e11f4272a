/*
 * Rotates a slot's offers with two routines that hand over to each other. The timer starts the
 * exit step, which takes the old display down, advances the index and requests the next layout;
 * once AddDisplayToScene has put that layout up, it starts the timer again. The handlers for
 * offers that come and go shift currentOfferIndex along with the list, so that the rotation keeps
 * its place. CloseDisplay stores the position, and LoadCyclingState picks it up at the next
 * registration.
 */
#include "promo/displays/AutoRotatingDisplaysComponent.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/log/Log.h"
#include "platform/routines/Enumerator.h"
#include "promo/displays/DefaultAutoRotatingDisplaysManager.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

// Offer "offer7" closed at second 5000 becomes "offer7@5000".
std::string AutoRotatingDisplaysComponent::WriteRotationState(std::string_view offerId,
                                                              std::int64_t closedSeconds) {
    std::string text(offerId);
    text += RotationStateSeparator;
    text += std::to_string(closedSeconds);
    return text;
}

std::optional<AutoRotatingDisplaysComponent::RotationState> AutoRotatingDisplaysComponent::ReadRotationState(
    std::string_view text) {
    // A second separator is refused because the end of the id would be ambiguous: "a@b@5000" gives
    // no state.
    const std::size_t at = text.find(RotationStateSeparator);
    if (at == std::string_view::npos || text.find(RotationStateSeparator, at + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    // A time that is not wholly a finite number is no state: the rotation
    // starts afresh rather than waiting on a garbled value.
    const std::optional<double> seconds = ParseTime(std::string(text.substr(at + 1)));
    if (!seconds) return std::nullopt;
    return RotationState{std::string(text.substr(0, at)), *seconds};
}

bool AutoRotatingDisplaysComponent::CanShow() const {
    return canCycle_ && HasDisplaysToShow() && LayoutAllowsShowing();
}

bool AutoRotatingDisplaysComponent::OfferMeetsRequirementsToShow(const Offer& offer) const {
    return MainDisplayOf(offer) != nullptr;
}

DefaultAutoRotatingDisplaysManager* AutoRotatingDisplaysComponent::PromotionComponentManager() const {
    return dynamic_cast<DefaultAutoRotatingDisplaysManager*>(componentManager);
}

void AutoRotatingDisplaysComponent::EnableHook() {
    // Set before the base hook registers the component, since registration can already start the
    // first display.
    displayGenerationType = ::Orvex::PromoSystem::DisplayGenerationType::Auto;
    PromotionComponent::EnableHook();
}

void AutoRotatingDisplaysComponent::DisableHook() {
    disabling = true;
    PromoManager::UnregisterDisplayComponent(*this);
    // Makes CanShow refuse a layout that still arrives during the teardown, and lets the next
    // OnRegister start the rotation again instead of returning early.
    canCycle_ = false;
    StopRotationTimer();
    StopCoroutine(removeDisplayRoutine);
    removeDisplayRoutine = {};
    // The forced exit closes the display through this component, which
    // stores the rotation state of the offer on screen.
    if (DefaultAutoRotatingDisplaysManager* manager = PromotionComponentManager())
        manager->RemoveDisplay(true);
    DestroyLayouts();
    // The offer is cleared only after the forced exit: without a current offer CloseDisplay
    // returns at once and the rotation state would not be stored.
    SetCurrentOfferIndex(ResetOfferValue);
    disabling = false;
}

void AutoRotatingDisplaysComponent::OnRegister(const std::vector<Offer*>& offers) {
    numberOfDisplays = -1;
    PromotionComponent::OnRegister(offers);
    // Follows the base registration because the stored offer is looked up in OffersOfType. When
    // the component can already cycle, the state is loaded again but no exit step is started.
    LoadCyclingState();
    if (canCycle_) return;
    canCycle_ = true;
    // The first display goes up at once.
    RestartRemovePreviousDisplay();
}

void AutoRotatingDisplaysComponent::LoadCyclingState() {
    if (autoCooldownSeconds == 0) {
        SetCurrentOfferIndex(ResetOfferValue);
        return;
    }
    const std::optional<std::string> text = LoadCooldownState();
    const std::optional<RotationState> state = text ? ReadRotationState(*text) : std::nullopt;
    if (!state || OffersOfType.size() <= 1) {
        SetCurrentOfferIndex(ResetOfferValue);
        return;
    }
    // The index before the stored offer, so that the next advance lands on
    // it again; without it, the first offer, so that the advance lands on
    // the second.
    const std::int32_t stored = GetOfferIndexInList(state->offerId);
    // In a list of four, a stored offer at index 2 sets 1, and GetNextOffer then moves to 2.
    SetCurrentOfferIndex(stored >= 0 ? stored - 1 : 0);
    // Closed at 1000 with a cooldown of 60, the display is due at 1060: at 1045 the wait is 15
    // seconds, at 1100 it is the full 60. Exactly at 1060 the difference is 0, which
    // ScheduleOfferCycling also turns into 60. A display that goes up in the meantime replaces
    // this timer with a full one.
    const double due = state->closedSeconds + static_cast<double>(autoCooldownSeconds);
    const double now = static_cast<double>(CurrentTime());
    ScheduleOfferCycling(due >= now ? due - now : static_cast<double>(autoCooldownSeconds));
}

void AutoRotatingDisplaysComponent::SaveCyclingState(const std::string& lastShownOfferId) {
    // A cooldown of 0 stores nothing, which matches LoadCyclingState: it returns before reading in
    // that case.
    if (lastShownOfferId.empty() || autoCooldownSeconds == 0) return;
    SaveCooldownState(WriteRotationState(lastShownOfferId, CurrentTime()));
}

void AutoRotatingDisplaysComponent::GetNextOffer() {
    // CurrentOffer decides whether to advance, but the step is taken from currentOfferIndex, which
    // OnOfferDeactivated may have moved back beforehand so that this +1 lands on the right offer.
    if (CurrentOffer != nullptr) {
        SetCurrentOfferIndex(currentOfferIndex + 1);
    } else if (OffersOfType.empty()) {
        SetCurrentOfferIndex(ResetOfferValue);
    } else {
        SetCurrentOfferIndex(0);
    }
}

void AutoRotatingDisplaysComponent::RequestLayoutFromPromotionDisplay() {
    if (!OffersOfType.empty() && HasDisplaysToShow()) RequestCurrentOfferLayout();
}

// With one offer or none this returns before StopRotationTimer, so a timer that is already running
// stays. OnOfferDeactivated therefore stops the timer itself when the list shrinks that far.
void AutoRotatingDisplaysComponent::ScheduleOfferCycling(double secondsToNextCycle) {
    // A single offer stays up and never rotates.
    if (OffersOfType.size() <= 1) return;
    StopRotationTimer();
    if (secondsToNextCycle == 0) secondsToNextCycle = static_cast<double>(autoCooldownSeconds);
    showDisplayRoutine = StartCoroutine(Cycle(secondsToNextCycle));
}

void AutoRotatingDisplaysComponent::ResetBadgeCycling() { SetCurrentOfferIndex(ResetOfferValue); }

// The routine's body is a static function that takes a handle, so that after its wait it can find
// out whether the component still exists instead of resuming on a dangling `this`.
Platform::Enumerator AutoRotatingDisplaysComponent::Cycle(double seconds) {
    return CycleBody(Platform::Handle<AutoRotatingDisplaysComponent>(this), seconds);
}

Platform::Enumerator AutoRotatingDisplaysComponent::CycleBody(
    Platform::Handle<AutoRotatingDisplaysComponent> self, double seconds) {
    co_yield Platform::WaitForSecondsRealtime{static_cast<float>(seconds)};
    AutoRotatingDisplaysComponent* component = self.Get();
    if (component == nullptr) co_return;
    component->canCycle_ = true;
    if (!component->OffersOfType.empty() && component->HasDisplaysToShow()) {
        // The exit step runs as a routine of its own, so stopping or replacing the timer does not
        // cut it short.
        component->RestartRemovePreviousDisplay();
    }
}

Platform::Enumerator AutoRotatingDisplaysComponent::RemovePreviousDisplay(std::function<void()> callback) {
    return RemovePreviousDisplayBody(Platform::Handle<AutoRotatingDisplaysComponent>(this),
                                     std::move(callback));
}

Platform::Enumerator AutoRotatingDisplaysComponent::RemovePreviousDisplayBody(
    Platform::Handle<AutoRotatingDisplaysComponent> self, std::function<void()> callback) {
    AutoRotatingDisplaysComponent* component = self.Get();
    if (component == nullptr) co_return;
    if (DefaultAutoRotatingDisplaysManager* manager = component->PromotionComponentManager()) {
        manager->RemoveDisplay(false);
        if (!manager->HasExitAnimationEnded()) {
            Platform::Handle<DefaultAutoRotatingDisplaysManager> waitedFor(manager);
            co_yield Platform::WaitUntil([waitedFor] {
                // A manager that is gone counts as finished; otherwise the wait would have no end.
                const DefaultAutoRotatingDisplaysManager* m = waitedFor.Get();
                return m == nullptr || m->HasExitAnimationEnded();
            });
            // The component may have been destroyed during the wait, so the pointer from before it
            // must not be used again.
            component = self.Get();
            if (component == nullptr) co_return;
        }
    }
    // Closing comes before the advance because CloseDisplay stores the id of CurrentOffer, which
    // GetNextOffer changes. The callback runs in between, where it can still correct the index
    // that the advance starts from.
    if (component->IsShowingDisplay()) {
        component->CloseDisplay();
        if (callback) callback();
    }
    component->GetNextOffer();
    component->RequestLayoutFromPromotionDisplay();
}

void AutoRotatingDisplaysComponent::RestartRemovePreviousDisplay(std::function<void()> callback) {
    // The running step is stopped first so that two of them cannot both advance the index.
    StopCoroutine(removeDisplayRoutine);
    removeDisplayRoutine = StartCoroutine(RemovePreviousDisplay(std::move(callback)));
}

void AutoRotatingDisplaysComponent::StopRotationTimer() {
    StopCoroutine(showDisplayRoutine);
    showDisplayRoutine = {};
}

void AutoRotatingDisplaysComponent::AddDisplayToScene(Platform::GameObject* object,
                                                      const std::string& offerId) {
    if (object == nullptr) {
        Platform::Log::Debug("AddDisplayToScene: the display object of offer " + offerId + " is missing");
        return;
    }
    DefaultAutoRotatingDisplaysManager* manager = PromotionComponentManager();
    // ShowDisplay is asked last, once CanShow has agreed. A refusal at any point leaves
    // currentDisplayObject and the timer as they were.
    if (manager == nullptr || !CanShow() || !manager->ShowDisplay(object)) return;
    currentDisplayObject = object;
    SetOfferDisplayed(object, offerId);
    // The display stays autoCooldownSeconds before the next rotation.
    ScheduleOfferCycling(0);
}

void AutoRotatingDisplaysComponent::CloseDisplay() {
    if (CurrentOffer == nullptr) return;
    // Copied up front, so the state stored at the end names the offer that was current on entry,
    // whatever the dismissal events lead to.
    const std::string offerId = CurrentOffer->OfferId();
    SendGotDismissedEvents();
    if (Platform::GameObject* shown = currentDisplayObject.Get()) {
        // The instance goes at the end of the frame; forget it now, so that a
        // request for the same offer in this frame loads the layout again.
        for (auto it = offerIdToLayout.begin(); it != offerIdToLayout.end();) {
            it = it->second.Get() == shown ? offerIdToLayout.erase(it) : std::next(it);
        }
        Platform::Object::Destroy(shown);
    }
    currentDisplayObject.Reset();
    SaveCyclingState(offerId);
}

void AutoRotatingDisplaysComponent::OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) {
    PromotionDisplay* display = MainDisplayOf(offer);
    if (display == nullptr) return;
    const bool hadCurrentOffer = CurrentOffer != nullptr;
    // Read before the list is replaced. With the current offer at 1, a new offer entering at 0 or
    // 1 pushes it to 2, while one entering at 2 leaves it at 1. CurrentOffer stays the same, so
    // only the index is adjusted.
    const std::int32_t oldIndex = currentOfferIndex;
    OffersOfType = offers;
    const std::int32_t index = GetOfferIndexInList(offer.OfferId());
    if (index < 0) return;
    if (!DisplaysToShow) DisplaysToShow.emplace();
    // The display list can be shorter than the offer list, and inserting past its end is
    // undefined: index 3 with two displays is clamped to 2, which appends.
    const std::size_t at = std::min(static_cast<std::size_t>(index), DisplaysToShow->size());
    DisplaysToShow->insert(DisplaysToShow->begin() + static_cast<std::ptrdiff_t>(at), *display);
    // The current offer keeps its place.
    if (oldIndex >= 0 && oldIndex >= index) currentOfferIndex = oldIndex + 1;
    // A first offer goes up, and a second one starts the rotation at once.
    if (!hadCurrentOffer || OffersOfType.size() == 2) RestartRemovePreviousDisplay();
}

void AutoRotatingDisplaysComponent::OnOfferDeactivated(Offer& offer) {
    const std::int32_t index = GetOfferIndexInList(offer.OfferId());
    if (index < 0) return;
    // Compared before RemoveAt, while CurrentOffer still reflects the state before the removal.
    const bool wasCurrent = &offer == CurrentOffer;
    const std::int32_t oldIndex = currentOfferIndex;
    RemoveAt(index);
    // The instance itself is closed (and destroyed) by the exit step.
    offerIdToLayout.erase(offer.OfferId());
    // When the current offer goes, the exit step starts right away, and a timer left running could
    // rotate a second time soon after it.
    if (wasCurrent || OffersOfType.size() <= 1) StopRotationTimer();
    if (wasCurrent) {
        // The advance after the exit lands on the offer that took the removed
        // one's place. With nothing on screen (its layout still loading)
        // there is no exit to wait for: the index goes back now.
        if (!IsShowingDisplay()) {
            // With offers A, B and C and B current at 1, the removal leaves A and C. The index
            // goes to 0 and the advance brings it to 1, which is C.
            --currentOfferIndex;
            RestartRemovePreviousDisplay();
            return;
        }
        // The callback may run many frames later, after the exit animation, so it holds a handle
        // instead of `this`.
        Platform::Handle<AutoRotatingDisplaysComponent> self(this);
        RestartRemovePreviousDisplay([self] {
            if (AutoRotatingDisplaysComponent* component = self.Get()) --component->currentOfferIndex;
        });
    } else if (oldIndex >= 0 && oldIndex >= index) {
        // An offer removed ahead of the current one shifts it down: with the current offer at 2,
        // removing index 0 makes it 1. The display on screen is not touched.
        currentOfferIndex = oldIndex - 1;
    }
}

}  // namespace Orvex::PromoSystem
