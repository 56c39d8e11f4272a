#pragma once

#include "monetization/ads/BaseCustomVideoAdsData.h"
#include "monetization/ads/BaseVideoAdsStateResolver.h"
#include "monetization/ads/CycleTimerUpdater.h"

namespace Orvex::ZQAdsImplementation {

class VideoAdsNetworkManager;

// The state resolver of one rewarded-video action (the progressive and the
// extra-card videos): asks the backend for the action's cycle state and
// counts a started cycle down. A Ready state cancels the count-down; a
// Progressing or Depleted state (re)starts it on the new state object, and
// when it runs out a new state request is sent (not awaited), so a depleted
// cycle is asked for again at its reset. A Progressing or Depleted state
// whose remaining time is already not above 0 when it arrives (the backend's
// clock and the session's disagree) is asked for again only after a back-off
// of game time: FirstOverdueRetrySeconds, doubled by each such state in a row
// up to MaxOverdueRetrySeconds, and back to the first by any state that is
// not over on arrival. A state request's answer: none,
// nothing; success, its state parsed; failure, nothing parsed; then (for an
// answer) OnAdsStateUpdated(answer is success, CurrentProgressionState).
// Main thread only; the network manager outlives the resolver.
class CustomAdsStateResolver : public BaseVideoAdsStateResolver {
public:
    static constexpr double FirstOverdueRetrySeconds = 1;
    static constexpr double MaxOverdueRetrySeconds = 60;

    CustomAdsStateResolver(CustomVideoAdsStateData customVideoAdsStateData,
                           VideoAdsNetworkManager& networkManager,
                           const ::Corvalis::Services::ServerTimestampConverter& serverTimestampConverter);

    [[nodiscard]] Platform::Task<void> SendGetCyclicVideoAdsStateRequest() override;

    [[nodiscard]] const CustomVideoAdsStateData& StateData() const noexcept {
        return customVideoAdsStateData_;
    }
    [[nodiscard]] const CycleTimerUpdater& CycleTimer() const noexcept { return cycleTimerUpdater_; }

protected:
    void SetCurrentStatusToReady(std::uint32_t cycleIndex, double cycleDuration) override;
    void SetCurrentStatusInProgress(std::uint32_t cycleIndex, std::uint32_t videoIndex, double cycleDuration,
                                    double remainingDuration, bool depleted) override;

private:
    VideoAdsNetworkManager& networkManager_;
    // The back-off of the last state that was over on arrival; 0 while the
    // last state was not.
    double overdueRetrySeconds_ = 0;
    CycleTimerUpdater cycleTimerUpdater_;
    CustomVideoAdsStateData customVideoAdsStateData_;
};

}  // namespace Orvex::ZQAdsImplementation
