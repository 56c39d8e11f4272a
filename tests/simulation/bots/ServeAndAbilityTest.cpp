/*
 * Checks the keys the bot stores when it serves and when its ability bar is full. The fixture puts
 * player 1, the bot, on serve at frame 200, and random draws are fixed in advance, so key frames
 * can be calculated. The serve tests run ServingStrategy alone or through PredictionBotController
 * and compare the stored keys as short texts. The ability test sends game events through the
 * match's dispatcher and then steps BotAbilityScheduler by hand, moving the match time and
 * LastKeyFrame forward together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BotTestSupport.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/bots/BotAbilityScheduler.h"
#include "simulation/bots/BotStrategies.h"
#include "simulation/bots/PredictionBotController.h"
#include "simulation/rules/GameEvents.h"

namespace {

using Corvalis::Simulation::BotAbilityScheduler;
using Corvalis::Simulation::PredictionBotController;
using Corvalis::Simulation::ServingStrategy;
using Corvalis::Simulation::StatesManager;
using Gameplay::Phases::GamePhaseKind;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

class ServeAndAbilityTest : public CorvaTest::BotTest {
protected:
    ServeAndAbilityTest() {
        GameState state = CorvaTest::MakeMatchState();
        state.GamePhase = std::make_shared<CorvaTest::FakePhase>(GamePhaseKind::Serving);
        state.PlayerIdWithBall = 1;
        states = &driver->Prepare(state);
        // Both frame counters are set, and the serving state is copied to frame 200, because
        // strategies look up the state at these frames.
        states->LastKeyFrame = 200;
        states->CurrentKeyFrame = 200;
        states->CopyStateToFrame(200, state);
    }
    // The bot's stored keys as (frame, flags) texts.
    std::vector<std::string> BotKeys() const {
        std::vector<std::string> keys;
        // Lists all of the bot's keys, so comparing with an exact list also catches a key that
        // should have been removed.
        for (const auto& [frame, key] : states->InputMixer.PlayerInputs()[1]) {
            keys.push_back(std::to_string(frame) + (key->ClearShot ? " clear" : "") +
                           (key->DropShot ? " drop" : "") + (key->Lock ? " lock" : "") +
                           (key->Ability ? " ability" : ""));
        }
        return keys;
    }

    StatesManager* states = nullptr;
};

TEST_F(ServeAndAbilityTest, TheServePlanIsTheServeKeyAfterADrawnDelayAndALockAfterTheServe) {
    struct Case {
        const char* name;
        float offensiveLevel, missChance;
        std::int32_t delay;
        std::vector<float> draws;  // the drop-or-clear number, then the miss modifiers' numbers
        std::vector<std::string> expected;
    };
    // Both serves' windows close 73 frames after the key; the start delay is
    // 12 frames, the shot delay 8 and the move delay 10.
    const std::vector<Case> cases = {
        {"a clear", 0.25f, 0.0f, 17, {0.9f}, {"217 clear", "290 lock"}},
        {"a drop below the offensive level", 0.25f, 0.0f, 0, {0.2f}, {"200 drop", "273 lock"}},
        {"never a drop at level 0", 0.0f, 0.0f, 39, {0.0f}, {"239 clear", "312 lock"}},
        {"spoilt: the shot delay", 0.25f, 0.3f, 5, {0.9f, 0.1f, 0.9f, 0.9f}, {"213 clear", "286 lock"}},
        {"spoilt: the start delay", 0.25f, 0.3f, 5, {0.9f, 0.9f, 0.2f, 0.9f}, {"217 clear", "290 lock"}},
    };
    // A drop needs a number strictly below the offensive level: 0.2 against 0.25 is a drop, but
    // 0.0 against 0.0 is still a clear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& row = UseBotRow(2).Settings();
        row.SetMissChance(c.missChance);
        row.SetMissActionDelayChance(0.2f);
        row.SetMissStartDelayChance(0.5f);
        row.SetMissPositionOffsetChance(0.8f);
        row.SetStartShotFrameDelay(8);
        row.SetStartReactionFrameDelay(12);
        row.SetStopMoveFrameDelay(10);
        PredictionBotController controller(
            *driver->botState, {std::make_shared<ServingStrategy>(ZRFloat::FromNumber(c.offensiveLevel))});
        random.ints = {c.delay};
        random.values.assign(c.draws.begin(), c.draws.end());
        controller.PredictActions();
        EXPECT_EQ(BotKeys(), c.expected);
        // Shows that exactly the listed numbers were drawn. With a miss chance of 0 no modifier
        // numbers are taken, so one value is enough; a spoilt plan takes three more.
        EXPECT_TRUE(random.values.empty());
    }
}

TEST_F(ServeAndAbilityTest, TheServingStrategyWaitsForTheBotsServe) {
    UseBotRow(2);
    ServingStrategy serving(ZRFloat::Zero);
    const auto& row = driver->botState->Settings();
    EXPECT_EQ(serving.Evaluate(1, row), Corvalis::Simulation::PredictionResult::Success);
    // Player 1 holds the ball, so the same state that lets the bot serve is a Break for player 0.
    EXPECT_EQ(serving.Evaluate(0, row), Corvalis::Simulation::PredictionResult::Break);
    // The last state decides, not the current one of a re-simulation.
    states->GetState(199).GamePhase = std::make_shared<CorvaTest::FakePhase>(GamePhaseKind::Playing);
    // Frame 199 is now in play and current, while frame 200, the last one, is still serving. The
    // Success that follows can come from frame 200 alone.
    states->CurrentKeyFrame = 199;
    EXPECT_EQ(serving.Evaluate(1, row), Corvalis::Simulation::PredictionResult::Success);
    states->GetState(200).GamePhase = std::make_shared<CorvaTest::FakePhase>(GamePhaseKind::Playing);
    EXPECT_EQ(serving.Evaluate(1, row), Corvalis::Simulation::PredictionResult::Break);
}

TEST_F(ServeAndAbilityTest, TheAbilityKeyGoesInADrawnDelayAfterTheBarFilledUntilTheAbilityFires) {
    auto& row = UseBotRow(2).Settings();
    row.SetMinAbilityDelay(1);
    row.SetMaxAbilityDelay(3);
    BotAbilityScheduler scheduler(1);
    auto bot = std::make_shared<AbilitySystem::AbilityState>(1, 0, 2);
    auto opponent = std::make_shared<AbilitySystem::AbilityState>(0, 0, 2);
    states->GetState(200).MatchDuration = ZRFloat(3);
    // The number is scaled between the row's limits: 1 + 0.25 * (3 - 1) = 1.5, added to the match
    // time of 3 at which the bar filled.
    random.values = {0.25f};  // a delay of 1.5 s: due at 4.5 s
    auto deliver = [this](std::shared_ptr<Events::Game::AGameEvent> event) {
        driver->GameEvents().Enqueue(std::move(event));
        driver->GameEvents().OnUpdate(states->LastKeyFrame);
        driver->GameEvents().OnLateUpdate();
    };
    // The opponent's event comes first and must not use up the single random number, which the
    // bot's own event needs just after it.
    deliver(std::make_shared<GameEvents::AbilityCharged>(opponent));
    EXPECT_FALSE(scheduler.HasPendingAbilityUse());
    deliver(std::make_shared<GameEvents::AbilityCharged>(bot));
    ASSERT_TRUE(scheduler.HasPendingAbilityUse());
    EXPECT_EQ(scheduler.TimeToUseAbility(), ZRFloat(3) + ZRFloat::FromNumber(1.5f));

    GameState step = states->GetState(200);
    // The steps run at frames 200 to 203. The times 3.0 and 4.48 are too early, 4.5 is exactly due
    // and counts, and 4.52 adds a second key because the ability has not fired yet.
    for (const float seconds : {3.0f, 4.48f, 4.5f, 4.52f}) {
        step.MatchDuration = ZRFloat::FromNumber(seconds);
        scheduler.OnFixedUpdate(step);
        ++states->LastKeyFrame;
    }
    EXPECT_EQ(BotKeys(), (std::vector<std::string>{"202 ability", "203 ability"}));

    // The opponent's ability firing leaves the bot's pending use in place. The bot's own clears
    // it, so even the step at time 6, long after the due time, adds no third key.
    deliver(std::make_shared<GameEvents::AbilityEnabled>(opponent));
    EXPECT_TRUE(scheduler.HasPendingAbilityUse());
    deliver(std::make_shared<GameEvents::AbilityEnabled>(bot));
    EXPECT_FALSE(scheduler.HasPendingAbilityUse());
    step.MatchDuration = ZRFloat(6);
    scheduler.OnFixedUpdate(step);
    EXPECT_EQ(BotKeys().size(), 2u);
}

}  // namespace
