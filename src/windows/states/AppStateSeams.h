#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/tasks/Task.h"

namespace Orvex::Corvalis::Events::Network {
struct OnMatchRewardCollectedEvent;
}

// The application states' seams towards the windows and services that are
// built later. Each is a narrow interface: the game's own windows and
// services implement it, headless programs install small stand-ins and tests
// scriptable fakes. Every call comes from the main thread, inside a frame.
namespace Corvalis::States {

// The game's window registry entries the states open and close.
enum class GameWindow {
    MatchMaking,
    Match,
    TutorialMatch,
    MatchResult,
    Replay,
    LoadingWindow,
    GenericPopup,
    MainMenu,
    TierSelector,
    AccountDeletionPopup,
    Login,
};

// The entry's name, as the window registry names it.
[[nodiscard]] constexpr std::string_view GameWindowName(GameWindow window) noexcept {
    switch (window) {
        case GameWindow::MatchMaking:
            return "MatchMaking";
        case GameWindow::Match:
            return "Match";
        case GameWindow::TutorialMatch:
            return "TutorialMatch";
        case GameWindow::MatchResult:
            return "MatchResult";
        case GameWindow::Replay:
            return "Replay";
        case GameWindow::LoadingWindow:
            return "LoadingWindow";
        case GameWindow::GenericPopup:
            return "GenericPopup";
        case GameWindow::MainMenu:
            return "MainMenu";
        case GameWindow::TierSelector:
            return "TierSelector";
        case GameWindow::AccountDeletionPopup:
            return "AccountDeletionPopup";
        case GameWindow::Login:
            return "Login";
    }
    return "";
}

// The game's windows as the states drive them.
class IGameWindows {
public:
    virtual ~IGameWindows() = default;
    // Replaces the top window of the entry's layer with the entry's window;
    // completes once it is open.
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopAsync(GameWindow window) = 0;
    // The same for the match result window, set up with the collected reward
    // before it enters.
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopWithMatchResultAsync(
        const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) = 0;
    // Closes the top window of the entry's layer.
    [[nodiscard]] virtual Platform::Task<void> ExitTopAsync(GameWindow window) = 0;
    // Whether the entry's window is open on its layer.
    [[nodiscard]] virtual bool IsOpen(GameWindow window) const = 0;
    // Destroys every cached window instance that is not open.
    virtual void DestroyAllCachedUIInstances() = 0;

    // The loading overlay, in its plain or splash form.
    [[nodiscard]] virtual Platform::Task<void> ShowLoadingAsync(std::string text = {}) = 0;
    [[nodiscard]] virtual Platform::Task<void> ShowLoadingSplashAsync(std::string text = {}) = 0;
    [[nodiscard]] virtual Platform::Task<void> HideLoadingAsync() = 0;

    // The game's standard soft-upgrade popup: its button runs `confirm`;
    // leaving it closes it and runs `onClose` when given. Completes when open.
    [[nodiscard]] virtual Platform::Task<void> EnterSoftUpgradePopupAsync(
        std::function<void()> confirm, std::function<void()> onClose = {}) = 0;

    // Closes every open window on every layer, each layer from the top down;
    // completes once all have left.
    [[nodiscard]] virtual Platform::Task<void> ExitAllAsync() = 0;
};

// The tutorial manager: starts the first due tutorial sequence when none is
// running and tells whether it started one.
class ITutorialStarter {
public:
    virtual ~ITutorialStarter() = default;
    virtual bool TryStartTutorial() = 0;
};

// The ad stack as the states ask it to preload.
class IAdPreloader {
public:
    virtual ~IAdPreloader() = default;
    virtual void PreloadInterstitial() = 0;
    // A rewarded video for the progressive-ads manager, without a ready callback.
    virtual void PreloadProgressiveRewardedVideo() = 0;
};

// The level-up manager: when a level-up animation is pending it clears the
// flag, opens the level-up window for `level` and runs `onClose` when the
// window closes; otherwise it runs `onClose` at once.
class ILevelUpManager {
public:
    virtual ~ILevelUpManager() = default;
    virtual void TriggerAnimationIfAvailable(std::uint32_t level, std::function<void()> onClose) = 0;
    // Subscribes the manager to profile updates; called once by the start-up,
    // before the connection. The default subscribes to nothing.
    virtual void Initialize() {}
};

// The game's rate-the-app service.
class IRatePrompt {
public:
    virtual ~IRatePrompt() = default;
    [[nodiscard]] virtual bool CanShowRatePopup() = 0;
    virtual void ShowRatePopup() = 0;
};

// The privacy manager's account-deletion flow: shows the warning popup when
// a deletion is scheduled; the task yields whether it showed it.
class IAccountDeletion {
public:
    virtual ~IAccountDeletion() = default;
    [[nodiscard]] virtual Platform::Task<bool> ShowAccountDeletionWarningPopupIfScheduled() = 0;
    // When a stored account-deletion deadline has passed: deletes it and
    // drops the local user. Called once by the start-up, after the saved
    // record is loaded. The default has no deadline to check.
    virtual void CleanLocalUserIfAccountDeletionDeadlineSurpassed() {}
};

// The promotion engine's events delegate.
class IPromotionEvents {
public:
    virtual ~IPromotionEvents() = default;
    // A menu-state-enter event with the menu's name ("MAIN_MENU").
    virtual void OnMenuStateEnter(const std::string& menuName) = 0;
};

}  // namespace Corvalis::States
