/*
 * Turns progress through a cycle of rewarded videos into animator triggers for one position of the
 * offer. Construct subscribes to the source and to two global events. Backend answers go through
 * TryUpdateProgressionState, which shows a state at once or holds it until the dismissal and the
 * processed rewards have both arrived, in either order. ProgressionStateUpdated then compares the
 * new state with the last shown one, fires the trigger and stores the new state as the base for
 * the next comparison.
 */
#include "commerce/ads/ProgressiveAdsOfferState.h"

#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/results/FlyingRewardsAnimator.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::Ads {

namespace {

namespace VideoAdsEvents = Orvex::Corvalis::Events::VideoAds;
using Platform::Animator;

}  // namespace

// The names are hashed once. The order matters for the first entry: ProgressionStateUpdated uses
// index 0 as the "Disable" trigger.
const std::array<int, 5>& ProgressiveAdsOfferState::TriggerIds() {
    static const std::array<int, 5> ids{
        Animator::StringToHash(DisableTrigger), Animator::StringToHash(CollectTrigger),
        Animator::StringToHash(CollectedTrigger), Animator::StringToHash(ActivateTrigger),
        Animator::StringToHash(ActiveTrigger)};
    return ids;
}

void ProgressiveAdsOfferState::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<IProgressiveAdsSource>(),
              container.TryResolve<Orvex::ZQAdsImplementation::IAdsRewardCalculator>());
}

void ProgressiveAdsOfferState::Construct(IProgressiveAdsSource* source,
                                         Orvex::ZQAdsImplementation::IAdsRewardCalculator* calculator) {
    animator = Platform::Handle<Animator>(GetGameObject()->GetComponent<Animator>());
    progressiveAdsManager = source;
    adsRewardCalculator = calculator;

    // The callbacks below capture this handle rather than `this`, so one that runs after the
    // component is gone finds null and does nothing.
    Platform::Handle<ProgressiveAdsOfferState> self(this);
    // Made only once, because OnDisable has to pass the source the same callback that PreloadAd
    // was given.
    if (!preloadCallback) {
        preloadCallback = Orvex::ZQAdsImplementation::MakeAdReadyCallback([self] {
            if (ProgressiveAdsOfferState* offer = self.Get()) offer->UpdateAfterPreloadSuccessful();
        });
    }
    if (progressiveAdsManager != nullptr) {
        dismissed = progressiveAdsManager->OnAdDismissed().Subscribe([self] {
            if (ProgressiveAdsOfferState* offer = self.Get()) offer->OnAdDismissed();
        });
        stateUpdated = progressiveAdsManager->OnAdsStateUpdated().Subscribe(
            [self](bool success, std::shared_ptr<ProgressiveAdsState> state) {
                if (ProgressiveAdsOfferState* offer = self.Get())
                    offer->TryUpdateProgressionState(success, state);
            });
        // Stored without firing a trigger; ReloadComponentAsync draws it later.
        progressiveAdsState = progressiveAdsManager->CurrentProgressionState();
    }
    rewardsProcessed =
        Orvex::Core::GlobalEventDispatcher::Subscribe<VideoAdsEvents::VideoAdsRewardsProcessed>(
            [self](const VideoAdsEvents::VideoAdsRewardsProcessed&) {
                if (ProgressiveAdsOfferState* offer = self.Get()) offer->OnRewardReceived();
            });
    showFailed = Orvex::Core::GlobalEventDispatcher::Subscribe<VideoAdsEvents::OnVideoAdsShownFailed>(
        [self](const VideoAdsEvents::OnVideoAdsShownFailed&) {
            if (ProgressiveAdsOfferState* offer = self.Get()) offer->OnVideoAdsShownFailed();
        });
}

