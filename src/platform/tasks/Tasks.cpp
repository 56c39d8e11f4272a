/*
 * Builds delays from engine timers that complete a TaskCompletionSource, and lets a coroutine
 * yield by posting its own resumption to its context or the worker pool.
 */
#include "platform/tasks/Tasks.h"

#include "platform/engine/Engine.h"

namespace Platform::Tasks {

namespace {

Task<void> DelayOn(double seconds, bool realtime, CancellationToken token) {
    // Tested before the duration, so a zero delay with a cancelled token ends cancelled, not
    // succeeded.
    if (token.IsCancellationRequested()) return Task<void>::FromCanceled();
    if (seconds <= 0) return Task<void>::CompletedTask();
    TaskCompletionSource<void> source;
    auto task = source.GetTask();
    if (token.CanBeCanceled()) {
        // The registration lives as long as the timer callback: it is dropped
        // when the delay elapses, and the timer does nothing once cancelled.
        auto registration = std::make_shared<CancellationTokenRegistration>(
            token.Register([source] { source.TrySetCanceled(); }));
        Engine::Current().AddTimer(seconds, realtime, [source, registration]() { source.TrySetResult(); });
    } else {
        // The lambda's copy of `source` keeps the task completable once this function's own copy
        // is gone.
        Engine::Current().AddTimer(seconds, realtime, [source]() { source.TrySetResult(); });
    }
    return task;
}

}  // namespace

Task<void> Delay(double seconds, CancellationToken token) {
    return DelayOn(seconds, false, std::move(token));
}

Task<void> DelayRealtime(double seconds, CancellationToken token) {
    return DelayOn(seconds, true, std::move(token));
}

void YieldAwaitable::await_suspend(std::coroutine_handle<> handle) const {
    auto context = SynchronizationContext::Current();
    // Ownership is taken before posting, so dropped work destroys the frame. Once posted, the
    // coroutine may already be running on another thread, so nothing in the frame, this awaitable
    // included, is touched afterwards.
    Platform::Detail::OwnedCoroutine owned(handle);
    if (context) {
        context->Post([owned = std::move(owned)]() mutable { owned.Resume(); });
    } else {
        ThreadPool::Shared().Post([owned = std::move(owned)]() mutable { owned.Resume(); });
    }
}

}  // namespace Platform::Tasks
