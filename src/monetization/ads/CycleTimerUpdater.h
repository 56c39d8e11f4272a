#pragma once

#include <functional>
#include <memory>

#include "monetization/ads/ProgressiveAdsState.h"

namespace Orvex::Framework::Routines {
class Routine;
}

namespace Orvex::ZQAdsImplementation {

// The count-down of a started cycle: a routine on the shared routine runner
// that lowers the state's remaining time by each frame's scaled duration and
// runs the callback once the remaining time is no longer above 0. The first
// check happens at once, inside StartTimerUpdate (so a state whose time is
// already up runs the callback before the call returns); later checks once
// per frame. StartDelay waits the same way for a given time without a state.
// One count-down or wait at a time: a new start cancels the running one,
// which then never calls back. Main thread only; destroying the updater
// cancels its count-down.
class CycleTimerUpdater {
public:
    CycleTimerUpdater() = default;
    ~CycleTimerUpdater();
    CycleTimerUpdater(const CycleTimerUpdater&) = delete;
    CycleTimerUpdater& operator=(const CycleTimerUpdater&) = delete;

    void StartTimerUpdate(std::shared_ptr<ProgressiveAdsState> state, std::function<void()> callback);
    // Runs `callback` once `seconds` of game time have passed, lowered per
    // frame as a count-down is (at once when `seconds` is not above 0).
    // CountedState stays null meanwhile.
    void StartDelay(double seconds, std::function<void()> callback);
    void Cancel();

    // A state is being counted down.
    [[nodiscard]] bool IsCounting() const noexcept;
    // A StartDelay wait is running.
    [[nodiscard]] bool IsDelaying() const noexcept;
    // The state being counted down, or null.
    [[nodiscard]] const std::shared_ptr<ProgressiveAdsState>& CountedState() const noexcept {
        return progressiveAdsState_;
    }

private:
    // `counted` is what CountedState shows while the routine lowers `state`:
    // the state itself, or null for a delay.
    void Start(std::shared_ptr<ProgressiveAdsState> state, std::shared_ptr<ProgressiveAdsState> counted,
               std::function<void()> callback);

    std::shared_ptr<Framework::Routines::Routine> timerUpdaterRoutine_;
    std::function<void()> onTimerFinishedCallback_;
    std::shared_ptr<ProgressiveAdsState> progressiveAdsState_;
    // Bumped by every start and cancel: a routine of an older generation
    // ends without calling back.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace Orvex::ZQAdsImplementation
