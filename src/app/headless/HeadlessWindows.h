#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/events/EventRecords.h"
#include "match/hud/MatchButtons.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Component.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "ui/UICanvasBasedUIComponent.h"

namespace Corvalis::UI {
class GameUIManager;
}

// The stand-ins of the game's windows whose classes are not built yet: each
// does only what the application states, the match flow and the match
// driver rely on, and shows nothing. Every one is a canvas window that knows
// the application's states manager (filled when the window is copied
// through the container instantiator). They stand in for the classes their
// registry entries name (Corvalis::UI::Window::StandIn), so the entries
// open, find and close them; the game's own window classes retire them
// one by one. Main thread.
namespace Corvalis::Headless {

// Gives the registry entries of the windows below their stand-in classes
// and object templates ("MainMenu", "TierSelector", "MatchMaking", "Match",
// "TutorialMatch", "SetBreak", "MatchResult", "Replay",
// "AccountDeletionPopup"), and the templates of the two entries
// whose classes are built but whose templates are not ("Overlay", the
// tutorial overlay's own template with its exit binding, and
// "RewardsWindow", with the headless card animation). An entry whose own
// class has landed keeps it (and its template is not replaced). Makes the
// registry's kinds and the windows core's templates known first; needs the
// registry's data ("Windows") added and an engine running. Main thread.
void InstallStandInWindows();

// Makes the game's window manager on its own node "MainUIManager" (kept
// across scene loads) with the windows core's and the stand-ins' templates
// put into the addressed assets, every registry entry registered and the
// addressed template loader and the container instantiator over
// `container`, which outlives the manager. The game installer makes its own
// manager; this one is for programs and tests without it. Main thread.
UI::GameUIManager& CreateGameUIManager(Platform::DiContainer& container);

// A full-screen window without behaviour of its own: open or not open.
class PlainWindow : public Orvex::UI::UIFoundationComponent {};

// The main menu: at its first start it starts the menu music; each time it
// is entered, once its own entry is done, it starts the main-menu entry
// sequence without awaiting it (MainMenuFlowController).
class MainMenuWindow final : public PlainWindow {
public:
    [[nodiscard]] Platform::Task<void> OnUIEnter() override;

protected:
    void Start() override;
};

class TierSelectorWindow final : public PlainWindow {};

// The matchmaking window. Once the opponent is shown (Match.OpponentFound
// while the window is open) its transition routine zooms the match camera in
// at once, waits TransitionDelaySeconds and queues the transition to
// MatchState. Its forced cancel stops that routine and ends the match at once
// through the driver, without a win-streak update; its cancel control first
// tells the match flow that the player cancelled; its back control cancels
// matchmaking through the driver.
class MatchMakingWindow final : public PlainWindow, public Match::IMatchMakingWindow {
public:
    static constexpr float TransitionDelaySeconds = 1.25f;

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;

    void ForceCancelMatchmaking() override;
    // The cancel control: GameManager.CancelStartMatch, then the forced cancel.
    void Cancel();
    // The back control: MatchManager.CancelMatchMaking.
    void BackButton();
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

private:
    [[nodiscard]] static Platform::Enumerator TransitionRoutine(Platform::Handle<MatchMakingWindow> window);
    void OnOpponentFound();

    Platform::Subscription opponentFound;
    Platform::Coroutine transition;
};

class MatchWindow final : public PlainWindow {};

// Beside the tutorial's overlay on its window: when the window is made
// through the container instantiator, gives the overlay the container's
// exit (Match::IOverlayWindowExit), which outlives the window.
class OverlayExitBinding final : public Platform::Component, public Platform::IInjectable {
public:
    void Inject(Platform::DiContainer& container) override;
};
class TutorialMatchWindow final : public PlainWindow {};
class SetBreakWindow final : public PlainWindow {};
class ReplayWindow final : public PlainWindow {};

// A popup that a headless player answers at once: on the first frame after
// it has entered, Press runs its answer, then the popup asks the window
// manager to close it. Pressing happens once.
class NextFramePopup : public Orvex::UI::UIFoundationComponent {
public:
    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] bool IsPressed() const noexcept { return pressed; }

protected:
    void Update() override;
    // The popup's answer; runs before the popup is closed.
    virtual void Press() = 0;

private:
    std::optional<std::int64_t> enteredFrame;
    bool pressed = false;
};

// The account-deletion warning; a headless player dismisses it with its
// cancel button (the account is kept) on the first frame after it entered.
class AccountDeletionPopup final : public NextFramePopup {
public:
    std::function<void()> OnDeleteCallback;
    std::function<void()> OnCancelDeleteCallback;

protected:
    void Press() override;
};

// The match result window, set up from the collected reward before it
// enters. Its back control takes the match flow's road to the main menu.
class MatchResultWindow final : public Orvex::UI::UIFoundationComponent {
public:
    void Setup(const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward);
    [[nodiscard]] const std::optional<Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent>& Reward()
        const noexcept {
        return reward;
    }
    // The match driver's answer for the match just played; false without a driver.
    [[nodiscard]] bool IsLocalPlayerWinner() const;
    // The back control: the flow's TransitionMatchToMainMenu (nothing without a flow).
    void Back();
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

    // The results' experience and currency animations were shown; a
    // headless window has none to show, so they stay false.
    bool HasPlayedXPAnimations = false;
    bool HasPlayedCurrencyAnimations = false;

private:
    std::optional<Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent> reward;
};

}  // namespace Corvalis::Headless
