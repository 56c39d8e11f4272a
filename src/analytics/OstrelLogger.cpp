/*
 * Filters each line by its level's switch, then passes it through one shared helper to the
 * engine's log and to that level's listener. The switches are read once per call and handed on as
 * plain values, so one changed meanwhile takes effect from the next line.
 */
#include "analytics/OstrelLogger.h"

#include "platform/log/Log.h"

namespace Orvex::Ostrel {

namespace {

constexpr std::string_view EngineTag = "Ostrel: ";

void Emit(Platform::LogLevel level, bool enabled, bool useEngineLog, const OstrelLogger::Listener& listener,
          std::string_view line) {
    if (!enabled) {
        return;
    }
    if (useEngineLog) {
        std::string tagged;
        tagged.reserve(EngineTag.size() + line.size());
        tagged.append(EngineTag).append(line);
        Platform::Log::Write(level, tagged);
    }
    // The listener gets the line without the tag, and gets it even when UseEngineLog is off.
    if (listener) {
        listener(std::string(line));
    }
}

}  // namespace

void OstrelLogger::Info(std::string_view line, bool isVerbose) const {
    if (isVerbose && !ShowVerboseLogs()) {
        return;
    }
    Emit(Platform::LogLevel::Info, LogInfo, UseEngineLog, OnLogInfoReceived, line);
}

void OstrelLogger::Warning(std::string_view line) const {
    Emit(Platform::LogLevel::Warning, LogWarnings, UseEngineLog, OnLogWarningReceived, line);
}

void OstrelLogger::Error(std::string_view line) const {
    Emit(Platform::LogLevel::Error, LogErrors, UseEngineLog, OnLogErrorReceived, line);
}

}  // namespace Orvex::Ostrel
