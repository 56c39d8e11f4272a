#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvalis::UI {

// The display arithmetic of the stat panels. Pure functions of floats.

// The nearest whole number, halves to the even neighbour (37.5 -> 38,
// 36.5 -> 36), whatever the floating-point rounding mode is.
[[nodiscard]] inline float RoundHalfToEven(float value) noexcept {
    const float floor = std::floor(value);
    const float rest = value - floor;
    if (rest > 0.5f) return floor + 1;
    if (rest < 0.5f) return floor;
    return std::fmod(floor, 2.0f) == 0 ? floor : floor + 1;
}

// The engine's approximate comparison: the difference is below the larger
// of a millionth of the larger magnitude and eight times the smallest
// positive float.
[[nodiscard]] inline bool Approximately(float a, float b) noexcept {
    return std::abs(b - a) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)),
                                      std::numeric_limits<float>::denorm_min() * 8);
}

// The fraction of `maximum` that `value` is; 0 when the maximum is 0 (a bar
// without a stat), never 0 ÷ 0.
[[nodiscard]] inline float FractionOf(float value, float maximum) noexcept {
    return maximum == 0 ? 0.0f : value / maximum;
}

}  // namespace Corvalis::UI
