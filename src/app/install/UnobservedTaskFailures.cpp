/*
 * Routes unobserved task failures to the log and then to the main thread's next frame. Installing
 * sets the handler, and a hook registered once during static initialisation clears it at engine
 * teardown.
 */
#include "app/install/UnobservedTaskFailures.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/tasks/SynchronizationContext.h"
#include "platform/tasks/Task.h"

namespace Corvalis::Install {

namespace {

const bool teardownRegistered = [] {
    Platform::Engine::RegisterTeardownHook(
        [] { Platform::TaskScheduler::SetUnobservedTaskExceptionHandler(nullptr); });
    return true;
}();

}  // namespace

void InstallUnobservedTaskFailureHandler() {
    (void)teardownRegistered;
    Platform::Engine& engine = Platform::Engine::Current();
    // Held weakly, so the handler does not keep the context alive past its engine.
    std::weak_ptr<Platform::MainThreadSynchronizationContext> mainContext = engine.MainContext();
    Platform::TaskScheduler::SetUnobservedTaskExceptionHandler([mainContext](std::exception_ptr error) {
        Platform::Log::Exception(error);
        auto context = mainContext.lock();
        if (context == nullptr) return;
        auto raise = [error] {
            // Looked up when the action runs: a posted action may run after the engine captured at
            // installation has gone.
            if (Platform::Engine* running = Platform::Engine::TryCurrent()) running->RaiseOnNextFrame(error);
        };
        if (context->IsOnContextThread()) {
            raise();
        } else {
            context->Post(std::move(raise));
        }
    });
}

}  // namespace Corvalis::Install
