#pragma once

#include <cstdint>
#include <memory>

#include "monetization/ads/BaseAdsTokenResolver.h"
#include "monetization/ads/GachaAccelerationNetworkManager.h"

namespace Orvex::ZQAdsImplementation {

// The token of the next acceleration video of one slot. A success answer
// replaces AdsToken; a failure or no answer leaves the previous token.
class GachaAccelerationAdsTokenResolver final : public BaseAdsTokenResolver<GachaAccelerationNetworkManager> {
public:
    using BaseAdsTokenResolver::BaseAdsTokenResolver;

    // Starts the token request for the state's cycle and video; returns at once.
    void GetCyclicVideoAdsToken(const ProgressiveAdsState& state, std::uint32_t slotIndex);

private:
    [[nodiscard]] Platform::Task<void> RequestToken(std::uint32_t cycleEpoch, std::uint32_t videoIndex,
                                                    std::uint32_t slotIndex);

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orvex::ZQAdsImplementation
