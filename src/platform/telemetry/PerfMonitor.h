#pragma once

#include <cstdint>
#include <string>

namespace Platform::Telemetry {

// How serious a line of the monitoring SDK's log is.
enum class PerfLogSeverity : std::int32_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The app-performance monitoring SDK: it measures the application's start-up
// and keeps a trail of breadcrumbs and log lines for a slow or broken
// session. Every call is fire and forget. Main thread.
class IPerfMonitor {
public:
    virtual ~IPerfMonitor() = default;
    // Starts the SDK; `integrationTesting` turns on its self-test mode.
    virtual void Start(bool integrationTesting) = 0;
    // Ends the application's start-up phase (no properties).
    virtual void EndAppStartup() = 0;
    virtual void LeaveBreadcrumb(const std::string& breadcrumb) = 0;
    virtual void SetUserIdentifier(const std::string& userIdentifier) = 0;
    // The id the SDK gives this device, and the SDK's product name.
    [[nodiscard]] virtual std::string DeviceId() const = 0;
    [[nodiscard]] virtual std::string ProductName() const = 0;
    virtual void Log(PerfLogSeverity severity, const std::string& message) = 0;
};

// The SDK of a build without one: an empty device id, the product name
// "PerfMonitor", every other call does nothing.
class NoOpPerfMonitor final : public IPerfMonitor {
public:
    void Start(bool) override {}
    void EndAppStartup() override {}
    void LeaveBreadcrumb(const std::string&) override {}
    void SetUserIdentifier(const std::string&) override {}
    [[nodiscard]] std::string DeviceId() const override { return {}; }
    [[nodiscard]] std::string ProductName() const override { return "PerfMonitor"; }
    void Log(PerfLogSeverity, const std::string&) override {}
};

// The process's monitoring SDK: the installed one, else the no-op SDK. Tests
// install a recording fake; it is uninstalled when an engine is destroyed.
class PerfMonitor {
public:
    PerfMonitor() = delete;

    // Any thread.
    [[nodiscard]] static IPerfMonitor& Current() noexcept;
    // The caller keeps `monitor` alive while it is installed (null: the no-op
    // SDK again).
    static void SetCurrent(IPerfMonitor* monitor) noexcept;
};

}  // namespace Platform::Telemetry
