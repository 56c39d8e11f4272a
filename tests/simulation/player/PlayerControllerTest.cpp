/*
 * Drives two PlayerController objects through fixed steps and checks what comes out in position,
 * velocity, stamina, ability charge and queued events. A step changes the player and shuttle state
 * directly, while the costs of an action travel as events and reach the bars only when the
 * dispatcher delivers them. Tests therefore look at the state after Step, then call Deliver and
 * look again. Time is separate from both: waiting for an action window takes explicit Frames calls
 * between steps. The last two tests call the reach and shot helpers directly, without stepping the
 * controllers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MatchFixture.h"
#include "simulation/player/ActionTools.h"
#include "simulation/player/PlayerController.h"
#include "simulation/player/PlayerPhysics.h"
#include "simulation/player/ReachCalculator.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/WorldBoundaries.h"

using namespace Corvalis::Simulation;
using Gameplay::Phases::GamePhaseKind;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

namespace {

class PlayerControllerTest : public CorvaTest::MatchTest {
protected:
    PlayerControllerTest() {
        // Speed 4 towards the net, backwards 4 × 0.5 = 2 (the fake stats' modifier).
        for (std::int32_t id = 0; id < 2; ++id)
            controllers[id] = std::make_unique<PlayerController>(id, Player(id), events);
        // Empties the queue before the test body runs, so the event counts taken with Queued start
        // from the test's own steps.
        Deliver();
    }
    ~PlayerControllerTest() override {
        // Must happen here, while the controllers still exist. They are members of this class and
        // are destroyed before the dispatcher, which belongs to the base fixture.
        for (auto& controller : controllers) controller->UnsubscribeToEvents(events);
    }

    // One fixed step of both players with player 0's key.
    void Step(const InputKey& key) {
        // Each stage runs for both players before the next one starts, so neither player's physics
        // runs ahead of the other's input. Player 1 gets a null key, meaning no input at all.
        // Nothing here calls Frames, so a test that depends on elapsed time must do so itself.
        controllers[0]->UpdateInput(&key, 0, state, events);
        controllers[1]->UpdateInput(nullptr, 0, state, events);
        controllers[0]->UpdatePhysics(state, events);
        controllers[1]->UpdatePhysics(state, events);
        controllers[0]->StepFrame(state, events);
        controllers[1]->StepFrame(state, events);
    }
    static InputKey Key(bool left, bool right) {
        InputKey key(0, 0);
        key.Left = left;
        key.Right = right;
        return key;
    }

    std::unique_ptr<PlayerController> controllers[2];
};

TEST_F(PlayerControllerTest, TheStepMovesThePlayerWithinItsRange) {
    // Player 0's range: back -5.8 + 0.18 = -5.62, front -1.3 (net + half width
    // is closer than the minimum); serving moves the front to -(5.8 - 0.18).
    struct Case {
        const char* name;
        GamePhaseKind phase;
        float startX;
        bool left, right;
        float endX;
        // Tells a refused step from a completed one: a step that would leave the range ends with
        // velocity 0.
        float velocityX;
    };
    const Case cases[] = {
        {"towards the net at Speed", GamePhaseKind::Playing, -3, false, true, -3 + 4 * 0.02f, 4},
        {"away at BackwardsSpeed", GamePhaseKind::Playing, -3, true, false, -3 - 2 * 0.02f, -2},
        {"both held", GamePhaseKind::Playing, -3, true, true, -3, 0},
        {"neither held", GamePhaseKind::Playing, -3, false, false, -3, 0},
        {"stops short of the front limit", GamePhaseKind::Playing, -1.31f, false, true, -1.31f, 0},
        {"moves up to the front limit", GamePhaseKind::Playing, -1.40f, false, true, -1.32f, 4},
        {"stops short of the back limit", GamePhaseKind::Playing, -5.61f, true, false, -5.61f, 0},
        {"outside the range is not pushed back", GamePhaseKind::Playing, -1.0f, true, false, -1.0f, 0},
        {"serving keeps the server back", GamePhaseKind::Serving, -5.61f, false, true, -5.61f, 0},
    };
    // A step that would cross a limit is dropped whole, not shortened to the limit. From -1.31 a
    // step of 4 × 0.02 = 0.08 would reach -1.23, past -1.3, so the player stays at -1.31. From
    // -1.40 it reaches -1.32 and is allowed. At the back, -5.61 - 0.04 = -5.65 lies beyond -5.62
    // and is refused too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPhase(c.phase);
        Player(0).Position.SetX(Fixed(c.startX));
        // The same player serves all cases, so the velocity left by the previous one is cleared
        // along with the position.
        Player(0).Velocity = FixedVector2::Zero;
        Step(Key(c.left, c.right));
        EXPECT_NEAR(Player(0).Position.X().ToFloat(), c.endX, 1e-3);
        EXPECT_NEAR(Player(0).Velocity.X().ToFloat(), c.velocityX, 1e-3);
    }
}

TEST_F(PlayerControllerTest, TheMovementRangeOfEachSide) {
    struct Case {
        std::int32_t id;
        GamePhaseKind phase;
        float low, high;
    };
    // Player 1's limits are player 0's with the sign flipped and the ends swapped. While serving,
    // both ends fall on 5.62 from the net, which leaves a range of zero width.
    const Case cases[] = {
        {0, GamePhaseKind::Playing, -5.62f, -1.3f},
        {1, GamePhaseKind::Playing, 1.3f, 5.62f},
        {0, GamePhaseKind::Serving, -5.62f, -5.62f},  // 2 × 5.8 × 0.5 - 0.18
        {1, GamePhaseKind::Serving, 5.62f, 5.62f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetPhase(c.phase);
        const auto range = PlayerPhysics::GetMovementRange(Player(c.id), state);
        EXPECT_NEAR(range.Minimum().ToFloat(), c.low, 1e-3);
        EXPECT_NEAR(range.Maximum().ToFloat(), c.high, 1e-3);
    }
}

TEST_F(PlayerControllerTest, OnlyAReversalInOneStepIsADirectionChange) {
    Step(Key(false, true));
    Step(Key(true, false));
    // Right followed directly by left gives the one event; setting off from rest adds none.
    EXPECT_EQ(Queued<GameEvents::PlayerDirectionChanged>().size(), 1u);
    Step(Key(false, false));
    Step(Key(false, true));
    // Nothing was delivered in between, so the count is cumulative. Still 1 means that left, a
    // step of standing, then right raised no second event.
    EXPECT_EQ(Queued<GameEvents::PlayerDirectionChanged>().size(), 1u);
}

TEST_F(PlayerControllerTest, StartingAnActionStopsThePlayerThroughTheWindUp) {
    InputKey key = Key(false, true);
    key.ClearShot = true;
    Step(key);
    // Right is held in this very step, so the zero velocity comes from the action and not from a
    // lack of input.
    EXPECT_EQ(Player(0).Velocity.X(), ZRFloat::Zero);
    // Held right stays ignored until the window opens (0.06 s).
    for (int frame = 0; frame < 2; ++frame) {
        Frames(1);
        Step(Key(false, true));
    }
    // The tolerance is far below the 0.08 that a single step at speed 4 would cover, so even one
    // step let through would fail.
    EXPECT_NEAR(Player(0).Position.X().ToFloat(), -3, 1e-4);
    // With the two frames of the loop this makes four, or 0.08 s at 20 ms each, past the 0.06 s at
    // which movement is accepted again.
    Frames(2);
    Step(Key(false, true));
    EXPECT_NEAR(Player(0).Velocity.X().ToFloat(), 4, 1e-3);
}

TEST_F(PlayerControllerTest, MovementCostsStaminaOnlyWhileMovingInARally) {
    struct Case {
        const char* name;
        GamePhaseKind phase;
        bool left, right;
        float cost;  // per 20 ms step
    };
    const Case cases[] = {
        {"forward", GamePhaseKind::Playing, false, true, 2 * 0.02f},
        {"backward", GamePhaseKind::Playing, true, false, 3 * 0.02f},
        {"standing", GamePhaseKind::Playing, false, false, 0},
        {"moving while repositioning", GamePhaseKind::Repositioning, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetPhase(c.phase);
        Player(0).Position.SetX(Fixed(-3));
        // The bar is not refilled between cases, so each cost is measured as a difference. By the
        // standing case it holds 100 - 0.04 - 0.06 = 99.9, so a cost of 0 there also shows that
        // the step gave nothing back.
        const float before = Player(0).StaminaState()->BarState.Current.ToFloat();
        Step(Key(c.left, c.right));
        EXPECT_NEAR(before - Player(0).StaminaState()->BarState.Current.ToFloat(), c.cost, 1e-3);
    }
}

TEST_F(PlayerControllerTest, ActionsChargeStaminaAndAbilityWhenTheirEventsAreDelivered) {
    // The distance to the regular circle's centre (-2.6, -1.5) is about 0.99, within 1.2 + 0.1.
    // The distance to the clear-smash centre (-2.5, -0.8) is 0.8, outside 0.6 + 0.1. The result is
    // therefore a plain overhead clear and not a clear smash.
    Ball(-3.3f, -0.8f);  // an overhead clear once the window opens
    InputKey key = Key(false, false);
    key.ClearShot = true;
    Step(key);
    // A reference, so the later checks read the live bar after each delivery.
    auto& bar = Player(0).StaminaState()->BarState;
    EXPECT_EQ(bar.Current.ToFloat(), 100);  // queued, not yet delivered
    Deliver();
    EXPECT_NEAR(bar.Current.ToFloat(), 98, 1e-3);  // ClearActionStaminaCost

    Frames(4);  // inside the window
    // The shot key is no longer held; the action begun in the first step is what hits the shuttle.
    Step(Key(false, false));
    ASSERT_EQ(CorvaTest::ActionName(Player(0).LastTriggeredAction.get()), "ClearOverhead");
    // The earlier Deliver emptied the queue, so this event comes from the second step.
    ASSERT_EQ(Queued<GameEvents::ActionTriggered>().size(), 1u);
    // The touch is written to the state during the step itself, whereas the stamina and ability
    // changes below wait for delivery.
    EXPECT_EQ(state.BallState.LastPlayerIdToTouch, 0);
    Deliver();
    EXPECT_NEAR(bar.Current.ToFloat(), 96, 1e-3);  // ClearShotHitStaminaCost
    EXPECT_NEAR(Player(0).AbilityState()->BarState.Current.ToFloat(), 5, 1e-3);
    // The opponent pays nothing.
    EXPECT_EQ(Player(1).StaminaState()->BarState.Current.ToFloat(), 100);
}

TEST_F(PlayerControllerTest, ReachCalculatorCountsFramesAtTheSpeedTowardsTheTarget) {
    // Fills the static PlayersReachCalculator entries, so it has to come before the lookup on the
    // next line.
    ReachCalculator::Initialize();
    const ReachCalculator& reach = *ReachCalculator::PlayersReachCalculator[0];
    struct Case {
        std::int32_t id;
        float targetX;
        int frames;
    };
    // 20 ms steps; speed 4 towards the net, 2 away.
    const Case cases[] = {
        {0, -2, 13},  // 1 at 4: 12.5 steps, rounded up
        {0, -4, 25},  // 1 at 2
        {0, -3, 0},   // already there
        {1, 2, 13},   // player 1 at 3 moving towards the net (-x)
        {1, 3.04f, 1},
    };
    // The calculator at index 0 is also given player 1, so the choice between 4 and 2 has to
    // follow the player passed in. For player 1 the step from 3 to 3.04 leads away from the net:
    // 0.04 at 2 × 0.02 per step is one frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.targetX);
        EXPECT_EQ(reach.GetNumFramesToReachPositionX(Player(c.id), Fixed(c.targetX)), c.frames);
    }
    // Speed zero would never arrive and would mean a division by zero; the answer is 0 frames.
    EXPECT_EQ(reach.GetFramesToReachDistanceWithSpeed(Fixed(1), ZRFloat::Zero), 0);
}

TEST_F(PlayerControllerTest, ShotToolsZonesCirclesAndInterpolation) {
    // Zones by |x| with OuterSideLimit 6: near up to 2, mid up to 4.
    EXPECT_TRUE(ActionTools::IsPositionNearNet(FixedVector2(Fixed(-2), Fixed(0))));
    EXPECT_TRUE(ActionTools::IsPositionMidCourt(FixedVector2(Fixed(2.1f), Fixed(0))));
    // Exactly 4 still counts as mid court, just as exactly 2 counts as near the net above.
    EXPECT_TRUE(ActionTools::IsPositionMidCourt(FixedVector2(Fixed(-4), Fixed(0))));
    EXPECT_TRUE(ActionTools::IsPositionFarCourt(FixedVector2(Fixed(4.1f), Fixed(0))));
    // Circle edge: distance equal to the radius sum is outside.
    EXPECT_FALSE(ActionTools::ArePositionsCloserThanDistance(FixedVector2::Zero,
                                                             FixedVector2(Fixed(1), Fixed(0)), Fixed(1)));
    // Lerp beyond point B extrapolates; equal points give value A.
    EXPECT_NEAR(ActionTools::GetLerpValue(Fixed(3), Fixed(0), Fixed(2), Fixed(10), Fixed(20)).ToFloat(), 25,
                1e-3);
    // With both points at 1 the span is 0 and no ratio exists, hence value A. The call above has a
    // ratio of 3 / 2, giving 10 + 1.5 × 10 = 25.
    EXPECT_EQ(ActionTools::GetLerpValue(Fixed(3), Fixed(1), Fixed(1), Fixed(10), Fixed(20)), Fixed(10));
    // The hit point: level with the centre and half a radius behind it adds
    // nothing; half a radius above and a radius from that point add all.
    ZRFloat force;
    ZRFloat angle;
    // Half of the radius 1.2 is 0.6, which puts the shuttle exactly on the reference point behind
    // the centre.
    Ball(-2.6f - 0.6f, -1.5f);
    ActionTools::CalculateHitPointVelocityModifier(Fixed(1), Fixed(5), Player(0), state.BallState, force,
                                                   angle);
    EXPECT_EQ(force, ZRFloat::Zero);
    EXPECT_EQ(angle, ZRFloat::Zero);
    // Now 1.2 across and 0.6 up from the previous spot. The results reach 1 and 5, the two maxima
    // passed to the call.
    Ball(-2.6f + 0.6f, -1.5f + 0.6f);
    ActionTools::CalculateHitPointVelocityModifier(Fixed(1), Fixed(5), Player(0), state.BallState, force,
                                                   angle);
    EXPECT_NEAR(force.ToFloat(), 1, 1e-3);
    EXPECT_NEAR(angle.ToFloat(), 5, 1e-3);
}

}  // namespace
