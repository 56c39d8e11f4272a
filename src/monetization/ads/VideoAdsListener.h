#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/BaseVideoAdsListener.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

class ProgressiveAdsManager;

// The progressive manager's rewarded-video listener. Set-up gives the
// manager's reward resolver a fresh cancellation source and subscribes the
// reward attribution to its OnRewarded; every load report (success or not)
// gives the resolver a fresh source for the coming reward wait; a reward
// report starts the resolver's 2-second wait with the token resolver's
// current token. Main thread only; the manager outlives its listener.
class VideoAdsListener final : public BaseVideoAdsListener {
public:
    using BaseVideoAdsListener::BaseVideoAdsListener;

    // `manager` must be a ProgressiveAdsManager.
    void Setup(IAdsManager& manager) override;
    void OnRewardedVideoLoaded(Zq::Ads::Placement* placement, const std::string& providerName,
                               bool success) override;
    void OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                 const std::string& currency, std::int32_t amount) override;

private:
    ProgressiveAdsManager* manager_ = nullptr;
    Platform::Subscription rewarded_;
};

}  // namespace Orvex::ZQAdsImplementation
