#pragma once

#include <chrono>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Tasks.h"

namespace Orvex::UserPrivacy {

// Time-outs for waits on the native privacy library.
class TaskUtils {
public:
    TaskUtils() = delete;

    // Starts a delay of `time` in scaled game time (the frame clock, so the
    // time scale counts) and, when it ends, cancels `source` unless it has
    // its outcome by then. Returns `source`. The delay is not stopped early:
    // `token` only names the cancellation, as the waiters see no token here.
    // Needs a live engine.
    template <class T>
    static const Platform::TaskCompletionSource<T>& Timeout(const Platform::TaskCompletionSource<T>& source,
                                                            std::chrono::duration<double> time,
                                                            Platform::CancellationToken token = {}) {
        (void)token;
        auto expiry =
            Platform::Tasks::Delay(time.count()).ContinueWith([source](const Platform::Task<void>&) {
                source.TrySetCanceled();
            });
        (void)expiry;
        return source;
    }
};

}  // namespace Orvex::UserPrivacy
