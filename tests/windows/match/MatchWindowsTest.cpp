/*
 * Checks how the match window and the background window behind it react to game events. A test
 * opens the match window, which brings up the background window too, writes the scores the event
 * is about into the fake driver's state, and sends the event through the driver's queue. The exit
 * button belongs to the match window, the score texts and the local profile display to the
 * background window. The state has to be written before the delivery, because the listeners run
 * during it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/runtime/CoreRuntime.h"
#include "match/hud/ScoreText.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "support/FakeHudServices.h"
#include "support/FakeMatchMakingSeams.h"
#include "support/GameWindowHarness.h"
#include "support/SimulationFakes.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MatchWindows.h"
#include "windows/profile/ProfileDisplay.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/Window.h"

namespace {

using Corvalis::Match::ScoreText;
using Corvalis::UI::MatchBackgroundWindow;
using Corvalis::UI::MatchWindow;
using Corvalis::UI::Window;
using Platform::Animator;
namespace GameEvents = Events::Game::GameEvents;
namespace Phases = Gameplay::Phases;

// The match and match background windows in the game's window manager on
// the manual clock, in front of a fake match driver whose history holds one
// match state; events are delivered as the driver delivers them.
class MatchWindowsTest : public CorvaTest::SimulationTest {
protected:
    MatchWindowsTest() : SimulationTest([] { Orvex::Core::CoreRuntime::RegisterLoadHooks(); }) {
        // The driver needs a prepared state first, since State() and the event delivery both go
        // through it.
        driver.Prepare(CorvaTest::MakeMatchState());
        profiles.profile.SetFullUsername("Ada#12");
        ui.Container().Bind<Corvalis::Match::IPlayerProfileManager>().FromInstance(&profiles);
        Corvalis::UI::MatchWindowTemplates::Register();
        ui.RegisterEntries();
        ui.Initialize();
        Platform::GameObject::Create("BackButtonHandler")
            ->AddComponent<Corvalis::UI::BackButtonHandler>()
            ->Construct(nullptr);
        Frames(1);
    }

    // Records a failure and returns null when the window does not open. EXPECT is used because an
    // ASSERT macro cannot stand in a function that returns a value.
    MatchWindow* Open() {
        MatchWindow* window =
            ui.Open(*Window::Match(), true) ? ui.Manager().GetInstanceFromType<MatchWindow>() : nullptr;
        EXPECT_NE(window, nullptr);
        return window;
    }
    MatchBackgroundWindow* Background() { return ui.Manager().GetInstanceFromType<MatchBackgroundWindow>(); }

    // Gives a reference into the current key frame, so assigning a score through it changes the
    // driver's own state and not a copy.
    GameState& State() { return driver.StateManager()->GetState(driver.StateManager()->CurrentKeyFrame); }
    template <class Event, class... Args>
    void Deliver(Args&&... args) {
        // One delivery is the whole sequence: queue, update for the last key frame, late update,
        // then window work until idle. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        driver.GameEvents().Enqueue(std::make_shared<Event>(std::forward<Args>(args)...));
        driver.GameEvents().OnUpdate(driver.LastKeyFrame());
        driver.GameEvents().OnLateUpdate();
        ASSERT_TRUE(ui.PumpUntilIdle());
    }
    static Gameplay::Controllers::ScoreInfo Point(int playerId) {
        Gameplay::Controllers::ScoreInfo info;
        info.ScorePlayerId = playerId;
        return info;
    }
    // The count adds up over the whole test, so a later check has to include the triggers fired by
    // earlier points.
    static int Triggers(const ScoreText& score, const char* name) {
        return score.GetComponent<Animator>()->TriggerCount(Animator::StringToHash(name));
    }
    static std::string Local(const ScoreText& score) { return score.localScore->GetText(); }
    static std::string Opponent(const ScoreText& score) { return score.opponentScore->GetText(); }

    // Members are destroyed in reverse order, so the harness goes first, while the driver and the
    // fakes it was given by pointer still exist. Keep the harness last.
    CorvaTest::FakeMatchDriver driver;
    CorvaTest::FakeLocalization localization{{}};
    CorvaTest::FakeLocalProfileManager profiles;
    CorvaTest::GameWindowHarness ui{CORVA_CONTENT_DIR};
};

TEST_F(MatchWindowsTest, TheBackKeyPressesExitDuringTheRallyAndNothingOnceTheGameHasEnded) {
    MatchWindow* window = Open();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(Window::MatchBackground()->IsOpen());
    int exits = 0;
    const auto counter = window->exitButton->OnClickEvent().Subscribe([&] { ++exits; });
    ASSERT_TRUE(ui.PressBack());
    EXPECT_EQ(exits, 1);
    // The exit confirmation is open when the game ends: it closes.
    ASSERT_TRUE(ui.Open(*Window::GenericPopup()));
    // The end of the game both closes the popup and disables the exit button. The second back
    // press is therefore still handled but adds no exit, and the match window stays open.
    Deliver<GameEvents::GameEnded>(0);
    EXPECT_FALSE(Window::GenericPopup()->IsOpen());
    EXPECT_FALSE(window->exitButton->Interactable());
    ASSERT_TRUE(ui.PressBack());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(Window::Match()->IsOpen());
}

TEST_F(MatchWindowsTest, APointAnimatesOnlyTheScorersSide) {
    Open();
    ScoreText& score = *Background()->Score();
    EXPECT_EQ(Background()->localPlayerProfileDisplay->ProfileData()->ShortUsername(), "Ada");
    // Player 1 is the opponent here and player 0 the local player; the profile "Ada#12" shows as
    // "Ada" on the local side.
    State().PlayerTwo.Score = 2;
    Deliver<GameEvents::ScoreChanged>(Point(1), 2);
    EXPECT_EQ(Triggers(score, ScoreText::TriggerOpponent), 1);
    EXPECT_EQ(Triggers(score, ScoreText::TriggerPlayer), 0);
    // The message takes the place of the event that the score animation would send, and the label
    // is checked only after it.
    score.GetGameObject()->SendMessage("SetOpponentScoreFromAnimation");
    EXPECT_EQ(Opponent(score), "2");
    State().PlayerOne.Score = 3;
    Deliver<GameEvents::ScoreChanged>(Point(0), 3);
    EXPECT_EQ(Triggers(score, ScoreText::TriggerPlayer), 1);
    // Still 1 from the first point: the local player's point added nothing on the opponent's side.
    EXPECT_EQ(Triggers(score, ScoreText::TriggerOpponent), 1);
    score.GetGameObject()->SendMessage("SetLocalScoreFromAnimation");
    EXPECT_EQ(Local(score), "3");
}

TEST_F(MatchWindowsTest, LeavingASetEndShowsTheScoresAndTheGameEndResetsThemAfterItsDuration) {
    Corvalis::Simulation::GameSettings::GameEndDuration = 4;
    Open();
    ScoreText& score = *Background()->Score();
    State().PlayerOne.Score = 4;
    Deliver<GameEvents::ScoreChanged>(Point(0), 4);
    score.GetGameObject()->SendMessage("SetLocalScoreFromAnimation");
    ASSERT_EQ(Local(score), "4");
    // Other phase changes are ignored.
    State().PlayerOne.Score = 0;
    // Both scores are already zero when Serving is delivered, yet the label keeps "4". So it is
    // the phase in the event that decides whether the labels are refreshed, not a change in the
    // state.
    State().PlayerTwo.Score = 0;
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::Serving>());
    EXPECT_EQ(Local(score), "4");
    // The set end has reset the scores by the time its phase is left: shown
    // without animation.
    Deliver<GameEvents::PhaseChanged>(std::make_shared<Phases::SetEnd>(0));
    EXPECT_EQ(Local(score), "0");
    EXPECT_EQ(Opponent(score), "0");
    // The 1 comes from the earlier point to 4. The change to "0" fired no further trigger.
    EXPECT_EQ(Triggers(score, ScoreText::TriggerPlayer), 1);
    EXPECT_EQ(Triggers(score, ScoreText::TriggerOpponent), 0);

    State().PlayerTwo.Score = 5;
    Deliver<GameEvents::ScoreChanged>(Point(1), 5);
    score.GetGameObject()->SendMessage("SetOpponentScoreFromAnimation");
    ASSERT_EQ(Opponent(score), "5");
    Deliver<GameEvents::GameEnded>(1);
    // 195 frames for 3.9 s make 0.02 s a frame, so the 4 s duration ends at frame 200. The checks
    // at 195 and 205 frames lie on either side of it.
    Frames(195);  // 3.9 s
    EXPECT_EQ(Opponent(score), "5");
    Frames(10);
    // The test leaves PlayerTwo.Score at 5, so the "0" expected below comes from the reset and not
    // from reading the state again.
    EXPECT_EQ(Local(score), "0");
    EXPECT_EQ(Opponent(score), "0");
}

TEST_F(MatchWindowsTest, OpeningTheMatchWindowAgainOpensTheBackgroundAgain) {
    Open();
    // The set break takes the match window's place: the background goes with it.
    ASSERT_TRUE(ui.Settle(Window::Match()->ExitTopAsync()));
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_FALSE(Window::MatchBackground()->IsOpen());
    // The pointer is fetched anew after the exit, and the event that follows shows that the
    // reopened window still listens to the game.
    MatchWindow* window = Open();
    ASSERT_TRUE(ui.PumpUntilIdle());
    EXPECT_TRUE(Window::MatchBackground()->IsOpen());
    Deliver<GameEvents::GameEnded>(0);
    EXPECT_FALSE(window->exitButton->Interactable());
}

}  // namespace
