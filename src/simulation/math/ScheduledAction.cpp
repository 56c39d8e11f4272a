/*
 * Runs a callback once when its time comes.
 */
#include "simulation/math/ScheduledAction.h"

#include <algorithm>
#include <utility>

namespace Utility {

ScheduledAction::ScheduledAction(float timeToExecute, std::function<void()> callback)
    : callback_(std::move(callback)), timeToExecute_(timeToExecute) {}

float ScheduledAction::GetRemainingTime(float elapsedTime) const noexcept {
    return std::max(timeToExecute_ - elapsedTime, 0.0f);
}

void ScheduledAction::Update(float elapsedTime) {
    if (Completed || elapsedTime < timeToExecute_) return;
    // Set before the call so that a nested Update returns at once and a callback that throws is
    // not run again.
    Completed = true;
    if (callback_) callback_();
}

}  // namespace Utility
