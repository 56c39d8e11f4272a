#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless/HeadlessServices.h"
#include "app/headless/HeadlessWindows.h"
#include "app/install/GameWindows.h"
#include "app/states/MatchSideStates.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/states/ZQStatesManager.h"
#include "devtools/replay/ReplayWindow.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "match/hud/Overlay.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "support/CoreFixture.h"
#include "windows/match/MainMenuWindow.h"
#include "windows/match/MatchMakingWindow.h"
#include "windows/match/MatchWindows.h"
#include "windows/match/SetBreakWindow.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace {

using namespace Corvalis::Headless;
using Corvalis::States::GameWindow;
using Corvalis::UI::GameUILayers;
using Corvalis::UI::GameUIManager;
using Corvalis::UI::Window;
using PhaseWindow = ::Gameplay::Phases::MatchWindow;

// The bundled window registry, before the window manager is made.
Platform::DiContainer& WithWindowRegistry(Platform::DiContainer& container) {
    // Returns the container it was given so that the call can stand as the argument of
    // CreateGameUIManager: arguments are evaluated before the function runs, so the registry file
    // is added first.
    Platform::Assets::DataAssetRegistry::AddDataFile(std::filesystem::path(CORVA_CONTENT_DIR) / "DataAssets" /
                                                     "Windows.json");
    return container;
}

// Counts the requests to leave a match and performs none, so a window that uses the installed flow
// changes a number and nothing else.
class RecordingFlow final : public Corvalis::Match::IMatchFlow {
public:
    int toResults = 0;
    int toMainMenu = 0;
    void TransitionToMatchResults() override { ++toResults; }
    void TransitionMatchToMainMenu() override { ++toMainMenu; }
};

// The game's window manager over the registry with the headless stand-in
// windows, on the manual clock.
class HeadlessUI : public CorvaTest::CoreTest {
protected:
    // The container is declared before the manager reference and therefore already exists here.
    // Swapping the two members would pass on an unconstructed container.
    HeadlessUI() : manager(CreateGameUIManager(WithWindowRegistry(container))) {
        Corvalis::Match::MatchServices services;
        // Points at a member of this fixture, which is why TearDown has to reset the installed
        // services.
        services.Flow = &flow;
        Corvalis::Match::MatchServices::Install(services);
    }
    void TearDown() override {
        // Drops the pointer to flow while the fixture still exists, and before the base class
        // tears down its own part.
        Corvalis::Match::MatchServices::Reset();
        CoreTest::TearDown();
    }

    // Gives the task at most 100 frames, then reads its result. A timeout is a fatal failure that
    // returns from this helper alone; the calling test goes on with its next line.
    template <class R>
    void Await(const Platform::Task<R>& task) {
        ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 100));
        task.GetResult();
    }
    // Waits for the manager itself, not for one request: it must be idle and its command queue
    // empty. Either condition alone could hold while work is still to come.
    void Settle() {
        ASSERT_TRUE(FramesUntil(
            [&] {
                return manager.InternalState() == GameUIManager::State::Idle &&
                       manager.QueuedCommandCount() == 0;
            },
            100));
    }
    // Lists the types on one layer, so a test can compare the whole content of the layer at once
    // and a leftover window makes the comparison fail.
    [[nodiscard]] std::vector<Orvex::UI::UIType> Open(GameUILayers layer) const {
        return manager.GetActiveTypesOnLayer(layer);
    }

    Platform::DiContainer container;
    GameUIManager& manager;
    RecordingFlow flow;
    Corvalis::Install::GameWindows windows;
};

using Orvex::UI::UIType;

