#pragma once

#include <memory>

#include "ui/widgets/BindActionToButton.h"
#include "windowscore/GameUILayers.h"

namespace Corvalis::UI {

class GenericPopupInfo;
class IWindowEntry;

// The one-purpose buttons of the button family that open and close the
// game's windows. Each acts in OnClick, after the base's click (its click
// listeners, the click sound, its click event), only while it is active and
// interactable; none awaits the window command it sends (a failure reaches
// the task's unobserved-failure handler). The window manager is the
// installed IGameWindowCommands. Main thread.

// Opens its registry entry: replaceTop replaces the top window of the
// entry's layer with it, otherwise it is pushed onto that layer at once (not
// queued). `window` is borrowed (an engine data asset outliving the button);
// with none the click opens nothing.
class OpenWindowOnClick : public Orvex::UI::BindActionToButton {
public:
    const IWindowEntry* window = nullptr;
    bool replaceTop = true;

    [[nodiscard]] bool Continuous() const override { return false; }
    void OnEnter() override {}
    void OnExit() override {}
    void OnClick() override;

protected:
    // Replaces the top of the entry's layer with it, whatever replaceTop says.
    void ReplaceTopWithWindow() const;
};

// Opens its window as above, then cancels the start of the match (the game
// manager's CancelStartMatch: matchmaking cancelled, the player's cancel
// recorded); without a game manager only the window opens.
class CancelOnClick final : public OpenWindowOnClick {
public:
    void OnClick() override;
};

// The main menu's way to the characters window: it first asks the upgrade
// manager to unlock every item that can be unlocked from level 0. When
// unlocks were sent it shows the loading window and, once every answer is
// in, replaces the top window with its entry and hides the loading window;
// when none was sent it replaces the top window at once. It always
// replaces, whatever replaceTop says.
class OpenCharactersWindowOnClick final : public OpenWindowOnClick {
public:
    void OnClick() override;
    // The upgrade manager's callback once every unlock has been answered.
    void OnCompletedAllUpgrades();
};

// Closes the top window of uiLayer.
class CloseWindowOnLayerOnClick final : public Orvex::UI::OnClickButton {
public:
    GameUILayers uiLayer{};

    void OnClick() override;
};

// Opens the generic popup set up with popupInfo, replacing the top window of
// the popup's layer; the popup's set-up is awaited before it enters. The
// base of buttons whose template gives the popup's contents; with no info
// the click opens nothing.
class OpenGenericPopupOnClick : public Orvex::UI::OnClickButton {
public:
    std::shared_ptr<const GenericPopupInfo> popupInfo;

    void OnClick() override;

protected:
    OpenGenericPopupOnClick() = default;
};

}  // namespace Corvalis::UI
