/*
 * Keeps one process-wide pair of log sinks and an on/off switch, which the static methods share.
 * Both log methods test the switch first and then put the prefix before the message.
 */
#include "analytics/attribution/AppsFlyerLogger.h"

#include <utility>

#include "platform/log/Log.h"

namespace ZQ_AppsFlyer {

namespace {

struct LoggerState {
    AppsFlyerLogger::Sink logger = [](const std::string& text) { Platform::Log::Info(text); };
    AppsFlyerLogger::Sink loggerError = [](const std::string& text) { Platform::Log::Error(text); };
    bool logsAreEnabled = false;
};

// Built on first use, so a call made during another file's static initialisation still finds
// working sinks.
LoggerState& State() {
    static LoggerState state;
    return state;
}

}  // namespace

void AppsFlyerLogger::SetLogsEnabled(bool enabled) noexcept { State().logsAreEnabled = enabled; }
bool AppsFlyerLogger::LogsAreEnabled() noexcept { return State().logsAreEnabled; }

void AppsFlyerLogger::SetLogger(Sink logger) {
    // Keeping the old sink on null means Log never calls an empty std::function, which would throw
    // std::bad_function_call.
    if (logger) State().logger = std::move(logger);
}

void AppsFlyerLogger::SetLoggerError(Sink logger) {
    if (logger) State().loggerError = std::move(logger);
}

void AppsFlyerLogger::Reset() { State() = LoggerState(); }

void AppsFlyerLogger::Log(const std::string& message) {
    if (State().logsAreEnabled) State().logger(Prefix + message);
}

void AppsFlyerLogger::LogError(const std::string& message) {
    if (State().logsAreEnabled) State().loggerError(Prefix + message);
}

}  // namespace ZQ_AppsFlyer