// The cases share one manager and run in order, so a later case meets what an earlier one left
// open.
TEST_F(HeadlessUI, RegistryEntriesOpenTheirWindowsOnTheirLayers) {
    struct Case {
        GameWindow window;
        UIType type;
        GameUILayers layer;
    };
    // MainMenu, Match and Replay share the Window layer, while MatchMaking goes to WindowOverlay.
    // The third case therefore finds MainMenu still on its layer and must leave MatchWindow there
    // alone.
    const Case cases[] = {
        {GameWindow::MainMenu, UIType::Of<Corvalis::UI::MainMenuWindow>(), GameUILayers::Window},
        {GameWindow::MatchMaking, UIType::Of<Corvalis::UI::MatchMakingWindow>(), GameUILayers::WindowOverlay},
        {GameWindow::Match, UIType::Of<Corvalis::UI::MatchWindow>(), GameUILayers::Window},
        {GameWindow::Replay, UIType::Of<Corvalis::UI::ReplayWindow>(), GameUILayers::Window},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Corvalis::States::GameWindowName(c.window)));
        Await(windows.ReplaceTopAsync(c.window));
        EXPECT_TRUE(windows.IsOpen(c.window));
        EXPECT_EQ(Open(c.layer), std::vector<UIType>{c.type}) << "the top of the layer was replaced";
    }
    // Replay was the last case and took the Window layer from Match, so no match window is left.
    EXPECT_FALSE(windows.IsMatchWindowOpen());
    // The tutorial's match also counts as a match window. It is then closed through the Match
    // entry, which serves here to name the layer.
    Await(windows.ReplaceTopAsync(GameWindow::TutorialMatch));
    EXPECT_TRUE(windows.IsMatchWindowOpen());
    Await(windows.ExitTopAsync(GameWindow::Match));
    EXPECT_TRUE(Open(GameUILayers::Window).empty())
        << "the entry's layer lost its top, whichever window it was";
}

// The overlay opens on its own layer with the container's exit, and its
// close takes only that layer's top: the menu under it stays.
TEST_F(HeadlessUI, OverlayEntryOpensAboveThePopupsAndClosesOnlyItsLayer) {
    // Taken from the registry entry and handed to the exit below, so the window and its exit refer
    // to the same layer.
    const GameUILayers layer = Window::Overlay()->layer;
    Corvalis::Match::UIManagerOverlayExit exit(manager, static_cast<int>(layer));
    // Bound before the overlay is opened, because the opened window is expected to hold exactly
    // this object in windowExit.
    container.Bind<Corvalis::Match::IOverlayWindowExit>().FromInstance(&exit).AsSingle();
    // Layers are compared by their numeric value: a greater number lies above.
    EXPECT_GT(static_cast<int>(layer), static_cast<int>(GameUILayers::Popup));

    Await(windows.ReplaceTopAsync(GameWindow::MainMenu));
    Await(Window::Overlay()->ReplaceTopAsync());
    EXPECT_EQ(Open(layer), std::vector<UIType>{UIType::Of<Corvalis::Match::Overlay>()});
    auto* overlay = manager.GetInstanceFromType<Corvalis::Match::Overlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->windowExit, &exit);

    Corvalis::Match::OverlayInfo info;
    info.BodyText = "TUTORIAL_BODY";
    overlay->Setup(info);
    // The press starts the exit but does not finish it. The window goes after the speech bubble's
    // outro reports its completion, which the test calls by hand; the layer then has 20 frames to
    // empty.
    overlay->OnPointerDown({});
    ASSERT_TRUE(overlay->IsExiting());
    overlay->overlaySpeechBubble->OnOutroAnimationCompleted();
    ASSERT_TRUE(FramesUntil([&] { return Open(layer).empty(); }, 20));
    // Lets any command still queued by the close run before the menu is checked, so that a close
    // reaching too far would show.
    Settle();
    EXPECT_TRUE(windows.IsOpen(GameWindow::MainMenu));
}

// An empty text is the loading window's default text; a window already
// open stays as it is.
TEST_F(HeadlessUI, LoadingRequestsShowTheGameLoadingWindowInItsTwoForms) {
    Await(windows.ShowLoadingSplashAsync("SPLASH"));
    auto* loading = manager.GetInstanceFromType<Corvalis::UI::LoadingWindow>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(windows.IsOpen(GameWindow::LoadingWindow));
    EXPECT_EQ(loading->loadingText->GetText(), "SPLASH");
    // The background tells the two forms apart: active for the splash request, inactive for the
    // plain request below.
    EXPECT_TRUE(loading->splashBackground->ActiveSelf());
    Await(windows.HideLoadingAsync());
    EXPECT_FALSE(windows.IsOpen(GameWindow::LoadingWindow));

    Await(windows.ShowLoadingAsync(""));
    // Fetched again because the first window has been closed; the earlier pointer must not be used
    // for the second opening.
    loading = manager.GetInstanceFromType<Corvalis::UI::LoadingWindow>();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->loadingText->GetText(), "loading_label");
    EXPECT_FALSE(loading->splashBackground->ActiveSelf());
    Await(windows.HideLoadingAsync());
    EXPECT_FALSE(windows.IsOpen(GameWindow::LoadingWindow));
}

