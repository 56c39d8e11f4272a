#include "platform/tasks/SynchronizationContext.h"

#include <exception>

#include "platform/log/Log.h"

namespace Platform {

namespace {
thread_local std::shared_ptr<SynchronizationContext> currentContext;
}

std::shared_ptr<SynchronizationContext> SynchronizationContext::Current() noexcept { return currentContext; }

void SynchronizationContext::SetCurrent(std::shared_ptr<SynchronizationContext> context) noexcept {
    currentContext = std::move(context);
}

void MainThreadSynchronizationContext::Post(MoveOnlyFunction<void()> work) {
    std::unique_lock lock(mutex_);
    if (closed_) {
        lock.unlock();
        return;  // `work` is destroyed here, outside the lock
    }
    queue_.push_back(std::move(work));
}

void MainThreadSynchronizationContext::Drain() {
    // Most frames find nothing posted: no batch for them (even an empty deque
    // allocates), so the batch is made only once something is there. Work
    // posted in between joins the batch; a queue a close emptied in between
    // leaves it empty.
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
    }
    std::deque<MoveOnlyFunction<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& work : batch) {
        try {
            work();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

void MainThreadSynchronizationContext::Close() {
    std::deque<MoveOnlyFunction<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
    // Dropping posted resumptions destroys the coroutine frames they own,
    // which may post again: the context is closed, so those are dropped too.
}

std::size_t MainThreadSynchronizationContext::PendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace Platform
