/*
 * Keeps one action's cycle state current by pairing backend requests with a single timer. A
 * successful answer is parsed before the update event is raised, and a started cycle sets the
 * timer whose end sends the next request. Both status overrides let the base class act first, then
 * bring the timer and the back-off into line.
 */
#include "monetization/ads/CustomAdsStateResolver.h"

#include <algorithm>
#include <utility>

#include "monetization/ads/VideoAdsNetworkManager.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;

CustomAdsStateResolver::CustomAdsStateResolver(
    CustomVideoAdsStateData customVideoAdsStateData, VideoAdsNetworkManager& networkManager,
    const Corvalis::Services::ServerTimestampConverter& serverTimestampConverter)
    : BaseVideoAdsStateResolver(serverTimestampConverter),
      networkManager_(networkManager),
      customVideoAdsStateData_(std::move(customVideoAdsStateData)) {}

Platform::Task<void> CustomAdsStateResolver::SendGetCyclicVideoAdsStateRequest() {
    // The resolver may be destroyed while the request is out, so the token is taken before the
    // wait and checked before any member is touched again.
    const std::weak_ptr<int> alive = AliveToken();
    Platform::Task<std::shared_ptr<const user::GetVideoAdsStateResponse>> sent =
        networkManager_.SendGetCyclicVideoAdsStateRequest(customVideoAdsStateData_.actionType,
                                                          customVideoAdsStateData_.ActionId);
    std::shared_ptr<const user::GetVideoAdsStateResponse> answer = co_await sent;
    if (alive.expired() || !answer) co_return;
    const bool success = answer->has_success();
    // Parsing comes before the event so that it carries the state just received; a failure answer
    // raises it with the state already held.
    if (success) ParseStateResponseSuccess(answer->success().state());
    OnAdsStateUpdated().Raise(success, CurrentProgressionState());
}

void CustomAdsStateResolver::SetCurrentStatusToReady(std::uint32_t cycleIndex, double cycleDuration) {
    BaseVideoAdsStateResolver::SetCurrentStatusToReady(cycleIndex, cycleDuration);
    overdueRetrySeconds_ = 0;
    cycleTimerUpdater_.Cancel();
}

void CustomAdsStateResolver::SetCurrentStatusInProgress(std::uint32_t cycleIndex, std::uint32_t videoIndex,
                                                        double cycleDuration, double remainingDuration,
                                                        bool depleted) {
    BaseVideoAdsStateResolver::SetCurrentStatusInProgress(cycleIndex, videoIndex, cycleDuration,
                                                          remainingDuration, depleted);
    const std::weak_ptr<int> alive = AliveToken();
    auto askAgain = [this, alive] {
        if (alive.expired()) return;
        (void)SendGetCyclicVideoAdsStateRequest();
    };
    if (remainingDuration > 0) {
        overdueRetrySeconds_ = 0;
        // The state is read after the base call so that the count-down lowers the new state
        // object.
        cycleTimerUpdater_.StartTimerUpdate(CurrentProgressionState(), std::move(askAgain));
        return;
    }
    // Asking at once would get the same state back at once, in a loop as
    // fast as the connection answers.
    overdueRetrySeconds_ = overdueRetrySeconds_ <= 0
                               ? FirstOverdueRetrySeconds
                               : std::min(overdueRetrySeconds_ * 2, MaxOverdueRetrySeconds);
    // Overdue states in a row wait 1, 2, 4, 8, 16, 32 and then 60 seconds, because doubling 32
    // gives 64 and the cap cuts it.
    cycleTimerUpdater_.StartDelay(overdueRetrySeconds_, std::move(askAgain));
}

}  // namespace Orvex::ZQAdsImplementation
