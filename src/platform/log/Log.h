#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Debug, Info, Warning, Error, Exception };

[[nodiscard]] std::string_view LogLevelName(LogLevel level) noexcept;

struct LogRecord {
    LogLevel level = LogLevel::Info;
    std::string text;
};

// Where log records go. Write may be called from any thread, concurrently;
// an implementation serialises itself.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

// The one log facade of the program (the engine's log). Texts are written
// exactly as given: components put their own bracketed prefix in the text.
class Log {
public:
    static void Debug(std::string_view text);
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Logs a caught failure with its own message and no text of the caller's.
    static void Exception(const std::exception& error);
    static void Exception(std::exception_ptr error);
    static void Write(LogLevel level, std::string_view text);

    // Installs a sink and returns the previous one; null restores the default
    // sink, which writes to standard error. The caller keeps the sink alive
    // until it is replaced.
    static ILogSink* SetSink(ILogSink* sink);

    // The text an exception is logged with: its message, or a fixed text for
    // failures that are not std::exception.
    [[nodiscard]] static std::string DescribeException(std::exception_ptr error);
};

}  // namespace Platform
