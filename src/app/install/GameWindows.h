#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/states/startup/StartupSeams.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/MatchFlowSeams.h"
#include "platform/tasks/Task.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "windows/states/AppStateSeams.h"
#include "windows/states/PrivacySeams.h"

namespace Corvalis::UI {
class Window;
}

// The application states', the match driver's and the match flow's seams
// towards the game's windows, carried out by the game's window registry
// (Corvalis::UI::Window), its standard popups (GenericPopupUtils) and its
// loading window, on the game's window manager (Corvalis::UI::
// GameUIManager), which must exist, with the registry, while they are used.
// They hold nothing; whoever binds or installs them keeps them alive while
// they are bound. Main thread.
namespace Corvalis::Install {

// The registry entry the states name; null when the registry has none.
[[nodiscard]] UI::Window* EntryOf(States::GameWindow window);

// Every request goes to the entry's shortcut (a missing entry fails the
// request with Platform::NullReferenceException) and its task is the window
// manager's. A program that supplies a stand-in class for the match result
// entry derives from this class and opens that class instead.
class GameWindows : public States::IGameWindows,
                    public States::IStandardPopups,
                    public Match::IMatchWindows,
                    public Match::IMatchFlowWindows {
public:
    // IGameWindows
    [[nodiscard]] Platform::Task<void> ReplaceTopAsync(States::GameWindow window) override;
    // The match result window (UI::MatchResultWindow), set up with the
    // collected reward before it enters.
    [[nodiscard]] Platform::Task<void> ReplaceTopWithMatchResultAsync(
        const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) override;
    [[nodiscard]] Platform::Task<void> ExitTopAsync(States::GameWindow window) override;
    // False also without the entry or without a window manager.
    [[nodiscard]] bool IsOpen(States::GameWindow window) const override;
    void DestroyAllCachedUIInstances() override;
    // LoadingWindow::ShowAsync and ShowSplashAsync with `text` (an empty
    // text: the loading window's default text), and HideAsync.
    [[nodiscard]] Platform::Task<void> ShowLoadingAsync(std::string text) override;
    [[nodiscard]] Platform::Task<void> ShowLoadingSplashAsync(std::string text) override;
    [[nodiscard]] Platform::Task<void> HideLoadingAsync() override;
    // GenericPopupUtils::EnterSoftUpgradePopup.
    [[nodiscard]] Platform::Task<void> EnterSoftUpgradePopupAsync(std::function<void()> confirm,
                                                                  std::function<void()> onClose) override;
    // Every layer of the manager; completes at once without one.
    [[nodiscard]] Platform::Task<void> ExitAllAsync() override;

    // IStandardPopups: the standard popup of GenericPopupUtils. The
    // connection-error and user-in-deletion popups close on their button
    // (`buttonAction` is not used); the reconnect, logged-in-elsewhere and
    // force-upgrade popups run `buttonAction` and stay open (the reconnect
    // popup, on the critical layer, closes when the connecting state ends).
    [[nodiscard]] Platform::Task<void> EnterPopupAsync(States::StandardPopup popup,
                                                       std::function<void()> buttonAction) override;

    // IMatchWindows: "Match" or "TutorialMatch" is open.
    [[nodiscard]] bool IsMatchWindowOpen() const override;

    // IMatchFlowWindows: the loading splash without text; the top of the
    // matchmaking entry's layer closed.
    [[nodiscard]] Platform::Task<void> ShowLoadingSplashAsync() override;
    [[nodiscard]] Platform::Task<void> ExitTopOfMatchMakingLayerAsync() override;
};

// The privacy popups: the account-deletion popup (UI::AccountDeletionPopup
// through its entry AccountDeletionPopup, replacing the top of the popup
// layer, set up before it enters) and the scrolling generic popup
// (GenericPopupWithScroll through its entry, set up from its skin:
// AskPermission or Revoke, with the description's two actions).
class GamePrivacyWindows final : public States::IPrivacyWindows {
public:
    // `beforeEnter` gets the new popup (its panels and button actions); a
    // missing entry fails the request with Platform::NullReferenceException.
    [[nodiscard]] Platform::Task<void> ReplaceTopWithAccountDeletionPopupAsync(
        std::function<void(States::IAccountDeletionPopup&)> beforeEnter) override;
    // Pushed onto its layer (not queued); `beforeEnter` gets the new
    // instance's set-up (awaited, 5 s at most) before it enters.
    [[nodiscard]] Platform::Task<void> EnterGenericPopupWithScrollAsync(
        std::function<Platform::Task<void>(States::IGenericPopupWithScroll&)> beforeEnter) override;
    [[nodiscard]] Platform::Task<void> ExitTopOfGenericPopupWithScrollLayerAsync() override;
};

// The set break's two windows ("SetBreak" and "Match"), ready at once: a
// replace asked for during a fixed step counts as done from that call on,
// so the rally phases read the window they asked for in the same step; the
// replace itself is queued on the window manager when there is one, and
// once it has been carried out the manager's own answer counts again.
class GameSetBreakWindows final : public ::Gameplay::Phases::ISetBreakWindows {
public:
    [[nodiscard]] bool IsOpen(::Gameplay::Phases::MatchWindow window) const override;
    void ReplaceTop(::Gameplay::Phases::MatchWindow window) override;

private:
    // The window of the replace still under way, with its request.
    struct Pending {
        ::Gameplay::Phases::MatchWindow window;
        std::optional<Platform::Task<void>> request;
    };
    mutable std::optional<Pending> pending;
};

}  // namespace Corvalis::Install
