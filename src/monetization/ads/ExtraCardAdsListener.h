#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/BaseVideoAdsListener.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

class ExtraCardAdsManager;

// The extra-card manager's rewarded-video listener: the SDK's rewarded
// callback asks for the reward in the same call (no wait), with the current
// token.
class ExtraCardAdsListener final : public BaseVideoAdsListener {
public:
    using BaseVideoAdsListener::BaseVideoAdsListener;

    void Setup(IAdsManager& manager) override;
    void OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                 const std::string& currency, std::int32_t amount) override;

private:
    ExtraCardAdsManager* manager_ = nullptr;
    Platform::Subscription rewarded_;
};

}  // namespace Orvex::ZQAdsImplementation
