#pragma once

#include <memory>
#include <utility>

#include "platform/tasks/SynchronizationContext.h"

namespace Orvex::Core {

// While alive, the calling thread has no synchronization context: awaits
// begun inside the scope resume on whatever thread completes the awaited
// task, so a blocking wait on the main thread cannot deadlock on
// continuations that would need the main thread. Restores the saved context
// when it goes. Move-only.
class NoSynchronizationContextScope {
public:
    [[nodiscard]] static NoSynchronizationContextScope Enter() { return NoSynchronizationContextScope(); }

    NoSynchronizationContextScope(NoSynchronizationContextScope&& other) noexcept
        : saved_(std::move(other.saved_)), active_(std::exchange(other.active_, false)) {}
    NoSynchronizationContextScope& operator=(NoSynchronizationContextScope&&) = delete;
    NoSynchronizationContextScope(const NoSynchronizationContextScope&) = delete;
    NoSynchronizationContextScope& operator=(const NoSynchronizationContextScope&) = delete;
    ~NoSynchronizationContextScope() { Dispose(); }

    void Dispose() noexcept {
        if (!std::exchange(active_, false)) return;
        Platform::SynchronizationContext::SetCurrent(std::move(saved_));
    }

private:
    NoSynchronizationContextScope() : saved_(Platform::SynchronizationContext::Current()) {
        Platform::SynchronizationContext::SetCurrent(nullptr);
    }

    std::shared_ptr<Platform::SynchronizationContext> saved_;
    bool active_ = true;
};

}  // namespace Orvex::Core
