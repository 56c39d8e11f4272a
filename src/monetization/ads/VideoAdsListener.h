#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/RewardedVideoAdsListener.h"

namespace Orvex::ZQAdsImplementation {

class ProgressiveAdsManager;
// Set-up is instantiated in RewardedVideoAdsListener.cpp.
extern template class RewardedVideoAdsListener<ProgressiveAdsManager>;

// The progressive manager's rewarded-video listener. Set-up subscribes the
// reward attribution to the manager's reward resolver and gives the resolver
// a fresh cancellation source; every load report (success or not) gives the
// resolver a fresh source for the coming reward wait; a reward report starts
// the resolver's 2-second wait with the token resolver's current token. Main
// thread only; the manager outlives its listener.
class VideoAdsListener final : public RewardedVideoAdsListener<ProgressiveAdsManager> {
public:
    using RewardedVideoAdsListener::RewardedVideoAdsListener;

    // `manager` must be a ProgressiveAdsManager.
    void Setup(IAdsManager& manager) override;
    void OnRewardedVideoLoaded(Zq::Ads::Placement* placement, const std::string& providerName,
                               bool success) override;
    void OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                 const std::string& currency, std::int32_t amount) override;
};

}  // namespace Orvex::ZQAdsImplementation
