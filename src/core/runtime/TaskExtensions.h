#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/routines/Enumerator.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

// A length of time, in seconds.
using TimeSpan = std::chrono::duration<double>;

inline constexpr const char* TimeoutMessagePrefix = "The operation has timed out. ";

namespace Internal {

// Completes with true when `task` completes first, false when `delay` does.
template <class T>
Platform::Task<bool> FirstToComplete(const Platform::Task<T>& task, const Platform::Task<void>& delay) {
    Platform::TaskCompletionSource<bool> winner;
    auto result = winner.GetTask();
    task.State()->AddContinuation(
        Platform::Detail::Continuation::ForCallback([winner]() { winner.TrySetResult(true); }));
    delay.State()->AddContinuation(
        Platform::Detail::Continuation::ForCallback([winner]() { winner.TrySetResult(false); }));
    return result;
}

}  // namespace Internal

class TaskExtensions {
public:
    // The task's outcome, unless `timeout` of real time passes first: then a
    // TimeoutException "The operation has timed out. " + errorMsg. The task
    // itself is neither cancelled nor observed when it loses. The race runs
    // on the engine's real-time clock.
    template <class T>
    static Platform::Task<T> TimeoutAfter(Platform::Task<T> task, TimeSpan timeout, std::string errorMsg) {
        Platform::CancellationTokenSource source;
        Platform::Task<void> delay = Platform::Tasks::DelayRealtime(timeout.count(), source.Token());
        Platform::Task<bool> race = Internal::FirstToComplete(task, delay);
        bool taskFirst = co_await race;
        if (!taskFirst) throw Platform::TimeoutException(TimeoutMessagePrefix + errorMsg);
        source.Cancel();
        if constexpr (std::is_void_v<T>) {
            task.GetResult();
        } else {
            co_return task.GetResult();
        }
    }

    // A wait object that holds a routine until the task has completed
    // (succeeded, faulted or cancelled).
    template <class T>
    static std::shared_ptr<Platform::CustomYieldInstruction> WaitForTask(Platform::Task<T> task) {
        return std::make_shared<Platform::WaitUntil>([task] { return task.IsCompleted(); });
    }

    // A routine that ends when the task ends and then raises its failure (or
    // TaskCanceledException) inside the routine.
    template <class T>
    static Platform::Enumerator AsRoutine(Platform::Task<T> task) {
        co_yield Platform::WaitUntil([task] { return task.IsCompleted(); });
        task.GetResult();
    }
};

}  // namespace Orvex::Core
