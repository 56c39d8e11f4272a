/*
 * Turns each log call into a LogRecord and hands it to the installed sink, or to a standard error
 * sink while none is installed. The level shortcuts and both Exception overloads go through
 * Log::Write, which reads the atomic sink pointer once per record.
 */
#include "platform/log/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace Platform {

namespace {

class StderrSink final : public ILogSink {
public:
    void Write(const LogRecord& record) override {
        std::lock_guard lock(mutex_);
        std::string_view level = LogLevelName(record.level);
        // A string_view need not end in a null, so its length goes in as the precision; Warning
        // prints as "[warning] text".
        std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(level.size()), level.data(),
                     record.text.c_str());
    }

private:
    std::mutex mutex_;
};

StderrSink& DefaultSink() {
    // Built on first use, so logging during another file's static initialisation finds a ready
    // sink.
    static StderrSink sink;
    return sink;
}

std::atomic<ILogSink*> currentSink{nullptr};

}  // namespace

std::string_view LogLevelName(LogLevel level) noexcept {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Exception:
            return "exception";
    }
    return "unknown";
}

void Log::Write(LogLevel level, std::string_view text) {
    ILogSink* sink = currentSink.load(std::memory_order_acquire);
    LogRecord record{level, std::string(text)};
    if (sink != nullptr) {
        sink->Write(record);
    } else {
        DefaultSink().Write(record);
    }
}

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Exception(const std::exception& error) { Write(LogLevel::Exception, error.what()); }
void Log::Exception(std::exception_ptr error) { Write(LogLevel::Exception, DescribeException(error)); }

// Rethrowing is the way to reach the object behind an exception_ptr. A null pointer is answered
// first because rethrowing it is undefined.
std::string Log::DescribeException(std::exception_ptr error) {
    if (!error) return "null exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The swap is one atomic step, so the returned sink is exactly the one replaced and can be put
// back later.
ILogSink* Log::SetSink(ILogSink* sink) { return currentSink.exchange(sink, std::memory_order_acq_rel); }

}  // namespace Platform
