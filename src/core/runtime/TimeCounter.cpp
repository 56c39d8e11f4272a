#include "core/runtime/TimeCounter.h"

#include "core/runtime/ApplicationEvents.h"
#include "platform/engine/Time.h"

namespace Orvex::Core {

void TimeCounter::Setup(TimerCounterData data) {
    maxAttempts_ = data.MaxAttempts;
    initialDuration_ = data.InitialDuration;
    ResetCounter();
}

void TimeCounter::ResetCounter() {
    remainingDuration_ = initialDuration_;
    remainingAttempts_ = maxAttempts_;
}

void TimeCounter::ResetEvents() {
    onCountingFinished_ = nullptr;
    onMaxAttemptReached_ = nullptr;
}

void TimeCounter::StartCounter() {
    if (auto* events = ApplicationEvents::Instance()) {
        frameSubscriptions_.push_back(events->SubscribeUpdated([this] { Step(); }));
    }
    isCounterActive_ = true;
}

void TimeCounter::StopCounter() {
    if (ApplicationEvents::Instance() != nullptr && !frameSubscriptions_.empty()) frameSubscriptions_.pop_back();
    isCounterActive_ = false;
}

void TimeCounter::Retry() {
    remainingAttempts_ -= 1;
    if (remainingAttempts_ > 0) {
        StartCounter();
        return;
    }
    StopCounter();
    if (onMaxAttemptReached_) onMaxAttemptReached_();
}

void TimeCounter::Step() {
    if (!isCounterActive_) return;
    remainingDuration_ -= Platform::Time::DeltaTime();
    if (remainingDuration_ > 0) return;
    if (onCountingFinished_) onCountingFinished_();
}

}  // namespace Orvex::Core
