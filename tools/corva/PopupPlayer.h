#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace Corvalis::UI {
class GenericPopup;
}

namespace Corvalis::Client {

// The player's answer to the game's generic popups (any of its classes, on
// the popup and the critical layers): once a popup has been the top window
// of its layer for a frame, its confirm button is tapped, once per popup,
// as a player taps it. What the tap does is the popup's action (the
// reconnect popup's reconnects, the connection error's closes the popup).
// Step it once per frame on the main thread; it does nothing while there
// is no window manager.
class PopupPlayer {
public:
    // The titles of the popups answered on this step, as they show them
    // ("-" for a popup without a title text).
    std::vector<std::string> Step();

private:
    struct Seen {
        Platform::Handle<UI::GenericPopup> popup;
        std::int64_t frame = 0;
        bool answered = false;
    };
    std::vector<Seen> seen;
};

}  // namespace Corvalis::Client
