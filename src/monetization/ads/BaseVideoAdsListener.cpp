/*
 * Receives the wrapper's rewarded-video callbacks and passes them on as manager events, with
 * failures also going to the error resolver. Loads and rewards only store the placement, which
 * OnRewardReceived later combines with the backend's reward for the attribution report. The
 * wrapper keeps a raw pointer to the listener, so construction and destruction must set and
 * withdraw it.
 */
#include "monetization/ads/BaseVideoAdsListener.h"

#include "monetization/ads/EventReport.h"

namespace Orvex::ZQAdsImplementation {

BaseVideoAdsListener::BaseVideoAdsListener(IVideoAdsErrorResolver* videoAdsErrorResolver)
    : videoAdsErrorResolver_(videoAdsErrorResolver) {
    Zq::Ads::RewardedVideos::SetListener(this);
}

BaseVideoAdsListener::~BaseVideoAdsListener() {
    // A listener made later may have taken over. Destroying the older one must then leave the
    // newer one registered.
    if (&Zq::Ads::RewardedVideos::Listener() == static_cast<Zq::Ads::IRewardedVideosListener*>(this)) {
        Zq::Ads::RewardedVideos::SetListener(nullptr);
    }
}

void BaseVideoAdsListener::Setup(IAdsManager& manager) {
    MarkInitialized();
    adsManager_ = &manager;
}

void BaseVideoAdsListener::OnRewardedVideoLoaded(Zq::Ads::Placement* placement, const std::string&,
                                                 bool success) {
    if (success) {
        // A failed load leaves the earlier placement stored, and raises no event here.
        currentPlacement = placement;
    } else if (videoAdsErrorResolver_ != nullptr) {
        videoAdsErrorResolver_->OnRewardedVideoFailedToLoad();
    }
}

void BaseVideoAdsListener::OnRewardedVideoShown(Zq::Ads::Placement*, const std::string&, bool success) {
    // The error resolver hears of a failed show before the subscribers, who are told of success
    // and failure alike.
    if (!success && videoAdsErrorResolver_ != nullptr) videoAdsErrorResolver_->OnRewardedVideoFailedToShow();
    OnAdShownCallback().Raise(success);
}

void BaseVideoAdsListener::OnRewardedVideoDismissed(Zq::Ads::Placement*, const std::string&) {
    OnAdDismissedCallback().Raise();
}

void BaseVideoAdsListener::OnRewardedVideoClicked(Zq::Ads::Placement*, const std::string&) {}

void BaseVideoAdsListener::OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string&,
                                                   const std::string&, std::int32_t) {
    // The SDK's currency and amount are ignored, since the reported reward is the one given to
    // OnRewardReceived.
    currentPlacement = placement;
}

void BaseVideoAdsListener::OnRewardedVideoImpressionRegistered(
    Zq::Ads::Placement* placement, const std::string& providerName,
    const Zq::Ads::ImpressionData& impressionData) {
    OnImpressionRegisteredCallback().Raise(placement, providerName, impressionData);
}

void BaseVideoAdsListener::OnRewardReceived(const std::string& reward, std::int32_t amount) {
    Zq::Ads::EventReport::RewardedVideosRewardAttribution(currentPlacement, reward, amount);
}

}  // namespace Orvex::ZQAdsImplementation
