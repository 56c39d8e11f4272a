#pragma once

#include <cstdint>

namespace Platform {

enum class KeyCode { Escape, Return, Space, Backspace };

// Key input of the headless engine. The phone's back button arrives as the
// escape key. A program or test reports key presses with PressKey; game code
// asks GetKeyDown during the frame. Main thread only.
class Input {
public:
    Input() = delete;

    // True during the frame in which `key` went down.
    [[nodiscard]] static bool GetKeyDown(KeyCode key);

    // Reports `key` going down: a press between frames counts for the next
    // frame, a press during a frame for that frame. Needs a live engine.
    static void PressKey(KeyCode key);

    // The pointer: button 0 is the primary pointer (the first touch on a
    // phone, the left mouse button on a desktop). True during the frame in
    // which the button went down; PressMouseButton reports it as PressKey does.
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    static void PressMouseButton(int button);
    // How often the button has gone down on the current engine (0 without
    // one). Two presses in one frame count twice, so comparing the count with
    // one taken earlier tells a press after that moment from one before it.
    [[nodiscard]] static std::uint64_t MouseButtonPressCount(int button);

    // Whether several touches are followed at once (off at start).
    [[nodiscard]] static bool MultiTouchEnabled() noexcept;
    static void SetMultiTouchEnabled(bool enabled) noexcept;
};

}  // namespace Platform
