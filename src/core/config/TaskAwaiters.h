#pragma once

#include <coroutine>

#include "platform/tasks/Task.h"
#include "platform/tasks/ThreadPool.h"

// Awaits for the configuration loader's coroutines, which must not return to
// the caller's thread or context between steps.
namespace Orvex::Configuration::Internal {

// `co_await WithoutContext(task)`: resumes on whatever thread completes the
// task (at once when it already has), never posted to the awaiting thread's
// context.
template <class T>
class WithoutContextAwaiter {
public:
    explicit WithoutContextAwaiter(Platform::Task<T> task) : task_(std::move(task)) {}

    bool await_ready() const { return task_.IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        auto continuation = Platform::Detail::Continuation::ForCoroutine(handle, nullptr);
        if (task_.State()->TryAddContinuation(continuation)) return true;
        continuation.ReleaseCoroutine();
        return false;
    }
    T await_resume() { return task_.GetResult(); }

private:
    Platform::Task<T> task_;
};

template <class T>
[[nodiscard]] WithoutContextAwaiter<T> WithoutContext(Platform::Task<T> task) {
    return WithoutContextAwaiter<T>(std::move(task));
}

// `co_await ResumeOnWorkerPool()`: continues on a worker thread of the
// shared pool.
struct ResumeOnWorkerPool {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const {
        Platform::ThreadPool::Shared().Post(
            [coroutine = Platform::Detail::OwnedCoroutine(handle)]() mutable { coroutine.Resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace Orvex::Configuration::Internal
