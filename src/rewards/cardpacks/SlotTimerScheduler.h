#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Orvex::Gacha {

// One local timer per card-pack slot: when an unlocking slot's time is up it
// runs the callback with the slot index. Waits are measured on the engine's
// unscaled clock and end at the fixed-step stage of a later frame (a wait of
// 0 or less included); nothing is re-based on the wall clock afterwards.
//
// Destroying the scheduler cancels every pending wait: a timer of a dropped
// slot table never runs its callback. Main thread only. The callback is kept
// for the scheduler's life and is never called after it is gone.
class SlotTimerScheduler {
public:
    using SlotTimerFinished = std::function<void(std::uint32_t slotIndex)>;

    SlotTimerScheduler(int slotsCount, SlotTimerFinished slotTimerFinished);
    ~SlotTimerScheduler();
    SlotTimerScheduler(const SlotTimerScheduler&) = delete;
    SlotTimerScheduler& operator=(const SlotTimerScheduler&) = delete;

    // Cancels the slot's wait and starts a new one of max(0, seconds). The
    // task completes when the wait ends (run or cancelled); nobody needs it.
    // An index outside 1..N is ArgumentOutOfRangeException.
    Platform::Task<void> Schedule(std::uint32_t slotIndex, double timeLeftInSeconds);
    // Cancels the slot's wait, if any, and puts a fresh source in its place.
    void Cancel(std::uint32_t slotIndex);

    [[nodiscard]] bool IsScheduled(std::uint32_t slotIndex) const;

private:
    struct State {
        // Element i-1 for slot i; null until the slot is first scheduled or
        // cancelled, and again once its wait has run.
        std::vector<std::shared_ptr<Platform::CancellationTokenSource>> cancellationTokenSource;
        SlotTimerFinished slotTimerFinished;
        std::vector<bool> pending;
    };

    [[nodiscard]] std::size_t Position(std::uint32_t slotIndex) const;

    std::shared_ptr<State> state_;
};

}  // namespace Orvex::Gacha
