/*
 * Collects log records in memory behind a mutex, so that a test can query them by level or text
 * while other threads may still be logging.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace CorvaTest {

// Captures every log record while alive (thread-safe) and restores the
// previous sink afterwards.
class LogCapture final : public Platform::ILogSink {
public:
    LogCapture();
    ~LogCapture() override;
    // A copy would run the destructor's sink restoration a second time.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(const Platform::LogRecord& record) override;

    // Returned by value, so the caller's list stays unchanged by later writes.
    [[nodiscard]] std::vector<Platform::LogRecord> Records() const;
    [[nodiscard]] std::vector<std::string> Texts(Platform::LogLevel level) const;
    [[nodiscard]] bool Contains(Platform::LogLevel level, const std::string& text) const;
    [[nodiscard]] std::size_t Count(Platform::LogLevel level) const;
    void Clear();

private:
    // Mutable so that the const queries can lock it.
    mutable std::mutex mutex_;
    std::vector<Platform::LogRecord> records_;
    Platform::ILogSink* previous_ = nullptr;
};

}  // namespace CorvaTest
