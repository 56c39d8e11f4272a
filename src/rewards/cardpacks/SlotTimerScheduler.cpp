/*
 * Runs one cancellable wait per slot and reports its end through a shared callback. The
 * bookkeeping lives in a shared State that the waits reach only weakly, so a wait can outlast the
 * scheduler without keeping it alive. Each wait also holds its own cancellation source, and
 * comparing that with the slot's current one tells a live wait from a replaced one.
 */
#include "rewards/cardpacks/SlotTimerScheduler.h"

#include <string>
#include <utility>

#include "core/runtime/FixedStepTimer.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Gacha {

SlotTimerScheduler::SlotTimerScheduler(int slotsCount, SlotTimerFinished slotTimerFinished)
    : state_(std::make_shared<State>()) {
    // A negative count becomes 0 slots; cast directly, it would turn into a huge size.
    const std::size_t count = slotsCount > 0 ? static_cast<std::size_t>(slotsCount) : 0;
    state_->cancellationTokenSource.resize(count);
    state_->pending.resize(count, false);
    state_->slotTimerFinished = std::move(slotTimerFinished);
}

SlotTimerScheduler::~SlotTimerScheduler() {
    for (const auto& source : state_->cancellationTokenSource) {
        if (source) source->Cancel();
    }
}

std::size_t SlotTimerScheduler::Position(std::uint32_t slotIndex) const {
    if (slotIndex < 1 || slotIndex > state_->cancellationTokenSource.size()) {
        throw Platform::ArgumentOutOfRangeException("slotIndex " + std::to_string(slotIndex) +
                                                    " is outside 1.." +
                                                    std::to_string(state_->cancellationTokenSource.size()));
    }
    return slotIndex - 1;
}

void SlotTimerScheduler::Cancel(std::uint32_t slotIndex) {
    const std::size_t position = Position(slotIndex);
    auto& source = state_->cancellationTokenSource[position];
    if (source) source->Cancel();
    // A cancelled source stays cancelled, so the next wait needs a new one.
    source = std::make_shared<Platform::CancellationTokenSource>();
    state_->pending[position] = false;
}

bool SlotTimerScheduler::IsScheduled(std::uint32_t slotIndex) const {
    return state_->pending[Position(slotIndex)];
}

Platform::Task<void> SlotTimerScheduler::Schedule(std::uint32_t slotIndex, double timeLeftInSeconds) {
    // Also checks the index, throwing before anything changes, which is why the subtraction below
    // needs no check of its own.
    Cancel(slotIndex);
    const std::size_t position = slotIndex - 1;
    std::shared_ptr<Platform::CancellationTokenSource> source = state_->cancellationTokenSource[position];
    state_->pending[position] = true;
    std::weak_ptr<State> weak = state_;
    return Framework::Routines::WaitUnscaledAtFixedStep(
        timeLeftInSeconds, source->Token(), [weak, source, position, slotIndex] {
            std::shared_ptr<State> state = weak.lock();
            // A wait replaced by a later Schedule or Cancel finds another source here and does
            // nothing. Holding `source` in the capture keeps its address from being reused, so the
            // comparison is reliable.
            if (!state || state->cancellationTokenSource[position] != source) return;
            state->pending[position] = false;
            // Cleared before the callback, so that a callback scheduling the
            // slot again keeps its new source.
            state->cancellationTokenSource[position].reset();
            SlotTimerFinished callback = state->slotTimerFinished;
            if (callback) callback(slotIndex);
        });
}

}  // namespace Orvex::Gacha
