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
    // Only the counter's own subscription goes. The event component is not
    // asked for: asking makes one when there is none, and owners stop their
    // counters on their way out, also while the engine tears down or after it
    // has gone. A subscription outliving its event component lets go of
    // nothing.
    if (!frameSubscriptions_.empty()) frameSubscriptions_.pop_back();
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
