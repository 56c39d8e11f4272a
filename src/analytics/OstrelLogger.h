#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Orvex::Ostrel {

// The analytics library's logger: per-level switches, optional listeners per
// level, and the engine's log under the tag "Ostrel". Verbose lines are never
// shown. Any thread: the switches and listeners are set once at game set-up,
// before the library logs; listeners run on the logging thread.
class OstrelLogger {
public:
    using Listener = std::function<void(const std::string& line)>;

    Listener OnLogErrorReceived;
    Listener OnLogWarningReceived;
    Listener OnLogInfoReceived;

    bool LogErrors = true;
    bool LogWarnings = true;
    bool LogInfo = true;
    // Also write lines to the engine's log.
    bool UseEngineLog = true;

    [[nodiscard]] static constexpr bool ShowVerboseLogs() noexcept { return false; }

    void Info(std::string_view line, bool isVerbose = false) const;
    void Warning(std::string_view line) const;
    void Error(std::string_view line) const;
};

}  // namespace Orvex::Ostrel
