#include "support/LogCapture.h"

#include <algorithm>

namespace CorvaTest {

LogCapture::LogCapture() { previous_ = Platform::Log::SetSink(this); }

LogCapture::~LogCapture() { Platform::Log::SetSink(previous_); }

void LogCapture::Write(const Platform::LogRecord& record) {
    std::lock_guard lock(mutex_);
    records_.push_back(record);
}

std::vector<Platform::LogRecord> LogCapture::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::Texts(Platform::LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& r : records_) {
        if (r.level == level) texts.push_back(r.text);
    }
    return texts;
}

bool LogCapture::Contains(Platform::LogLevel level, const std::string& text) const {
    auto texts = Texts(level);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::size_t LogCapture::Count(Platform::LogLevel level) const { return Texts(level).size(); }

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace CorvaTest
