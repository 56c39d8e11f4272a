#pragma once

#include <cstdint>
#include <memory>

#include "monetization/ads/ProgressiveAdsState.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"

namespace Corvalis::Services {
class ServerTimestampConverter;
}

namespace Orvex::ZQAdsImplementation {

// Turns the backend's cycle states into ProgressiveAdsState objects and
// tells its subscribers. Each parsed state is a new object that becomes
// CurrentProgressionState (the previous one is never edited by the
// resolver):
// - first_video (Ready): video index 0, the whole cycle left, not depleted;
// - nth_video (Progressing): its video index, the cycle duration less the
//   time since the cycle started (E, the absolute time left until the
//   server start timestamp on the local clock), not depleted;
// - awaiting_reset (Depleted): as Progressing with the last video index,
//   depleted;
// - no case: nothing changes.
// Subclasses send the state request of their kind and may add to the two
// Set hooks. Main thread only. The converter outlives the resolver; a
// request's answer that arrives after the resolver is gone is dropped.
class BaseVideoAdsStateResolver {
public:
    // (success, state): the state is CurrentProgressionState (null before the
    // first one).
    using StateUpdatedEvent = Platform::EventSource<bool, std::shared_ptr<ProgressiveAdsState>>;

    explicit BaseVideoAdsStateResolver(
        const ::Corvalis::Services::ServerTimestampConverter& serverTimestampConverter)
        : serverTimestampConverter_(serverTimestampConverter) {}
    virtual ~BaseVideoAdsStateResolver() = default;
    BaseVideoAdsStateResolver(const BaseVideoAdsStateResolver&) = delete;
    BaseVideoAdsStateResolver& operator=(const BaseVideoAdsStateResolver&) = delete;

    [[nodiscard]] StateUpdatedEvent& OnAdsStateUpdated() noexcept { return onAdsStateUpdated_; }
    // Null until the first state is parsed.
    [[nodiscard]] const std::shared_ptr<ProgressiveAdsState>& CurrentProgressionState() const noexcept {
        return currentProgressionState_;
    }

    // Sends the state request and completes once its answer has been handled
    // (OnAdsStateUpdated raised), or at once without an answer (nothing
    // raised). Never faults for a missing answer.
    [[nodiscard]] virtual Platform::Task<void> SendGetCyclicVideoAdsStateRequest() = 0;

    // Takes a state that came with another answer (a reward or an
    // acceleration answer): parses it and raises OnAdsStateUpdated(true, ...).
    void UpdateVideoAdsState(const vorlink::user_proto::ThirdPartyVideoAdsState& state);

protected:
    virtual void SetCurrentStatusToReady(std::uint32_t cycleIndex, double cycleDuration);
    virtual void SetCurrentStatusInProgress(std::uint32_t cycleIndex, std::uint32_t videoIndex,
                                            double cycleDuration, double remainingDuration, bool depleted);
    // Parses one state by its case (see the class comment).
    void ParseStateResponseSuccess(const vorlink::user_proto::ThirdPartyVideoAdsState& state);

    // Held weakly by subclasses' request coroutines across their awaits:
    // expired once the resolver is gone.
    [[nodiscard]] std::weak_ptr<int> AliveToken() const noexcept { return alive_; }

private:
    void UpdateCurrentState(std::shared_ptr<ProgressiveAdsState> state);

    const ::Corvalis::Services::ServerTimestampConverter& serverTimestampConverter_;
    std::shared_ptr<ProgressiveAdsState> currentProgressionState_;
    StateUpdatedEvent onAdsStateUpdated_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orvex::ZQAdsImplementation
