/*
 * Drives the match phases frame by frame through the rules controller and checks which phase
 * follows which, on which step, and what score, locks, inputs and queued events each leaves
 * behind. A test puts a phase into the shared game state, steps frames against that state and one
 * event queue, then reads both. Where a test needs a particular shuttle or player position, it
 * writes it into the state by hand. Set-break tests also install fakes for the windows and the
 * break's settings. Step counts are exact because time is fixed-point: a step is raw 328 and one
 * second is raw 16384.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventDispatcher.h"
#include "options/OptionValue.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/phases/GamePhaseController.h"
#include "simulation/phases/ISetBreakContext.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/phases/ServingPhaseHelper.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/GameEndConditionFactory.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GameRulesController.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"

using Corvalis::DevTools::OptionValue;
using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::WorldBoundaries;
using Gameplay::Phases::GamePhaseController;
using Gameplay::Phases::GamePhaseKind;
using Gameplay::Phases::MatchWindow;
using Gameplay::Phases::Helpers::ServingPhaseHelper;
using Orvex::Corvalis::Debug::GameplayParameters;
using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;
namespace Phases = Gameplay::Phases;
namespace GameEvents = Events::Game::GameEvents;

namespace {

// Picks the queued events of one type, in queue order. The pointers are borrowed from the queue,
// so they are good only while it still holds those events.
template <class T>
std::vector<const T*> Queued(const Events::Game::KRNGameEventDispatcher& events) {
    std::vector<const T*> found;
    for (const auto& event : events.QueuedEvents()) {
        if (const auto* typed = dynamic_cast<const T*>(event.get())) found.push_back(typed);
    }
    return found;
}

// Writes its calls into a log owned by the context that created it. The log is held by reference,
// so it can still be read once the phase has dropped the bot, but the context must outlive any
// call to the bot.
class FakeSetBreakBot final : public Phases::ISetBreakBot {
public:
    explicit FakeSetBreakBot(std::vector<std::string>& log) : log(log) {}
    void Update(ZRFloat elapsedTime) override {
        // The raw integer is logged, which keeps the text exact and free of float formatting.
        log.push_back("update " + std::to_string(elapsedTime.RawValue));
    }
    void StopListening() override { log.push_back("stop"); }
    std::vector<std::string>& log;
};

// Installs itself for its own lifetime and uninstalls in the destructor, so one test's settings
// cannot reach the next. The set-break tests create it, and set its values, before they enter the
// phase.
class FakeSetBreakContext final : public Phases::ISetBreakContext {
public:
    FakeSetBreakContext() { Install(this); }
    ~FakeSetBreakContext() override { Install(nullptr); }
    [[nodiscard]] std::uint32_t LocalPlayerTotalMatches() const override { return matches; }
    [[nodiscard]] float SetBreakMessageDuration() const override { return messageDuration; }
    [[nodiscard]] std::unique_ptr<Phases::ISetBreakBot> CreateSetBreakBot() override {
        return std::make_unique<FakeSetBreakBot>(botLog);
    }
    std::uint32_t matches = 10;
    float messageDuration = 1.0f;
    std::vector<std::string> botLog;
};

// Holds one match state and one event queue for a whole test. Stepping does not empty the queue,
// so event counts cover everything since the test began.
class PhasesTest : public CorvaTest::SimulationTest {
protected:
    PhasesTest() { Phases::ISetBreakWindows::Install(&windows); }
    ~PhasesTest() override { Phases::ISetBreakWindows::Install(nullptr); }

    void Enter(std::shared_ptr<Phases::AGamePhase> phase) {
        // Goes through the controller instead of assigning the phase, so the change is announced
        // with a PhaseChanged event like any other.
        GamePhaseController::SetPhase(std::move(phase), state, events);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            Corvalis::Gameplay::Rules::GameRulesController::StepFrame(state, events);
    }
    // Steps until the phase changes; the number of steps taken.
    int StepUntilChange(int maxFrames = 2000) {
        // Compares the phase object and not its kind, so a new phase of the same kind also counts.
        // A result of -1 means the phase outlasted maxFrames; the default of 2000 steps is about
        // 40 s of game time.
        const auto* phase = state.GamePhase.get();
        for (int i = 1; i <= maxFrames; ++i) {
            Step();
            if (state.GamePhase.get() != phase) return i;
        }
        return -1;
    }
    [[nodiscard]] GamePhaseKind Kind() const { return state.GamePhase->Kind(); }
    void StandOnServeSpots() {
        for (PlayerState* p : {&state.PlayerOne, &state.PlayerTwo})
            p->Position = ServingPhaseHelper::GetServePosition(*p);
    }
    // A rally that `scorer` wins by landing the shuttle in the other half,
    // played until the next rally, set break or match end begins.
    GamePhaseKind PlayPoint(std::int32_t scorer) {
        // Entering the rally directly skips the walk and the serve, and cuts short a set break
        // left by the previous point.
        Enter(std::make_shared<Phases::Playing>());
        // Player 0 scores in the right half (x = 2) and player 1 in the left (x = -2).
        state.BallState.Position = FixedVector2(ZRFloat(scorer == 0 ? 2 : -2), WorldBoundaries::BottomLimit);
        state.BallState.LastPlayerIdToTouch = scorer;
        state.BallTouchedGround = true;
        for (int i = 0; i < 500; ++i) {
            Step();
            const GamePhaseKind kind = Kind();
            if (kind == GamePhaseKind::Repositioning || kind == GamePhaseKind::SetBreak ||
                kind == GamePhaseKind::MatchEnd) {
                return kind;
            }
        }
        // Reached only if none of the three phases came within 500 steps (about 10 s); the mode
        // table then records it as '?'.
        return Kind();
    }

    CorvaTest::FakeSetBreakWindows windows;
    GameState state = CorvaTest::MakeMatchState();
    Events::Game::KRNGameEventDispatcher events;
};

}  // namespace

TEST_F(PhasesTest, RepositioningWaitsForTheShuttleToReachTheHand) {
    // With both players already in place, only the falling shuttle can hold the phase back.
    StandOnServeSpots();
    Enter(std::make_shared<Phases::Repositioning>());
    EXPECT_TRUE(state.PlayerOne.isMovementInputLocked && state.PlayerTwo.IsActionInputLocked);
    const FixedVector2 hand = ServingPhaseHelper::GetHandPosition(state.PlayerOne);
    Step();
    EXPECT_GT(state.BallState.Position.Y(), hand.Y()) << "still falling";
    // 0.25 s at raw 328 a step: the 13th step reaches the hand.
    EXPECT_EQ(StepUntilChange(), 12);
    EXPECT_EQ(Kind(), GamePhaseKind::Serving);
    EXPECT_EQ(state.BallState.Position, hand);
    EXPECT_FALSE(state.PlayerOne.isMovementInputLocked || state.PlayerTwo.IsActionInputLocked) << "unlocked";
}

TEST_F(PhasesTest, RepositioningWalksTheReceiverToItsSpotWhileTheServerWaits) {
    StandOnServeSpots();
    state.PlayerIdWithBall = 1;
    state.PlayerOne.Position = FixedVector2(ZRFloat(-1), state.PlayerOne.Position.Y());
    Enter(std::make_shared<Phases::Repositioning>());
    // 20 steps are more than the 13 the shuttle needs, so it is the receiver's walk that keeps the
    // phase from ending.
    Step(20);
    EXPECT_EQ(Kind(), GamePhaseKind::Repositioning);
    EXPECT_TRUE(state.PlayerOne.IsLeftDown) << "towards its spot at the back";
    EXPECT_FALSE(state.PlayerTwo.IsLeftDown || state.PlayerTwo.IsRightDown) << "the server stands";
    // 0.4 to the right of the spot already counts as arrived, so the next step ends the walk and
    // releases the left key.
    state.PlayerOne.Position = ServingPhaseHelper::GetServePosition(state.PlayerOne) +
                               FixedVector2(ZRFloat::FromNumber(0.4f), ZRFloat::Zero);
    Step();
    EXPECT_EQ(Kind(), GamePhaseKind::Serving);
    EXPECT_FALSE(state.PlayerOne.IsLeftDown);
}

TEST_F(PhasesTest, AServeTouchStartsTheRallyAndTheRallyScores) {
    Enter(std::make_shared<Phases::Serving>());
    EXPECT_EQ(state.BallState.LastPlayerIdToTouch, -1);
    Step(10);
    EXPECT_EQ(Kind(), GamePhaseKind::Serving);
    // A touch by a player is what ends the serve; the ten steps before it, with the id still at
    // -1, change nothing.
    state.BallState.LastPlayerIdToTouch = 0;
    Step();
    EXPECT_EQ(Kind(), GamePhaseKind::Playing);

    state.BallState.Position = FixedVector2(ZRFloat(2), WorldBoundaries::BottomLimit);
    state.BallTouchedGround = true;
    Step();
    EXPECT_EQ(Kind(), GamePhaseKind::ScoreReaction);
    EXPECT_EQ(state.PlayerOne.Score, 1);
    EXPECT_EQ(state.PlayerIdWithBall, 0) << "the scorer serves";
    EXPECT_FALSE(state.BallTouchedGround) << "cleared on leaving the rally";
    ASSERT_EQ(Queued<GameEvents::ScoreChanged>(events).size(), 1u);
    // Repositioning, Serving, Playing, ScoreReaction, each with the phase before it.
    const auto changes = Queued<GameEvents::PhaseChanged>(events);
    ASSERT_EQ(changes.size(), 3u);
    // The three changes are Enter's own into Serving, the touch into Playing and the landing into
    // ScoreReaction, so index 2 names the rally as the phase left.
    EXPECT_EQ(changes[2]->PreviousPhase->Kind(), GamePhaseKind::Playing);
}

TEST_F(PhasesTest, TheServerIsMadeToServeOnceAfterTheWaitAndTheBlock) {
    // Time 1000 lies far beyond the 225 steps (about 4.5 s) taken below, so the block outlasts the
    // 3.5 s wait and can be tested alone.
    state.PlayerOne.NextActionBlockedUntilTime = ZRFloat(1000);
    Enter(std::make_shared<Phases::Serving>());
    auto* serving = static_cast<Phases::Serving*>(state.GamePhase.get());
    Step(175);  // 3.5 s
    EXPECT_FALSE(serving->AutoServeQueued()) << "not before 3.5 s";
    Step(50);
    EXPECT_FALSE(serving->AutoServeQueued()) << "not while the next action is blocked";
    state.PlayerOne.NextActionBlockedUntilTime = ZRFloat(-1);
    Step();
    EXPECT_TRUE(serving->AutoServeQueued());
    // Copying the pointer keeps the input alive, so the comparison after 100 more steps really
    // shows that no second serve replaced it.
    const auto served = state.PlayerOne.CurrentActionInput;
    ASSERT_NE(dynamic_cast<Corvalis::Simulation::ClearServeActionInput*>(served.get()), nullptr);
    Step(100);
    EXPECT_EQ(state.PlayerOne.CurrentActionInput, served) << "started only once";
}

TEST_F(PhasesTest, ScoreReactionEndsTheSetOnlyWhenTheSetConditionHolds) {
    // This condition never ends the set, so the reaction must lead to the next rally.
    GameSettings::SetEndCondition = std::make_shared<EndlessCondition>();
    Enter(std::make_shared<Phases::ScoreReaction>(0));
    Step();
    EXPECT_TRUE(state.PlayerOne.IsActionInputLocked) << "locked once the delay (0) is over";
    // With the step above that makes 90: 90 × 328 = 29520 passes 1.8 s (raw 29491), while 89 × 328
    // = 29192 does not.
    EXPECT_EQ(StepUntilChange(), 89) << "1.8 s";
    EXPECT_EQ(Kind(), GamePhaseKind::Repositioning);
}

TEST_F(PhasesTest, ATiedSetAwardsNoSet) {
    state.PlayerOne.Score = 3;
    state.PlayerTwo.Score = 3;
    Enter(std::make_shared<Phases::ScoreReaction>(1));
    StepUntilChange();
    ASSERT_EQ(Kind(), GamePhaseKind::SetEnd);
    EXPECT_EQ(static_cast<Phases::SetEnd&>(*state.GamePhase).SetWinnerPlayerId(), -1);
    EXPECT_EQ(state.PlayerOne.SetScore, 0);
    EXPECT_EQ(state.PlayerTwo.SetScore, 0) << "a tie is nobody's set";
    const auto ended = Queued<GameEvents::SetEnded>(events);
    ASSERT_EQ(ended.size(), 1u);
    // The event keeps the 3-3 the set ended with, although the state's scores are already back to
    // 0 when it is read.
    EXPECT_EQ(ended[0]->PlayerScore, 3);
    EXPECT_EQ(ended[0]->OpponentScore, 3);
    EXPECT_EQ(state.PlayerOne.Score, 0) << "the match goes on: scores back to 0";
}

// Plays whole matches from a table, one character per rally. A 't' adds no letter to the phases,
// so that string can be shorter than the points. In "t0100" time is up first, yet 1-0, 1-1 and 2-1
// play on and only 3-1, a lead of 2, ends the match. In "0000111100" 5-4 reaches the maximum
// without that lead, so the set ends at 6-4. Scores return to 0 after a set but stay as they are
// at the match end.
TEST_F(PhasesTest, EachModeEndsAsItsNameSays) {
    GameSettings::SetMaxScore(5);
    GameSettings::SetMatchDuration(60);
    GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(std::int32_t{2}));
    GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(std::int32_t{2}));
    GeneralParameters::SetDifferenceToWinGame().SetValue(OptionValue(std::int32_t{1}));
    // points: the scorer of each rally ('t': the match time runs out first);
    // phases: what follows each rally (R next rally, B set break, M match end).
    struct Case {
        const char* mode;
        const char* points;
        const char* phases;
        std::int32_t winner;
        std::int32_t score0, score1, sets0, sets1;
    };
    const Case cases[] = {
        {"score", "00001", "RRRRR", -1, 4, 1, 0, 0},
        {"score", "101111", "RRRRRM", 1, 1, 5, 0, 1},
        {"timer", "000", "RRR", -1, 3, 0, 0, 0},
        {"timer", "t0100", "RRRM", 0, 3, 1, 1, 0},
        {"score_timer", "00000", "RRRRM", 0, 5, 0, 1, 0},
        {"score_timer", "t11", "RM", 1, 0, 2, 0, 1},
        {"set", "0000111100", "RRRRRRRRRB", -1, 0, 0, 1, 0},
        {"set",
         "00000"
         "00000",
         "RRRRB"
         "RRRRM",
         0, 5, 0, 2, 0},
        {"set",
         "00000"
         "11111"
         "00000",
         "RRRRB"
         "RRRRB"
         "RRRRM",
         0, 5, 0, 2, 1},
        {"endless", "0101", "BBBB", -1, 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.points);
        // A fresh state keeps the scores, sets, winner and clock of one case out of the next.
        state = CorvaTest::MakeMatchState();
        events.OnLateUpdate();
        GeneralParameters::GameMode().SetValue(OptionValue(std::string(c.mode)));
        MatchRuleController::SetRules({false, true, "tier1"});
        std::string phases;
        for (const char* p = c.points; *p != '\0'; ++p) {
            if (*p == 't') {
                // One second past the 60 s limit set above; the effect shows only when the next
                // rally is scored.
                state.MatchDuration = ZRFloat(61);
                continue;
            }
            switch (PlayPoint(*p - '0')) {
                case GamePhaseKind::Repositioning:
                    phases += 'R';
                    break;
                case GamePhaseKind::SetBreak:
                    phases += 'B';
                    break;
                case GamePhaseKind::MatchEnd:
                    phases += 'M';
                    break;
                default:
                    phases += '?';
            }
            if (phases.back() == 'M') break;
        }
        EXPECT_EQ(phases, c.phases);
        EXPECT_EQ(state.WinnerID, c.winner);
        EXPECT_EQ(state.PlayerOne.Score, c.score0);
        EXPECT_EQ(state.PlayerTwo.Score, c.score1);
        EXPECT_EQ(state.PlayerOne.SetScore, c.sets0);
        EXPECT_EQ(state.PlayerTwo.SetScore, c.sets1);
    }
}

TEST_F(PhasesTest, AnInexperiencedPlayerSkipsTheSetBreak) {
    FakeSetBreakContext context;
    // Two matches are below the threshold of 3, so the first step leaves the break without the bot
    // being updated or even stopped.
    context.matches = 2;
    GameplayParameters::TotalMatchesToSkipSetBreak().SetValue(OptionValue(std::int32_t{3}));
    Enter(std::make_shared<Phases::SetBreak>());
    Step();
    EXPECT_EQ(Kind(), GamePhaseKind::LeaveSetBreak);
    EXPECT_TRUE(windows.replaced.empty()) << "no set-break window";
    EXPECT_TRUE(context.botLog.empty());
}

TEST_F(PhasesTest, TheSetBreakWindowOpensAfterTheMessageAndTheBreakRunsOut) {
    FakeSetBreakContext context;
    GameSettings::SetSetBreakDuration(2);
    Enter(std::make_shared<Phases::SetBreak>());
    // The state owns the phase, so this reference is used only before the step that leaves the
    // break.
    auto& setBreak = static_cast<Phases::SetBreak&>(*state.GamePhase);
    // The clock starts at -(1 + 0.6) s (raw -26214): 80 steps of raw 328 pass zero.
    Step(79);
    EXPECT_TRUE(windows.replaced.empty());
    EXPECT_FALSE(setBreak.IsOpen);
    Step();
    EXPECT_EQ(windows.replaced, std::vector<MatchWindow>{MatchWindow::SetBreak});
    EXPECT_TRUE(setBreak.IsOpen);
    EXPECT_EQ(context.botLog.size(), 80u) << "the bot runs through the message too";
    // The clock stands at raw 26 after step 80; 100 more steps bring it to 32826, past 2 s (raw
    // 32768), where 99 would give 32498.
    EXPECT_EQ(StepUntilChange(), 100) << "2 s of the clock";
    EXPECT_EQ(Kind(), GamePhaseKind::LeaveSetBreak);
    EXPECT_EQ(context.botLog.back(), "stop");
    EXPECT_EQ(windows.replaced.size(), 1u) << "requested once";

    // With no window open, leaving the break has to ask for the match window; the next test covers
    // the case where it is already open.
    windows.open.clear();
    EXPECT_EQ(StepUntilChange(), 75) << "1.5 s back to the court";
    EXPECT_EQ(Kind(), GamePhaseKind::Repositioning);
    EXPECT_EQ(windows.replaced.back(), MatchWindow::Match) << "the match window back";
}

TEST_F(PhasesTest, BothPlayersReadyEndTheBreakAtTheNextStep) {
    FakeSetBreakContext context;
    GameSettings::SetSetBreakDuration(60);
    Enter(std::make_shared<Phases::SetBreak>());
    auto& setBreak = static_cast<Phases::SetBreak&>(*state.GamePhase);
    // Step 80 opened the window, so the presses arrive about 20 steps into a 60 s break that
    // cannot run out by itself here.
    Step(100);
    using Events::Global::GlobalEvents::SetReadyPressed;
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{1});
    // Id 7 is neither player. Were presses merely counted, this second one would end the break.
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{7});
    Step(10);
    EXPECT_TRUE(setBreak.IsPlayerReady(1));
    EXPECT_EQ(Kind(), GamePhaseKind::SetBreak) << "one player is not enough";
    Orvex::Core::GlobalEventDispatcher::Publish(SetReadyPressed{0});
    Step();
    EXPECT_EQ(Kind(), GamePhaseKind::LeaveSetBreak);

    windows.open.insert(MatchWindow::Match);
    StepUntilChange();
    EXPECT_EQ(windows.replaced, std::vector<MatchWindow>{MatchWindow::SetBreak})
        << "the match window is open";
}

TEST_F(PhasesTest, TheMatchEndWalksBothPlayersHomeAndEndsTheGame) {
    GameSettings::MatchEndCondition = GameEndConditionFactory::GetScoreModeConditions();
    // Player two's lead makes it the winner as soon as the phase is entered, before any step.
    state.PlayerTwo.Score = 3;
    state.PlayerOne.Position = FixedVector2(ZRFloat(-6), state.PlayerOne.Position.Y());
    state.PlayerTwo.Position = FixedVector2(ZRFloat(1), state.PlayerTwo.Position.Y());
    Enter(std::make_shared<Phases::MatchEnd>());
    EXPECT_EQ(state.WinnerID, 1);
    EXPECT_TRUE(state.PlayerOne.isMovementInputLocked);
    Step();
    EXPECT_TRUE(state.PlayerOne.IsRightDown);
    EXPECT_TRUE(state.PlayerTwo.IsRightDown);
    state.PlayerOne.Position = FixedVector2(ZRFloat(-4), state.PlayerOne.Position.Y());
    Step();
    EXPECT_FALSE(state.PlayerOne.IsRightDown) << "within 1 of its start: arrived";
    EXPECT_EQ(Kind(), GamePhaseKind::MatchEnd);
    EXPECT_TRUE(Queued<GameEvents::GameEnded>(events).empty());
    // Player one has already arrived, so the game's end was waiting for player two alone; at 2 it
    // is close enough to its start as well.
    state.PlayerTwo.Position = FixedVector2(ZRFloat(2), state.PlayerTwo.Position.Y());
    Step();
    EXPECT_EQ(Kind(), GamePhaseKind::NoPhase);
    const auto ended = Queued<GameEvents::GameEnded>(events);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]->WinnerId, 1);
    Step(10);
    EXPECT_EQ(Kind(), GamePhaseKind::NoPhase) << "final";
}
