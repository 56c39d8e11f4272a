/*
 * Registers both load hooks once per process, however often it is called; concurrent callers wait
 * in call_once until the registration is done.
 */
#include "core/runtime/CoreRuntime.h"

#include <mutex>

#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/MainThreadDispatcherRuntime.h"
#include "platform/engine/Engine.h"

namespace Orvex::Core {

void CoreRuntime::RegisterLoadHooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        Platform::Engine::RegisterLoadHook(&MainThreadDispatcherRuntime::InitializeOnLoad);
        Platform::Engine::RegisterLoadHook(&MainThreadDispatcher::Initialize);
    });
}

}  // namespace Orvex::Core
