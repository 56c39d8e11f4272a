/*
 * Moves a task's shared state from Running to one final status and settles what becomes of its
 * waiters. Continuations collect under the state's mutex while it is Running; the call that
 * completes it swaps them out under that lock and runs them after releasing it, inline or through
 * a synchronization context. Abandoning destroys them instead. A failure that was never read goes
 * to a process-wide handler when the state is destroyed.
 */
#include "platform/tasks/Task.h"

#include "platform/log/Log.h"

namespace Platform {

namespace {
std::mutex unobservedMutex;
TaskScheduler::UnobservedExceptionHandler unobservedHandler;
}  // namespace

void TaskScheduler::SetUnobservedTaskExceptionHandler(UnobservedExceptionHandler handler) {
    std::lock_guard lock(unobservedMutex);
    unobservedHandler = std::move(handler);
}

void TaskScheduler::ReportUnobserved(std::exception_ptr error) noexcept {
    UnobservedExceptionHandler handler;
    {
        // Copied under the lock but called outside it, so a handler may itself install another one
        // without deadlocking on this non-recursive mutex.
        std::lock_guard lock(unobservedMutex);
        handler = unobservedHandler;
    }
    if (!handler) return;
    try {
        handler(std::move(error));
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

namespace Detail {

bool IsCancellation(const std::exception_ptr& error) noexcept {
    if (!error) return false;
    try {
        // An exception_ptr doesn't expose its type, so it is rethrown and sorted by the catch
        // clauses; types derived from OperationCanceledException count as cancellation too.
        std::rethrow_exception(error);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

Continuation Continuation::ForCoroutine(std::coroutine_handle<> handle,
                                        std::shared_ptr<SynchronizationContext> context) {
    Continuation c;
    c.coroutine_ = OwnedCoroutine(handle);
    c.context_ = std::move(context);
    return c;
}

Continuation Continuation::ForCallback(MoveOnlyFunction<void()> callback) {
    Continuation c;
    c.callback_ = std::move(callback);
    return c;
}

void Continuation::Run() {
    if (callback_) {
        auto callback = std::move(callback_);
        callback();
        return;
    }
    if (!coroutine_) return;
    // For a coroutine that awaited on the main thread and whose task a worker completes, the
    // resumption is posted. The posted lambda owns the frame, so a context that drops the work
    // destroys the frame too.
    if (context_ && !context_->IsOnContextThread()) {
        auto context = std::move(context_);
        context->Post([coroutine = std::move(coroutine_)]() mutable { coroutine.Resume(); });
        return;
    }
    coroutine_.Resume();
}

TaskStateBase::~TaskStateBase() {
    if (status_.load(std::memory_order_acquire) == TaskStatus::Faulted &&
        !observed_.load(std::memory_order_relaxed)) {
        TaskScheduler::ReportUnobserved(error_);
    }
}

bool TaskStateBase::TryAddContinuation(Continuation& continuation) {
    {
        std::lock_guard lock(mutex_);
        // Checked under the same mutex that Complete holds to change the status and take the list:
        // a waiter is either in the list before that swap or sees the final status here, so none
        // is missed.
        if (status_.load(std::memory_order_relaxed) != TaskStatus::Running) return false;
        if (!abandoned_) {
            continuations_.push_back(std::move(continuation));
            return true;
        }
    }
    // Nobody can complete this task any more. Dropping the waiter may free
    // the frame that holds the last reference to this state, so nothing of
    // it is touched afterwards.
    Continuation dropped = std::move(continuation);
    return true;
}

void TaskStateBase::AddContinuation(Continuation continuation) {
    if (!TryAddContinuation(continuation)) continuation.Run();
}

bool TaskStateBase::TrySetException(std::exception_ptr error) {
    // `error_` is written only by the call that wins the transition, before the status is
    // released. A later attempt returns false and leaves the first outcome alone.
    return Complete(TaskStatus::Faulted, [&] { error_ = std::move(error); });
}

bool TaskStateBase::TrySetCanceled() {
    return Complete(TaskStatus::Cancelled, [] {});
}

void TaskStateBase::Abandon() noexcept {
    std::vector<Continuation> dropped;
    {
        std::lock_guard lock(mutex_);
        // A producer that goes away after completing the task lands here, and nothing changes.
        if (status_.load(std::memory_order_relaxed) != TaskStatus::Running) return;
        abandoned_ = true;
        dropped.swap(continuations_);
    }
    // `dropped` is destroyed here, outside the lock: frames it owns go with it.
}

std::exception_ptr TaskStateBase::Exception() noexcept {
    // The acquire load that sees Faulted also makes `error_` visible, so it can be read without
    // the lock.
    if (Status() != TaskStatus::Faulted) return nullptr;
    MarkObserved();
    return error_;
}

void TaskStateBase::ThrowIfNotSucceeded() {
    switch (Status()) {
        case TaskStatus::Succeeded:
            return;
        case TaskStatus::Faulted:
            MarkObserved();
            std::rethrow_exception(error_);
        case TaskStatus::Cancelled:
            throw TaskCanceledException();
        case TaskStatus::Running:
            throw InvalidOperationException("The task has not completed yet.");
    }
}

void TaskStateBase::Wait() const {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and a task that completed before the wait began.
    completed_.wait(lock, [this] { return status_.load(std::memory_order_relaxed) != TaskStatus::Running; });
}

}  // namespace Detail
}  // namespace Platform
