#pragma once

#include <chrono>
#include <string_view>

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
        auto expiry = Platform::Tasks::Delay(time.count()).ContinueWith(
            [source](const Platform::Task<void>&) { source.TrySetCanceled(); });
        (void)expiry;
        return source;
    }
};

// The privacy library's log hook: discards every message.
class Logger {
public:
    Logger() = delete;
    static void Log(std::string_view message) noexcept { (void)message; }
};

// The advertising-tracking permission prompt, which this platform never
// needs: it shows nothing and only notes that it was "shown". Any thread.
class IDFA {
public:
    IDFA() = delete;
    [[nodiscard]] static bool ShouldShowATTPopup() noexcept { return false; }
    static void ShowATTPopup() noexcept;
    // False until ShowATTPopup; false again after an engine is destroyed.
    [[nodiscard]] static bool hasShownATTPopup() noexcept;
};

}  // namespace Orvex::UserPrivacy
