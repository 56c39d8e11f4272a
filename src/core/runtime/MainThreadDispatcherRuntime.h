#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/tasks/Task.h"

namespace Orvex::Core {

// The dispatcher proper: the recorded main thread and the action queue. It
// lives as long as anyone holds it (the facade, a worker inside a call), so
// a worker that queues while the engine tears down never reaches freed
// memory; actions left in a queue nobody drains any more are dropped with it.
class MainThreadDispatcherCore final : public IMainThreadDispatcher {
public:
    [[nodiscard]] bool IsMainThread() const override;
    [[nodiscard]] bool IsMainThreadKnown() const override;
    void Invoke(std::function<void()> action, bool runImmediately) override;
    void InvokeAndWait(std::function<void()> action) override;
    Platform::Task<void> InvokeAsync(std::function<void()> action);
    void Drain() { Internal::MainThreadDispatcherHelper::DispatchActions(actions_); }
    [[nodiscard]] std::size_t PendingCount();

private:
    Internal::ActionQueue actions_;
};

// The dispatcher component: drains the dispatcher's queue every frame in its
// Update. Installed by MainThreadDispatcher::Initialize.
class MainThreadDispatcherRuntime final : public SingletonComponent<MainThreadDispatcherRuntime>,
                                          public IMainThreadDispatcher {
public:
    // Records the calling thread as the main thread (a load-time hook).
    static void InitializeOnLoad();
    [[nodiscard]] static std::optional<std::thread::id> MainThread();
    static void ResetMainThread();

    [[nodiscard]] bool IsMainThread() const override;
    [[nodiscard]] bool IsMainThreadKnown() const override;
    void Invoke(std::function<void()> action, bool runImmediately) override;
    void InvokeAndWait(std::function<void()> action) override;
    // A task completed once the action has run (also when it failed).
    Platform::Task<void> InvokeAsync(std::function<void()> action);

    [[nodiscard]] std::size_t PendingCount();
    [[nodiscard]] const std::shared_ptr<MainThreadDispatcherCore>& Core() const noexcept { return core_; }

protected:
    void Update() override;

private:
    std::shared_ptr<MainThreadDispatcherCore> core_ = std::make_shared<MainThreadDispatcherCore>();
};

}  // namespace Orvex::Core
