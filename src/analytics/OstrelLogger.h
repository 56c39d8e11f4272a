#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace Orvex::Ostrel {

// The analytics library's logger: per-level switches, optional listeners per
// level, and the engine's log under the tag "Ostrel". Verbose lines are never
// shown. Any thread: the listeners are set once at game set-up, before the
// library logs, and run on the logging thread; the switches may change at
// any time (the game sets them again at each backend session while the
// client sends on its workers).
class OstrelLogger {
public:
    using Listener = std::function<void(const std::string& line)>;

    OstrelLogger() = default;
    // A copy takes the switches as they are at that moment.
    OstrelLogger(const OstrelLogger& other)
        : OnLogErrorReceived(other.OnLogErrorReceived),
          OnLogWarningReceived(other.OnLogWarningReceived),
          OnLogInfoReceived(other.OnLogInfoReceived),
          LogErrors(other.LogErrors.load()),
          LogWarnings(other.LogWarnings.load()),
          LogInfo(other.LogInfo.load()),
          UseEngineLog(other.UseEngineLog.load()) {}
    OstrelLogger& operator=(const OstrelLogger& other) {
        OnLogErrorReceived = other.OnLogErrorReceived;
        OnLogWarningReceived = other.OnLogWarningReceived;
        OnLogInfoReceived = other.OnLogInfoReceived;
        LogErrors = other.LogErrors.load();
        LogWarnings = other.LogWarnings.load();
        LogInfo = other.LogInfo.load();
        UseEngineLog = other.UseEngineLog.load();
        return *this;
    }

    Listener OnLogErrorReceived;
    Listener OnLogWarningReceived;
    Listener OnLogInfoReceived;

    std::atomic<bool> LogErrors = true;
    std::atomic<bool> LogWarnings = true;
    std::atomic<bool> LogInfo = true;
    // Also write lines to the engine's log.
    std::atomic<bool> UseEngineLog = true;

    [[nodiscard]] static constexpr bool ShowVerboseLogs() noexcept { return false; }

    void Info(std::string_view line, bool isVerbose = false) const;
    void Warning(std::string_view line) const;
    void Error(std::string_view line) const;
};

}  // namespace Orvex::Ostrel
