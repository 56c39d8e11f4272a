/*
 * Reads advance a position through one buffer and writes grow a separate one, so neither affects
 * the other.
 */
#include "platform/net/MemoryStream.h"

#include <algorithm>

namespace Platform::Net {

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    // Asking for 8 bytes with 3 left yields 3, then 0.
    std::size_t count = std::min(buffer.size(), readable_.size() - position_);
    std::copy_n(readable_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
    position_ += count;
    return count;
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    written_.insert(written_.end(), bytes.begin(), bytes.end());
}

}  // namespace Platform::Net
