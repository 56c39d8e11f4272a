#pragma once

#include <cstdint>

namespace Platform::Graphics {

// A colour as the presentation code speaks it: red, green, blue and alpha
// as floats, 0 to 1 for what a screen shows (values outside are kept, not
// clamped, so that tints and overlays may over-drive).
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

// Component-wise product with a factor, alpha included (a colour block's multiplier).
[[nodiscard]] constexpr Color operator*(const Color& color, float factor) noexcept {
    return {color.r * factor, color.g * factor, color.b * factor, color.a * factor};
}

// 32-bit ARGB pixel values: alpha in the top byte, then red, green, blue.
[[nodiscard]] constexpr std::uint32_t Argb(std::uint8_t a, std::uint8_t r, std::uint8_t g,
                                           std::uint8_t b) noexcept {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}
[[nodiscard]] constexpr std::uint8_t ArgbAlpha(std::uint32_t argb) noexcept {
    return static_cast<std::uint8_t>(argb >> 24);
}
[[nodiscard]] constexpr std::uint8_t ArgbRed(std::uint32_t argb) noexcept {
    return static_cast<std::uint8_t>(argb >> 16);
}
[[nodiscard]] constexpr std::uint8_t ArgbGreen(std::uint32_t argb) noexcept {
    return static_cast<std::uint8_t>(argb >> 8);
}
[[nodiscard]] constexpr std::uint8_t ArgbBlue(std::uint32_t argb) noexcept {
    return static_cast<std::uint8_t>(argb);
}

}  // namespace Platform::Graphics
