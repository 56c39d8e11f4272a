#pragma once

#include <memory>

#include "monetization/ads/BaseAdsTokenResolver.h"
#include "monetization/ads/BaseCustomVideoAdsData.h"
#include "monetization/ads/ProgressiveAdsState.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "platform/tasks/Task.h"

namespace Orvex::ZQAdsImplementation {

// The token resolver of one rewarded-video action (the progressive and the
// extra-card videos). Main thread only.
class CustomAdsTokenResolver : public BaseAdsTokenResolver<VideoAdsNetworkManager> {
public:
    CustomAdsTokenResolver(CustomVideoAdsTokenData customVideoAdsTokenData,
                           VideoAdsNetworkManager& networkManager)
        : BaseAdsTokenResolver(networkManager),
          customVideoAdsTokenData_(std::move(customVideoAdsTokenData)) {}

    // Sends the token request for the video of `state` (its cycle index and
    // video index, this action) and returns at once; the task completes once
    // the answer has been handled. Success stores the token; a failure (its
    // reason and state are not used) or no answer leaves the token as it was.
    Platform::Task<void> GetCyclicVideoAdsToken(std::shared_ptr<const ProgressiveAdsState> state);

    [[nodiscard]] const CustomVideoAdsTokenData& TokenData() const noexcept {
        return customVideoAdsTokenData_;
    }

private:
    CustomVideoAdsTokenData customVideoAdsTokenData_;
};

}  // namespace Orvex::ZQAdsImplementation
