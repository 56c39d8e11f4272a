#pragma once

#include <optional>
#include <string>

#include "app/states/AppStateSeams.h"
#include "app/states/startup/StartupSeams.h"
#include "characters/PresentationServices.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/MatchFlowSeams.h"
#include "platform/tasks/Task.h"
#include "simulation/rules/ISetBreakWindows.h"

// The seams of the states, the match driver and the characters' screens
// towards the game's windows, over the headless windows on the game's
// window manager (GameUIManager, which must exist while they are used).
// Main thread.
namespace Corvalis::Headless {

// The game's windows as the application states, the match driver and the
// characters' screens drive them: every request goes to the window registry
// entry's shortcut and its task is the window manager's.
//
// As the standard popups (IStandardPopups): the generic popup with the
// popup's keys, confirmed by a headless player on the next frame. The
// headless registry has no critical layer: the reconnect popup goes on the
// generic popup's layer like the others.
class HeadlessGameWindows final : public States::IGameWindows,
                                  public States::IStandardPopups,
                                  public Match::IMatchWindows,
                                  public Match::IMatchFlowWindows,
                                  public Characters::IWindowNavigation {
public:
    // IGameWindows
    [[nodiscard]] Platform::Task<void> ReplaceTopAsync(States::GameWindow window) override;
    [[nodiscard]] Platform::Task<void> ReplaceTopWithMatchResultAsync(
        const Orvex::Corvalis::Events::Network::OnMatchRewardCollectedEvent& reward) override;
    [[nodiscard]] Platform::Task<void> ExitTopAsync(States::GameWindow window) override;
    [[nodiscard]] bool IsOpen(States::GameWindow window) const override;
    void DestroyAllCachedUIInstances() override;
    [[nodiscard]] Platform::Task<void> ShowLoadingAsync(std::string text) override;
    [[nodiscard]] Platform::Task<void> ShowLoadingSplashAsync(std::string text) override;
    [[nodiscard]] Platform::Task<void> HideLoadingAsync() override;
    [[nodiscard]] Platform::Task<void> EnterSoftUpgradePopupAsync(std::function<void()> confirm,
                                                                  std::function<void()> onClose) override;
    [[nodiscard]] Platform::Task<void> ExitAllAsync() override;

    // IStandardPopups
    [[nodiscard]] Platform::Task<void> EnterPopupAsync(States::StandardPopup popup,
                                                       std::function<void()> buttonAction) override;

    // IMatchWindows: "Match" or "TutorialMatch" is open.
    [[nodiscard]] bool IsMatchWindowOpen() const override;

    // IMatchFlowWindows: the loading splash without text, and the top of the
    // matchmaking window's layer closed.
    [[nodiscard]] Platform::Task<void> ShowLoadingSplashAsync() override;
    [[nodiscard]] Platform::Task<void> ExitTopOfMatchMakingLayerAsync() override;

    // IWindowNavigation: the loading overlay without text, and the main menu
    // in place of the top full-screen window (not waited for).
    [[nodiscard]] Platform::Task<void> ShowLoadingWindowAsync() override;
    [[nodiscard]] Platform::Task<void> HideLoadingWindowAsync() override;
    void ReplaceTopWithMainMenu() override;
};

// The set break's two windows, ready at once: a replace asked for during a
// fixed step counts as done from that call on, so the rally phases read the
// window they asked for in the same step; the replace itself is queued on the
// window manager when there is one, and once it has been carried out the
// manager's own answer counts again.
class HeadlessSetBreakWindows final : public ::Gameplay::Phases::ISetBreakWindows {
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

}  // namespace Corvalis::Headless
