#pragma once

#include <cstdint>
#include <memory>

#include "monetization/ads/BaseAdsTokenResolver.h"
#include "monetization/ads/GachaAccelerationNetworkManager.h"
#include "monetization/ads/ProgressiveAdsState.h"
#include "platform/tasks/Task.h"

namespace Orvex::ZQAdsImplementation {

// The token of the next acceleration video of one slot. A success answer
// replaces AdsToken; a failure or no answer leaves the previous token.
class GachaAccelerationAdsTokenResolver final : public BaseAdsTokenResolver<GachaAccelerationNetworkManager> {
public:
    using BaseAdsTokenResolver::BaseAdsTokenResolver;

    // Starts the token request for the state's cycle and video of a slot and
    // returns at once.
    // The task completes once the answer has been handled.
    Platform::Task<void> GetCyclicVideoAdsToken(std::shared_ptr<const ProgressiveAdsState> state,
                                                std::uint32_t slotIndex);
};

}  // namespace Orvex::ZQAdsImplementation
