#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/net/ISocket.h"

namespace Platform::Net {

// A stream over bytes in memory: reads take the given bytes from the front,
// writes append to the written bytes. Its end is the end of its bytes. Not
// for concurrent use.
class MemoryStream final : public IStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : readable_(std::move(bytes)) {}
    explicit MemoryStream(std::span<const std::uint8_t> bytes) : readable_(bytes.begin(), bytes.end()) {}

    [[nodiscard]] std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    void Flush() override {}

    [[nodiscard]] const std::vector<std::uint8_t>& Written() const noexcept { return written_; }
    [[nodiscard]] std::vector<std::uint8_t> TakeWritten() noexcept { return std::move(written_); }
    [[nodiscard]] std::size_t RemainingCount() const noexcept { return readable_.size() - position_; }

private:
    std::vector<std::uint8_t> readable_;
    std::size_t position_ = 0;
    std::vector<std::uint8_t> written_;
};

}  // namespace Platform::Net
