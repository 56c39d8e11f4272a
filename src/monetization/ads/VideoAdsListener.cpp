/*
 * Each override lets the base listener do its part first and then drives the progressive manager's
 * reward resolver. A load report renews the cancellation token whatever `success` says, and a null
 * Manager() skips the resolver step alone.
 */
#include "monetization/ads/VideoAdsListener.h"

#include "monetization/ads/ProgressiveAdsManager.h"

namespace Orvex::ZQAdsImplementation {

void VideoAdsListener::Setup(IAdsManager& manager) {
    RewardedVideoAdsListener::Setup(manager);
    if (ProgressiveAdsManager* progressive = Manager()) progressive->RewardResolver().SetCancellationToken();
}

void VideoAdsListener::OnRewardedVideoLoaded(Zq::Ads::Placement* placement, const std::string& providerName,
                                             bool success) {
    BaseVideoAdsListener::OnRewardedVideoLoaded(placement, providerName, success);
    if (ProgressiveAdsManager* progressive = Manager()) progressive->RewardResolver().SetCancellationToken();
}

void VideoAdsListener::OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                               const std::string& currency, std::int32_t amount) {
    BaseVideoAdsListener::OnRewardedVideoRewarded(placement, providerName, currency, amount);
    if (ProgressiveAdsManager* progressive = Manager()) {
        // The wait starts even when the token resolver holds no token; an empty string then stands
        // in for it, so the resolver must accept one.
        progressive->RewardResolver().StartTimeoutForRewardRequest(
            progressive->TokenResolver().AdsToken().value_or(std::string()));
    }
}

}  // namespace Orvex::ZQAdsImplementation
