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
// a finger (down and up on the button), once per window instance, as a
// player taps it. Step it once per frame on the main thread; it does
// nothing while there is no window manager or no login window.
class LoginPlayer {
public:
    // True on the frame the guest button was tapped.
    bool Step();
    [[nodiscard]] int GuestTaps() const noexcept { return guestTaps; }

private:
    Platform::ScriptedPointer finger{2};
    Platform::Handle<UI::LoginWindow> seen;
    std::int64_t seenFrame = 0;
    bool tapped = false;
    int guestTaps = 0;
};

}  // namespace Corvalis::Client
