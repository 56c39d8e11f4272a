/*
 * Keeps the process-wide bridge pointer in one atomic. Current falls back to a static do-nothing
 * bridge while the pointer is null, and a teardown hook registered at start-up clears it.
 */
#include "platform/java/IJavaBridge.h"

#include <atomic>

#include "platform/engine/Engine.h"

namespace Platform::Java {

namespace {

std::atomic<IJavaBridge*>& Installed() {
    static std::atomic<IJavaBridge*> installed{nullptr};
    return installed;
}

const bool javaBridgeResetRegistered = [] {
    Engine::RegisterTeardownHook([] { Installed().store(nullptr, std::memory_order_release); });
    return true;
}();

}  // namespace

IJavaBridge& JavaInterop::Current() {
    (void)javaBridgeResetRegistered;
    static UnavailableJavaBridge unavailable;
    IJavaBridge* installed = Installed().load(std::memory_order_acquire);
    return installed != nullptr ? *installed : unavailable;
}

void JavaInterop::SetCurrent(IJavaBridge* bridge) noexcept {
    (void)javaBridgeResetRegistered;
    // The release store pairs with Current's acquire load, so a thread that sees the pointer also
    // sees the bridge's construction.
    Installed().store(bridge, std::memory_order_release);
}

}  // namespace Platform::Java
