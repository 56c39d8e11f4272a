/*
 * Checks which shot an input chooses for a given shuttle position, and what velocity, ability
 * charge and stamina cost that shot has. Actions are asked and triggered directly, without the
 * timing windows of their inputs. GetShotVelocity gives the velocity from tuning and position,
 * while Trigger also applies the player's force variation and writes the result to the ball state.
 * Stamina effects and modifiers stay on the player between cases, so the order of the rows matters
 * where they are used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../player/MatchFixture.h"
#include "simulation/actions/ActionInputs.h"
#include "simulation/actions/Actions.h"
#include "simulation/player/ActionTools.h"
#include "simulation/player/PlayerController.h"
#include "simulation/stamina/StaminaController.h"
#include "simulation/tuning/ParameterSets.h"

using namespace Corvalis::Simulation;
using Orvex::Corvalis::Debug::ActionParameters;
using Orvex::Corvalis::Debug::JumpShotParameters;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;
using Index = PlayerState::ActionInputIndex;

namespace {

class ShotActionTest : public CorvaTest::MatchTest {
protected:
    ShotActionTest() : controller(0, state.PlayerOne, events) {}

    // The first action of that input that would fire for the shuttle now.
    std::string FirstTriggerable(Index input) {
        // Asks each action's own condition in list order, bypassing the input's window, its
        // one-hit flag and the last toucher. The order decides when several conditions hold at
        // once.
        for (const auto& action : Player(0).ActionInputs()[input]->Actions) {
            if (action->HasTriggerCondition(state, Player(0))) return CorvaTest::ActionName(action.get());
        }
        return "none";
    }

    PlayerController controller;
};

TEST_F(ShotActionTest, EachInputTriesItsActionsInOrder) {
    struct Case {
        const char* name;
        Index input;
        float playerX;
        float ballX, ballY;
        std::string expected;
    };
    // The reach circles move with the player; at x = -3 the regular one is centred on (-2.6,
    // -1.5). The two drop rows at height -0.9 put the shuttle 0.6 in front of the player both
    // times, so the distance to the net alone turns the overhead drop into a smash.
    const Case cases[] = {
        {"overhead clear", Index::ClearActionInput, -3, -3.3f, -0.8f, "ClearOverhead"},
        {"underarm clear", Index::ClearActionInput, -3, -2.6f, -2.5f, "ClearUnderarm"},
        {"the clear smash first, inside both circles", Index::ClearActionInput, -3, -2.5f, -0.6f,
         "ClearSmash"},
        {"out of every circle", Index::ClearActionInput, -3, -0.5f, 2.0f, "none"},
        {"drop far from the net plays no drop smash", Index::DropActionInput, -3, -2.4f, -0.9f,
         "DropOverhead"},
        {"drop smash near the net", Index::DropActionInput, -1.5f, -0.9f, -0.9f, "DropSmash"},
        {"underarm drop", Index::DropActionInput, -3, -2.6f, -2.5f, "DropUnderarm"},
        // Jump circle centre (-2.6, -0.6); the shot window moved to 120 ± 30.
        {"jump smash inside both windows", Index::JumpActionInput, -3, -2.6f + 0.2f, -0.6f + 0.45f,
         "JumpSmash"},
        {"jump shot window only", Index::JumpActionInput, -3, -2.6f - 0.35f, -0.6f + 0.35f, "JumpShot"},
        {"serve in the regular circle", Index::ClearServeActionInput, -3, -2.6f, -2.5f, "ClearServe"},
        {"serve out of it", Index::DropServeActionInput, -3, -1.0f, -1.5f, "none"},
    };
    Set(JumpShotParameters::JumpShotBaseAngle(), 120);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come with the ball position, as the conditions depend on where the shuttle is
        // relative to the player.
        Player(0).Position.SetX(Fixed(c.playerX));
        Ball(c.ballX, c.ballY);
        EXPECT_EQ(FirstTriggerable(c.input), c.expected);
    }
}

TEST_F(ShotActionTest, AnAngleOnTheOverheadWindowsEdgeIsOverhead) {
    // Exactly on the start angle: (1, 0) from the regular circle's centre.
    Set(ActionParameters::StartOverheadAngle(), 0);
    Ball(-2.6f + 0.5f, -1.5f);
    EXPECT_TRUE(AAction::IsBallOverheadPosition(state, Player(0)));
    EXPECT_EQ(FirstTriggerable(Index::DropActionInput), "DropOverhead");
    // The shuttle stays at 0 degrees while the window now starts at 0.5, so the same position
    // falls just outside and becomes an underarm shot.
    Set(ActionParameters::StartOverheadAngle(), 0.5f);
    EXPECT_FALSE(AAction::IsBallOverheadPosition(state, Player(0)));
    EXPECT_EQ(FirstTriggerable(Index::DropActionInput), "DropUnderarm");
}

TEST_F(ShotActionTest, TheSmashAbilityTurnsTheJumpSmashIntoItsAbilityKind) {
    // The same spot as the jump smash row above: (-2.6 + 0.2, -0.6 + 0.45).
    Ball(-2.4f, -0.15f);
    EXPECT_EQ(FirstTriggerable(Index::JumpActionInput), "JumpSmash");
    // An active ability is not enough; with another ability's id the ordinary smash must remain.
    Player(0).AbilityState()->IsActive = true;  // ability 0 of the fake avatar
    EXPECT_EQ(FirstTriggerable(Index::JumpActionInput), "JumpSmash");
    Player(0).EditSetup().AbilityState =
        std::make_shared<AbilitySystem::AbilityState>(0, JumpSmashAbilityAction::SmashAbilityId, 1);
    // The replacement is a new object with its own flag, so the activation of the old one does not
    // carry over.
    Player(0).AbilityState()->IsActive = true;
    EXPECT_EQ(FirstTriggerable(Index::JumpActionInput), "JumpSmashAbility");
}

TEST_F(ShotActionTest, ServesIgnoreForceVariationAndEveryOtherShotIsScaledByIt) {
    Player(0).ForceVariation.AddModifier(Orvex::Corvalis::Stats::AttributeModifier(
        Fixed(-0.5f), Orvex::Corvalis::Stats::AttributeModifierType::PercentageIncrease, "test"));
    // Confirms the modifier halves the factor; otherwise the serve check below could pass without
    // showing that serves ignore it.
    ASSERT_NEAR(Player(0).ForceVariation.Value().ToFloat(), 0.5f, 1e-3);

    const ClearServeAction serve;
    Ball(-2.6f, -2.5f);
    serve.Trigger(state, Player(0), events);
    // ClearServeForce 11 at 60 degrees towards +x (the fixed-point degree
    // ratio, raw 285, turns a little less: about 59.4 degrees).
    EXPECT_NEAR(state.BallState.Velocity.Magnitude().ToFloat(), 11, 0.02f);
    // 11 × cos 60° = 5.5 and 11 × sin 60° = 9.526. At the 59.4 degrees really reached they are
    // about 5.60 and 9.47, which the tolerance of 0.15 allows for.
    EXPECT_NEAR(state.BallState.Velocity.X().ToFloat(), 5.5f, 0.15f);
    EXPECT_NEAR(state.BallState.Velocity.Y().ToFloat(), 9.526f, 0.15f);
    EXPECT_EQ(state.BallState.LastPlayerIdToTouch, 0);

    const ClearUnderarmAction clear;
    // The unscaled reference: force variation enters in Trigger, not here, so the triggered speed
    // must be half of this one.
    const FixedVector2 unscaled = clear.GetShotVelocity(state, Player(0));
    // Player 0 was also the last to touch the shuttle. Trigger does not look at that; the refusal
    // belongs to the action input.
    clear.Trigger(state, Player(0), events);
    EXPECT_NEAR(state.BallState.Velocity.Magnitude().ToFloat(), unscaled.Magnitude().ToFloat() * 0.5f, 0.01f);
    EXPECT_NEAR(state.BallState.Position.X().ToFloat(), -2.6f, 1e-4);  // the shuttle stays put
}

TEST_F(ShotActionTest, PlayerOnesShotsGoTowardsMinusX) {
    const JumpShotAction shot;
    // 10 × cos 10° = 9.848 and 10 × sin 10° = 1.736; facing the other way flips the x part and
    // leaves the height alone.
    const FixedVector2 velocity = shot.GetShotVelocity(state, Player(1));
    // JumpShotForce 10 at 10 degrees, facing -x.
    EXPECT_NEAR(velocity.X().ToFloat(), -9.848f, 0.05f);
    EXPECT_NEAR(velocity.Y().ToFloat(), 1.736f, 0.05f);
}

TEST_F(ShotActionTest, TheRegularShotInterpolatesByTheShuttlesDistanceFromTheNet) {
    // With no hit-point deltas the overhead clear's force is the net, mid and
    // far force at the net, at half court (3) and at InnerSideLimit (5.8).
    Set(ActionParameters::OverheadClearShotForceDelta(), 0);
    Set(ActionParameters::OverheadClearShotAngleDelta(), 0);
    struct Case {
        float ballX;
        float force;
    };
    // At 1.5 the force is halfway between 9 and 11. Past 5.8 the line goes on instead of stopping:
    // it climbs 2 over 2.8 units, so 0.7 further out adds 0.5 and gives 13.5.
    const Case cases[] = {{0, 9}, {-1.5f, 10}, {-3, 11}, {-5.8f, 13}, {-6.5f, 13.5f}};
    const ClearOverheadAction clear;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ballX);
        Ball(c.ballX, 0);
        EXPECT_NEAR(clear.GetShotVelocity(state, Player(0)).Magnitude().ToFloat(), c.force, 0.02f);
    }
}

TEST_F(ShotActionTest, StaminaEffectsWeakenTheShotAndSlowThePlayer) {
    // Medium: -15 % force and speed, low: -30 %.
    struct Case {
        const char* name;
        float spent;  // of 100
        float force;  // share of the fresh shot's speed
        float speed;
    };
    // Both thresholds belong to the weaker level: 50 left is already medium and 25 left already
    // low. Medium followed by low must give 0.7, not 0.85 × 0.7 = 0.595, so a new level's effect
    // replaces the old one instead of stacking on it.
    const Case cases[] = {
        {"high", 0, 1, 1},
        {"high just above medium", 49, 1, 1},
        {"medium at its threshold", 50, 0.85f, 0.85f},
        {"medium", 60, 0.85f, 0.85f},
        {"low at its threshold", 75, 0.7f, 0.7f},
        {"empty", 100, 0.7f, 0.7f},
    };
    Ball(-3.3f, -0.8f);
    const ClearOverheadAction clear;
    // Both references are taken before any stamina effect is applied.
    const float fresh = clear.GetShotVelocity(state, Player(0)).Magnitude().ToFloat();
    const float freshSpeed = Player(0).Speed.Value().ToFloat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& stamina = *Player(0).StaminaState();
        // Refills first, so that the amount spent counts from 100 in each row; this relies on the
        // value stopping at its maximum.
        StaminaSystem::StaminaController::AddValue(stamina, 100);
        StaminaSystem::StaminaController::Decrease(stamina, c.spent);
        // Changing the value does not yet weaken the player here; the level and its effects are
        // brought up to date by this call, so it has to come before the shot.
        StaminaSystem::StaminaController::EvaluateTransitions(Player(0), events);
        clear.Trigger(state, Player(0), events);
        EXPECT_NEAR(state.BallState.Velocity.Magnitude().ToFloat(), fresh * c.force, 0.02f);
        EXPECT_NEAR(Player(0).Speed.Value().ToFloat(), freshSpeed * c.speed, 0.01f);
    }
}

TEST_F(ShotActionTest, ChargesAndCostsOfTheHits) {
    struct Case {
        std::shared_ptr<AAction> action;
        float charge;
        float cost;
    };
    // The fake avatar's skills: clear smash 3, drop smash 2, jump smash 5;
    // the shot gains 5 (clears, drops) and 10 (jump shot).
    const Case cases[] = {
        {std::make_shared<ClearOverheadAction>(), 5, 2}, {std::make_shared<DropUnderarmAction>(), 5, 2},
        {std::make_shared<ClearSmashAction>(), 3, 5},    {std::make_shared<DropSmashAction>(), 2, 4},
        {std::make_shared<JumpSmashAction>(), 5, 6},     {std::make_shared<JumpShotAction>(), 10, 3},
        {std::make_shared<ClearServeAction>(), 0, 0},    {std::make_shared<AbilityAction>(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CorvaTest::ActionName(c.action.get()));
        EXPECT_FLOAT_EQ(c.action->GetAbilityCharge(Player(0)), c.charge);
        EXPECT_FLOAT_EQ(c.action->StaminaCost(), c.cost);
    }
    EXPECT_FALSE(AbilityAction().HasBallHitFeedback());
    std::string trigger;
    EXPECT_TRUE(JumpShotAction().TryGetAnimationHitTrigger(trigger));
    EXPECT_EQ(trigger, "Jump_Hit");
}

}  // namespace
