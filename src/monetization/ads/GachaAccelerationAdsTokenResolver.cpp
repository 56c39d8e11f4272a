/*
 * Requests the token for one video of a slot and stores it when a success answer arrives.
 */
#include "monetization/ads/GachaAccelerationAdsTokenResolver.h"

#include <utility>

namespace Orvex::ZQAdsImplementation {

Platform::Task<void> GachaAccelerationAdsTokenResolver::GetCyclicVideoAdsToken(
    std::shared_ptr<const ProgressiveAdsState> state, std::uint32_t slotIndex) {
    if (!state) co_return;
    // Taken before the wait, because the resolver may be destroyed while the request is out. The
    // check after it must come before HandleSuccess, which uses this object.
    std::weak_ptr<int> alive = AliveToken();
    auto sent = NetworkManager().SendGetCyclicVideoAdsTokenRequest(state->CycleIndex(), state->VideoIndex(),
                                                                   slotIndex);
    auto answer = co_await sent;
    if (!answer || alive.expired() || !answer->has_success()) co_return;
    HandleSuccess(answer->success().token());
}

}  // namespace Orvex::ZQAdsImplementation