// Runs to its end before returning, so the task is already complete. The stored state is compared
// with itself here: a position already passed gets "Collected", not "Collect", and no reward flies
// again.
Platform::Task<bool> ProgressiveAdsOfferState::ReloadComponentAsync() {
    SetIsReady(false);
    ProgressionStateUpdated(progressiveAdsState);
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

void ProgressiveAdsOfferState::ProgressionStateUpdated(const std::shared_ptr<ProgressiveAdsState>& current) {
    if (!current) return;
    Animator* states = animator.Get();
    const std::shared_ptr<ProgressiveAdsState> prev = progressiveAdsState;
    // Triggers left over from the old cycle are cleared first, so they can't play in the new one.
    // "Disable" is then set in addition to the trigger chosen below.
    if (prev && prev->CycleIndex() < current->CycleIndex() && states != nullptr) {
        for (int id : TriggerIds()) states->ResetTrigger(id);
        states->SetTrigger(TriggerIds()[0]);
    }

    const std::int64_t vi = current->VideoIndex();
    const std::int64_t idx = videoIndex;
    // Example: the shown state was at video 2 and the new one, not depleted, is at 3. Position 1
    // gets "Collected", position 2 "Collect", position 3 is preloaded and position 4 gets
    // "Disable".
    const bool prevWasHere = prev && static_cast<std::int64_t>(prev->VideoIndex()) == idx;
    const char* trigger = nullptr;
    // Tested first so that a depleted state shown again doesn't collect twice: the last position
    // gets "Collect" when the cycle becomes depleted and "Collected" from then on.
    if (prev && prev->IsCycleDepleted() && current->IsCycleDepleted()) {
        trigger = CollectedTrigger;
    } else if (vi < idx) {
        trigger = DisableTrigger;
    } else if (vi > idx) {
        trigger = prevWasHere ? CollectTrigger : CollectedTrigger;
    } else if (prevWasHere && current->IsCycleDepleted()) {
        trigger = CollectTrigger;
    } else {
        const bool ready =
            progressiveAdsManager != nullptr && progressiveAdsManager->PreloadAd(preloadCallback);
        trigger = ready ? ActivateTrigger : DisableTrigger;
    }

    // This compares pointers, not text, so `trigger` must be set from the class constants and
    // never from a string literal.
    if (trigger == CollectTrigger) FlyReward();
    if (states != nullptr) states->SetTrigger(Animator::StringToHash(trigger));
    progressiveAdsState = current;
}

void ProgressiveAdsOfferState::TryUpdateProgressionState(
    bool isSuccess, const std::shared_ptr<ProgressiveAdsState>& current) {
    if (!isSuccess || !current) return;
    // Example: with video 2 shown, another answer for video 2 changes nothing unless it says that
    // the cycle is depleted.
    if (progressiveAdsState && current->VideoIndex() == progressiveAdsState->VideoIndex() &&
        !current->IsCycleDepleted()) {
        return;
    }
    // Nothing shown yet, or a new cycle: no video of it can be playing, so
    // nothing would ever release a held state.
    const bool noVideoCanBeOpen =
        !progressiveAdsState || progressiveAdsState->CycleIndex() < current->CycleIndex();
    if (IsReadyToUpdate() || noVideoCanBeOpen) {
        // The held state and both flags are cleared before showing, so the next video has to bring
        // its own dismissal and rewards.
        pendingProgressiveAdsState.reset();
        hasVideoAdBeenDismissed = false;
        hasRewardBeenReceived = false;
        ProgressionStateUpdated(current);
        return;
    }
    // Only one state is held; a later answer replaces it.
    pendingProgressiveAdsState = current;
}

void ProgressiveAdsOfferState::OnRewardReceived() {
    hasRewardBeenReceived = true;
    // The copy is needed: TryUpdateProgressionState takes a reference and resets the pending
    // member before it uses the state. With nothing held the call returns early, but the flag
    // stays set for an answer that comes later.
    const std::shared_ptr<ProgressiveAdsState> held = pendingProgressiveAdsState;
    TryUpdateProgressionState(true, held);
}

void ProgressiveAdsOfferState::OnAdDismissed() {
    hasVideoAdBeenDismissed = true;
    const std::shared_ptr<ProgressiveAdsState> held = pendingProgressiveAdsState;
    TryUpdateProgressionState(true, held);
}

// A failed show brings no reward to wait for, so the waiting starts afresh. Showing the last state
// again also repeats the preload if this position is the current one.
void ProgressiveAdsOfferState::OnVideoAdsShownFailed() {
    pendingProgressiveAdsState.reset();
    hasVideoAdBeenDismissed = false;
    hasRewardBeenReceived = false;
    const std::shared_ptr<ProgressiveAdsState> shown = progressiveAdsState;
    ProgressionStateUpdated(shown);
}

void ProgressiveAdsOfferState::UpdateAfterPreloadSuccessful() {
    const std::shared_ptr<ProgressiveAdsState> shown = progressiveAdsState;
    ProgressionStateUpdated(shown);
}

// Only the first reward is looked at, and anything but "coin" or "gem" flies nothing. Without a
// calculator or an animator instance the trigger still plays, just with no flight.
void ProgressiveAdsOfferState::FlyReward() {
    if (adsRewardCalculator == nullptr) return;
    const std::vector<Orvex::ZQAdsImplementation::AdsRewardData> rewards =
        adsRewardCalculator->GetAdRewards(ActionId, {static_cast<std::int32_t>(videoIndex)});
    if (rewards.empty()) return;
    const std::string& product = rewards.front().Product;
    if (product != "coin" && product != "gem") return;
    if (Match::FlyingRewardsAnimator* flying = Match::FlyingRewardsAnimator::Instance()) {
        flying->AnimateReward(product, GetGameObject(), iconTransform.Get());
    }
}

void ProgressiveAdsOfferState::OnDisable() {
    ReloadableComponent::OnDisable();
    // Withdraws the waiting preload callback, so that a video becoming ready doesn't fire triggers
    // on a disabled offer.
    if (progressiveAdsManager != nullptr && preloadCallback) {
        progressiveAdsManager->UnregisterFromAdsPreload(preloadCallback);
    }
}

void ProgressiveAdsOfferState::OnDestroy() {
    dismissed.Reset();
    stateUpdated.Reset();
    rewardsProcessed.Reset();
    showFailed.Reset();
    ReloadableComponent::OnDestroy();
}

}  // namespace Corvalis::Ads
