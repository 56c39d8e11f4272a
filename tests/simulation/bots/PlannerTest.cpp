/*
 * Checks two halves of the bot's planning: how PredictionBotController turns a strategy's plan
 * into stored keys, and how the look-ahead of APredictionStrategy flies an imagined shuttle. The
 * controller tests use a scripted strategy and a fixed list of random draws, so the frames of the
 * resulting keys can be worked out by hand. The look-ahead tests record what a strategy is shown
 * frame by frame, or step the imagined shuttle beside a real BallController and demand equal
 * results. The fixture supplies a match in play with the bot as player 1, and LastKeyFrame selects
 * the stored state that Current() reads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "BotTestSupport.h"
#include "core/events/GlobalEventDispatcher.h"
#include "simulation/bots/APredictionStrategy.h"
#include "simulation/bots/PredictionBotController.h"
#include "simulation/physics/BallController.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/tuning/ParameterSets.h"

namespace {

using Corvalis::Simulation::APredictionStrategy;
using Corvalis::Simulation::BotInputList;
using Corvalis::Simulation::IBotStrategy;
using Corvalis::Simulation::PredictInfo;
using Corvalis::Simulation::PredictionBotController;
using Corvalis::Simulation::PredictionResult;
using Corvalis::Simulation::StatesManager;
using Events::Global::GlobalEvents::BotStrategySelected;
using Gameplay::Phases::GamePhaseKind;
using Orvex::Corvalis::Debug::BallParameters;
using Orvex::Corvalis::Debug::OptionValue;
using Orvex::Tornel::Physics::FixedVector2;

// Makes a new key object for player 1 at each call, so shifting the frames of one plan cannot
// reach a plan made earlier. The setter is a plain function pointer, which is why the lambdas
// passed here must not capture anything.
std::shared_ptr<InputKey> Key(std::int32_t frame, void (*set)(InputKey&)) {
    auto key = std::make_shared<InputKey>(1, frame);
    set(*key);
    return key;
}

// A plan of a move key, a clear-shot key and a Lock key, at fixed frames.
BotInputList SamplePlan(std::int32_t start) {
    // The gaps matter to the expected values below: a plan started at 41 has its keys at 41, 43
    // and 51, and the Lock frame is the one at which the plan ends.
    return {Key(start, [](InputKey& k) { k.Right = true; }),
            Key(start + 2, [](InputKey& k) { k.ClearShot = true; }),
            Key(start + 10, [](InputKey& k) { k.Lock = true; })};
}

// A strategy that succeeds with SamplePlan and a fixed miss value.
class ScriptedStrategy final : public IBotStrategy {
public:
    // The controller compares this value with the row's miss chance. A value below the chance
    // spoils the plan, while an equal one leaves it as it was.
    float GetCalculatedMissChance() override { return missValue; }
    PredictionResult Evaluate(std::int32_t, const Corvalis::Configuration::BotsSetting&) override {
        ++evaluations;
        return result;
    }
    // Starts on the frame after the last simulated one, so the frames of a plan follow from the
    // LastKeyFrame a test sets: 40 gives 41, 43 and 51.
    BotInputList GenerateInput(std::int32_t, StatesManager& statesManager) override {
        return SamplePlan(statesManager.LastKeyFrame + 1);
    }
    PredictionResult result = PredictionResult::Success;
    float missValue = 0.9f;
    // Counts planning attempts, which shows whether the controller planned again even when no keys
    // came of it.
    int evaluations = 0;
};

// A look-ahead strategy that records what it examines and answers from a script.
class RecordingStrategy final : public APredictionStrategy {
public:
    std::vector<std::int32_t> intervals;
    std::vector<std::size_t> queuedContacts;
    // Frame intervals count up from 0, so -1 matches none of them and the look-ahead runs to its
    // full length.
    std::int32_t breakAt = -1;

protected:
    PredictionResult Predict(PredictInfo& info, const Corvalis::Configuration::BotsSetting&) override {
        // Recorded before the answer is chosen, so the frame that breaks is listed too: a break at
        // interval 7 leaves the eight entries 0 to 7.
        intervals.push_back(info.FrameInterval());
        queuedContacts.push_back(static_cast<std::size_t>(ImaginedContacts()));
        // Answered in every run, so the tests that expect Inconclusive or a full list of intervals
        // also prove that a break at the first frame does not end the look-ahead.
        if (info.FrameInterval() == 0) return PredictionResult::Break;  // ignored at the first frame
        return info.FrameInterval() == breakAt ? PredictionResult::Break : PredictionResult::Inconclusive;
    }
};

// A look-ahead strategy that records the examined frames and, with scribble,
// then writes over what a strategy's test may write there.
class ScribblingStrategy final : public APredictionStrategy {
public:
    // Holds the fields that the scribbling overwrites, copied by value. The defaulted comparison
    // covers all of them, so two whole flights can be compared as vectors, and a new field joins
    // the comparison by being declared here.
    struct Seen {
        FixedVector2 shuttlePosition, shuttleVelocity;
        std::int32_t lastToucher;
        bool touchedGround;
        FixedVector2 onePosition, oneVelocity, twoPosition, twoVelocity;
        bool operator==(const Seen&) const = default;
    };
    explicit ScribblingStrategy(bool scribble) : scribble(scribble) {}
    std::vector<Seen> seen;

protected:
    PredictionResult Predict(PredictInfo& info, const Corvalis::Configuration::BotsSetting&) override {
        GameState& state = info.GameState;
        // The copy is taken before any writing, so an entry shows the frame as the look-ahead
        // delivered it. A write that leaked would appear in the entry of a later frame.
        seen.push_back({state.BallState.Position, state.BallState.Velocity,
                        state.BallState.LastPlayerIdToTouch, state.BallTouchedGround,
                        state.PlayerOne.Position, state.PlayerOne.Velocity, state.PlayerTwo.Position,
                        state.PlayerTwo.Velocity});
        if (scribble) {
            state.BallState.Position.Set(3, 3);
            state.BallState.Velocity.Set(-9, 9);
            state.BallState.LastPlayerIdToTouch = 1;
            // Inverts the flag instead of setting a fixed value, so the write is a real change
            // whatever the frame held.
            state.BallTouchedGround = !state.BallTouchedGround;
            state.PlayerOne.Position.Set(-1, 2);
            state.PlayerOne.Velocity.Set(4, 4);
            state.PlayerTwo.Position.Set(1, 2);
            state.PlayerTwo.Velocity.Set(-4, 4);
        }
        return PredictionResult::Inconclusive;
    }

private:
    bool scribble;
};

class PlannerTest : public CorvaTest::BotTest {
protected:
    PlannerTest() {
        // A local state is filled first and then handed to Prepare. Tests that need another flight
        // change the stored state through Current() or work on a copy of it.
        GameState state = CorvaTest::MakeMatchState();
        state.GamePhase = std::make_shared<CorvaTest::FakePhase>(GamePhaseKind::Playing);
        state.BallState.Position.Set(-2, 0);
        state.BallState.Velocity.Set(3, 1);
        states = &driver->Prepare(state);
    }
    // Returns a reference into the stored states, looked up anew at each call. Writing through it
    // changes the match itself, and after LastKeyFrame has changed it refers to another frame, so
    // a test must set LastKeyFrame first.
    GameState& Current() { return states->GetState(states->LastKeyFrame); }

    StatesManager* states = nullptr;
};

TEST_F(PlannerTest, ASpoiltPlanTakesTheModifiersWhoseDrawIsWithinTheirChance) {
    struct Case {
        const char* name;
        float actionChance, startChance, positionChance;
        // Listed in the order in which the modifiers are tried, by rising chance, and not in the
        // order of the three chance fields. In the last row the two chances of 0.1 each meet a
        // 0.5, and the action chance of 0.9 meets the 0.95.
        std::vector<float> draws;
        // Shifts of the move, shot and Lock keys.
        std::int32_t move, shot, lock;
    };
    // Delays of the row: shot 8, start 12, move 10. The modifiers are tried
    // smallest chance first; when none applies, the last of that order does.
    const std::vector<Case> cases = {
        {"only the start delay", 0.2f, 0.5f, 0.8f, {0.3f, 0.4f, 0.9f}, 12, 12, 12},
        {"action and position", 0.2f, 0.5f, 0.8f, {0.2f, 0.6f, 0.8f}, 10, 8, 8},
        {"all three", 0.2f, 0.5f, 0.8f, {0.0f, 0.0f, 0.0f}, 22, 20, 20},
        {"none: the position offset, last of equals", 0.0f, 0.0f, 0.0f, {0.5f, 0.5f, 0.5f}, 10, 0, 0},
        {"none: the largest chance", 0.9f, 0.1f, 0.1f, {0.5f, 0.5f, 0.95f}, 0, 8, 8},
    };
    // The second row shows that a draw equal to the chance counts: 0.2 against 0.2 applies the
    // shot delay and 0.8 against 0.8 the move delay, while 0.6 against 0.5 fails. The move key
    // gets 10, the shot and Lock keys 8.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& row = UseBotRow(2).Settings();
        row.SetMissActionDelayChance(c.actionChance);
        row.SetMissStartDelayChance(c.startChance);
        row.SetMissPositionOffsetChance(c.positionChance);
        row.SetStartShotFrameDelay(8);
        row.SetStartReactionFrameDelay(12);
        row.SetStopMoveFrameDelay(10);
        // No strategies are needed, because ApplyMissChance is called directly on a finished plan.
        const PredictionBotController controller(*driver->botState, {});
        random.values.assign(c.draws.begin(), c.draws.end());
        BotInputList plan = SamplePlan(100);
        controller.ApplyMissChance(plan);
        // The start delay shifts all three keys, the move delay just the move key, and the shot
        // delay both the shot and the Lock key. With all three applied, the move key shifts by 12
        // + 10 = 22 and the others by 12 + 8 = 20.
        EXPECT_EQ(plan[0]->keyFrame, 100 + c.move);
        EXPECT_EQ(plan[1]->keyFrame, 102 + c.shot);
        EXPECT_EQ(plan[2]->keyFrame, 110 + c.lock);
    }
}

TEST_F(PlannerTest, APlanIsSpoiltWhenItsMissValueIsBelowTheMissChance) {
    auto& row = UseBotRow(2).Settings();
    row.SetMissChance(0.5f);
    row.SetMissActionDelayChance(0.3f);
    row.SetMissStartDelayChance(0.6f);
    row.SetMissPositionOffsetChance(0.9f);
    row.SetStartReactionFrameDelay(12);
    auto strategy = std::make_shared<ScriptedStrategy>();
    strategy->missValue = 0.4f;
    PredictionBotController controller(*driver->botState, {strategy});
    states->LastKeyFrame = 40;
    // Lies far beyond the new plan's end. The exact list of frames expected below therefore also
    // proves that a new plan removes the keys still waiting from the old one.
    states->InputMixer.AddInput(std::make_shared<InputKey>(1, 300));  // an old plan's key
    // Declared before the subscription, because the callback holds a reference to it and locals
    // are destroyed in reverse order.
    std::vector<BotStrategySelected> selected;
    auto subscription = Orvex::Core::GlobalEventDispatcher::Subscribe<BotStrategySelected>(
        [&](const BotStrategySelected& event) { selected.push_back(event); });
    // The chances in rising order are 0.3, 0.6 and 0.9: 0.5 misses the first, 0.5 is within the
    // second, and 0.95 misses the third.
    random.values = {0.5f, 0.5f, 0.95f};  // only the start delay applies

    controller.OnFixedUpdate();

    const auto& keys = states->InputMixer.PlayerInputs()[1];
    std::vector<std::int32_t> frames;
    for (const auto& [frame, key] : keys) frames.push_back(frame);
    // The plan begins at 41 with keys at 41, 43 and 51, and the start delay of 12 moves them to
    // 53, 55 and 63. The end frame is taken after the shift, hence 63 and not 51.
    EXPECT_EQ(frames, (std::vector<std::int32_t>{53, 55, 63}));
    EXPECT_TRUE(keys.at(55)->ClearShot);
    EXPECT_EQ(controller.LastPredictionEndFrame(), 63);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].Strategy, strategy);
    EXPECT_TRUE(selected[0].IsMiss);

    // The plan lasts: no new plan until its Lock frame has passed.
    states->LastKeyFrame = 63;
    // At frame 63 the Lock frame has been reached but not passed, so the strategy is not asked
    // again. At 64 it is.
    controller.OnFixedUpdate();
    EXPECT_EQ(strategy->evaluations, 1);
    states->LastKeyFrame = 64;
    strategy->missValue = 0.5f;  // not below the chance: kept as planned
    controller.OnFixedUpdate();
    EXPECT_EQ(strategy->evaluations, 2);
    // Unshifted this time: the plan starts at 65, one after frame 64, and its Lock key comes ten
    // frames later.
    EXPECT_EQ(controller.LastPredictionEndFrame(), 75);
    EXPECT_FALSE(selected.back().IsMiss);
}

TEST_F(PlannerTest, TheOpponentsHitMakesANewPlanAtOnceAndTheBotsOwnDoesNot) {
    UseBotRow(2);
    auto strategy = std::make_shared<ScriptedStrategy>();
    strategy->result = PredictionResult::Inconclusive;
    {
        // The inner block ends the controller's life before the last event is sent, while the
        // strategy lives on so that its counter can still be read.
        PredictionBotController controller(*driver->botState, {strategy});
        // The two events differ in nothing but the player's id. One evaluation after both were
        // delivered means that id 0, the opponent, triggered it and id 1, the bot, did not.
        for (const std::int32_t id : {0, 1}) {
            PlayerState player = Current().PlayerOne;
            player.Id = id;
            driver->GameEvents().Enqueue(
                std::make_shared<Events::Game::GameEvents::ActionTriggered>(nullptr, player));
        }
        driver->GameEvents().OnUpdate(states->LastKeyFrame);
        driver->GameEvents().OnLateUpdate();
        EXPECT_EQ(strategy->evaluations, 1);
        // No strategy succeeded: no plan, and the next step plans again.
        EXPECT_EQ(controller.LastPredictionEndFrame(), -1);
        controller.OnFixedUpdate();
        EXPECT_EQ(strategy->evaluations, 2);
    }
    // A disposed controller no longer listens.
    PlayerState opponent = Current().PlayerOne;
    // Delivered in the same way as before. The count staying at 2 shows that the destroyed
    // controller was not called, which would otherwise touch a dead object.
    driver->GameEvents().Enqueue(
        std::make_shared<Events::Game::GameEvents::ActionTriggered>(nullptr, opponent));
    driver->GameEvents().OnUpdate(states->LastKeyFrame);
    EXPECT_EQ(strategy->evaluations, 2);
}

TEST_F(PlannerTest, TheLookAheadExaminesAtMost150FramesAndStopsAtALaterBreak) {
    UseBotRow(2);
    RecordingStrategy strategy;
    EXPECT_EQ(strategy.Evaluate(1, driver->botState->Settings()), PredictionResult::Inconclusive);
    ASSERT_EQ(strategy.intervals.size(), 150u);
    // Intervals are counted from 0, so 150 examined frames end at 149.
    EXPECT_EQ(strategy.intervals.back(), 149);

    strategy.intervals.clear();
    strategy.breakAt = 7;
    EXPECT_EQ(strategy.Evaluate(1, driver->botState->Settings()), PredictionResult::Break);
    EXPECT_EQ(strategy.intervals.size(), 8u);

    // Outside play the look-ahead gives up before it examines a single frame, so Predict is not
    // called and the list stays empty.
    Current().GamePhase = std::make_shared<CorvaTest::FakePhase>(GamePhaseKind::ScoreReaction);
    strategy.intervals.clear();
    EXPECT_EQ(strategy.Evaluate(1, driver->botState->Settings()), PredictionResult::Break);
    EXPECT_TRUE(strategy.intervals.empty());
}

TEST_F(PlannerTest, ImaginedContactsAreCountedAndLeaveTheMatchsQueuedEventsAlone) {
    // The order of steps below matters: LastKeyFrame is set to 5 before Current() is read, and the
    // event queued then carries frame 5. Moving on to frame 10 afterwards lets a wrongly restamped
    // event be noticed.
    UseBotRow(2);
    // The match's own floor contact, queued at frame 5 and not yet delivered.
    states->CopyStateToFrame(5, states->GetState(0));
    states->CopyStateToFrame(10, states->GetState(0));
    states->LastKeyFrame = 5;
    GameState landed = Current();
    landed.BallState.Position.Set(-2, -3);
    landed.BallState.Velocity.Set(0, -1);
    Corvalis::Simulation::BallController matchBall;
    matchBall.UpdatePhysics(landed, &driver->GameEvents());
    ASSERT_EQ(driver->GameEvents().QueuedEvents().size(), 1u);
    // Keeping the pointer lets the end of the test check that the very same event is still queued,
    // and not an equal one that replaced it.
    const auto matchEvent = driver->GameEvents().QueuedEvents()[0];
    EXPECT_EQ(matchEvent->KeyFrame, 5);

    // A look-ahead at frame 10 whose shuttle comes down early.
    states->LastKeyFrame = 10;
    states->CurrentKeyFrame = 10;
    Current().BallState.Position.Set(-2, -2.8);
    Current().BallState.Velocity.Set(0, -2);
    RecordingStrategy strategy;
    // Run twice, because a count carried over from the first evaluation would show as a first
    // entry above 0 in the second.
    for (int evaluation = 0; evaluation < 2; ++evaluation) {
        strategy.queuedContacts.clear();
        EXPECT_EQ(strategy.Evaluate(1, driver->botState->Settings()), PredictionResult::Inconclusive);
        // Contacts add up during one evaluation, from none at its start.
        EXPECT_EQ(strategy.queuedContacts.front(), 0u);
        // The shuttle reaches the floor early and goes on adding contacts as it lies there, so
        // well over a hundred gather within the 150 frames. None of them may appear in the match's
        // queue.
        EXPECT_GT(strategy.queuedContacts.back(), 100u);
    }
    ASSERT_EQ(driver->GameEvents().QueuedEvents().size(), 1u);
    EXPECT_EQ(driver->GameEvents().QueuedEvents()[0], matchEvent);
    EXPECT_EQ(matchEvent->KeyFrame, 5);
}

TEST_F(PlannerTest, TheLookAheadsShuttleMovesExactlyAsTheMatchsShuttle) {
    struct Case {
        const char* name;
        FixedVector2 position, velocity;
    };
    // The rows aim at the places where two versions of the same step could part: the sides and top
    // of the net, rest on the floor, and the minimum speed. The last two start at speeds of about
    // 0.502 and 0.5004.
    const Case cases[] = {
        {"a clear over the net", {-4, -1}, {7, 8}},
        {"into the net wall from the left", {-2, -2.5}, {6, 0.5}},
        {"into the net wall from the right", {2, -2.5}, {-6, 0.5}},
        {"onto the net's top", {-1, -0.8}, {2.5, 0.2}},
        {"a drop that rests on the floor", {1, -1}, {0.5, -3}},
        {"nearly still", {1.5, 0}, {0.001, 0}},
        {"around the minimum speed", {1, -2.9}, {0.36, 0.35}},
        {"just above the minimum speed", {1, -2.4}, {0.5, 0.02}},
    };
    RecordingStrategy strategy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState match = Current();
        match.BallState.Position = c.position;
        match.BallState.Velocity = c.velocity;
        GameState predicted = match;
        Corvalis::Simulation::BallController matchBall;
        // A dispatcher of its own that is never updated, so its events stay queued and their
        // number is the total over all 300 frames.
        Events::Game::KRNGameEventDispatcher matchEvents;
        strategy.BeginShuttleSteps(predicted);
        // One strategy object serves all the rows, so contacts are counted as the difference from
        // this reading.
        const std::int32_t before = strategy.ImaginedContacts();
        for (int frame = 0; frame < 300; ++frame) {
            matchBall.UpdatePhysics(match, &matchEvents);
            strategy.SimulateFrame(predicted);
            // Compared without any tolerance, and stopping at the first frame that differs, since
            // the frames after it would start from different values and say nothing new.
            ASSERT_EQ(predicted.BallState.Position, match.BallState.Position) << "frame " << frame;
            ASSERT_EQ(predicted.BallState.Velocity, match.BallState.Velocity) << "frame " << frame;
            ASSERT_EQ(predicted.BallTouchedGround, match.BallTouchedGround) << "frame " << frame;
        }
        // As many contacts as the match queued events.
        ASSERT_FALSE(matchEvents.QueuedEvents().empty());
        EXPECT_EQ(static_cast<std::size_t>(strategy.ImaginedContacts() - before),
                  matchEvents.QueuedEvents().size());
    }
}

// The examined frames share one state with the look-ahead's shuttle: what a
// strategy's test writes there reaches neither the next frames nor the
// flight, whether the strategy simulates the frames or replays another's.
TEST_F(PlannerTest, WhatAStrategysTestWritesReachesNeitherTheNextFramesNorTheFlight) {
    UseBotRow(2);
    // Into the net wall, then down to the floor: both kinds of contact.
    Current().BallState.Position.Set(-2, -2.5);
    Current().BallState.Velocity.Set(6, 0.5);
    Current().BallState.LastPlayerIdToTouch = 0;
    // A copy, kept to show at the end that the evaluations did not touch the stored state they
    // started from.
    const GameState before = Current();
    const auto& row = driver->botState->Settings();
    // The reference flight: the same look-ahead with nothing written into its frames. The later
    // runs are compared with what this one saw.
    ScribblingStrategy clean(false);
    ASSERT_EQ(clean.Evaluate(1, row), PredictionResult::Inconclusive);
    ASSERT_EQ(clean.seen.size(), 150u);
    EXPECT_GT(clean.ImaginedContacts(), 1);
    // Makes sure that the shuttle moves at all. With a motionless flight the comparisons below
    // would prove little.
    EXPECT_NE(clean.seen[40].shuttlePosition, clean.seen[0].shuttlePosition);

    ScribblingStrategy alone(true);
    ASSERT_EQ(alone.Evaluate(1, row), PredictionResult::Inconclusive);
    EXPECT_EQ(alone.seen, clean.seen) << "simulating for itself";
    EXPECT_EQ(alone.ImaginedContacts(), clean.ImaginedContacts());
    // Evaluate appends to the list, so it has to be emptied before the second flight is compared.
    alone.seen.clear();
    ASSERT_EQ(alone.Evaluate(1, row), PredictionResult::Inconclusive);
    EXPECT_EQ(alone.seen, clean.seen) << "the next evaluation";

    // Both orders are needed. Within one planning scope the first strategy simulates the frames
    // and the second replays them, so the writes are tried once on the simulating side and once on
    // the replaying side.
    for (const bool scribblerFirst : {true, false}) {
        SCOPED_TRACE(scribblerFirst ? "the scribbler simulates" : "the scribbler replays");
        ScribblingStrategy scribbler(true);
        ScribblingStrategy other(false);
        // Made anew for each order and alive during both evaluations, which is what lets the
        // second strategy replay the first one's frames.
        const APredictionStrategy::PlanningScope planning;
        for (ScribblingStrategy* strategy :
             scribblerFirst ? std::vector{&scribbler, &other} : std::vector{&other, &scribbler}) {
            ASSERT_EQ(strategy->Evaluate(1, row), PredictionResult::Inconclusive);
        }
        EXPECT_EQ(scribbler.seen, clean.seen);
        EXPECT_EQ(other.seen, clean.seen);
    }
    EXPECT_EQ(Current().BallState.Position, before.BallState.Position) << "the match's state is left alone";
    EXPECT_EQ(Current().BallState.Velocity, before.BallState.Velocity);
    EXPECT_EQ(Current().PlayerOne.Position, before.PlayerOne.Position);
}

// A tuning value changed between two evaluations: the next look-ahead
// flies with it, as the match's shuttle does from its next step.
TEST_F(PlannerTest, TheNextLookAheadFliesWithChangedTuning) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Nothing in the loop sets a value back, so the changes pile up: the floor row is flown with
    // the changed gravity, drag, minimum speed and net bounciness too.
    const Change changes[] = {
        {"gravity", [] { BallParameters::BallGravity().SetValue(OptionValue(-14.0f)); }},
        {"drag and minimum speed",
         [] {
             BallParameters::BallDrag().SetValue(OptionValue(0.3f));
             BallParameters::MinimumVelocity().SetValue(OptionValue(1.5f));
         }},
        {"net bounciness", [] { BallParameters::BallBounciness().SetValue(OptionValue(0.8f)); }},
        {"floor",
         [] {
             BallParameters::BallFloorDrag().SetValue(OptionValue(0.95f));
             BallParameters::BallFloorBounciness().SetValue(OptionValue(0.6f));
         }},
    };
    RecordingStrategy strategy;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        GameState match = Current();
        match.BallState.Position.Set(-2, -2.5);
        match.BallState.Velocity.Set(6, 0.5);
        GameState predicted = match;
        strategy.BeginShuttleSteps(predicted);  // an evaluation before the change
        change.apply();
        // Begins again from the same unstepped state. Values kept from the call before the change
        // would make the two shuttles part in the loop below.
        strategy.BeginShuttleSteps(predicted);
        Corvalis::Simulation::BallController matchBall;
        Events::Game::KRNGameEventDispatcher matchEvents;
        for (int frame = 0; frame < 150; ++frame) {
            matchBall.UpdatePhysics(match, &matchEvents);
            strategy.SimulateFrame(predicted);
            ASSERT_EQ(predicted.BallState.Position, match.BallState.Position) << "frame " << frame;
            ASSERT_EQ(predicted.BallState.Velocity, match.BallState.Velocity) << "frame " << frame;
        }
    }
}

TEST_F(PlannerTest, TheLandingTestEndsWithinTheLookAheadWhateverTheGravity) {
    struct Case {
        const char* name;
        float gravity;
        FixedVector2 position, velocity;
        PredictionResult expected;
    };
    // The bot is player 1 and its own half has positive x, so a landing at negative x succeeds.
    // Without gravity there is no landing to find, and the answer must be Inconclusive rather than
    // an endless search.
    const Case cases[] = {
        {"lands on the opponent's half", -9.81f, {-2, 1}, {-1, 0}, PredictionResult::Success},
        {"lands on the bot's own half", -9.81f, {2, 1}, {1, 0}, PredictionResult::Break},
        {"hits the net", -9.81f, {1, -2.5}, {-6, 0}, PredictionResult::Break},
        {"a positive gravity", 1.0f, {-2, 1}, {0, 0}, PredictionResult::Break},
        {"no gravity: never comes down", 0.0f, {-2, 1}, {0, 0}, PredictionResult::Inconclusive},
        {"no gravity, still flying up", 0.0f, {-2, 1}, {0, 1}, PredictionResult::Inconclusive},
    };
    RecordingStrategy strategy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every row, because the value stays in force until the next row replaces it.
        BallParameters::BallGravity().SetValue(OptionValue(c.gravity));
        GameState state = Current();
        state.BallState.Position = c.position;
        state.BallState.Velocity = c.velocity;
        EXPECT_EQ(strategy.PredictLanding(state), c.expected);
    }
}

}  // namespace
