/*
 * Converts a backend cycle state into a new ProgressiveAdsState and publishes it.
 * UpdateVideoAdsState parses first and raises the event second, so subscribers receive the state
 * just stored. Parsing picks one of two virtual Set hooks by the message's case, and both end in
 * UpdateCurrentState.
 */
#include "monetization/ads/BaseVideoAdsStateResolver.h"

#include <cmath>
#include <utility>

#include "services/game/VorlinkConnectionManager.h"

namespace Orvex::ZQAdsImplementation {

namespace user = vorlink::user_proto;

void BaseVideoAdsStateResolver::UpdateVideoAdsState(const user::ThirdPartyVideoAdsState& state) {
    ParseStateResponseSuccess(state);
    // Raised even when the message had no case set; subscribers then get the previous state again,
    // or null if there was none.
    onAdsStateUpdated_.Raise(true, currentProgressionState_);
}

// Stores the state but raises no event, so a subclass that calls this directly has to raise
// OnAdsStateUpdated itself.
void BaseVideoAdsStateResolver::ParseStateResponseSuccess(const user::ThirdPartyVideoAdsState& state) {
    switch (state.value_case()) {
        case user::ThirdPartyVideoAdsState::kFirstVideo:
            SetCurrentStatusToReady(state.first_video().cycle_epoch(),
                                    static_cast<double>(state.first_video().cycle_duration()));
            break;
        case user::ThirdPartyVideoAdsState::kNthVideo: {
            const auto& progressing = state.nth_video();
            // The start lies in the past, so the time left until it is negative and abs turns it
            // into elapsed time. With a duration of 3600 and a start 600 ago, -600 becomes 600 and
            // 3000 remain. The difference is not clamped here: 4000 elapsed passes on -400.
            const double elapsed = std::abs(serverTimestampConverter_.ConvertServerTimestampToTimeLeft(
                static_cast<double>(progressing.cycle_start_timestamp())));
            const auto duration = static_cast<double>(progressing.cycle_duration());
            SetCurrentStatusInProgress(progressing.cycle_epoch(), progressing.current_video_index(), duration,
                                       duration - elapsed, false);
            break;
        }
        case user::ThirdPartyVideoAdsState::kAwaitingReset: {
            const auto& depleted = state.awaiting_reset();
            const double elapsed = std::abs(serverTimestampConverter_.ConvertServerTimestampToTimeLeft(
                static_cast<double>(depleted.cycle_start_timestamp())));
            const auto duration = static_cast<double>(depleted.cycle_duration());
            // Same arithmetic as for a running cycle; the depleted flag is what tells the two
            // apart.
            SetCurrentStatusInProgress(depleted.cycle_epoch(), depleted.last_video_index(), duration,
                                       duration - elapsed, true);
            break;
        }
        case user::ThirdPartyVideoAdsState::VALUE_NOT_SET:
            break;
    }
}

// A fresh cycle has its full length left, so the duration is passed twice: epoch 3 with duration
// 3600 gives (3, 0, 3600, 3600, false).
void BaseVideoAdsStateResolver::SetCurrentStatusToReady(std::uint32_t cycleIndex, double cycleDuration) {
    UpdateCurrentState(
        std::make_shared<ProgressiveAdsState>(cycleIndex, 0, cycleDuration, cycleDuration, false));
}

// UpdateCurrentState is private, so an override must call this base version or the new state is
// never stored.
void BaseVideoAdsStateResolver::SetCurrentStatusInProgress(std::uint32_t cycleIndex, std::uint32_t videoIndex,
                                                           double cycleDuration, double remainingDuration,
                                                           bool depleted) {
    UpdateCurrentState(std::make_shared<ProgressiveAdsState>(cycleIndex, videoIndex, cycleDuration,
                                                             remainingDuration, depleted));
}

void BaseVideoAdsStateResolver::UpdateCurrentState(std::shared_ptr<ProgressiveAdsState> state) {
    currentProgressionState_ = std::move(state);
}

}  // namespace Orvex::ZQAdsImplementation
