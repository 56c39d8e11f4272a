/*
 * Tells waiters when an asynchronous operation finishes, and drops them when it never will.
 * OnCompleted and WhenDone record a waiter and enter a pending operation in a process-wide list;
 * Finish runs the callbacks first and completes the WhenDone task after them. A teardown hook
 * empties the list and abandons whatever is still pending.
 */
#include "platform/assets/AsyncOperation.h"

#include <algorithm>
#include <mutex>

#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"

namespace Platform::Assets {

namespace {

// The operations that were pending when something started waiting for them.
struct PendingOperations {
    std::mutex mutex;
    // Weak, so that being tracked does not keep an operation alive.
    std::vector<std::weak_ptr<AsyncOperationBase>> operations;
    std::size_t compactAt = 64;
};

PendingOperations& Pending() {
    static PendingOperations pending;
    return pending;
}

// Operations are main-thread objects of the running engine, completed from
// its frames: once it is gone, none still pending can complete.
void AbandonPendingOperations() {
    std::vector<std::weak_ptr<AsyncOperationBase>> operations;
    {
        auto& pending = Pending();
        std::lock_guard lock(pending.mutex);
        // Taken out under the lock but abandoned after it: dropping a waiter can run destructors
        // that track another operation, which would lock this non-recursive mutex again.
        operations.swap(pending.operations);
        pending.compactAt = 64;
    }
    for (const auto& weak : operations) {
        if (auto operation = weak.lock()) operation->AbandonWaiters();
    }
}

const bool teardownRegistered = [] {
    Engine::RegisterTeardownHook(AbandonPendingOperations);
    return true;
}();

}  // namespace

void AsyncOperationBase::TrackAsPending() {
    (void)teardownRegistered;
    if (trackedAsPending_ || done_) return;
    trackedAsPending_ = true;
    auto& pending = Pending();
    std::lock_guard lock(pending.mutex);
    auto& operations = pending.operations;
    if (operations.size() >= pending.compactAt) {
        std::erase_if(operations, [](const std::weak_ptr<AsyncOperationBase>& weak) {
            auto operation = weak.lock();
            return operation == nullptr || operation->IsDone();
        });
        // Doubling keeps sweeps rare as the list grows: 50 survivors set the next sweep at 100
        // entries, 10 survivors at the floor of 64.
        pending.compactAt = std::max<std::size_t>(64, operations.size() * 2);
    }
    operations.push_back(weak_from_this());
}

void AsyncOperationBase::AbandonWaiters() noexcept {
    if (done_) return;
    // Moved out first: dropping a waiter may drop the last reference to this
    // operation (held by the frame that awaited it).
    auto keepAlive = weak_from_this().lock();
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    std::optional<TaskCompletionSource<void>> waiters = std::move(whenDone_);
    // A moved-from optional still holds a value, so without the reset WhenDone would reuse the
    // emptied source.
    whenDone_.reset();
    trackedAsPending_ = false;
}

float AsyncOperationBase::PercentComplete() const {
    if (done_) return 1.0f;
    if (!dependencies_.empty()) {
        float sum = 0;
        for (const auto& dep : dependencies_) sum += dep->PercentComplete();
        // The extra 1 stands for the operation itself, so finished dependencies alone do not reach
        // 1: three of three give 0.75.
        return sum / static_cast<float>(dependencies_.size() + 1);
    }
    return progress_;
}

void AsyncOperationBase::OnCompleted(std::function<void(AsyncOperationBase&)> callback) {
    if (done_) {
        callback(*this);
        return;
    }
    callbacks_.push_back(std::move(callback));
    TrackAsPending();
}

Task<void> AsyncOperationBase::WhenDone() {
    if (!whenDone_) {
        whenDone_.emplace();
        if (done_) whenDone_->TrySetResult();
        TrackAsPending();
    }
    return whenDone_->GetTask();
}

bool AsyncOperationBase::ReleaseReference() {
    if (references_ <= 0) return false;
    if (--references_ > 0) return false;
    // The action may drop the last shared pointer to this operation, which has to outlive the
    // call.
    auto keepAlive = shared_from_this();
    if (auto action = std::move(releaseAction_)) action();
    return true;
}

bool AsyncOperationBase::Finish(bool success, std::exception_ptr error) {
    if (done_) return false;
    auto keepAlive = shared_from_this();
    // Set before any callback runs, so that a callback registering another one has it called at
    // once instead of queued after the list was taken.
    done_ = true;
    status_ = success ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    error_ = std::move(error);
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& callback : callbacks) callback(*this);
    if (whenDone_) whenDone_->TrySetResult();
    return true;
}

AsyncOperationBase& OperationHandle::Op() const {
    // Only an empty handle throws; an operation whose references are used up can still be read.
    if (!operation_) throw InvalidOperationException("Attempting to use an invalid operation handle");
    return *operation_;
}

}  // namespace Platform::Assets
