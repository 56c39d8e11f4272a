#include "monetization/ads/GachaAccelerationAdsTokenResolver.h"

namespace Orvex::ZQAdsImplementation {

void GachaAccelerationAdsTokenResolver::GetCyclicVideoAdsToken(const ProgressiveAdsState& state,
                                                               std::uint32_t slotIndex) {
    static_cast<void>(RequestToken(state.CycleIndex, state.VideoIndex, slotIndex));
}

Platform::Task<void> GachaAccelerationAdsTokenResolver::RequestToken(std::uint32_t cycleEpoch,
                                                                     std::uint32_t videoIndex,
                                                                     std::uint32_t slotIndex) {
    std::weak_ptr<int> alive = alive_;
    auto sent = NetworkManager().SendGetCyclicVideoAdsTokenRequest(cycleEpoch, videoIndex, slotIndex);
    auto answer = co_await sent;
    if (!answer || alive.expired() || !answer->has_success()) co_return;
    HandleSuccess(answer->success().token());
}

}  // namespace Orvex::ZQAdsImplementation
