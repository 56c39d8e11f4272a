#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/RewardedVideoAdsListener.h"

namespace Orvex::ZQAdsImplementation {

class ExtraCardAdsManager;
// Set-up is instantiated in RewardedVideoAdsListener.cpp.
extern template class RewardedVideoAdsListener<ExtraCardAdsManager>;

// The extra-card manager's rewarded-video listener: the SDK's rewarded
// callback asks for the reward in the same call (no wait), with the current
// token.
class ExtraCardAdsListener final : public RewardedVideoAdsListener<ExtraCardAdsManager> {
public:
    using RewardedVideoAdsListener::RewardedVideoAdsListener;

    void OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                 const std::string& currency, std::int32_t amount) override;
};

}  // namespace Orvex::ZQAdsImplementation
