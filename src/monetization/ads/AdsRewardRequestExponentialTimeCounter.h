#pragma once

#include "core/runtime/TimeCounter.h"

namespace Orvex::ZQAdsImplementation {

// The retry count-down of reward requests. Every retry re-arms it with the
// same settings (Rearm), so the interval between retries stays the initial
// duration and does not grow. Steps on the scaled frame clock; main thread.
class AdsRewardRequestExponentialTimeCounter final : public Core::TimeCounter {
public:
    // Stops a running count-down (so it never steps twice per frame), resets
    // it to `data` and starts it.
    void Rearm(Core::TimerCounterData data) {
        if (IsCounterActive()) StopCounter();
        Setup(data);
        StartCounter();
    }
};

}  // namespace Orvex::ZQAdsImplementation
