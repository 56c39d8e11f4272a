#pragma once

#include <functional>
#include <string>

namespace ZQ_AppsFlyer {

// The wrapper's switchable logger: while logs are off (the default) nothing
// is written, errors included; while on, "APPSFLYER - " + message goes to the
// normal or the error sink (by default the engine's info and error log).
// Main thread.
class AppsFlyerLogger {
public:
    using Sink = std::function<void(const std::string&)>;
    static constexpr const char* Prefix = "APPSFLYER - ";

    AppsFlyerLogger() = delete;

    static void SetLogsEnabled(bool enabled) noexcept;
    [[nodiscard]] static bool LogsAreEnabled() noexcept;
    // A null sink is ignored.
    static void SetLogger(Sink logger);
    static void SetLoggerError(Sink logger);
    // Back to the engine's log and logs off (tests).
    static void Reset();

    static void Log(const std::string& message);
    static void LogError(const std::string& message);
};

}  // namespace ZQ_AppsFlyer
