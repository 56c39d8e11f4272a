#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/tasks/Task.h"

namespace Platform::Telemetry {

// What the analytics SDK's dependency check found; Available (0) alone lets
// the SDK and the services that share its set-up run.
enum class DependencyStatus : std::int32_t {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdating = 5,
    UnavailableUpdaterequired = 6,
    UnavailableOther = 7,
};

// The member's name ("Available", "UnavailableMissing"...); "Unknown" for a
// value outside the enumeration.
[[nodiscard]] const char* ToName(DependencyStatus status) noexcept;

// One parameter of an analytics event: its name and a typed value.
struct AnalyticsParameter {
    std::string Name;
    std::variant<std::int64_t, double, std::string> Value;
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// The mobile analytics SDK. Events, the user id and user properties are fire
// and forget. Main thread.
class IMobileAnalytics {
public:
    virtual ~IMobileAnalytics() = default;
    // Checks the SDK's dependencies and fixes what it can; completes (on the
    // SDK's side, then on the main thread for a continuation started there)
    // with what it found. Never faults: a failure is a status.
    [[nodiscard]] virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    // Logs one event; the parameters keep their order.
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

// The SDK of a build without one: its dependency check reports Available at
// once, everything else does nothing.
class NoOpMobileAnalytics final : public IMobileAnalytics {
public:
    [[nodiscard]] Task<DependencyStatus> CheckAndFixDependenciesAsync() override {
        return Task<DependencyStatus>::FromResult(DependencyStatus::Available);
    }
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
    void SetUserId(const std::string&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
};

// The process's analytics SDK: the installed one, else the no-op SDK. Tests
// install a recording fake; it is uninstalled when an engine is destroyed.
class MobileAnalytics {
public:
    MobileAnalytics() = delete;

    // Any thread.
    [[nodiscard]] static IMobileAnalytics& Current() noexcept;
    // The caller keeps `analytics` alive while it is installed (null: the
    // no-op SDK again).
    static void SetCurrent(IMobileAnalytics* analytics) noexcept;
};

}  // namespace Platform::Telemetry
