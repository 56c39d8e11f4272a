#pragma once

#include <cstdint>
#include <string>

namespace Orvex::ZQAdsImplementation {

class BaseVideoAdsStateResolver;
class CycleTimerUpdater;

// The client's view of one rewarded-video cycle of the backend. A new object
// is made for every state received and shared with whoever holds it; only
// the cycle timer writes to it afterwards (it lowers the remaining time in
// place every frame). Durations are seconds. Main thread only.
class ProgressiveAdsState {
public:
    ProgressiveAdsState(std::uint32_t cycleIndex, std::uint32_t videoIndex, double cycleDuration,
                        double remainingCycleDuration, bool isCycleDepleted) noexcept
        : cycleIndex_(cycleIndex),
          videoIndex_(videoIndex),
          cycleDuration_(cycleDuration),
          remainingCycleDuration_(remainingCycleDuration),
          isCycleDepleted_(isCycleDepleted) {}

    // The backend's cycle epoch.
    [[nodiscard]] std::uint32_t CycleIndex() const noexcept { return cycleIndex_; }
    // The video index within the cycle (the current one, or the last one of
    // a depleted cycle); 0 in a cycle not started.
    [[nodiscard]] std::uint32_t VideoIndex() const noexcept { return videoIndex_; }
    [[nodiscard]] double CycleDuration() const noexcept { return cycleDuration_; }
    // Time left until the cycle resets.
    [[nodiscard]] double RemainingCycleDuration() const noexcept { return remainingCycleDuration_; }
    // No video is left in this cycle.
    [[nodiscard]] bool IsCycleDepleted() const noexcept { return isCycleDepleted_; }
    [[nodiscard]] bool HasCycleStarted() const noexcept { return videoIndex_ != 0; }

    // "Progressive Ads State:\nCycleDuration:{0}, CycleIndex:{1}, VideoIndex:{2},
    // RemainingCycleDuration:{3}, IsCycleDepleted: {4}", durations in their
    // shortest round-trip form, the flag as True or False.
    [[nodiscard]] std::string ToString() const;

private:
    friend class BaseVideoAdsStateResolver;
    friend class CycleTimerUpdater;
    void SetRemainingCycleDuration(double seconds) noexcept { remainingCycleDuration_ = seconds; }

    std::uint32_t cycleIndex_;
    std::uint32_t videoIndex_;
    double cycleDuration_;
    double remainingCycleDuration_;
    bool isCycleDepleted_;
};

}  // namespace Orvex::ZQAdsImplementation
