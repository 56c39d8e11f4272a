#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"

namespace Platform::Assets {

enum class AsyncOperationStatus { None, Succeeded, Failed };

// A failed operation that carries no failure of its own ("the load did not
// succeed") raises this from Task().
class OperationFailedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One asynchronous operation of the asset system: a provided resource, a
// typed load over it, a group. Main thread only: operations are created,
// completed and released there, and completion callbacks run there (inline
// in the call that completes the operation, or at once when registered on a
// finished one). Reference counted by its handles through the resource
// manager: the last Release runs the release action (unloading what it made).
class AsyncOperationBase : public std::enable_shared_from_this<AsyncOperationBase> {
public:
    explicit AsyncOperationBase(std::string debugName) : debugName_(std::move(debugName)) {}
    AsyncOperationBase(const AsyncOperationBase&) = delete;
    AsyncOperationBase& operator=(const AsyncOperationBase&) = delete;
    virtual ~AsyncOperationBase() = default;

    [[nodiscard]] AsyncOperationStatus Status() const noexcept { return status_; }
    [[nodiscard]] bool IsDone() const noexcept { return done_; }
    // The failure a failed operation carries; null when it carries none.
    [[nodiscard]] const std::exception_ptr& OperationException() const noexcept { return error_; }
    [[nodiscard]] const std::string& DebugName() const noexcept { return debugName_; }
    // 1 when done; otherwise the share of done dependencies, or what the
    // provider reported.
    [[nodiscard]] float PercentComplete() const;
    void SetProgress(float progress) noexcept { progress_ = progress; }

    // The operations this one waits for.
    [[nodiscard]] const std::vector<std::shared_ptr<AsyncOperationBase>>& Dependencies() const noexcept {
        return dependencies_;
    }
    void AddDependency(std::shared_ptr<AsyncOperationBase> dependency) {
        dependencies_.push_back(std::move(dependency));
    }

    void OnCompleted(std::function<void(AsyncOperationBase&)> callback);
    // Completes when the operation is done, whatever its outcome; never faults.
    [[nodiscard]] Task<void> WhenDone();
    // The operation can no longer complete: its completion callbacks and the
    // waiters of WhenDone are dropped (the coroutine frames awaiting it go
    // with them). Nothing for a finished operation. The engine's teardown
    // does this for every operation still pending, whose completion (posted
    // to the main thread) will never run: a frame that awaits an operation
    // it holds would otherwise keep itself alive for good.
    void AbandonWaiters() noexcept;

    // ---- reference counting (the resource manager's side) -----------------
    [[nodiscard]] int ReferenceCount() const noexcept { return references_; }
    void Acquire() noexcept { ++references_; }
    // Drops one reference; true when that was the last (the release action ran).
    bool ReleaseReference();
    void SetReleaseAction(std::function<void()> action) { releaseAction_ = std::move(action); }

protected:
    // Marks the operation done; false when it already was. The derived class
    // stores its result first.
    bool Finish(bool success, std::exception_ptr error);

private:
    // Remembers a pending operation that something waits for, for the teardown.
    void TrackAsPending();

    std::string debugName_;
    AsyncOperationStatus status_ = AsyncOperationStatus::None;
    bool done_ = false;
    float progress_ = 0;
    std::exception_ptr error_;
    std::vector<std::shared_ptr<AsyncOperationBase>> dependencies_;
    std::vector<std::function<void(AsyncOperationBase&)>> callbacks_;
    std::optional<TaskCompletionSource<void>> whenDone_;
    bool trackedAsPending_ = false;
    int references_ = 1;
    std::function<void()> releaseAction_;
};

template <class T>
class AsyncOperation final : public AsyncOperationBase {
public:
    using AsyncOperationBase::AsyncOperationBase;

    // Completes once; later calls are ignored (false).
    bool Complete(T result, bool success, std::exception_ptr error = nullptr) {
        if (IsDone()) return false;
        result_ = std::move(result);
        return Finish(success, std::move(error));
    }
    [[nodiscard]] const T& Result() const noexcept { return result_; }

private:
    T result_{};
};

// An untyped view of an operation, as the resource manager releases it.
class OperationHandle {
public:
    OperationHandle() = default;
    explicit OperationHandle(std::shared_ptr<AsyncOperationBase> operation)
        : operation_(std::move(operation)) {}

    // False for an empty handle and once the operation's last reference is gone.
    [[nodiscard]] bool IsValid() const noexcept { return operation_ && operation_->ReferenceCount() > 0; }
    [[nodiscard]] AsyncOperationStatus Status() const { return Op().Status(); }
    [[nodiscard]] bool IsDone() const { return Op().IsDone(); }
    [[nodiscard]] const std::exception_ptr& OperationException() const { return Op().OperationException(); }
    [[nodiscard]] const std::string& DebugName() const { return Op().DebugName(); }
    [[nodiscard]] float PercentComplete() const { return Op().PercentComplete(); }
    [[nodiscard]] Task<void> WhenDone() const { return Op().WhenDone(); }
    void Completed(std::function<void(AsyncOperationBase&)> callback) const {
        Op().OnCompleted(std::move(callback));
    }
    [[nodiscard]] const std::shared_ptr<AsyncOperationBase>& Operation() const noexcept { return operation_; }

    friend bool operator==(const OperationHandle& a, const OperationHandle& b) noexcept {
        return a.operation_ == b.operation_;
    }

protected:
    AsyncOperationBase& Op() const;
    std::shared_ptr<AsyncOperationBase> operation_;
};

// A typed handle. Copies share the operation; release it once through the
// asset system (or its resource manager) when done with the result.
template <class T>
class AsyncOperationHandle : public OperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<AsyncOperation<T>> operation)
        : OperationHandle(operation), typed_(std::move(operation)) {}

    // The result; a default value while running or after a failure.
    [[nodiscard]] const T& Result() const { return TypedOp().Result(); }

    // The result once the operation is done; faults with its failure (or
    // OperationFailedException when it failed without one).
    [[nodiscard]] Task<T> GetTask() const {
        auto operation = typed_;
        co_await operation->WhenDone();
        if (operation->Status() != AsyncOperationStatus::Succeeded) {
            if (operation->OperationException()) std::rethrow_exception(operation->OperationException());
            throw OperationFailedException("The operation " + operation->DebugName() + " failed.");
        }
        co_return operation->Result();
    }

private:
    AsyncOperation<T>& TypedOp() const {
        Op();
        return *typed_;
    }
    std::shared_ptr<AsyncOperation<T>> typed_;
};

}  // namespace Platform::Assets
