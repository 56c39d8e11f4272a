/*
 * Drives one player's action inputs through start, trigger window, cool-down and end, and checks
 * the times and events each step leaves behind. Tests either start an input directly on the player
 * state or send an InputKey through the controller, which picks the input by phase, ball holder
 * and ability charge. Once an input is running, TryGetTriggerableAction hands out a hit if the
 * clock is inside its window and the shuttle's place and last toucher allow it. Clock, match state
 * and event queue are shared within a test, so loops must clear what the previous case left before
 * running the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../player/MatchFixture.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/actions/Actions.h"
#include "simulation/player/PlayerController.h"
#include "simulation/state/InputKey.h"
#include "simulation/tuning/ParameterSets.h"

using Corvalis::Simulation::AActionInput;
using Corvalis::Simulation::AbilityAction;
using Corvalis::Simulation::JumpActionInput;
using Corvalis::Simulation::PlayerController;
using Gameplay::Phases::GamePhaseKind;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;
using Index = PlayerState::ActionInputIndex;

namespace {

class ActionInputTest : public CorvaTest::MatchTest {
protected:
    // The base class is built before this member, so state and events already exist when the
    // controller receives them.
    ActionInputTest() : controller(0, state.PlayerOne, events) { events.OnLateUpdate(); }

    InputKey Key() const { return InputKey(0, 0); }
    // The index of the player's current input among its seven, or -1 when idle.
    int CurrentIndex() {
        // Compares pointers, not kinds: the player's current input is the very object held in one
        // of its slots. The idle input is a separate object, so it matches none of them and falls
        // through to -1.
        for (std::size_t i = 0; i < PlayerState::ActionInputCount; ++i) {
            if (Player(0).CurrentActionInput == Player(0).ActionInputs()[i]) return static_cast<int>(i);
        }
        return -1;
    }

    PlayerController controller;
};

TEST_F(ActionInputTest, EachKindOpensItsWindowAndBlocksAsItsFrameTableSays) {
    struct Case {
        Index input;
        float windowStart;  // seconds after the start
        float windowEnd;
        float nextAllowed;
        float staminaCost;
        bool swingFeedback;
    };
    // In each row nextAllowed is windowEnd plus the 0.2 s cool-down, for example 0.97333 + 0.2 =
    // 1.17333 for a serve and 0.16 + 0.2 = 0.36 for a clear. The ability has a window of zero
    // length at its start, so just the cool-down remains.
    const Case cases[] = {
        {Index::ClearServeActionInput, 0.76f, 0.97333f, 1.17333f, 0, false},
        {Index::DropServeActionInput, 0.76f, 0.97333f, 1.17333f, 0, false},
        {Index::SmartActionInput, 0.06f, 0.20f, 0.40f, 2, true},  // ClearActionStaminaCost
        {Index::ClearActionInput, 0.06f, 0.16f, 0.36f, 2, true},
        {Index::DropActionInput, 0.06f, 0.16f, 0.36f, 2, true},
        {Index::JumpActionInput, 0.08f, 0.52f, 0.72f, 5, true},
        {Index::AbilityActionInput, 0, 0, 0.2f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.input));
        // Moves the clock on, so each case measures its offsets from a start time of its own.
        Frames(1);
        const float start = Now();
        const auto& input = Player(0).ActionInputs()[c.input];
        // Set beforehand so that the check below proves the start itself releases the held
        // direction.
        Player(0).IsLeftDown = true;
        Player(0).StartActionInput(input, events);

        EXPECT_FALSE(Player(0).IsLeftDown);
        EXPECT_NEAR(input->TriggerTimeRange.Start.ToFloat() - start, c.windowStart, 1e-3);
        EXPECT_NEAR(input->TriggerTimeRange.End.ToFloat() - start, c.windowEnd, 1e-3);
        // The player may move again as soon as the window opens, not when it closes. For the
        // ability both times equal the start, so it does not hold the player at all.
        EXPECT_EQ(Player(0).MovementBlockedUntilTime, input->TriggerTimeRange.Start);
        // Compared exactly in fixed point, since both sides come from the same sum; the next check
        // compares with the table's decimal numbers and therefore needs a tolerance.
        EXPECT_EQ(Player(0).NextActionBlockedUntilTime,
                  input->TriggerTimeRange.End + ZRFloat::FromNumber(0.2f));
        EXPECT_NEAR(Player(0).NextActionBlockedUntilTime.ToFloat() - start, c.nextAllowed, 1e-3);
        EXPECT_EQ(input->StaminaCost(), c.staminaCost);
        EXPECT_EQ(input->HasSwingFeedback(), c.swingFeedback);
        const auto registered = Queued<GameEvents::ActionInputRegistered>();
        ASSERT_EQ(registered.size(), 1u);
        EXPECT_EQ(registered[0]->ActionInput, input);
        // Empties the queue of this case's registration; otherwise the next case would find two
        // events where it expects one.
        events.OnLateUpdate();
        Deliver();
        Player(0).NextActionBlockedUntilTime = ZRFloat::Zero;
    }
}

TEST_F(ActionInputTest, TheFirstKindWhoseStartRuleHoldsStarts) {
    struct Case {
        const char* name;
        bool clear, drop, smart, jump, ability;
        GamePhaseKind phase;
        std::int32_t playerWithBall;
        bool charged;
        int expected;  // index, or -1 for nothing
    };
    // The rows pin both the start rules and their order. With clear, drop and smart pressed
    // together smart wins, and drop wins over jump. A clear becomes a serve just for the player
    // who holds the ball while serving: with holder 1, player 0 gets the ordinary clear.
    const Case cases[] = {
        {"server's clear serves", true, false, false, false, false, GamePhaseKind::Serving, 0, false,
         Index::ClearServeActionInput},
        {"server's drop serves", false, true, false, false, false, GamePhaseKind::Serving, 0, false,
         Index::DropServeActionInput},
        {"receiver's clear is a clear", true, false, false, false, false, GamePhaseKind::Serving, 1, false,
         Index::ClearActionInput},
        {"clear while playing", true, false, false, false, false, GamePhaseKind::Playing, 0, false,
         Index::ClearActionInput},
        {"jump while serving starts nothing", false, false, false, true, false, GamePhaseKind::Serving, 1,
         false, -1},
        {"jump while playing", false, false, false, true, false, GamePhaseKind::Playing, 0, false,
         Index::JumpActionInput},
        {"smart before clear and drop", true, true, true, false, false, GamePhaseKind::Playing, 0, false,
         Index::SmartActionInput},
        {"drop before jump", false, true, false, true, false, GamePhaseKind::Playing, 0, false,
         Index::DropActionInput},
        {"ability with a full bar", false, false, false, false, true, GamePhaseKind::Playing, 0, true,
         Index::AbilityActionInput},
        {"ability with an empty bar", false, false, false, false, true, GamePhaseKind::Playing, 0, false, -1},
        {"nothing pressed", false, false, false, false, false, GamePhaseKind::Playing, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to idle with no cool-down, so the outcome depends on this row's keys and state and
        // not on the input the previous row started.
        Player(0).CurrentActionInput = Player(0).noActionInput();
        Player(0).NextActionBlockedUntilTime = ZRFloat::Zero;
        SetPhase(c.phase);
        state.PlayerIdWithBall = c.playerWithBall;
        if (c.charged) ChargeAbility(0);
        InputKey key = Key();
        key.ClearShot = c.clear;
        key.DropShot = c.drop;
        key.SmartShot = c.smart;
        key.JumpShot = c.jump;
        key.Ability = c.ability;
        controller.ProcessActionInput(key, state, Player(0), events);
        EXPECT_EQ(CurrentIndex(), c.expected);
        // Ends an ability the row may have started. The full-bar row is followed directly by the
        // empty-bar row, which expects nothing to start, so neither an active ability nor its
        // charge may carry over.
        AbilitySystem::AbilityController::Disable(Player(0).AbilityState(), Player(0), events);
    }
}

TEST_F(ActionInputTest, ASecondPressStartsOnlyOnceTheCoolDownHasPassed) {
    InputKey key = Key();
    key.ClearShot = true;
    controller.UpdateInput(&key, 0, state, events);
    ASSERT_EQ(CurrentIndex(), Index::ClearActionInput);
    // Leaves the swing but not its cool-down, which is why the blocked-until time is set by hand
    // next.
    Player(0).ResetActionInput(events);

    // Now equal to the blocked-until time: not yet.
    Player(0).NextActionBlockedUntilTime = AActionInput::Now();
    // The comparison is strict: a press at exactly the blocked-until time is refused, and one
    // frame later the same key starts the clear.
    controller.ProcessActionInput(key, state, Player(0), events);
    EXPECT_EQ(CurrentIndex(), -1);
    Frames(1);
    controller.ProcessActionInput(key, state, Player(0), events);
    EXPECT_EQ(CurrentIndex(), Index::ClearActionInput);
}

TEST_F(ActionInputTest, TheWindowIsInclusiveAndRefusesAShuttleOnTheOtherHalfOrJustHitByThePlayer) {
    Ball(-3.3f, -0.8f);  // regular circle, overhead
    const auto& clear = Player(0).ActionInputs()[Index::ClearActionInput];
    Player(0).StartActionInput(clear, events);
    AActionInput::ActionPointer action;

    struct Case {
        const char* name;
        ZRFloat now;  // moved onto the window by shifting it
        float ballX;
        std::int32_t lastToucher;
        bool fires;
    };
    const ZRFloat now = AActionInput::Now();
    // The window is moved around a fixed clock. For "at its end" the start becomes now minus the
    // length, which puts the end exactly on now. One raw fixed-point unit less puts the end just
    // before now, the smallest step that must already miss.
    const Case cases[] = {
        {"before the window", now + ZRFloat::FromNumber(0.01f), -3.3f, -1, false},
        {"at its start", now, -3.3f, -1, true},
        {"at its end", now - clear->TriggerTimeRange.End + clear->TriggerTimeRange.Start, -3.3f, -1, true},
        {"just after it",
         now - clear->TriggerTimeRange.End + clear->TriggerTimeRange.Start - ZRFloat::FromRaw(1), -3.3f, -1,
         false},
        {"shuttle on the other half", now, 0.5f, -1, false},
        {"last touched by the player", now, -3.3f, 0, false},
        {"last touched by the opponent", now, -3.3f, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZRFloat length = clear->TriggerTimeRange.End - clear->TriggerTimeRange.Start;
        clear->TriggerTimeRange.Start = c.now;
        clear->TriggerTimeRange.End = c.now + length;
        // A hit sets this flag and blocks further ones, so it is cleared for each case. The check
        // after the call also shows that a refused attempt does not use up the activation.
        clear->HasTriggered = false;
        state.BallState.Position.SetX(ZRFloat::FromNumber(c.ballX));
        state.BallState.LastPlayerIdToTouch = c.lastToucher;
        EXPECT_EQ(clear->TryGetTriggerableAction(state, Player(0), action), c.fires);
        EXPECT_EQ(clear->HasTriggered, c.fires);
    }
    // One hit per activation.
    EXPECT_FALSE(clear->TryGetTriggerableAction(state, Player(0), action));
}

TEST_F(ActionInputTest, TheAbilityFiresDuringASwingAndReplacesItWithoutAnEnd) {
    InputKey key = Key();
    key.ClearShot = true;
    controller.UpdateInput(&key, 0, state, events);
    // Keeps its own pointer to the swing, because the player's current input is about to be
    // replaced.
    const auto swing = Player(0).CurrentActionInput;
    ASSERT_EQ(CurrentIndex(), Index::ClearActionInput);
    events.OnLateUpdate();
    Deliver();

    ChargeAbility(0);
    Deliver();
    Frames(1);
    InputKey ability = Key();
    ability.Ability = true;
    // One frame after the swing began its cool-down of 0.36 s is still running, yet the ability
    // gets through. Its window has no length, so starting and firing must both happen within this
    // one call.
    controller.UpdateInput(&ability, 1, state, events);

    EXPECT_EQ(CurrentIndex(), Index::AbilityActionInput);
    EXPECT_TRUE(Player(0).AbilityState()->IsActive);
    EXPECT_NE(std::dynamic_pointer_cast<AbilityAction>(Player(0).LastTriggeredAction), nullptr);
    // An end event for some other input would be accepted; the swing must not have one, since it
    // is replaced rather than finished.
    for (const auto* ended : Queued<GameEvents::ActionEnded>()) EXPECT_NE(ended->ActionInput, swing);
}

TEST_F(ActionInputTest, AnIdlePlayerEndsItsIdleInputAtEveryStep) {
    for (int step = 0; step < 3; ++step) {
        // A null key stands for a step without input. The end events pile up in the queue over the
        // three steps and are counted together afterwards.
        controller.UpdateInput(nullptr, step, state, events);
        Frames(1);
    }
    const auto ended = Queued<GameEvents::ActionEnded>();
    ASSERT_EQ(ended.size(), 3u);
    for (const auto* event : ended) EXPECT_EQ(event->ActionInput, Player(0).noActionInput());
}

TEST_F(ActionInputTest, SmartPlaysDropsAgainstAnOpponentInTheFarCourtAndClearsOtherwise) {
    struct Case {
        float opponentX;
        float ballY;  // overhead above the circle's centre, underarm below
        const char* expected;
    };
    const Case cases[] = {
        {5.0f, -0.8f, "DropOverhead"},
        {5.0f, -2.5f, "DropUnderarm"},
        {1.5f, -0.8f, "ClearOverhead"},
        {3.0f, -2.5f, "ClearUnderarm"},
    };
    const auto& smart = Player(0).ActionInputs()[Index::SmartActionInput];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Player(1).Position.SetX(ZRFloat::FromNumber(c.opponentX));
        // Places the shuttle where the wanted stroke can reach it: a height of -0.8 is above -1.5
        // and gives x = -3.3, while -2.5 gives x = -2.6.
        Ball(c.ballY > -1.5f ? -3.3f : -2.6f, c.ballY);
        // Starting again re-arms the input, which the hit of the previous case had used up.
        Player(0).StartActionInput(smart, events);
        // The window would open 0.06 s from now; pulling its start back to the present lets the
        // action fire without advancing the clock.
        smart->TriggerTimeRange.Start = AActionInput::Now();
        AActionInput::ActionPointer action;
        ASSERT_TRUE(smart->TryGetTriggerableAction(state, Player(0), action));
        EXPECT_EQ(CorvaTest::ActionName(action.get()), c.expected);
    }
}

TEST_F(ActionInputTest, TheJumpRisesToOneBelowTheApexAndLands) {
    const auto jump =
        std::static_pointer_cast<JumpActionInput>(Player(0).ActionInputs()[Index::JumpActionInput]);
    // JumpForce 6 under gravity -9.81: apex 6² / (2 × 9.81) = 1.835.
    const float apex = JumpActionInput::GetJumpHeight(Player(0));
    EXPECT_NEAR(apex, 1.835f, 2e-3);
    EXPECT_NEAR(JumpActionInput::EvaluateJumpHeight(1, Player(0)), apex, 1e-6);
    // Halfway to the apex in time, a throw has covered 1 - 0.5² = 0.75 of its height.
    EXPECT_NEAR(JumpActionInput::EvaluateJumpHeight(0.5f, Player(0)), apex * 0.75f, 1e-5);
    EXPECT_FLOAT_EQ(JumpActionInput::GetJumpProgress(8), 0.5f);
    // Despite its name this is the time from the start to the apex: 0.08 s of wind-up plus the
    // 0.32 s rise. With the 0.12 s fall the jump lasts 0.52 s, the end of its trigger window.
    EXPECT_FLOAT_EQ(jump->GetJumpWindUpDuration(), 0.4f);
    EXPECT_FLOAT_EQ(jump->GetJumpDuration(), 0.32f);
    EXPECT_FLOAT_EQ(jump->GetFallDuration(), 0.12f);

    InputKey key = Key();
    key.JumpShot = true;
    const float start = Now();
    controller.UpdateInput(&key, 0, state, events);
    ASSERT_EQ(CurrentIndex(), Index::JumpActionInput);

    struct Sample {
        int frame;  // 20 ms steps after the start
        float height;
    };
    const float top = apex - 1;
    // Frame 12 is 0.24 s, so 0.16 of the 0.32 s rise has passed. Frame 23 is 0.46 s, half of the
    // 0.12 s fall after the apex at 0.4 s.
    const Sample samples[] = {
        {4, 0},                                       // still in the wind-up (0.08 s)
        {12, top * JumpActionInput::jumpEase(0.5f)},  // half the rise
        {20, top},                                    // the apex, 0.4 s
        {23, top * (1 - JumpActionInput::fallEase(0.5f))},
        {27, 0},  // landed after 0.52 s
        {40, 0},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.frame);
        // Advances by the difference to the previous sample, since the sample frames count from
        // the start of the jump.
        Frames(s.frame - frame);
        frame = s.frame;
        ASSERT_NEAR(Now() - start, 0.02f * static_cast<float>(frame), 1e-4);
        // The controller is updated at the sampled frames alone, so the height has to follow from
        // the time since the start and not from the number of updates.
        controller.UpdateInput(nullptr, frame, state, events);
        EXPECT_NEAR(Player(0).Position.Y().ToFloat(), -3 + s.height, 2e-3);
    }
}

}  // namespace
