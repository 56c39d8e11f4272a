/*
 * Holds the process-wide crash reporter, analytics and performance monitor as three atomic
 * pointers, each with a no-op object to fall back on. SetCurrent stores a pointer, and Current
 * reads it and picks the fallback when it is null, so callers need no null check. A teardown hook
 * registered with the engine clears all three.
 */
#include <atomic>

#include "platform/engine/Engine.h"
#include "platform/telemetry/CrashReporter.h"
#include "platform/telemetry/MobileAnalytics.h"
#include "platform/telemetry/PerfMonitor.h"

namespace Platform::Telemetry {

namespace {

NoOpCrashReporter noOpCrashReporter;
NoOpMobileAnalytics noOpMobileAnalytics;
NoOpPerfMonitor noOpPerfMonitor;
// Not owned: replacing or clearing a pointer never deletes the service it named. Null means the
// no-op service is in use.
std::atomic<ICrashReporter*> installedCrashReporter{nullptr};
std::atomic<IMobileAnalytics*> installedMobileAnalytics{nullptr};
std::atomic<IPerfMonitor*> installedPerfMonitor{nullptr};

// The initializer runs for its side effect, registering the hook once; the value itself carries no
// information.
const bool telemetryResetRegistered = [] {
    Engine::RegisterTeardownHook([] {
        installedCrashReporter.store(nullptr, std::memory_order_release);
        installedMobileAnalytics.store(nullptr, std::memory_order_release);
        installedPerfMonitor.store(nullptr, std::memory_order_release);
    });
    return true;
}();

template <class I, class D>
I& CurrentOf(const std::atomic<I*>& installed, D& fallback) noexcept {
    (void)telemetryResetRegistered;
    // The acquire load pairs with the release store in SetCurrent, so a thread that sees the new
    // pointer also sees everything written to the service before it was installed. The pointer is
    // loaded once, so the null test and the returned reference agree even if another thread swaps
    // it in between.
    I* current = installed.load(std::memory_order_acquire);
    return current != nullptr ? *current : fallback;
}

}  // namespace

const char* ToName(DependencyStatus status) noexcept {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired:
            return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    // Reached for values cast from outside the enumeration, such as 8. Every result is a string
    // literal, so callers may keep the pointer.
    return "Unknown";
}

ICrashReporter& CrashReporter::Current() noexcept {
    return CurrentOf(installedCrashReporter, noOpCrashReporter);
}

void CrashReporter::SetCurrent(ICrashReporter* reporter) noexcept {
    (void)telemetryResetRegistered;
    installedCrashReporter.store(reporter, std::memory_order_release);
}

IMobileAnalytics& MobileAnalytics::Current() noexcept {
    return CurrentOf(installedMobileAnalytics, noOpMobileAnalytics);
}

void MobileAnalytics::SetCurrent(IMobileAnalytics* analytics) noexcept {
    (void)telemetryResetRegistered;
    installedMobileAnalytics.store(analytics, std::memory_order_release);
}

IPerfMonitor& PerfMonitor::Current() noexcept { return CurrentOf(installedPerfMonitor, noOpPerfMonitor); }

void PerfMonitor::SetCurrent(IPerfMonitor* monitor) noexcept {
    (void)telemetryResetRegistered;
    installedPerfMonitor.store(monitor, std::memory_order_release);
}

}  // namespace Platform::Telemetry
