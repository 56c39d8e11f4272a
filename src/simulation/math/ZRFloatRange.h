/*
 * Keeps the two bounds exactly as given and sorts them only when asked, so Contains(3) is true for
 * both (5, 2) and (2, 5).
 */
#pragma once

#include "simulation/math/ZRFloat.h"

namespace Utility {

// A pair of fixed-point bounds in either order.
class ZRFloatRange {
public:
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

    constexpr ZRFloatRange(ZRFloat start, ZRFloat end) noexcept : Start(start), End(end) {}

    [[nodiscard]] constexpr ZRFloat Minimum() const noexcept { return ZRFloat::Min(Start, End); }
    [[nodiscard]] constexpr ZRFloat Maximum() const noexcept { return ZRFloat::Max(Start, End); }
    // Both ends included.
    [[nodiscard]] constexpr bool Contains(ZRFloat value) const noexcept {
        return Minimum() <= value && value <= Maximum();
    }
    // A cleared range is not empty: both bounds are zero, so Contains still accepts zero.
    constexpr void Clear() noexcept { Start = End = ZRFloat::Zero; }

    ZRFloat Start;
    ZRFloat End;
};

}  // namespace Utility
