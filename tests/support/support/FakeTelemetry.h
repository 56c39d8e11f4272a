#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/telemetry/CrashReporter.h"
#include "platform/telemetry/MobileAnalytics.h"
#include "platform/telemetry/PerfMonitor.h"

// Recording fakes of the telemetry SDKs. Each installs itself as the
// process's SDK while it lives and writes every call it gets, in order, as
// one line of its journal. Main thread.
namespace CorvaTest {

// Journal lines: "key <key>=<value>", "log <line>", "user <id>", "nonfatal <type>".
class FakeCrashReporter final : public Platform::Telemetry::ICrashReporter {
public:
    FakeCrashReporter() { Platform::Telemetry::CrashReporter::SetCurrent(this); }
    ~FakeCrashReporter() override { Platform::Telemetry::CrashReporter::SetCurrent(nullptr); }
    FakeCrashReporter(const FakeCrashReporter&) = delete;
    FakeCrashReporter& operator=(const FakeCrashReporter&) = delete;

    void SetCustomKey(const std::string& key, const std::string& value) override {
        Note("key " + key + "=" + value);
    }
    void Log(const std::string& message) override { Note("log " + message); }
    void SetUserId(const std::string& userId) override { Note("user " + userId); }
    void RecordNonFatal(const std::string& exceptionTypeName) override {
        Note("nonfatal " + exceptionTypeName);
    }

    std::vector<std::string> journal;
    // Also gets every line, prefixed "crash ", when set (one journal over several SDKs).
    std::vector<std::string>* sharedJournal = nullptr;

private:
    void Note(std::string line) {
        if (sharedJournal != nullptr) sharedJournal->push_back("crash " + line);
        journal.push_back(std::move(line));
    }
};

// Journal lines: "user <id>", "property <name>=<value>", "event <name>"; the
// events with their parameters in `events`. The dependency check answers
// with `status` at once, unless `holdCheck` is set: then it waits for
// `pendingCheck`.
class FakeMobileAnalytics final : public Platform::Telemetry::IMobileAnalytics {
public:
    struct Event {
        std::string Name;
        std::vector<Platform::Telemetry::AnalyticsParameter> Parameters;
    };

    FakeMobileAnalytics() { Platform::Telemetry::MobileAnalytics::SetCurrent(this); }
    ~FakeMobileAnalytics() override { Platform::Telemetry::MobileAnalytics::SetCurrent(nullptr); }
    FakeMobileAnalytics(const FakeMobileAnalytics&) = delete;
    FakeMobileAnalytics& operator=(const FakeMobileAnalytics&) = delete;

    [[nodiscard]] Platform::Task<Platform::Telemetry::DependencyStatus> CheckAndFixDependenciesAsync()
        override {
        ++checks;
        if (holdCheck) return pendingCheck.GetTask();
        return Platform::Task<Platform::Telemetry::DependencyStatus>::FromResult(status);
    }
    void LogEvent(const std::string& name,
                  const std::vector<Platform::Telemetry::AnalyticsParameter>& parameters) override {
        Note("event " + name);
        events.push_back({name, parameters});
    }
    void SetUserId(const std::string& userId) override { Note("user " + userId); }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        Note("property " + name + "=" + value);
    }

    Platform::Telemetry::DependencyStatus status = Platform::Telemetry::DependencyStatus::Available;
    bool holdCheck = false;
    Platform::TaskCompletionSource<Platform::Telemetry::DependencyStatus> pendingCheck;
    int checks = 0;
    std::vector<std::string> journal;
    std::vector<Event> events;
    // Also gets every line, prefixed "analytics ", when set.
    std::vector<std::string>* sharedJournal = nullptr;

private:
    void Note(std::string line) {
        if (sharedJournal != nullptr) sharedJournal->push_back("analytics " + line);
        journal.push_back(std::move(line));
    }
};

// Journal lines: "start <integration testing 0/1>", "startup end",
// "crumb <text>", "user <id>", "log <severity number> <message>".
class FakePerfMonitor final : public Platform::Telemetry::IPerfMonitor {
public:
    FakePerfMonitor() { Platform::Telemetry::PerfMonitor::SetCurrent(this); }
    ~FakePerfMonitor() override { Platform::Telemetry::PerfMonitor::SetCurrent(nullptr); }
    FakePerfMonitor(const FakePerfMonitor&) = delete;
    FakePerfMonitor& operator=(const FakePerfMonitor&) = delete;

    void Start(bool integrationTesting) override {
        journal.push_back(std::string("start ") + (integrationTesting ? "1" : "0"));
    }
    void EndAppStartup() override { journal.push_back("startup end"); }
    void LeaveBreadcrumb(const std::string& breadcrumb) override { journal.push_back("crumb " + breadcrumb); }
    void SetUserIdentifier(const std::string& userIdentifier) override {
        journal.push_back("user " + userIdentifier);
    }
    [[nodiscard]] std::string DeviceId() const override { return deviceId; }
    [[nodiscard]] std::string ProductName() const override { return productName; }
    void Log(Platform::Telemetry::PerfLogSeverity severity, const std::string& message) override {
        journal.push_back("log " + std::to_string(static_cast<int>(severity)) + " " + message);
    }

    std::string deviceId = "device-7";
    std::string productName = "Monitor";
    std::vector<std::string> journal;
};

}  // namespace CorvaTest
