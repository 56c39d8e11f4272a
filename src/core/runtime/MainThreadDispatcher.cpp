/*
 * Carries actions from other threads to the engine's main thread. The static facade fetches the
 * installed core under a lock and forwards to it; the core passes the recorded main-thread id and
 * its own queue to the helper algorithms. Those either run the action on the spot or queue it, and
 * the component's Update drains the queue. The component's own methods forward to the same core,
 * so both routes share one queue. The thread must be recorded and the core installed before the
 * facade is of use, and engine teardown undoes both.
 */
#include "core/runtime/MainThreadDispatcher.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <utility>

#include "core/runtime/MainThreadDispatcherRuntime.h"
#include "core/runtime/PersistentSingletonsParentObject.h"
#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

namespace {

std::mutex installedMutex;
std::shared_ptr<IMainThreadDispatcher> installed;
std::atomic<bool> mainThreadKnown{false};
std::thread::id mainThreadId;
std::mutex mainThreadMutex;

// Returns a shared copy, so the dispatcher outlives the forwarded call even if another thread
// replaces the installed one meanwhile.
std::shared_ptr<IMainThreadDispatcher> Checked() {
    std::shared_ptr<IMainThreadDispatcher> implementation = MainThreadDispatcher::Implementation();
    if (implementation == nullptr) throw Platform::NullReferenceException();
    return implementation;
}

// An unknown main thread matches no caller, so before recording or after a reset actions are
// queued, not run on the spot.
bool IsOn(const std::optional<std::thread::id>& target) {
    return target.has_value() && *target == std::this_thread::get_id();
}

const bool dispatcherResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        MainThreadDispatcher::SetImplementation(nullptr);
        MainThreadDispatcherRuntime::ResetMainThread();
    });
    return true;
}();

}  // namespace

void MainThreadDispatcher::Initialize() {
    (void)dispatcherResetRegistered;
    auto* runtime = PersistentSingletonsParentObject::RootNode()->AddComponent<MainThreadDispatcherRuntime>();
    // Installs the core, not the component: a worker's reference then never depends on the
    // lifetime of an engine-owned object.
    SetImplementation(runtime->Core());
}

bool MainThreadDispatcher::IsMainThread() { return Checked()->IsMainThread(); }
bool MainThreadDispatcher::IsMainThreadKnown() { return Checked()->IsMainThreadKnown(); }
void MainThreadDispatcher::Invoke(std::function<void()> action, bool runImmediately) {
    Checked()->Invoke(std::move(action), runImmediately);
}
void MainThreadDispatcher::InvokeAndWait(std::function<void()> action) {
    Checked()->InvokeAndWait(std::move(action));
}

std::shared_ptr<IMainThreadDispatcher> MainThreadDispatcher::Implementation() {
    std::lock_guard lock(installedMutex);
    return installed;
}

void MainThreadDispatcher::SetImplementation(std::shared_ptr<IMainThreadDispatcher> implementation) {
    std::shared_ptr<IMainThreadDispatcher> previous;
    {
        std::lock_guard lock(installedMutex);
        previous = std::exchange(installed, std::move(implementation));
    }
    // `previous` goes here, outside the lock: dropping its queued actions may
    // release waiting workers.
}

// ---- runtime component ---------------------------------------------------------

void MainThreadDispatcherRuntime::InitializeOnLoad() {
    std::lock_guard lock(mainThreadMutex);
    mainThreadId = std::this_thread::get_id();
    // Set after the id is written; the release store pairs with the acquire load in MainThread, so
    // a reader that sees true also finds the id.
    mainThreadKnown.store(true, std::memory_order_release);
}

