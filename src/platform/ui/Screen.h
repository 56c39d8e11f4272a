#pragma once

#include "platform/ui/Canvas.h"

namespace Platform {

// Which way up the picture is drawn, and AutoRotation: the picture follows the
// device among the orientations its rotation flags allow.
enum class ScreenOrientation {
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    AutoRotation = 5
};

// How the phone is held.
enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

// The screen sleep time-out in seconds, or one of these.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// The device's screen as the phone reports it: its size in pixels and its
// safe area, the part of the screen that no notch, rounded corner or system
// bar covers. Every headless canvas is drawn over the whole screen, so a
// canvas's rectangle in pixels is (0, 0, Width, Height). A program or test
// sets the values (a turned phone reports new ones); they are back to the
// defaults (1920 × 1080, safe area the whole screen) once an engine is
// destroyed. Main thread only.
//
// Orientation: with `orientation` fixed, the picture is drawn that way up.
// With AutoRotation, each turn of the device (SetDeviceOrientation) to an
// orientation whose autorotate flag is on turns the picture to it; a turn to
// a disallowed one, face up or face down keeps the picture as it was. Setting
// AutoRotation while the picture stands in a disallowed orientation turns it
// to the device's orientation when that is allowed, else to the first allowed
// one (landscape left, landscape right, portrait, upside-down portrait).
// Defaults: portrait picture, every autorotate flag on, fixed Portrait; the
// sleep time-out follows the system setting.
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

    [[nodiscard]] static ScreenOrientation Orientation() noexcept;
    static void SetOrientation(ScreenOrientation orientation) noexcept;
    [[nodiscard]] static bool AutorotateToPortrait() noexcept;
    static void SetAutorotateToPortrait(bool allowed) noexcept;
    [[nodiscard]] static bool AutorotateToPortraitUpsideDown() noexcept;
    static void SetAutorotateToPortraitUpsideDown(bool allowed) noexcept;
    [[nodiscard]] static bool AutorotateToLandscapeLeft() noexcept;
    static void SetAutorotateToLandscapeLeft(bool allowed) noexcept;
    [[nodiscard]] static bool AutorotateToLandscapeRight() noexcept;
    static void SetAutorotateToLandscapeRight(bool allowed) noexcept;
    // The way up the picture is drawn now (never AutoRotation).
    [[nodiscard]] static ScreenOrientation CurrentPictureOrientation() noexcept;
    // The phone turned: what a program's device layer or a test reports.
    static void SetDeviceOrientation(DeviceOrientation orientation) noexcept;
    [[nodiscard]] static DeviceOrientation CurrentDeviceOrientation() noexcept;

    // Seconds without input before the screen dims, or a SleepTimeout value.
    [[nodiscard]] static int SleepTimeoutSeconds() noexcept;
    static void SetSleepTimeout(int seconds) noexcept;
};

}  // namespace Platform
