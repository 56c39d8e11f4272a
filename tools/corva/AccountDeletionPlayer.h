#pragma once

#include <cstdint>
#include <optional>

#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"
#include "windows/states/PrivacySeams.h"

namespace Corvalis::UI {
class AccountDeletionPopup;
}

namespace Corvalis::Client {

// The player's answer to the game's account-deletion popup: the account is
// kept. Once a popup instance has been open and interactable for a frame,
// the cancel button of its shown panel is tapped with a finger, once per
// instance. The cancel request then settles: a kept account replaces the
// popup with the cancelled stage; when the instance is still open after
// the request's time-out (scaled game time), or the shown panel has no
// cancel button (the cancelled stage), the popup's close control is tapped.
// Step it once per frame on the main thread; it does nothing while there is
// no window manager or no account-deletion popup.
class AccountDeletionPlayer {
public:
    enum class Tap { None, Cancel, Close };

    // What was tapped on this frame.
    Tap Step();
    // The stage shown by the popup of the last tap.
    [[nodiscard]] std::optional<States::AccountDeletionPanel> TappedPanel() const noexcept {
        return tappedPanel;
    }

private:
    Platform::ScriptedPointer finger{3};
    Platform::Handle<UI::AccountDeletionPopup> seen;
    std::int64_t seenFrame = 0;
    // The scaled game time of the cancel tap on the seen instance.
    std::optional<double> cancelledAt;
    bool closed = false;
    std::optional<States::AccountDeletionPanel> tappedPanel;
};

}  // namespace Corvalis::Client
