#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "commerce/ads/IProgressiveAdsSource.h"
#include "monetization/ads/AdsRewardData.h"
#include "platform/animation/Animator.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "ui/widgets/ReloadableComponent.h"

namespace Platform {
class GameObject;
}

namespace Corvalis::Ads {

// One position (video index) of the progressive-videos offer: plays the
// animator trigger that shows the position against the cycle state.
//
// Against the last shown state `prev`, a new state `current` fires: after a
// new cycle (a higher cycle index), first all five triggers reset and
// "Disable"; then "Collected" when both are depleted; otherwise by the video
// to watch now (vi) against this position (idx): vi < idx "Disable"; vi >
// idx "Collect" when prev's video was idx, else "Collected"; vi = idx with
// prev at idx and current depleted "Collect"; vi = idx otherwise the video is
// preloaded: "Activate" when one is ready now, "Disable" when not (the same
// evaluation runs again once one is ready). A "Collect" of a coin or gem
// reward flies it from iconTransform.
//
// A state update while a video plays is held back until the video has been
// dismissed and its rewards processed (VideoAds.VideoAdsRewardsProcessed);
// a failed show drops the held state and shows the last one again. Updates
// with the shown video index and not depleted, and failed updates, are
// ignored. Main thread only; the source and the calculator outlive the
// component.
class ProgressiveAdsOfferState final : public Orvex::UI::ReloadableComponent, public Platform::IInjectable {
public:
    static constexpr const char* ActionId = "cyclic_video_ads";
    static constexpr const char* DisableTrigger = "Disable";
    static constexpr const char* CollectTrigger = "Collect";
    static constexpr const char* CollectedTrigger = "Collected";
    static constexpr const char* ActivateTrigger = "Activate";
    static constexpr const char* ActiveTrigger = "Active";

    using ProgressiveAdsState = Orvex::ZQAdsImplementation::ProgressiveAdsState;

    // Set in the template.
    Platform::Handle<Platform::GameObject> iconTransform;
    int videoIndex = 0;

    // Takes the source and the calculator from the container.
    void Inject(Platform::DiContainer& container) override;
    // Takes the node's animator, subscribes and takes the current state.
    // Either argument may be null (nothing is then shown or flown).
    void Construct(IProgressiveAdsSource* source,
                   Orvex::ZQAdsImplementation::IAdsRewardCalculator* calculator);

    void SetVideoIndex(int index) noexcept { videoIndex = index; }
    // Shows the last state again.
    [[nodiscard]] Platform::Task<bool> ReloadComponentAsync() override;
    // Both the dismissal and the processed rewards have arrived.
    [[nodiscard]] bool IsReadyToUpdate() const noexcept {
        return hasVideoAdBeenDismissed && hasRewardBeenReceived;
    }

    void ProgressionStateUpdated(const std::shared_ptr<ProgressiveAdsState>& current);
    void TryUpdateProgressionState(bool isSuccess, const std::shared_ptr<ProgressiveAdsState>& current);
    void OnRewardReceived();
    void OnAdDismissed();
    void OnVideoAdsShownFailed();

    [[nodiscard]] const std::shared_ptr<ProgressiveAdsState>& ShownState() const noexcept {
        return progressiveAdsState;
    }
    [[nodiscard]] const std::shared_ptr<ProgressiveAdsState>& PendingState() const noexcept {
        return pendingProgressiveAdsState;
    }

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] static const std::array<int, 5>& TriggerIds();
    void UpdateAfterPreloadSuccessful();
    void FlyReward();

    Platform::Handle<Platform::Animator> animator;
    IProgressiveAdsSource* progressiveAdsManager = nullptr;
    Orvex::ZQAdsImplementation::IAdsRewardCalculator* adsRewardCalculator = nullptr;
    std::shared_ptr<ProgressiveAdsState> progressiveAdsState;
    std::shared_ptr<ProgressiveAdsState> pendingProgressiveAdsState;
    bool hasVideoAdBeenDismissed = false;
    bool hasRewardBeenReceived = false;
    IProgressiveAdsSource::AdReadyCallback preloadCallback;
    Platform::Subscription dismissed;
    Platform::Subscription stateUpdated;
    Platform::Subscription rewardsProcessed;
    Platform::Subscription showFailed;
};

}  // namespace Corvalis::Ads
