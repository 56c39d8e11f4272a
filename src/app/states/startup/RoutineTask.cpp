/*
 * Wraps the body in a second routine that steps it and settles a completion source; the runner
 * drives that wrapper while the caller holds only the source's task.
 */
#include "app/states/startup/RoutineTask.h"

#include "core/runtime/RoutineRunner.h"

namespace Corvalis::States {

namespace {

// Cancels the task when the stepping routine is dropped before it ended.
struct EndGuard {
    Platform::TaskCompletionSource<void> done;
    // After a normal end or an exception the source is already settled and this attempt changes
    // nothing; it counts only when the routine's frame is destroyed early.
    ~EndGuard() { done.TrySetCanceled(); }
};

Platform::Enumerator Step(Platform::Enumerator body, Platform::TaskCompletionSource<void> done) {
    EndGuard guard{done};
    while (true) {
        bool more = false;
        try {
            more = body.MoveNext();
        } catch (...) {
            done.TrySetException(std::current_exception());
            co_return;
        }
        if (!more) break;
        co_yield std::move(body.Current());
    }
    done.TrySetResult();
}

}  // namespace

Platform::Task<void> RunRoutineAsTask(Platform::Enumerator body, Platform::Component* owner) {
    Platform::TaskCompletionSource<void> done;
    Platform::Task<void> task = done.GetTask();
    auto routine =
        Orvex::Framework::Routines::RoutineRunner::StartRoutine(Step(std::move(body), done), owner);
    if (routine == nullptr) done.TrySetCanceled();
    return task;
}

}  // namespace Corvalis::States
