#pragma once

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tasks/SynchronizationContext.h"
#include "platform/util/Exceptions.h"
#include "platform/util/MoveOnlyFunction.h"

namespace Platform {

// The one task type of the program.
//
// - Eager: a coroutine returning Task<T> runs at once, on the calling thread,
//   until its first suspension; a failure before that is captured in the task,
//   which is then already faulted when the call returns.
// - A task ends once: succeeded (with its result), faulted (with the failure)
//   or cancelled (an OperationCanceledException escaped the coroutine, or the
//   source was cancelled).
// - `co_await task` records the awaiting thread's synchronization context.
//   When the task completes on that context's thread the coroutine resumes at
//   once, on the completing thread; otherwise the resumption is posted to the
//   context (on the main thread: run by the engine in the next frame). With
//   no context (worker threads, NoSynchronizationContextScope) it resumes on
//   whatever thread completes the task.
// - Lifetimes: a suspended coroutine frame is owned by the task it awaits. A
//   task that can no longer complete (its producer, a coroutine frame or a
//   TaskCompletionSource, is gone) drops its waiters, destroying their frames.
// - A faulted task whose failure nobody read (await, GetResult, Exception)
//   reports it to the unobserved-failure handler when the last reference goes.

enum class TaskStatus { Running, Succeeded, Faulted, Cancelled };

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

class TaskScheduler {
public:
    using UnobservedExceptionHandler = std::function<void(std::exception_ptr)>;
    // Installs the handler for failures nobody observed (null: ignore them).
    // It is called on whichever thread drops the last reference to the task.
    static void SetUnobservedTaskExceptionHandler(UnobservedExceptionHandler handler);
    static void ReportUnobserved(std::exception_ptr error) noexcept;
};

namespace Detail {

[[nodiscard]] bool IsCancellation(const std::exception_ptr& error) noexcept;

// A suspended coroutine owned by whoever will resume it; destroying the
// owner without resuming destroys the frame.
class OwnedCoroutine {
public:
    OwnedCoroutine() = default;
    explicit OwnedCoroutine(std::coroutine_handle<> handle) noexcept : handle_(handle) {}
    OwnedCoroutine(OwnedCoroutine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    OwnedCoroutine& operator=(OwnedCoroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    OwnedCoroutine(const OwnedCoroutine&) = delete;
    OwnedCoroutine& operator=(const OwnedCoroutine&) = delete;
    ~OwnedCoroutine() { Reset(); }

    void Resume() { std::exchange(handle_, nullptr).resume(); }
    std::coroutine_handle<> Release() noexcept { return std::exchange(handle_, nullptr); }
    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }

private:
    void Reset() noexcept {
        if (handle_) std::exchange(handle_, nullptr).destroy();
    }
    std::coroutine_handle<> handle_;
};

// What runs when a task completes: a coroutine to resume (on its recorded
// context) or a callback run inline on the completing thread.
class Continuation {
public:
    static Continuation ForCoroutine(std::coroutine_handle<> handle,
                                     std::shared_ptr<SynchronizationContext> context);
    static Continuation ForCallback(MoveOnlyFunction<void()> callback);

    Continuation(Continuation&&) noexcept = default;
    Continuation& operator=(Continuation&&) noexcept = default;

    void Run();
    void ReleaseCoroutine() noexcept { coroutine_.Release(); }

private:
    Continuation() = default;
    OwnedCoroutine coroutine_;
    MoveOnlyFunction<void()> callback_;
    std::shared_ptr<SynchronizationContext> context_;
};

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    [[nodiscard]] TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
    [[nodiscard]] bool IsCompleted() const noexcept { return Status() != TaskStatus::Running; }

    // Registers `continuation`; false (leaving it untouched) when the task has
    // already completed. A task abandoned by its producer drops the
    // continuation at once (true): a waiter that comes late is freed like
    // those Abandon dropped, not kept for good.
    bool TryAddContinuation(Continuation& continuation);
    // Registers `continuation`, or runs it at once when the task has completed.
    void AddContinuation(Continuation continuation);

    bool TrySetException(std::exception_ptr error);
    bool TrySetCanceled();
    // The producer is gone without completing: drop the waiters.
    void Abandon() noexcept;