// The two buttons differ in who closes the popup. Confirm runs its action and leaves the popup
// open, exit closes it and runs the other action. The shared list keeps the order, growing from
// {confirm} to {confirm, close}.
TEST_F(HeadlessUI, SoftUpgradePopupRunsItsConfirmAndItsExitClosesThenRunsTheCloseAction) {
    std::vector<std::string> calls;
    Await(windows.EnterSoftUpgradePopupAsync([&] { calls.push_back("confirm"); },
                                             [&] { calls.push_back("close"); }));
    auto* popup = manager.GetInstanceFromType<Corvalis::UI::GenericPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->GetText(), "soft_upgrade_tittle");
    EXPECT_EQ(popup->body->GetText(), "soft_upgrade_body");
    popup->confirmButton->Click();
    Settle();
    EXPECT_EQ(calls, std::vector<std::string>{"confirm"});
    EXPECT_TRUE(windows.IsOpen(GameWindow::GenericPopup)) << "the confirm action decides; it did not close";
    popup->exitButton->Click();
    Settle();
    EXPECT_EQ(calls, (std::vector<std::string>{"confirm", "close"}));
    EXPECT_FALSE(windows.IsOpen(GameWindow::GenericPopup));
}

// The disconnect road's popups: their keys, their layer, what their button
// does and whether it closes them.
TEST_F(HeadlessUI, StandardPopupsAreTheGamesStandardPopups) {
    using Corvalis::States::StandardPopup;
    // In these rows the last two flags are opposites: a popup whose button runs the action stays
    // open, and one whose button runs nothing closes. Reconnect is the one row on the Critical
    // layer.
    const struct {
        StandardPopup popup;
        const char* body;
        bool critical;
        bool runsAction;
        bool closesOnButton;
    } cases[] = {
        {StandardPopup::ConnectionError, "please_try_again", false, false, true},
        {StandardPopup::Reconnect, "reconnect_info", true, true, false},
        {StandardPopup::LoggedInElsewhere, "login_elsewhere", false, true, false},
        {StandardPopup::ForceUpgrade, "force_upgrade_body", false, true, false},
        {StandardPopup::UserInDeletion, "account_in_deletion", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        int actions = 0;
        Await(windows.EnterPopupAsync(c.popup, [&] { ++actions; }));
        Settle();
        const GameUILayers layer = c.critical ? GameUILayers::Critical : GameUILayers::Popup;
        auto open = manager.GetInstancesOnLayer(layer);
        ASSERT_EQ(open.size(), 1u);
        auto* popup = dynamic_cast<Corvalis::UI::GenericPopup*>(open.back().Get());
        ASSERT_NE(popup, nullptr);
        // A critical popup passes the GenericPopup cast above as well, so this comparison
        // separates the two classes. It fails both for a missing and for an unexpected
        // CriticalPopup.
        EXPECT_EQ(c.critical, dynamic_cast<Corvalis::UI::CriticalPopup*>(popup) != nullptr);
        EXPECT_EQ(popup->body->GetText(), c.body);
        popup->confirmButton->Click();
        Settle();
        // After one click ConnectionError gives 0 actions and an empty layer, Reconnect gives 1
        // action and a layer still occupied.
        EXPECT_EQ(actions, c.runsAction ? 1 : 0);
        EXPECT_EQ(manager.GetInstancesOnLayer(layer).empty(), c.closesOnButton);
        // Closes the popups that stayed open after their button, so the next row again finds
        // exactly one window on its layer.
        Await(manager.ExitAllAsync());
    }
}

TEST_F(HeadlessUI, ExitAllClosesEveryLayer) {
    Await(windows.ReplaceTopAsync(GameWindow::MainMenu));
    Await(windows.ShowLoadingAsync("wait"));
    Settle();
    // Shows that the menu was open beforehand; otherwise the checks after the exit would also pass
    // for a window that never opened.
    ASSERT_TRUE(windows.IsOpen(GameWindow::MainMenu));
    auto exited = windows.ExitAllAsync();
    Await(exited);
    EXPECT_FALSE(windows.IsOpen(GameWindow::MainMenu));
    EXPECT_FALSE(windows.IsOpen(GameWindow::LoadingWindow));
}

TEST_F(HeadlessUI, SetBreakWindowsAreReadyInTheStepThatAskedThenFollowTheManager) {
    Corvalis::Install::GameSetBreakWindows setBreak;
    Await(windows.ReplaceTopAsync(GameWindow::Match));
    EXPECT_TRUE(setBreak.IsOpen(PhaseWindow::Match));
    // No frame runs between this request and the two checks after it, so the answer comes from the
    // request itself. The manager's own layer is compared after Settle.
    setBreak.ReplaceTop(PhaseWindow::SetBreak);
    EXPECT_TRUE(setBreak.IsOpen(PhaseWindow::SetBreak)) << "ready at once";
    EXPECT_FALSE(setBreak.IsOpen(PhaseWindow::Match));
    Settle();
    EXPECT_EQ(Open(GameUILayers::Window), std::vector<UIType>{UIType::Of<Corvalis::UI::SetBreakWindow>()});
    setBreak.ReplaceTop(PhaseWindow::Match);
    EXPECT_TRUE(setBreak.IsOpen(PhaseWindow::Match));
    Settle();
    EXPECT_TRUE(windows.IsMatchWindowOpen());
    // The manager's answer counts once the replace is done.
    Await(windows.ExitTopAsync(GameWindow::Match));
    // The last set-break request was for Match, so a true here would mean that the remembered
    // request still outweighs the closed window.
    EXPECT_FALSE(setBreak.IsOpen(PhaseWindow::Match));
}

// Uses no fixture, so there is no manager to ask and the remembered request is the sole source:
// nothing is open at first, then just the window requested last.
TEST(GameSetBreakWindows, WithoutAWindowManagerTheLastReplaceIsOpen) {
    Corvalis::Install::GameSetBreakWindows setBreak;
    EXPECT_FALSE(setBreak.IsOpen(PhaseWindow::Match));
    setBreak.ReplaceTop(PhaseWindow::SetBreak);
    EXPECT_TRUE(setBreak.IsOpen(PhaseWindow::SetBreak));
    EXPECT_FALSE(setBreak.IsOpen(PhaseWindow::Match));
}

TEST(HeadlessServices, NothingPendingNothingShownNothingSold) {
    HeadlessLevelUpManager levelUp;
    int closed = 0;
    levelUp.TriggerAnimationIfAvailable(7, [&] { ++closed; });
    EXPECT_EQ(closed, 1) << "no pending animation: the close callback runs at once";
    // The level is recorded even though no animation was shown.
    EXPECT_EQ(levelUp.Levels(), std::vector<std::uint32_t>{7});

    HeadlessAccountDeletion deletion;
    auto shown = deletion.ShowAccountDeletionWarningPopupIfScheduled();
    ASSERT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_FALSE(shown.GetResult());

    HeadlessRatePrompt rate;
    EXPECT_FALSE(rate.CanShowRatePopup());
    HeadlessTutorialStarter tutorial;
    EXPECT_FALSE(tutorial.TryStartTutorial());

    HeadlessQbxViewContainer views;
    // An update made of null pointers and empty optionals still gives a completed task, so a
    // caller awaiting the view is not held up.
    EXPECT_TRUE(views.Open(Orvex::Qbx::QbxUpdate(nullptr, std::nullopt, nullptr, std::nullopt))
                    .IsCompletedSuccessfully());
}

}  // namespace
