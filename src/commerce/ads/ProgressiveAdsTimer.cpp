/*
 * Drives a countdown widget from the ads source's state updates. Start subscribes and then passes
 * the current state through the same handler, so both paths decide alike whether the countdown
 * runs or is hidden.
 */
#include "commerce/ads/ProgressiveAdsTimer.h"

#include "platform/engine/GameObject.h"

namespace Corvalis::Ads {

void ProgressiveAdsTimer::Start() {
    if (adsStateResolver == nullptr) return;
    // The callback keeps a handle instead of `this`, so an update that arrives after the component
    // is gone does nothing.
    Platform::Handle<ProgressiveAdsTimer> self(this);
    stateUpdated = adsStateResolver->OnAdsStateUpdated().Subscribe(
        [self](bool success, std::shared_ptr<ProgressiveAdsState> state) {
            if (ProgressiveAdsTimer* owner = self.Get()) owner->OnStateUpdated(success, state);
        });
    OnStateUpdated(true, adsStateResolver->CurrentProgressionState());
}

void ProgressiveAdsTimer::OnStateUpdated(bool success, const std::shared_ptr<ProgressiveAdsState>& state) {
    if (!success || !state) return;
    // Stored before the widget check, so State() is current even without a countdown.
    progressiveAdsState = state;
    Orvex::UI::StandardTimer* countdown = timer.Get();
    if (countdown == nullptr) return;
    if (state->HasCycleStarted()) {
        countdown->GetGameObject()->SetActive(true);
        countdown->StartTimer(static_cast<float>(state->RemainingCycleDuration()));
    } else {
        countdown->Cancel();
        countdown->GetGameObject()->SetActive(false);
    }
}

}  // namespace Corvalis::Ads
