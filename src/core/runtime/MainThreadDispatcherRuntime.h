#pragma once

#include <atomic>
#include <optional>
#include <thread>

#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/SingletonComponent.h"
#include "platform/tasks/Task.h"

namespace Orvex::Core {

// The dispatcher component: keeps the queue and drains it every frame in
// its Update. Installed by MainThreadDispatcher::Initialize.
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

protected:
    void Update() override;

private:
    Internal::ActionQueue actions_;
};

}  // namespace Orvex::Core
