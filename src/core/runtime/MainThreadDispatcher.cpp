#include "core/runtime/MainThreadDispatcher.h"

#include <condition_variable>
#include <exception>
#include <memory>

#include "core/runtime/MainThreadDispatcherRuntime.h"
#include "core/runtime/PersistentSingletonsParentObject.h"
#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

namespace {

std::atomic<IMainThreadDispatcher*> installed{nullptr};
std::atomic<bool> mainThreadKnown{false};
std::thread::id mainThreadId;
std::mutex mainThreadMutex;

IMainThreadDispatcher& Checked() {
    IMainThreadDispatcher* implementation = installed.load(std::memory_order_acquire);
    if (implementation == nullptr) throw Platform::NullReferenceException();
    return *implementation;
}

bool IsOn(const std::optional<std::thread::id>& target) {
    return target.has_value() && *target == std::this_thread::get_id();
}

const bool resetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] {
        installed.store(nullptr, std::memory_order_release);
        MainThreadDispatcherRuntime::ResetMainThread();
    });
    return true;
}();

}  // namespace

void MainThreadDispatcher::Initialize() {
    (void)resetRegistered;
    auto* runtime = PersistentSingletonsParentObject::RootNode()->AddComponent<MainThreadDispatcherRuntime>();
    installed.store(runtime, std::memory_order_release);
}

bool MainThreadDispatcher::IsMainThread() { return Checked().IsMainThread(); }
bool MainThreadDispatcher::IsMainThreadKnown() { return Checked().IsMainThreadKnown(); }
void MainThreadDispatcher::Invoke(std::function<void()> action, bool runImmediately) {
    Checked().Invoke(std::move(action), runImmediately);
}
void MainThreadDispatcher::InvokeAndWait(std::function<void()> action) { Checked().InvokeAndWait(std::move(action)); }
IMainThreadDispatcher* MainThreadDispatcher::Implementation() noexcept { return installed.load(); }
void MainThreadDispatcher::SetImplementation(IMainThreadDispatcher* implementation) noexcept {
    installed.store(implementation);
}

// ---- runtime component ---------------------------------------------------------

void MainThreadDispatcherRuntime::InitializeOnLoad() {
    std::lock_guard lock(mainThreadMutex);
    mainThreadId = std::this_thread::get_id();
    mainThreadKnown.store(true, std::memory_order_release);
}

std::optional<std::thread::id> MainThreadDispatcherRuntime::MainThread() {
    if (!mainThreadKnown.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(mainThreadMutex);
    return mainThreadId;
}

void MainThreadDispatcherRuntime::ResetMainThread() { mainThreadKnown.store(false, std::memory_order_release); }

bool MainThreadDispatcherRuntime::IsMainThread() const { return IsOn(MainThread()); }
bool MainThreadDispatcherRuntime::IsMainThreadKnown() const { return MainThread().has_value(); }

void MainThreadDispatcherRuntime::Invoke(std::function<void()> action, bool runImmediately) {
    Internal::MainThreadDispatcherHelper::Invoke(std::move(action), runImmediately, MainThread(), actions_);
}

void MainThreadDispatcherRuntime::InvokeAndWait(std::function<void()> action) {
    Internal::MainThreadDispatcherHelper::InvokeAndWait(std::move(action), MainThread(), actions_);
}

Platform::Task<void> MainThreadDispatcherRuntime::InvokeAsync(std::function<void()> action) {
    return Internal::MainThreadDispatcherHelper::InvokeAsync(std::move(action), MainThread(), actions_);
}

std::size_t MainThreadDispatcherRuntime::PendingCount() {
    std::lock_guard lock(actions_.mutex);
    return actions_.actions.size();
}

void MainThreadDispatcherRuntime::Update() { Internal::MainThreadDispatcherHelper::DispatchActions(actions_); }

// ---- algorithms ----------------------------------------------------------------

namespace Internal {

void MainThreadDispatcherHelper::Invoke(std::function<void()> action, bool runImmediately,
                                        std::optional<std::thread::id> target, ActionQueue& queue) {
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

void MainThreadDispatcherHelper::InvokeAndWait(std::function<void()> action, std::optional<std::thread::id> target,
                                               ActionQueue& queue) {
    if (IsOn(target)) {
        action();
        return;
    }
    auto monitor = std::make_shared<WaitMonitor>();
    auto releaser = std::make_shared<WaitReleaser>();
    releaser->monitor = monitor;
    std::unique_lock lock(monitor->mutex);
    Invoke(
        [action = std::move(action), releaser]() {
            std::exception_ptr failure;
            try {
                action();
            } catch (...) {
                failure = std::current_exception();
            }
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

void MainThreadDispatcherHelper::DispatchActions(ActionQueue& queue) {
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(queue.mutex);
            if (queue.actions.empty()) return;
            action = std::move(queue.actions.front());
            queue.actions.pop_front();
        }
        action();
    }
}

}  // namespace Internal
}  // namespace Orvex::Core