std::optional<std::thread::id> MainThreadDispatcherRuntime::MainThread() {
    if (!mainThreadKnown.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(mainThreadMutex);
    return mainThreadId;
}

void MainThreadDispatcherRuntime::ResetMainThread() {
    // The old id stays in place but is no longer reported, because MainThread tests the flag
    // first.
    mainThreadKnown.store(false, std::memory_order_release);
}

bool MainThreadDispatcherCore::IsMainThread() const {
    return IsOn(MainThreadDispatcherRuntime::MainThread());
}
bool MainThreadDispatcherCore::IsMainThreadKnown() const {
    return MainThreadDispatcherRuntime::MainThread().has_value();
}

void MainThreadDispatcherCore::Invoke(std::function<void()> action, bool runImmediately) {
    Internal::MainThreadDispatcherHelper::Invoke(std::move(action), runImmediately,
                                                 MainThreadDispatcherRuntime::MainThread(), actions_);
}

void MainThreadDispatcherCore::InvokeAndWait(std::function<void()> action) {
    Internal::MainThreadDispatcherHelper::InvokeAndWait(std::move(action),
                                                        MainThreadDispatcherRuntime::MainThread(), actions_);
}

Platform::Task<void> MainThreadDispatcherCore::InvokeAsync(std::function<void()> action) {
    return Internal::MainThreadDispatcherHelper::InvokeAsync(
        std::move(action), MainThreadDispatcherRuntime::MainThread(), actions_);
}

std::size_t MainThreadDispatcherCore::PendingCount() {
    std::lock_guard lock(actions_.mutex);
    return actions_.actions.size();
}

bool MainThreadDispatcherRuntime::IsMainThread() const { return core_->IsMainThread(); }
bool MainThreadDispatcherRuntime::IsMainThreadKnown() const { return core_->IsMainThreadKnown(); }
void MainThreadDispatcherRuntime::Invoke(std::function<void()> action, bool runImmediately) {
    core_->Invoke(std::move(action), runImmediately);
}
void MainThreadDispatcherRuntime::InvokeAndWait(std::function<void()> action) {
    core_->InvokeAndWait(std::move(action));
}
Platform::Task<void> MainThreadDispatcherRuntime::InvokeAsync(std::function<void()> action) {
    return core_->InvokeAsync(std::move(action));
}
std::size_t MainThreadDispatcherRuntime::PendingCount() { return core_->PendingCount(); }

void MainThreadDispatcherRuntime::Update() { core_->Drain(); }

// ---- algorithms ----------------------------------------------------------------

namespace Internal {

void MainThreadDispatcherHelper::Invoke(std::function<void()> action, bool runImmediately,
                                        std::optional<std::thread::id> target, ActionQueue& queue) {
    // The flag is only a permission: a worker passing true still has its action queued.
    if (runImmediately && IsOn(target)) {
        action();
        return;
    }
    std::lock_guard lock(queue.mutex);
    queue.actions.push_back(std::move(action));
}

namespace {

// The waiter's side of InvokeAndWait. Released when the wrapper has run, or
// when the wrapper is dropped unrun (the dispatcher went away).
struct WaitMonitor {
    std::mutex mutex;
    std::condition_variable signal;
    bool released = false;
    bool ran = false;

    void Release(bool didRun) {
        std::lock_guard lock(mutex);
        // Changed under the mutex, so the waiter cannot test the predicate, miss this change and
        // then sleep through the notification.
        released = true;
        ran = didRun;
        signal.notify_all();
    }
};

struct WaitReleaser {
    std::shared_ptr<WaitMonitor> monitor;
    bool ran = false;
    ~WaitReleaser() {
        if (!ran) monitor->Release(false);
    }
};

}  // namespace

void MainThreadDispatcherHelper::InvokeAndWait(std::function<void()> action,
                                               std::optional<std::thread::id> target, ActionQueue& queue) {
    // Queueing here would block forever, since the thread that waits is the one that has to drain.
    if (IsOn(target)) {
        action();
        return;
    }
    auto monitor = std::make_shared<WaitMonitor>();
    // Shared because std::function needs a copyable callable; the destructor acts once, when the
    // last copy goes.
    auto releaser = std::make_shared<WaitReleaser>();
    releaser->monitor = monitor;
    std::unique_lock lock(monitor->mutex);
    Invoke(
        [action = std::move(action), releaser]() {
            // The failure is held back until the waiter is released, then goes to whoever drains
            // the queue. The waiter sees ran as true and returns normally even when the action
            // threw.
            std::exception_ptr failure;
            try {
                action();
            } catch (...) {
                failure = std::current_exception();
            }
            // Set before releasing, so that the destructor does not release again with false and
            // turn a finished run into an unrun one.
            releaser->ran = true;
            releaser->monitor->Release(true);
            if (failure) std::rethrow_exception(failure);
        },
        false, target, queue);
    releaser.reset();
    monitor->signal.wait(lock, [&] { return monitor->released; });
    if (!monitor->ran) {
        throw Platform::InvalidOperationException(
            "The main thread dispatcher went away before it ran the action.");
    }
}

Platform::Task<void> MainThreadDispatcherHelper::InvokeAsync(std::function<void()> action,
                                                             std::optional<std::thread::id> target,
                                                             ActionQueue& queue) {
    Platform::TaskCompletionSource<void> source;
    auto task = source.GetTask();
    auto runAndComplete = [action = std::move(action), source]() {
        std::exception_ptr failure;
        try {
            action();
        } catch (...) {
            failure = std::current_exception();
        }
        // Completed before the rethrow, so a failing action cannot leave awaiters hanging. The
        // exception reaches the drain or, when run directly on the target thread, leaves
        // InvokeAsync itself in place of the returned task.
        source.TrySetResult();
        if (failure) std::rethrow_exception(failure);
    };
    if (IsOn(target)) {
        runAndComplete();
    } else {
        Invoke(std::move(runAndComplete), false, target, queue);
    }
    return task;
}

// Runs in queue order: with A and B queued and A adding C, one call runs A, B, C. An action that
// requeues itself every time would keep this loop from ending.
void MainThreadDispatcherHelper::DispatchActions(ActionQueue& queue) {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.actions.empty()) return;
            // Taken out and popped before it runs, so a throwing action is not run again by the
            // next drain. The lock ends with this block because an action may itself queue work,
            // and the mutex is not recursive.
            action = std::move(queue.actions.front());
            queue.actions.pop_front();
        }
        action();
    }
}

}  // namespace Internal
}  // namespace Orvex::Core
