#pragma once

#include <cstdint>

namespace Corvalis::UI {

// The layers of the game's windows (32-bit signed values). A higher value
// lies nearer the top: the window manager's top-most window is the last
// window of the highest layer that holds one. The back button's rule for
// each layer is BackButtonHandler's.
enum class GameUILayers : std::int32_t {
    Window = 0,         // full-screen windows
    WindowOverlay = 1,  // windows laid over a full screen (matchmaking)
    Popup = 2,          // popups the back button closes; promotions count them
    Overlay = 3,        // overlays
    Critical = 4,       // critical popups; the back button has no rule for them
    Decorative = 5,     // decoration behind the match; never the back button's target
    Tutorial = 6,       // tutorial windows; the back button has no rule for them
};

// The window groups of the game: none. Every window is registered without a
// group, so the manager's per-group operations select nothing.
enum class GameUIGroups : std::int32_t {};

}  // namespace Corvalis::UI
