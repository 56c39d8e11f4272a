#pragma once

#include <coroutine>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/SynchronizationContext.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/ThreadPool.h"

namespace Platform::Tasks {

// A task completed after `seconds` of scaled game time (the engine's Time),
// in the frame phase after Update; cancelled when `token` is. Zero or less
// completes at once. Needs a live engine; callable from any thread.
Task<void> Delay(double seconds, CancellationToken token = {});
// As Delay, on the real-time clock (unaffected by time scale and pauses).
Task<void> DelayRealtime(double seconds, CancellationToken token = {});

// Completes when every task has: faulted with the first failure (in list
// order) if any failed, else cancelled if any was, else with the results in
// list order. Observes the failures of all of them.
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks);
Task<void> WhenAll(std::vector<Task<void>> tasks);

// Completes with the first task to complete (whatever its outcome). An empty
// list is an ArgumentException.
template <class T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks);

// Runs `f` on the shared worker pool. When f returns a task, the result
// follows that task.
template <class F>
auto Run(F f);

// Resumes the awaiting coroutine later: posted to its context (the main
// thread's next frame), or to the worker pool when it has none.
struct YieldAwaitable {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const;
    void await_resume() const noexcept {}
};
[[nodiscard]] inline YieldAwaitable Yield() { return {}; }

// ---- implementation ----------------------------------------------------

namespace Detail {

template <class T>
struct WhenAllState {
    std::mutex mutex;
    std::size_t remaining = 0;
    std::vector<Task<T>> tasks;
    TaskCompletionSource<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> target;

    void Finish() {
        for (auto& t : tasks) {
            if (t.IsFaulted()) {
                std::exception_ptr first = nullptr;
                for (auto& u : tasks) {
                    auto e = u.Exception();
                    if (e && !first) first = e;
                }
                target.TrySetException(first);
                return;
            }
        }
        for (auto& t : tasks) {
            if (t.IsCanceled()) {
                target.TrySetCanceled();
                return;
            }
        }
        if constexpr (std::is_void_v<T>) {
            target.TrySetResult();
        } else {
            std::vector<T> results;
            results.reserve(tasks.size());
            for (auto& t : tasks) results.push_back(t.GetResult());
            target.TrySetResult(std::move(results));
        }
    }
};

template <class T, class R>
Task<R> WhenAllImpl(std::vector<Task<T>> tasks) {
    auto state = std::make_shared<WhenAllState<T>>();
    auto result = state->target.GetTask();
    state->tasks = std::move(tasks);
    state->remaining = state->tasks.size();
    if (state->remaining == 0) {
        state->Finish();
        return result;
    }
    auto children = state->tasks;
    for (auto& child : children) {
        child.State()->AddContinuation(Platform::Detail::Continuation::ForCallback([state]() {
            bool last;
            {
                std::lock_guard lock(state->mutex);
                last = --state->remaining == 0;
            }
            if (last) state->Finish();
        }));
    }
    return result;
}

}  // namespace Detail

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    return Detail::WhenAllImpl<T, std::vector<T>>(std::move(tasks));
}

inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    return Detail::WhenAllImpl<void, void>(std::move(tasks));
}

template <class T>
Task<Task<T>> WhenAny(std::vector<Task<T>> tasks) {
    if (tasks.empty()) throw ArgumentException("The tasks argument contains no tasks.");
    TaskCompletionSource<Task<T>> target;
    auto result = target.GetTask();
    for (auto& child : tasks) {
        child.State()->AddContinuation(
            Platform::Detail::Continuation::ForCallback([target, child]() { target.TrySetResult(child); }));
    }
    return result;
}

template <class F>
auto Run(F f) {
    using R = std::invoke_result_t<F&>;
    if constexpr (Platform::Detail::IsTask<R>::value) {
        using U = typename R::ResultType;
        TaskCompletionSource<U> target;
        auto result = target.GetTask();
        ThreadPool::Shared().Post([target, f = std::move(f)]() mutable {
            try {
                R inner = f();
                Platform::Detail::Forward(inner, target);
            } catch (...) {
                auto error = std::current_exception();
                if (Platform::Detail::IsCancellation(error)) {
                    target.TrySetCanceled();
                } else {
                    target.TrySetException(error);
                }
            }
        });
        return result;
    } else {
        TaskCompletionSource<R> target;
        auto result = target.GetTask();
        ThreadPool::Shared().Post([target, f = std::move(f)]() mutable {
            Platform::Detail::CompleteFrom(target, [&] { return f(); });
        });
        return result;
    }
}

}  // namespace Platform::Tasks
