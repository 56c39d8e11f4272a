#pragma once

#include <cstdint>
#include <memory>

#include "monetization/ads/BaseVideoAdsStateResolver.h"

namespace Orvex::ZQAdsImplementation {

class GachaAccelerationNetworkManager;

// The acceleration cycle of the "victory" slot group. A state answer's first
// slot entry only is taken: its slot index becomes CurrentSlotIndex (0 before
// any) and its state CurrentProgressionState; an empty list or a failure
// parses nothing. Every answer raises OnAdsStateUpdated(answer is success,
// current state); no answer raises nothing. No count-down runs here: the slot
// popup asks again when it opens. The network manager outlives the resolver.
class GachaAccelerationVideoAdsStateResolver final : public BaseVideoAdsStateResolver {
public:
    GachaAccelerationVideoAdsStateResolver(
        GachaAccelerationNetworkManager& networkManager,
        const ::Corvalis::Services::ServerTimestampConverter& serverTimestampConverter);

    [[nodiscard]] std::uint32_t CurrentSlotIndex() const noexcept { return currentSlotIndex_; }
    [[nodiscard]] Platform::Task<void> SendGetCyclicVideoAdsStateRequest() override;

private:
    GachaAccelerationNetworkManager& networkManager_;
    std::uint32_t currentSlotIndex_ = 0;
};

}  // namespace Orvex::ZQAdsImplementation
