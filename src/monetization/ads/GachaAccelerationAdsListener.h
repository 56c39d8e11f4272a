#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/BaseVideoAdsListener.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

class GachaAccelerationAdsManager;

// The acceleration manager's rewarded-video listener: the SDK's rewarded
// callback asks for the reward at once (no wait), with the current token and
// the current slot.
class GachaAccelerationAdsListener final : public BaseVideoAdsListener {
public:
    using BaseVideoAdsListener::BaseVideoAdsListener;

    void Setup(IAdsManager& manager) override;
    void OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                 const std::string& currency, std::int32_t amount) override;

private:
    GachaAccelerationAdsManager* manager_ = nullptr;
    Platform::Subscription rewarded_;
};

}  // namespace Orvex::ZQAdsImplementation