    // The failure of a faulted task (null otherwise); marks it observed.
    [[nodiscard]] std::exception_ptr Exception() noexcept;
    void MarkObserved() noexcept { observed_.store(true, std::memory_order_relaxed); }
    // Marks observed; throws the failure of a faulted task, TaskCanceledException
    // for a cancelled one, InvalidOperationException for one still running.
    void ThrowIfNotSucceeded();
    // Blocks the calling thread until the task has completed.
    void Wait() const;

protected:
    template <class Store>
    bool Complete(TaskStatus status, Store&& store) {
        std::vector<Continuation> toRun;
        {
            std::lock_guard lock(mutex_);
            if (status_.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
            store();
            status_.store(status, std::memory_order_release);
            toRun.swap(continuations_);
        }
        completed_.notify_all();
        for (auto& continuation : toRun) continuation.Run();
        return true;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable completed_;
    std::atomic<TaskStatus> status_{TaskStatus::Running};
    std::atomic<bool> observed_{false};
    bool abandoned_ = false;
    std::exception_ptr error_;
    std::vector<Continuation> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySetResult(U&& value) {
        return Complete(TaskStatus::Succeeded, [&] { result_.emplace(std::forward<U>(value)); });
    }
    T GetResult() {
        ThrowIfNotSucceeded();
        return *result_;
    }

private:
    std::optional<T> result_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() {
        return Complete(TaskStatus::Succeeded, [] {});
    }
    void GetResult() { ThrowIfNotSucceeded(); }
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const noexcept { return state->IsCompleted(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        auto continuation = Continuation::ForCoroutine(handle, SynchronizationContext::Current());
        if (state->TryAddContinuation(continuation)) return true;
        continuation.ReleaseCoroutine();
        return false;
    }
    T await_resume() { return state->GetResult(); }
};

template <class T>
struct TaskPromiseCommon {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    std::exception_ptr error;
    bool published = false;

    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    ~TaskPromiseCommon() {
        if (!published) state->Abandon();
    }

protected:
    // Publishes a failure; false when the body did not fail.
    bool PublishFailure(const std::shared_ptr<TaskState<T>>& s) {
        if (!error) return false;
        if (IsCancellation(error)) {
            s->TrySetCanceled();
        } else {
            s->TrySetException(error);
        }
        return true;
    }
};

// The promise publishes its outcome at final suspension, after the body's
// locals have been destroyed, so waiters never see a half-finished frame.
template <class T>
struct TaskPromise : TaskPromiseCommon<T> {
    std::optional<T> value;

    template <class U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }

    struct FinalAwaiter {
        TaskPromise* promise;
        bool await_ready() noexcept {
            promise->Publish();
            return true;
        }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }

    void Publish() noexcept {
        this->published = true;
        auto s = this->state;
        if (!this->PublishFailure(s)) s->TrySetResult(std::move(*value));
    }
};

template <>
struct TaskPromise<void> : TaskPromiseCommon<void> {
    void return_void() noexcept {}

    struct FinalAwaiter {
        TaskPromise* promise;
        bool await_ready() noexcept {
            promise->Publish();
            return true;
        }
        void await_suspend(std::coroutine_handle<>) noexcept {}
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {this}; }

    void Publish() noexcept {
        published = true;
        auto s = state;
        if (!PublishFailure(s)) s->TrySetResult();
    }
};

}  // namespace Detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ResultType = T;

    // An empty task: IsValid() is false and every query but IsValid throws.
    Task() = default;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    [[nodiscard]] bool IsValid() const noexcept { return state_ != nullptr; }
    [[nodiscard]] TaskStatus Status() const { return Checked().Status(); }
    [[nodiscard]] bool IsCompleted() const { return Checked().IsCompleted(); }
    [[nodiscard]] bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    [[nodiscard]] bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    [[nodiscard]] bool IsCanceled() const { return Status() == TaskStatus::Cancelled; }

    // The failure of a faulted task, else null. Marks the failure observed.
    [[nodiscard]] std::exception_ptr Exception() const { return Checked().Exception(); }

    // The result of a completed task; rethrows its failure, throws
    // TaskCanceledException when cancelled and InvalidOperationException while
    // running. Never blocks.
    T GetResult() const { return Checked().GetResult(); }

    // Blocks the calling thread until the task completes. Not for the main
    // thread, except inside NoSynchronizationContextScope with work that
    // never needs the main thread.
    void Wait() const { Checked().Wait(); }

    Detail::TaskAwaiter<T> operator co_await() const { return {CheckedPointer()}; }

    // Calls `f(task)` once this task has completed, inline on the completing
    // thread; the returned task carries f's result or failure.
    template <class F>
    auto ContinueWith(F f) const;

    [[nodiscard]] const std::shared_ptr<Detail::TaskState<T>>& State() const noexcept { return state_; }

