#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/log/Log.h"

// Shared by the fuzz targets: each feeds one decoder of outside bytes exactly
// as the program does, and treats the decoder's documented failures (its
// exceptions) as ordinary results. Anything else (a crash, a sanitizer
// report, a leak, an allocation above the run's limit, an exception of
// another kind escaping the target) is a finding.
namespace CorvaFuzz {

// Drops every log record: decoders log their refusals, and writing them to
// standard error would slow the run down and bury libFuzzer's own output.
class NullLogSink final : public Platform::ILogSink {
public:
    void Write(const Platform::LogRecord&) override {}
};

inline void SilenceLog() {
    static NullLogSink sink;
    Platform::Log::SetSink(&sink);
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace CorvaFuzz
