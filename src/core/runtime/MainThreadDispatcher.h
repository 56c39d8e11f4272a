#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/tasks/Task.h"

namespace Orvex::Core {

// Runs actions on the engine's main (frame-loop) thread.
class IMainThreadDispatcher {
public:
    virtual ~IMainThreadDispatcher() = default;
    [[nodiscard]] virtual bool IsMainThread() const = 0;
    [[nodiscard]] virtual bool IsMainThreadKnown() const = 0;
    // With runImmediately on the main thread: runs `action` before returning.
    // Otherwise queues it for the next drain (once per frame). Any thread.
    virtual void Invoke(std::function<void()> action, bool runImmediately) = 0;
    // Runs `action` on the main thread and returns once it has run: at once on
    // the main thread, else blocks the caller until the next drain ran it.
    virtual void InvokeAndWait(std::function<void()> action) = 0;
};

// Static facade over the installed dispatcher. Every call before
// Initialize() has run throws NullReferenceException.
class MainThreadDispatcher {
public:
    // Adds the dispatcher component to the persistent root node and installs
    // it. Runs as a load-time hook on the main thread (see CoreRuntime).
    static void Initialize();
    [[nodiscard]] static bool IsMainThread();
    [[nodiscard]] static bool IsMainThreadKnown();
    static void Invoke(std::function<void()> action, bool runImmediately = false);
    static void InvokeAndWait(std::function<void()> action);

    // The installed dispatcher (null before Initialize and after the engine
    // went). Shared, so a worker that is inside a call keeps it alive while
    // the main thread tears the engine down.
    [[nodiscard]] static std::shared_ptr<IMainThreadDispatcher> Implementation();
    static void SetImplementation(std::shared_ptr<IMainThreadDispatcher> implementation);
};

namespace Internal {

// The queue the dispatcher drains: actions waiting for the main thread,
// guarded by its own lock.
struct ActionQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> actions;
};

// The dispatcher's algorithms, over a target thread and a queue.
class MainThreadDispatcherHelper {
public:
    static void Invoke(std::function<void()> action, bool runImmediately,
                       std::optional<std::thread::id> target, ActionQueue& queue);
    // A failure of the action is raised on the target thread after the
    // waiter was released. If the queue is dropped before the action ran,
    // the waiter is released with InvalidOperationException.
    static void InvokeAndWait(std::function<void()> action, std::optional<std::thread::id> target,
                              ActionQueue& queue);
    // The task completes once the action has run, whether or not it failed.
    static Platform::Task<void> InvokeAsync(std::function<void()> action,
                                            std::optional<std::thread::id> target, ActionQueue& queue);
    // Runs queued actions until the queue is empty; actions queued meanwhile
    // run in the same drain. A failing action ends the drain: its failure is
    // thrown to the caller and the remaining actions wait for the next drain.
    static void DispatchActions(ActionQueue& queue);
};

}  // namespace Internal
}  // namespace Orvex::Core
