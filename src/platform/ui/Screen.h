#pragma once

#include "platform/ui/Canvas.h"

namespace Platform {

// The device's screen as the phone reports it: its size in pixels and its
// safe area, the part of the screen that no notch, rounded corner or system
// bar covers. Every headless canvas is drawn over the whole screen, so a
// canvas's rectangle in pixels is (0, 0, Width, Height). A program or test
// sets the values (a turned phone reports new ones); they are back to the
// defaults (1920 × 1080, safe area the whole screen) once an engine is
// destroyed. Main thread only.
class Screen {
public:
    Screen() = delete;

    [[nodiscard]] static int Width() noexcept;
    [[nodiscard]] static int Height() noexcept;
    // In pixels, measured from the screen's lower left corner.
    [[nodiscard]] static Rect SafeArea() noexcept;

    // A new screen size; the safe area becomes the whole screen. Negative
    // sizes are taken as 0 (a screen not laid out yet reports 0 × 0).
    static void SetResolution(int width, int height) noexcept;
    // A new safe area, taken as given.
    static void SetSafeArea(Rect safeArea) noexcept;
};

}  // namespace Platform
