/*
 * Checks how the stamina bar drives a player's stamina effect and the attribute modifiers that
 * come with it. A bar change queues StaminaChanged; delivering it marks the owner's
 * PlayerController, and that controller's next StepFrame evaluates the transition and swaps the
 * effect. Some tests skip this path and call EvaluateTransitions directly after setting the bar.
 * The players, the match state and the event queue come from the base fixture, while the
 * controllers are added here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../player/MatchFixture.h"
#include "simulation/player/PlayerController.h"
#include "simulation/rules/ScoreInfo.h"
#include "simulation/stamina/StaminaController.h"

using Corvalis::Simulation::PlayerController;
using Orvex::Tornel::Physics::ZRFloat;
using namespace StaminaSystem;
namespace GameEvents = Events::Game::GameEvents;

namespace {

// Adds one PlayerController per player to the match. They are given the base fixture's events on
// construction, and those outlive them because derived members are destroyed first. The destructor
// therefore unsubscribes both controllers while they still exist.
class StaminaTest : public CorvaTest::MatchTest {
protected:
    StaminaTest() {
        for (std::int32_t id = 0; id < 2; ++id)
            controllers[id] = std::make_unique<PlayerController>(id, Player(id), events);
    }
    ~StaminaTest() override {
        for (auto& controller : controllers) controller->UnsubscribeToEvents(events);
    }
    StaminaState& Stamina(std::int32_t id) { return *Player(id).StaminaState(); }
    // A dynamic_cast of a null pointer yields null, so a player without an effect falls through to
    // "none".
    static std::string EffectName(const StaminaEffect* effect) {
        if (dynamic_cast<const LowStaminaEffect*>(effect)) return "low";
        if (dynamic_cast<const MediumStaminaEffect*>(effect)) return "medium";
        if (dynamic_cast<const HighStaminaEffect*>(effect)) return "high";
        return "none";
    }

    std::unique_ptr<PlayerController> controllers[2];
};

TEST_F(StaminaTest, TheEffectFollowsTheFillLevel) {
    // Thresholds: low at or below 0.25, medium at or below 0.5.
    struct Case {
        float current;
        const char* effect;
    };
    // The rows run in order on one player, so each starts from the effect the previous one left.
    // They hit both thresholds exactly (50 of 100 is medium, 25 is low) and one unit above them,
    // and the last row jumps from low straight to high.
    const Case cases[] = {{100, "high"}, {51, "high"}, {50, "medium"}, {26, "medium"},
                          {25, "low"},   {0, "low"},   {60, "high"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        BarSystem::ZRFloatBarController::ChangeTo(Stamina(0).BarState, ZRFloat::FromNumber(c.current));
        StaminaController::EvaluateTransitions(Player(0), events);
        EXPECT_EQ(EffectName(Stamina(0).Effect.get()), c.effect);
    }
}

// Each transition must take back the old effect's modifiers before the new ones count. At 10 the
// force factor is 0.7 and at 40 it is 0.85, which would not come out if the low modifier were
// still applied. The list sizes of 1 show the same for both speeds, and at 90 the speed is back at
// 4.
TEST_F(StaminaTest, MovingFromLowToMediumLeavesOnlyTheMediumModifiers) {
    BarSystem::ZRFloatBarController::ChangeTo(Stamina(0).BarState, ZRFloat::FromNumber(10.0f));
    StaminaController::EvaluateTransitions(Player(0), events);
    EXPECT_NEAR(Player(0).ForceVariation.Value().ToFloat(), 0.7f, 1e-3);
    BarSystem::ZRFloatBarController::ChangeTo(Stamina(0).BarState, ZRFloat::FromNumber(40.0f));
    StaminaController::EvaluateTransitions(Player(0), events);
    EXPECT_NEAR(Player(0).ForceVariation.Value().ToFloat(), 0.85f, 1e-3);
    EXPECT_EQ(Player(0).Speed.Modifiers().size(), 1u);
    EXPECT_EQ(Player(0).BackwardsSpeed.Modifiers().size(), 1u);
    BarSystem::ZRFloatBarController::ChangeTo(Stamina(0).BarState, ZRFloat::FromNumber(90.0f));
    StaminaController::EvaluateTransitions(Player(0), events);
    EXPECT_TRUE(Player(0).ForceVariation.Modifiers().empty());
    EXPECT_NEAR(Player(0).Speed.Value().ToFloat(), 4, 1e-3);
}

TEST_F(StaminaTest, TheFirstHighEvaluationIsAChangeOnceAndThenNone) {
    events.OnLateUpdate();
    events.OnUpdate(0);
    events.OnLateUpdate();
    // The bar is not touched between the two calls. The first one still reports a change, as it
    // enters the high effect, and the second finds the same effect and queues nothing.
    StaminaController::EvaluateTransitions(Player(0), events);
    StaminaController::EvaluateTransitions(Player(0), events);
    EXPECT_EQ(Queued<GameEvents::StaminaEffectChanged>().size(), 1u);
    EXPECT_EQ(EffectName(Stamina(0).Effect.get()), "high");
}

TEST_F(StaminaTest, TheBarStaysWithinItsBoundsAndOnlyRealChangesAreEvents) {
    int minimumReached = 0;
    auto subscription = Stamina(0).BarState.OnMinimumReached.Subscribe(
        [&](BarSystem::ZRFloatBarState&) { ++minimumReached; });
    StaminaController::AddValue(Stamina(0), 10);  // full already: nothing
    EXPECT_TRUE(Queued<GameEvents::StaminaChanged>().empty());
    // A cost of 250 on a bar of 100 stops at 0. It counts as one change, whose event carries the
    // 100 from before, and the minimum is reported once.
    StaminaController::Decrease(Stamina(0), 250);
    EXPECT_EQ(Stamina(0).BarState.Current, ZRFloat::Zero);
    EXPECT_EQ(minimumReached, 1);
    const auto changed = Queued<GameEvents::StaminaChanged>();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0]->PreviousValue, ZRFloat(100));
    StaminaController::Decrease(Stamina(0), 5);  // at 0 a cost keeps it at 0
    EXPECT_EQ(Stamina(0).BarState.Current, ZRFloat::Zero);
}

TEST_F(StaminaTest, APointRefillsBothPlayersByTheirOwnShare) {
    StaminaController::Decrease(Stamina(0), 50);
    StaminaController::Decrease(Stamina(1), 95);
    // The two costs are delivered first, so that the second Deliver deals with the score alone.
    Deliver();
    Gameplay::Controllers::ScoreInfo info{};
    info.ScorePlayerId = 1;
    state.IncreaseScore(info, events);
    Deliver();
    // AfterPointStaminaRechargePercentage 0.1 of the maximum 100.
    EXPECT_NEAR(Stamina(0).BarState.Current.ToFloat(), 60, 1e-3);
    // Player 0 goes from 50 to 60 and player 1 from 5 to 15. The refill does not depend on who
    // scored, since player 1 has the point here.
    EXPECT_NEAR(Stamina(1).BarState.Current.ToFloat(), 15, 1e-3);
}

TEST_F(StaminaTest, TheEffectIsEvaluatedAtTheStepAfterTheChangeWasDelivered) {
    // 80 off a full bar leaves 20, which is in the low range, yet the first StepFrame keeps the
    // old effect because the controller has not heard of the change.
    StaminaController::Decrease(Stamina(0), 80);
    controllers[0]->StepFrame(state, events);
    EXPECT_EQ(EffectName(Stamina(0).Effect.get()), "high");  // not delivered yet
    Deliver();
    EXPECT_TRUE(controllers[0]->ShouldHandleStaminaChanged());
    // Both controllers receive the same events, so each must pick out the changes of its own
    // player.
    EXPECT_FALSE(controllers[1]->ShouldHandleStaminaChanged());
    controllers[0]->StepFrame(state, events);
    EXPECT_EQ(EffectName(Stamina(0).Effect.get()), "low");
    // The step uses up the mark, so later steps do not evaluate again until another change is
    // delivered.
    EXPECT_FALSE(controllers[0]->ShouldHandleStaminaChanged());
    EXPECT_EQ(LowStaminaEffect().GetAudio(), LowStaminaEffect::LowStaminaAudioEvent);
    EXPECT_EQ(LowStaminaEffect().DecreaseAnimationStateName(), "StaminaBar_MinusLoop_Fast");
}

}  // namespace
