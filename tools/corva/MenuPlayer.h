#pragma once

#include <cstdint>
#include <iosfwd>

#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"

namespace Platform {
class Button;
}

namespace Corvalis::Client {

// The player's visit of the main menu's side windows: from the main menu it
// taps the settings button and, once the settings popup is open, the
// popup's exit button; once the popup has closed it taps the profile button
// and, once the profile window is open, the window's back button, until the
// main menu is back. Each tap is a finger down and up on the button, taken
// only while the button takes taps (TutorialPlayer::TakesTaps) and a frame
// after the window it waits for showed.
//
// Writes one line per event to the output it was given:
//   "menus tap <path>"     a button was tapped; <path> is its node's names
//                          from its root, joined by '/'
//   "menus open <entry>"   the window the tap opened is open (Settings, Profile)
//   "menus closed <entry>" it has closed again
// Step it once per frame on the main thread while the main menu is the
// application's state; the output outlives the player.
class MenuPlayer {
public:
    explicit MenuPlayer(std::ostream& out) : out(out) {}
    MenuPlayer(const MenuPlayer&) = delete;
    MenuPlayer& operator=(const MenuPlayer&) = delete;

    // One step; true once the visit is over (the main menu is back after
    // the profile window).
    bool Step();
    [[nodiscard]] bool Done() const noexcept { return stage == Stage::Done; }

private:
    enum class Stage {
        OpenSettings,
        CloseSettings,
        SettingsClosing,
        OpenProfile,
        CloseProfile,
        ProfileClosing,
        Done
    };

    // Taps `button` when it takes taps and was seen before this frame;
    // whether it tapped.
    bool TapWhenReady(Platform::Button* button);

    std::ostream& out;
    Platform::ScriptedPointer finger{4};
    Stage stage = Stage::OpenSettings;
    Platform::Handle<Platform::Button> seen;
    std::int64_t seenAt = 0;
};

}  // namespace Corvalis::Client
