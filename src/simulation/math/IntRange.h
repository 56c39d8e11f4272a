#pragma once

#include <algorithm>
#include <cstdint>

namespace Utility {

// A pair of integers in either order.
class IntRange {
public:
    constexpr IntRange(std::int32_t start, std::int32_t end) noexcept : End(end), Start(start) {}

    [[nodiscard]] constexpr std::int32_t Minimum() const noexcept { return std::min(Start, End); }
    [[nodiscard]] constexpr std::int32_t Maximum() const noexcept { return std::max(Start, End); }
    // Maximum - Minimum, wrapping to 32 bits for the widest ranges.
    [[nodiscard]] constexpr std::int32_t Size() const noexcept {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(Maximum()) -
                                         static_cast<std::uint32_t>(Minimum()));
    }
    constexpr void Clear() noexcept { Start = End = 0; }

    std::int32_t End;
    std::int32_t Start;
};

}  // namespace Utility
