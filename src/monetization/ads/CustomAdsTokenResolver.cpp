/*
 * Asks the backend for the token of one video in an action's cycle and passes the token of a
 * successful answer to the base class's HandleSuccess.
 */
#include "monetization/ads/CustomAdsTokenResolver.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;

Platform::Task<void> CustomAdsTokenResolver::GetCyclicVideoAdsToken(
    std::shared_ptr<const ProgressiveAdsState> state) {
    if (!state) co_return;
    const std::weak_ptr<int> alive = AliveToken();
    Platform::Task<std::shared_ptr<const user::GetVideoAdsTokenResponse>> sent =
        NetworkManager().SendGetCyclicVideoAdsTokenRequest(state->CycleIndex(), state->VideoIndex(),
                                                           customVideoAdsTokenData_.actionType,
                                                           customVideoAdsTokenData_.ActionId);
    std::shared_ptr<const user::GetVideoAdsTokenResponse> answer = co_await sent;
    // Expiry is tested first: the resolver may have gone during the wait, and HandleSuccess needs
    // it alive.
    if (alive.expired() || !answer || !answer->has_success()) co_return;
    HandleSuccess(answer->success().token());
}

}  // namespace Orvex::ZQAdsImplementation
