#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/util/EventSource.h"

namespace Orvex::Core {

struct TimerCounterData {
    TimerCounterData(std::int32_t maximumAttempts, float initialDuration)
        : MaxAttempts(maximumAttempts), InitialDuration(initialDuration) {}
    std::int32_t MaxAttempts;
    float InitialDuration;  // seconds
};

// A retry countdown with a number of attempts, stepped every frame on the
// scaled clock while active. Main thread only.
//
// Each StartCounter adds one per-frame subscription (a counter started twice
// steps twice per frame until stopped twice); StopCounter removes one and
// marks the counter inactive. StopCounter never asks for the event component,
// so it makes nothing and is safe at any point of the engine's life, also
// from an owner that outlives the engine.
class TimeCounter {
public:
    TimeCounter() = default;
    TimeCounter(const TimeCounter&) = delete;
    TimeCounter& operator=(const TimeCounter&) = delete;
    virtual ~TimeCounter() = default;

    virtual void Setup(TimerCounterData data);
    virtual void ResetCounter();
    // One attempt used: counting again while attempts remain, else stopped
    // with the max-attempts callback. Restores neither duration nor attempts.
    virtual void Retry();

    void RegisterOnCountingFinished(std::function<void()> callback) {
        onCountingFinished_ = std::move(callback);
    }
    void RegisterOnMaxAttemptReached(std::function<void()> callback) {
        onMaxAttemptReached_ = std::move(callback);
    }
    void ResetEvents();
    void StartCounter();
    void StopCounter();

    [[nodiscard]] float RemainingDuration() const noexcept { return remainingDuration_; }
    void SetRemainingDuration(float seconds) noexcept { remainingDuration_ = seconds; }
    [[nodiscard]] std::int32_t RemainingAttempts() const noexcept { return remainingAttempts_; }
    void SetRemainingAttempts(std::int32_t attempts) noexcept { remainingAttempts_ = attempts; }
    [[nodiscard]] std::int32_t MaxAttempts() const noexcept { return maxAttempts_; }
    void SetMaxAttempts(std::int32_t attempts) noexcept { maxAttempts_ = attempts; }
    [[nodiscard]] float InitialDuration() const noexcept { return initialDuration_; }
    void SetInitialDuration(float seconds) noexcept { initialDuration_ = seconds; }
    [[nodiscard]] bool IsCounterActive() const noexcept { return isCounterActive_; }

private:
    void Step();

    float remainingDuration_ = 0;
    std::int32_t remainingAttempts_ = 0;
    std::int32_t maxAttempts_ = 0;
    float initialDuration_ = 0;
    std::function<void()> onCountingFinished_;
    std::function<void()> onMaxAttemptReached_;
    bool isCounterActive_ = false;
    std::vector<Platform::Subscription> frameSubscriptions_;
};

}  // namespace Orvex::Core
