/*
 * Presses the back button in different window arrangements and checks who reacts: the window on
 * top, the rule of its layer, or the application state machine. BackButtonTest creates the handler
 * with the fixture's state machine, opens windows through the manager and waits for each to settle
 * before pressing. The later fixtures click two button components directly, one that cancels
 * matchmaking through the match driver and one that toggles another object. The matchmaking
 * fixture installs its recording flow in a global service, which it resets on tear-down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowsCoreFixture.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/GameObject.h"
#include "support/FakeWindowSeams.h"
#include "ui/UIType.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

using Corvalis::UI::BackButtonHandler;
using Corvalis::UI::GameUILayers;
using Corvalis::UI::GenericPopup;
using Corvalis::UI::GenericPopupInfo;
using Corvalis::UI::LoadingWindow;
using Corvalis::UI::Window;
using Orvex::UI::UIType;
using namespace WindowsCoreTests;

namespace {

class BackButtonTest : public WindowsCoreTest {
protected:
    BackButtonTest() {
        auto* node = Platform::GameObject::Create("BackButtonHandler");
        node->AddComponent<BackButtonHandler>()->Construct(states);
        Frames(1);
    }

public:
    // Public because the case table calls it through a BackButtonTest reference; a test class
    // derived from the fixture may not reach a protected member that way. With replaceTop the new
    // window takes the place of the top one, which then goes to history; otherwise it is entered
    // on its layer.
    template <class T>
    void Open(bool replaceTop = false) {
        auto open = replaceTop ? manager().ReplaceTopAsync<T>() : manager().EnterAsync<T>();
        ASSERT_TRUE(ui.Settle(open));
    }

protected:
    template <class T>
    bool IsOpen() {
        return manager().IsUIOpen(UIType::Of<T>());
    }
    GenericPopup* OpenPopup(GenericPopupInfo info) {
        // The callback shares ownership of the info, because SetupAsync is handed a reference and
        // may run after this function's parameter is out of reach.
        auto shared = std::make_shared<GenericPopupInfo>(std::move(info));
        auto open = Window::EnterAsyncWithParameters<GenericPopup>(
            [shared](GenericPopup* popup) { return popup->SetupAsync(*shared); });
        // EXPECT is used because the fatal ASSERT form can't be used in a function that returns a
        // value; callers check the returned pointer instead.
        EXPECT_TRUE(ui.Settle(open));
        return manager().GetInstanceFromType<GenericPopup>();
    }
};

}  // namespace

TEST_F(BackButtonTest, WhileATutorialRunsThePressIsIgnoredEvenOnAPopup) {
    CorvaTest::FakeTutorialRunningId tutorial;
    tutorial.runningId = "ftue_1";
    Open<PopupWindow>();
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(IsOpen<PopupWindow>());
    // The same popup and the same press now close it, which shows that the running id alone held
    // the first press back.
    tutorial.runningId.clear();
    ASSERT_TRUE(ui.PressBack());
    EXPECT_FALSE(IsOpen<PopupWindow>()) << "the popup layer's rule";
}

TEST_F(BackButtonTest, TheDecorationIsNeverTheTarget) {
    Open<ScreenA>();
    // ScreenB replaces ScreenA, so there is one history entry to go back to. With the backdrop
    // opened last, a handler that picked the newest window would target the backdrop and leave
    // ScreenA closed.
    Open<ScreenB>(true);
    Open<BackdropWindow>();
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(IsOpen<BackdropWindow>());
    EXPECT_TRUE(IsOpen<ScreenA>()) << "the full screen got the press and went back one window";
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST_F(BackButtonTest, APopupWithOnlyConfirmIsClosedByItsLayerRule) {
    int confirms = 0;
    GenericPopupInfo info;
    // With neither a cancel nor an exit action the popup doesn't handle the press itself, so the
    // layer's rule closes it and the confirm count stays at 0.
    info.ConfirmCallback = [&] { ++confirms; };
    ASSERT_NE(OpenPopup(info), nullptr);
    ASSERT_TRUE(ui.PressBack());
    EXPECT_FALSE(IsOpen<GenericPopup>());
    EXPECT_EQ(confirms, 0);
}

TEST_F(BackButtonTest, WithinOneStateItWalksBackThroughWindowsThenStepsBackAState) {
    Open<ScreenA>();
    Open<ScreenB>(true);  // ScreenA goes to history, recorded in MenuState
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(IsOpen<ScreenA>());
    EXPECT_FALSE(IsOpen<ScreenB>());
    EXPECT_NE(dynamic_cast<MenuState*>(states->GetActiveState()), nullptr) << "the state stays";

    // ScreenB replaces ScreenA once more, so the newest history entry again belongs to MenuState.
    // After the change to ConnectState that entry is from another state, and the press moves the
    // state machine back instead of swapping windows; that is why ScreenB is still open at the
    // end.
    Open<ScreenB>(true);
    EnterState<ConnectState>();  // the newest history entry is of MenuState now
    ASSERT_TRUE(ui.PressBack());
    // The change of state may need several frames. The result of the wait is not used, since the
    // next line checks the state itself.
    FramesUntil([this] { return dynamic_cast<MenuState*>(states->GetActiveState()) != nullptr; });
    EXPECT_NE(dynamic_cast<MenuState*>(states->GetActiveState()), nullptr) << "back one application state";
    EXPECT_TRUE(IsOpen<ScreenB>());
}

TEST_F(BackButtonTest, AWindowThatHandlesThePressStopsTheRules) {
    auto show = LoadingWindow::ShowAsync();
    ASSERT_TRUE(ui.Settle(show));
    // The popup is opened after the loading window yet ends up below it, so what counts as top
    // follows from the layers and not from the order of opening.
    Open<PopupWindow>();
    ASSERT_TRUE(ui.PressBack());
    EXPECT_TRUE(IsOpen<LoadingWindow>());
    EXPECT_TRUE(IsOpen<PopupWindow>()) << "the loading window is on top and keeps the press";
    EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
}

TEST_F(BackButtonTest, LayersWithoutARuleLogAndChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(BackButtonTest&)> open;
        UIType type;
        const char* logged;
    };
    const Case cases[] = {
        {"critical", [](BackButtonTest& t) { t.Open<CriticalWindow>(); }, UIType::Of<CriticalWindow>(),
         "Unexpected layer on back button: Critical. Behaviour not defined."},
        {"tutorial", [](BackButtonTest& t) { t.Open<TutorialWindow>(); }, UIType::Of<TutorialWindow>(),
         "Unexpected layer on back button: Tutorial. Behaviour not defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is compared as a whole list below, so messages from the previous case have to go
        // first.
        log.Clear();
        c.open(*this);
        ASSERT_TRUE(ui.PressBack());
        EXPECT_TRUE(manager().IsUIOpen(c.type));
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error), std::vector<std::string>{c.logged});
        // The press left the window open, so it is closed here; otherwise the critical window
        // would still be there when the tutorial case runs.
        auto close = manager().ExitTopAsync({manager().GetLayerOfUI(c.type)});
        ASSERT_TRUE(ui.Settle(close));
    }
}

// The match flow the driver's end takes; records where it went.
class RecordingFlow final : public Corvalis::Match::IMatchFlow {
public:
    int toResults = 0;
    int toMainMenu = 0;
    void TransitionToMatchResults() override { ++toResults; }
    void TransitionMatchToMainMenu() override { ++toMainMenu; }
};

class BackButtonClickTest : public CorvaTest::CoreTest {
protected:
    BackButtonClickTest() {
        Corvalis::Match::MatchServices services;
        // The service table keeps a pointer to a member of this fixture, so TearDown resets it
        // before the member is destroyed.
        services.Flow = &flow;
        Corvalis::Match::MatchServices::Install(services);
        button = Platform::GameObject::Create("Back")->AddComponent<Corvalis::UI::BackButton>();
    }
    void TearDown() override {
        Corvalis::Match::MatchServices::Reset();
        CoreTest::TearDown();
    }

    RecordingFlow flow;
    Corvalis::UI::BackButton* button = nullptr;
};

TEST_F(BackButtonClickTest, CancelsMatchmakingThroughTheScenesDriverAndIsHarmlessWithoutOne) {
    Frames(1);
    // The button is created before there is a driver. The click after the driver exists still
    // reaches it, so the button can't depend on a driver found at its creation.
    button->Click();
    Frames(5);
    EXPECT_EQ(flow.toMainMenu, 0) << "no driver, nothing to cancel";

    auto* driver =
        Platform::GameObject::Create("MatchManager")->AddComponent<Corvalis::Match::MatchManager>();
    Frames(1);
    ASSERT_EQ(Corvalis::Match::MatchManager::Instance(), driver);
    button->Click();
    Frames(5);
    EXPECT_EQ(flow.toMainMenu, 1) << "the cancelled matchmaking ends on the main-menu road";
    EXPECT_EQ(flow.toResults, 0);
}

class ToggleButtonTest : public CorvaTest::CoreTest {};

TEST_F(ToggleButtonTest, TwoPressesLeaveTheTargetAsItWas) {
    auto* target = Platform::GameObject::Create("Target");
    auto* button =
        Platform::GameObject::Create("Toggle")->AddComponent<Corvalis::UI::ToggleActiveStateOnClick>();
    // The button sits on its own object, apart from the target, so hiding the target does not hide
    // the button that has to bring it back.
    button->targetObject = Platform::Handle<Platform::GameObject>(target);
    Frames(1);
    button->Click();
    EXPECT_FALSE(target->ActiveSelf());
    button->Click();
    EXPECT_TRUE(target->ActiveSelf());
}
