#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/RewardedVideoAdsListener.h"

namespace Orvex::ZQAdsImplementation {

class GachaAccelerationAdsManager;
// Set-up is instantiated in RewardedVideoAdsListener.cpp.
extern template class RewardedVideoAdsListener<GachaAccelerationAdsManager>;

// The acceleration manager's rewarded-video listener: the SDK's rewarded
// callback asks for the reward at once (no wait), with the current token and
// the current slot, before the base handling.
class GachaAccelerationAdsListener final : public RewardedVideoAdsListener<GachaAccelerationAdsManager> {
public:
    using RewardedVideoAdsListener::RewardedVideoAdsListener;

    void OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                 const std::string& currency, std::int32_t amount) override;
};

}  // namespace Orvex::ZQAdsImplementation
