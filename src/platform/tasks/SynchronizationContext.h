#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/util/MoveOnlyFunction.h"

namespace Platform {

// Where an awaiting coroutine resumes. Each thread has a current context
// (none on worker threads); an await records the current one and, when the
// awaited task completes on another thread, posts the resumption to it.
class SynchronizationContext {
public:
    virtual ~SynchronizationContext() = default;

    // Queues `work` to run on the context's thread. Safe from any thread.
    // A context that no longer runs work drops it (destroying what it owns).
    virtual void Post(MoveOnlyFunction<void()> work) = 0;

    // True when the calling thread is the one the context runs work on.
    [[nodiscard]] virtual bool IsOnContextThread() const noexcept = 0;

    [[nodiscard]] static std::shared_ptr<SynchronizationContext> Current() noexcept;
    static void SetCurrent(std::shared_ptr<SynchronizationContext> context) noexcept;
};

// The main thread's context: a queue drained by the engine once per frame.
class MainThreadSynchronizationContext final : public SynchronizationContext {
public:
    explicit MainThreadSynchronizationContext(std::thread::id thread) : thread_(thread) {}

    void Post(MoveOnlyFunction<void()> work) override;
    [[nodiscard]] bool IsOnContextThread() const noexcept override {
        return std::this_thread::get_id() == thread_;
    }

    // Runs the work queued before the call; work queued meanwhile waits for
    // the next drain. A failure of one item is logged and the others run.
    void Drain();
    // Drops every queued item and refuses further posts.
    void Close();
    [[nodiscard]] std::size_t PendingCount() const;

private:
    std::thread::id thread_;
    mutable std::mutex mutex_;
    std::deque<MoveOnlyFunction<void()>> queue_;
    bool closed_ = false;
};

}  // namespace Platform
