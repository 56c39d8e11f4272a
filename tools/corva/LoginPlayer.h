#pragma once

#include <cstdint>

#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"

namespace Corvalis::UI {
class LoginWindow;
}

namespace Corvalis::Client {

// The player's choice on the game's login window: once a login window has
// been open and interactable for a frame, its guest button is tapped with
// a finger (down and up on the button), as a player taps it. A try that
// fails leaves the window up for another one: once the window has been
// covered since the tap (the loading window, the connection-error popup)
// and has been back on top for a moment, the player taps again. Step it
// once per frame on the main thread; it does nothing while there is no
// window manager or no login window.
class LoginPlayer {
public:
    // Seconds of the real clock the login window stays back on top after a
    // failed try before the player taps again, as a player reads the screen.
    static constexpr double RetryPauseSeconds = 0.5;

    // True on the frame the guest button was tapped.
    bool Step();
    [[nodiscard]] int GuestTaps() const noexcept { return guestTaps; }

private:
    Platform::ScriptedPointer finger{2};
    Platform::Handle<UI::LoginWindow> seen;
    std::int64_t seenFrame = 0;
    bool tapped = false;
    // Since the last tap: whether another window covered the login window,
    // and when (real clock) it was seen back on top; negative: not on top.
    bool covered = false;
    double onTopSince = -1;
    int guestTaps = 0;
};

}  // namespace Corvalis::Client