    template <class U>
    requires(!std::is_void_v<T>) static Task FromResult(U&& value) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetResult(std::forward<U>(value));
        return Task(std::move(state));
    }
    static Task CompletedTask() requires std::is_void_v<T> {
        auto state = std::make_shared<Detail::TaskState<void>>();
        state->TrySetResult();
        return Task(std::move(state));
    }
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }
    static Task FromCanceled() {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

    friend bool operator==(const Task& a, const Task& b) noexcept { return a.state_ == b.state_; }

private:
    Detail::TaskState<T>& Checked() const { return *CheckedPointer(); }
    const std::shared_ptr<Detail::TaskState<T>>& CheckedPointer() const {
        if (!state_) throw NullReferenceException();
        return state_;
    }

    std::shared_ptr<Detail::TaskState<T>> state_;
};

namespace Detail {
template <class T>
Task<T> TaskPromiseCommon<T>::get_return_object() {
    return Task<T>(state);
}
}  // namespace Detail

inline constexpr const char* TaskAlreadyCompletedMessage =
    "An attempt was made to transition a task to a final state when it had already completed.";

// The producer side of a task completed by hand. Copies share one task; the
// first completion wins. When the last copy goes without completing, the
// task can no longer complete and drops its waiters.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : core_(std::make_shared<Core>()) {}

    [[nodiscard]] Task<T> GetTask() const { return Task<T>(core_->state); }

    template <class U>
    requires(!std::is_void_v<T>) bool TrySetResult(U&& value) const {
        auto state = core_->state;
        return state->TrySetResult(std::forward<U>(value));
    }
    bool TrySetResult() const requires std::is_void_v<T> {
        auto state = core_->state;
        return state->TrySetResult();
    }
    template <class U>
    requires(!std::is_void_v<T>) void SetResult(U&& value) const {
        if (!TrySetResult(std::forward<U>(value)))
            throw InvalidOperationException(TaskAlreadyCompletedMessage);
    }
    void SetResult() const requires std::is_void_v<T> {
        if (!TrySetResult()) throw InvalidOperationException(TaskAlreadyCompletedMessage);
    }
    bool TrySetException(std::exception_ptr error) const {
        auto state = core_->state;
        return state->TrySetException(std::move(error));
    }
    void SetException(std::exception_ptr error) const {
        if (!TrySetException(std::move(error))) throw InvalidOperationException(TaskAlreadyCompletedMessage);
    }
    bool TrySetCanceled() const {
        auto state = core_->state;
        return state->TrySetCanceled();
    }
    void SetCanceled() const {
        if (!TrySetCanceled()) throw InvalidOperationException(TaskAlreadyCompletedMessage);
    }

private:
    struct Core {
        std::shared_ptr<Detail::TaskState<T>> state = std::make_shared<Detail::TaskState<T>>();
        ~Core() { state->Abandon(); }
    };
    std::shared_ptr<Core> core_;
};

namespace Detail {

// Completes `target` from the outcome of f(), catching its failure.
template <class R, class F>
void CompleteFrom(const TaskCompletionSource<R>& target, F&& f) noexcept {
    try {
        if constexpr (std::is_void_v<R>) {
            f();
            target.TrySetResult();
        } else {
            target.TrySetResult(f());
        }
    } catch (...) {
        auto error = std::current_exception();
        if (IsCancellation(error)) {
            target.TrySetCanceled();
        } else {
            target.TrySetException(error);
        }
    }
}

// Completes `target` like `source` once it completes.
template <class T>
void Forward(const Task<T>& source, TaskCompletionSource<T> target) {
    source.State()->AddContinuation(Continuation::ForCallback([source, target]() {
        switch (source.Status()) {
            case TaskStatus::Succeeded:
                if constexpr (std::is_void_v<T>) {
                    target.TrySetResult();
                } else {
                    target.TrySetResult(source.GetResult());
                }
                break;
            case TaskStatus::Faulted:
                target.TrySetException(source.Exception());
                break;
            default:
                target.TrySetCanceled();
                break;
        }
    }));
}

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

}  // namespace Detail

template <class T>
template <class F>
auto Task<T>::ContinueWith(F f) const {
    using R = std::invoke_result_t<F&, Task<T>>;
    TaskCompletionSource<R> target;
    Task<R> result = target.GetTask();
    Task<T> self = *this;
    Checked().AddContinuation(Detail::Continuation::ForCallback([target, self, f = std::move(f)]() mutable {
        Detail::CompleteFrom(target, [&] { return f(self); });
    }));
    return result;
}

}  // namespace Platform
