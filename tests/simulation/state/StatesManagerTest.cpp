/*
 * Checks the rollback history of a match: a ring of game states in which each update builds the
 * next key frame from the last. The fixture prepares a history through FakeMatchDriver with
 * recording controllers and a rules step, and the tests then advance frames, add input keys and
 * compare the recorded calls, queued events and stored states. With a maximum history of N the
 * ring has N + 1 slots, and frame f lives in slot f % (N + 1). Later tests hand the slots from one
 * history to the next through a StateRing, which has to outlive the history that borrows from it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "core/events/EventRecords.h"
#include "platform/engine/Time.h"
#include "platform/util/Exceptions.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/StatesManager.h"
#include "support/SimulationFakes.h"
#include "support/SimulationPrinters.h"

using Corvalis::Simulation::GameControllerHooks;
using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::IPlayerController;
using Corvalis::Simulation::StateRing;
using Corvalis::Simulation::StatesManager;
using Events::Game::KRNGameEventDispatcher;
using Orvex::Tornel::Physics::ZRFloat;

namespace {

// What the player controllers and the rules step saw, in call order.
struct StepLog {
    std::vector<std::string> calls;
    // (frame, player, left, clear shot) of every key the controllers were given.
    struct SeenKey {
        std::int32_t frame;
        std::int32_t player;
        bool left;
        bool clearShot;
    };
    std::vector<SeenKey> keys;
    // Counts calls with and without a key. As there are two players, each simulated frame adds 2,
    // which makes this the measure of how many frames were run.
    std::int32_t updateInputCalls = 0;
};

// Writes each call into the log and leaves the game state alone, so whatever changes in a state
// comes from the simulation itself. It holds the log by reference, and the log must exist whenever
// a step runs.
class RecordingPlayerController final : public IPlayerController {
public:
    RecordingPlayerController(std::int32_t id, StepLog& log) : id(id), log(log) {}
    void UpdateInput(const InputKey* key, std::int32_t keyFrame, GameState&,
                     KRNGameEventDispatcher&) override {
        log.calls.push_back("input " + std::to_string(id));
        ++log.updateInputCalls;
        // A null key means the player has no input for this frame. The call is still counted
        // above, but no key is recorded.
        if (key != nullptr) log.keys.push_back({keyFrame, id, key->Left, key->ClearShot});
    }
    void UpdatePhysics(GameState&, KRNGameEventDispatcher&) override {
        log.calls.push_back("physics " + std::to_string(id));
    }
    void StepFrame(GameState&, KRNGameEventDispatcher&) override {
        log.calls.push_back("step " + std::to_string(id));
    }
    // Left empty because this controller registers no handlers. It also means that unsubscribing
    // writes nothing to the log.
    void UnsubscribeToEvents(KRNGameEventDispatcher&) override {}

private:
    std::int32_t id;
    StepLog& log;
};

class StatesManagerTest : public CorvaTest::SimulationTest {
protected:
    // A history of `maxHistory` (over `ring` when given) whose controllers
    // record into `steps`, whose rules step queues one event per frame, and
    // whose player one's Speed carries one modifier.
    StatesManager& Prepare(std::int32_t maxHistory = 600, Corvalis::Simulation::StateRing* ring = nullptr) {
        GameControllerHooks hooks;
        hooks.CreatePlayerController = [this](std::int32_t id, const PlayerState&, KRNGameEventDispatcher&) {
            return std::make_unique<RecordingPlayerController>(id, steps);
        };
        hooks.RulesStep = [this](GameState& state, KRNGameEventDispatcher& events) {
            steps.calls.push_back("rules");
            // Exactly one event per simulated frame makes the queue's length a count of frames,
            // which the rollback tests rely on.
            events.Enqueue(std::make_shared<Events::Game::GameEvents::PlayerDirectionChanged>(0));
            // Copies the generator's value rather than the pointer, so later reseeding cannot
            // alter what was recorded for this frame.
            seeds.push_back(*state.RandomGenerator);
        };
        GameState initial = CorvaTest::MakeMatchState();
        // The shuttle rests far from the net and the floor.
        initial.BallState.Position.Set(-4, 5);
        // The modifier gives each copied state a non-empty list, so the allocation tests cover
        // modifier storage and the blank-slot tests have something that must disappear.
        initial.PlayerOne.Speed.AddModifier(Orvex::Corvalis::Stats::AttributeModifier(
            ZRFloat(1), Orvex::Corvalis::Stats::AttributeModifierType::FlatIncrease));
        return driver.Prepare(initial, std::move(hooks), maxHistory, ring);
    }

    static std::shared_ptr<InputKey> Key(std::int32_t player, std::int32_t frame) {
        return std::make_shared<InputKey>(player, frame);
    }

    // Returns the failure's text so a test can compare the whole message. When nothing is thrown
    // the result is a plain marker, and the comparison fails with a readable difference.
    static std::string OutOfRangeText(StatesManager& history, std::int32_t frame) {
        try {
            (void)history.GetGameStateReadonly(frame);
        } catch (const Platform::ArgumentOutOfRangeException& error) {
            return error.what();
        }
        return "no failure";
    }

    // Declared before the logs and so destroyed after them. The recording controller writes to the
    // log only from its step methods, so destroying it does not touch steps.
    CorvaTest::FakeMatchDriver driver;
    StepLog steps;
    std::vector<Orvex::Tornel::Physics::RandomGenerator> seeds;
};

}  // namespace

TEST_F(StatesManagerTest, TheDefaultFixedStepIsFiftyHertz) {
    EXPECT_FLOAT_EQ(Platform::Time::FixedDeltaTime(), 0.02f);
    EXPECT_EQ(GameSettings::FixedDeltaTime().RawValue, 328);
}

TEST_F(StatesManagerTest, TheRingHoldsTheNewest601Frames) {
    StatesManager& history = Prepare();
    EXPECT_EQ(history.MaxHistory(), 600);
    // Frame 0 exists from the start, so 601 updates create frames 1 to 601. That is one more than
    // the ring can keep beside frame 0, and the last one overwrites slot 0.
    for (int i = 0; i < 601; ++i) history.UpdateNextFrame();

    ASSERT_EQ(history.LastKeyFrame, 601);
    // Each frame's match clock is its number of fixed steps.
    EXPECT_EQ(history.GetState(0).MatchDuration, GameSettings::FixedDeltaTime() * 601)
        << "slot 0 holds frame 601";
    EXPECT_EQ(history.GetGameStateReadonly(1).MatchDuration, GameSettings::FixedDeltaTime());
    EXPECT_EQ(history.GetGameStateReadonly(601).MatchDuration, GameSettings::FixedDeltaTime() * 601);
    EXPECT_EQ(OutOfRangeText(history, 0), "Frame 0 is out of history range. Must be [1, 601].");
    EXPECT_EQ(OutOfRangeText(history, 602), "Frame 602 is out of history range. Must be [1, 601].");
}

TEST_F(StatesManagerTest, FramesBelowZeroAreRefusedWhileTheRingIsYoung) {
    StatesManager& history = Prepare();
    for (int i = 0; i < 5; ++i) history.UpdateNextFrame();
    // The oldest readable frame is the last frame minus the maximum history, but not below 0: with
    // 5 frames, 5 - 600 is cut to 0.
    EXPECT_EQ(OutOfRangeText(history, -1), "Frame -1 is out of history range. Must be [0, 5].");
    EXPECT_THROW((void)history.GetState(-1), Platform::ArgumentOutOfRangeException);
    EXPECT_NO_THROW((void)history.GetGameStateReadonly(0));
}

// Pins the slot calculation at the wrap points and near the largest 32-bit frame number, for short
// and long rings, including a length that is a power of two.
TEST_F(StatesManagerTest, AFramesSlotIsItsNumberModuloTheRingsLength) {
    struct Case {
        std::int32_t maxHistory;
        std::vector<std::int32_t> frames;
    };
    // Frames this large could not be reached by stepping in a test. GetState accepts them because
    // it maps any non-negative number to a slot without checking the history range.
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    const std::vector<Case> cases = {
        {1, {0, 1, 2, 3, top - 1, top}},
        {2, {0, 2, 3, 5, 6, top - 2, top - 1, top}},
        {600, {0, 600, 601, 602, 1201, 1202, 601 * 3572343, 601 * 3572343 - 1, top - 601, top}},
        {999, {0, 999, 1000, 1001, 1000 * 2147483 - 1, 1000 * 2147483, top}},
    };
    for (const Case& c : cases) {
        StatesManager& history = Prepare(c.maxHistory);
        // Widened to 64 bits so that the remainder is calculated in the same width as a pointer
        // difference on 64-bit platforms.
        const std::int64_t length = static_cast<std::int64_t>(c.maxHistory) + 1;
        const GameState* first = &history.GetState(0);
        for (const std::int32_t frame : c.frames) {
            // The slots lie in one contiguous block, so the distance between two state addresses
            // is the slot index. For example, frame 1202 in a ring of 601 gives 0.
            EXPECT_EQ(&history.GetState(frame) - first, frame % length)
                << "frame " << frame << " in a ring of " << length;
        }
    }
}

TEST_F(StatesManagerTest, AFrameRunsItsPartsInOrderOnTheNextSlot) {
    StatesManager& history = Prepare();
    history.UpdateNextFrame();

    // Each stage runs for both players before the next stage begins, and the rules come last, so
    // they see the results of both players' steps.
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"input 0", "input 1", "physics 0", "physics 1", "step 0",
                                                     "step 1", "rules"}));
    EXPECT_EQ(history.LastKeyFrame, 1);
    EXPECT_EQ(history.CurrentKeyFrame, 1);
    EXPECT_EQ(history.GetState(0).MatchDuration, ZRFloat::Zero) << "frame 0 is left as it was";
    EXPECT_LT(history.GetState(1).BallState.Position.Y(), ZRFloat(5)) << "the shuttle fell in frame 1";
}

TEST_F(StatesManagerTest, EachFrameReseedsTheGeneratorWithTheFrameItIsMadeFrom) {
    StatesManager& history = Prepare();
    history.UpdateNextFrame();
    history.UpdateNextFrame();
    ASSERT_EQ(seeds.size(), 2u);
    // Frame 0 is a special case: it brings back the default generator words instead of seeding
    // with 0. The second update starts from frame 1, which becomes the Z word while W keeps its
    // default.
    EXPECT_EQ(seeds[0], Orvex::Tornel::Physics::RandomGenerator()) << "frame 0 restores the default words";
    EXPECT_EQ(seeds[1].Z(), 1u);
    EXPECT_EQ(seeds[1].W(), Orvex::Tornel::Physics::RandomGenerator::DefaultW);
}

TEST_F(StatesManagerTest, AKeyIsAppliedInTheStepOfItsFrame) {
    StatesManager& history = Prepare();
    // Moves to frame 1 first, so the keys added for frame 1 belong to the step that turns frame 1
    // into frame 2.
    history.UpdateNextFrame();
    auto left = Key(0, 1);
    left->Left = true;
    auto clear = Key(0, 1);
    clear->ClearShot = true;
    // Two separate keys for the same player and frame are merged into one, so the controller gets
    // a single key that has both flags set.
    driver.AddInput(left);
    driver.AddInput(clear);
    driver.AddInput(Key(1, 3));

    history.UpdateNextFrame();
    ASSERT_EQ(steps.keys.size(), 1u);
    EXPECT_EQ(steps.keys[0].frame, 1);
    EXPECT_TRUE(steps.keys[0].left);
    EXPECT_TRUE(steps.keys[0].clearShot) << "both keys of the frame arrive merged";

    // This update goes from frame 2 to frame 3 and finds no key. The one after it starts from
    // frame 3, which is where player 1's key belongs.
    history.UpdateNextFrame();
    EXPECT_EQ(steps.keys.size(), 1u) << "player 1's key waits for frame 3";
    history.UpdateNextFrame();
    ASSERT_EQ(steps.keys.size(), 2u);
    EXPECT_EQ(steps.keys[1].player, 1);
}

TEST_F(StatesManagerTest, WithoutTheSwitchALateKeyIsStoredButNeverApplied) {
    StatesManager& history = Prepare();
    for (int i = 0; i < 10; ++i) history.UpdateNextFrame();
    // Taken before the late key is added. The next update may add only one event, so a rerun of
    // old frames would show up as a larger difference.
    const std::size_t queued = driver.GameEvents().QueuedEvents().size();
    auto late = Key(0, 5);
    late->Left = true;
    driver.AddInput(late);

    steps.updateInputCalls = 0;
    history.UpdateNextFrame();

    EXPECT_EQ(steps.updateInputCalls, 2) << "one frame, two players";
    EXPECT_TRUE(steps.keys.empty());
    EXPECT_EQ(driver.GameEvents().QueuedEvents().size(), queued + 1) << "nothing was cancelled";
    // The key is kept under its own frame number even though that frame has already been played,
    // so it can be found there but has no effect.
    EXPECT_EQ(history.InputMixer.PlayerInputs()[0].count(5), 1u);
}

TEST_F(StatesManagerTest, WithTheSwitchALateKeyCancelsLaterEventsAndSimulatesAgain) {
    StatesManager& history = Prepare();
    // Rollback is off unless it is switched on, as the test above shows, so a test of the rewind
    // has to ask for it.
    history.SetRollbackEnabled(true);
    for (int i = 0; i < 10; ++i) history.UpdateNextFrame();
    // One event per frame, stamped with the frame it was simulated from: 0 to 9.
    ASSERT_EQ(driver.GameEvents().QueuedEvents().size(), 10u);
    auto late = Key(0, 5);
    late->Left = true;
    driver.AddInput(late);

    steps.updateInputCalls = 0;
    history.UpdateNextFrame();

    // A key for frame 5 first matters in the step from 5 to 6. Frames 6 to 10 are therefore
    // rebuilt, 5 steps, and frame 11 follows: 6 steps × 2 players = 12 calls.
    EXPECT_EQ(steps.updateInputCalls, 2 * (5 + 1)) << "frames 6 to 10 again, then frame 11";
    ASSERT_EQ(steps.keys.size(), 1u);
    EXPECT_EQ(steps.keys[0].frame, 5);
    EXPECT_EQ(history.LastKeyFrame, 11);
    const auto& events = driver.GameEvents().QueuedEvents();
    // Of the stamps 0 to 9, those after 5 are cancelled, which leaves 6 events. The 6 steps made
    // from frames 5 to 10 add one each, giving 12.
    ASSERT_EQ(events.size(), 6u + 6u) << "frames 0 to 5 kept, 5 to 10 queued again";
    EXPECT_EQ(events[5]->KeyFrame, 5);
    // Stamp 5 now appears twice, because the event stamped with the late key's own frame is kept
    // and the step from frame 5 queues another.
    EXPECT_EQ(events[6]->KeyFrame, 5) << "the re-simulated frame 6 is stamped from frame 5";
    EXPECT_EQ(events.back()->KeyFrame, 10);
}

TEST_F(StatesManagerTest, ARewindReachesBackOnlyAsFarAsTheRingHolds) {
    // Eleven slots and 30 updates leave frames 20 to 30 in the ring, so frame 2, where the key
    // belongs, was overwritten long ago.
    StatesManager& history = Prepare(10);
    history.SetRollbackEnabled(true);
    for (int i = 0; i < 30; ++i) history.UpdateNextFrame();
    driver.AddInput(Key(0, 2));

    steps.updateInputCalls = 0;
    history.UpdateNextFrame();

    // The rewind starts from frame 20 instead of frame 2: frames 21 to 30 are rebuilt, 10 steps,
    // and then frame 31 is made, 11 steps × 2 players = 22 calls.
    EXPECT_EQ(steps.updateInputCalls, 2 * (10 + 1)) << "from frame 20, the oldest held, not from frame 2";
    EXPECT_EQ(history.LastKeyFrame, 31);
    // After frame 31 the readable range is 21 to 31. Frame 21 is the oldest, and its clock shows
    // that rebuilding did not count any time twice.
    EXPECT_EQ(history.GetGameStateReadonly(21).MatchDuration, GameSettings::FixedDeltaTime() * 21);
}

TEST_F(StatesManagerTest, TheMatchClockStopsInTheMatchEndPhase) {
    GameState initial = CorvaTest::MakeMatchState();
    initial.BallState.Position.Set(-4, 5);
    initial.GamePhase = std::make_shared<CorvaTest::FakePhase>(Gameplay::Phases::GamePhaseKind::MatchEnd);
    // Prepared directly on the driver, without the recording hooks, because only the phase of the
    // starting state matters here.
    StatesManager& history = driver.Prepare(initial);
    history.UpdateNextFrame();
    EXPECT_EQ(history.GetLastGameStateReadonly().MatchDuration, ZRFloat::Zero);
}

TEST_F(StatesManagerTest, AfterTheFirstLapSavingAFrameAllocatesNothing) {
    StatesManager& history = Prepare(600);
    // One full lap writes each of the 601 slots, so the slot about to be refilled already has
    // storage for the modifier list.
    for (int i = 0; i < 601; ++i) history.UpdateNextFrame();
    std::size_t allocations = 0;
    {
        // The count is read inside the scope and checked outside it, so allocations made by the
        // test macros are not included.
        CorvaTest::AllocationScope scope;
        history.CopyStateToFrame(history.LastKeyFrame + 1, history.GetState(history.LastKeyFrame));
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u);
}

// A slot as a new ring's: a default state's values and references.
void ExpectBlank(const GameState& slot) {
    EXPECT_EQ(slot.GamePhase, nullptr);
    EXPECT_EQ(slot.RandomGenerator, nullptr);
    EXPECT_EQ(slot.MatchDuration, ZRFloat::Zero);
    EXPECT_EQ(slot.WinnerID, 0);
    EXPECT_EQ(slot.BallState.Position.Y(), ZRFloat::Zero);
    EXPECT_EQ(slot.PlayerOne.CurrentActionInput, nullptr);
    EXPECT_EQ(slot.PlayerOne.ActionInputs()[0], nullptr);
    EXPECT_EQ(slot.PlayerTwo.StaminaState(), nullptr);
    EXPECT_TRUE(slot.PlayerOne.Speed.Modifiers().empty());
    EXPECT_EQ(slot.PlayerOne.Speed.RawValue(), ZRFloat::Zero);
    EXPECT_EQ(slot.NetWallHeight.RawValue(), ZRFloat::Zero);
}

TEST_F(StatesManagerTest, AKeptRingGetsItsSlotsBackBlankWithoutTheMatchsObjects) {
    StateRing ring;
    // A weak pointer observes the phase without owning it, so it expires once the last state that
    // refers to it lets go.
    std::weak_ptr<Gameplay::Phases::AGamePhase> phase;
    {
        StatesManager& history = Prepare(600, &ring);
        EXPECT_EQ(ring.Size(), 0u) << "the history holds the slots";
        // 650 frames go past one lap, so slots that were written twice are handed back as well.
        for (int i = 0; i < 650; ++i) history.UpdateNextFrame();
        ASSERT_EQ(history.GetLastGameStateReadonly().PlayerOne.Speed.Modifiers().size(), 1u);
        phase = history.GetLastGameStateReadonly().GamePhase;
        // Dropping the history returns its slots to the ring and releases the objects they
        // referred to. Only after this can the phase expire and the ring report 601 slots.
        driver.DropHistory();
    }
    EXPECT_TRUE(phase.expired()) << "no slot keeps the match's phase alive";
    ASSERT_EQ(ring.Size(), 601u);

    StatesManager& history = Prepare(600, &ring);
    // Starts at 1 because slot 0 already holds the new match's starting state and is not expected
    // to be blank.
    for (std::int32_t slot = 1; slot <= 600; ++slot) {
        SCOPED_TRACE(slot);
        ExpectBlank(history.GetState(slot));
    }
    driver.DropHistory();  // before the ring goes
}

// Plays 700 frames on a new ring and on a reused one and compares them frame by frame, so a value
// left over from the earlier match would show as a difference.
TEST_F(StatesManagerTest, AHistoryOverAKeptRingPlaysAsOverANewOneAndAllocatesNoStateMemory) {
    struct Frame {
        ZRFloat duration;
        ZRFloat shuttleY;
        std::size_t modifiers;
    };
    const auto play = [&](StatesManager& history) {
        std::vector<Frame> frames;
        // 700 frames exceed the 601 slots, so the comparison covers the first lap as well as slots
        // being overwritten.
        for (int i = 0; i < 700; ++i) {
            history.UpdateNextFrame();
            const GameState& state = history.GetLastGameStateReadonly();
            frames.push_back({state.MatchDuration, state.BallState.Position.Y(),
                              state.PlayerOne.Speed.Modifiers().size()});
        }
        return frames;
    };
    const std::vector<Frame> fresh = play(Prepare(600));

    StateRing ring;
    (void)play(Prepare(600, &ring));
    // Discards what the first two runs logged. The comparison below uses only the Frame records,
    // not these logs.
    steps = {};
    seeds.clear();
    StatesManager& history = Prepare(600, &ring);
    std::size_t allocations = 0;
    {
        CorvaTest::AllocationScope scope;
        // Copies each frame into the one after it, which writes slots 1 to 600 once. These slots
        // are blank again but still have their list storage, so no copy needs to allocate.
        for (std::int32_t frame = 0; frame < 600; ++frame)
            history.CopyStateToFrame(frame + 1, history.GetState(frame));
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u) << "a kept slot refills its modifier storage in place";
    // The loop above did not write slot 0, which still holds the starting state. Setting the last
    // key frame to 0 makes the next update build frame 1 from it, over the copies.
    history.LastKeyFrame = 0;

    const std::vector<Frame> kept = play(history);
    ASSERT_EQ(kept.size(), fresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(kept[i].duration, fresh[i].duration);
        EXPECT_EQ(kept[i].shuttleY, fresh[i].shuttleY);
        EXPECT_EQ(kept[i].modifiers, fresh[i].modifiers);
    }
    driver.DropHistory();  // before the ring goes
}

TEST_F(StatesManagerTest, ALeasedRingComesBackWithItsSlotsAndTwoLeasesAtOnceAreTwoRings) {
    const StateRing* first = nullptr;
    {
        StateRing::Leased ring = StateRing::Lease();
        // Only the address is remembered, to recognise the same ring when it is leased again.
        first = ring.get();
        (void)Prepare(600, ring.get());
        StateRing::Leased other = StateRing::Lease();
        EXPECT_NE(other.get(), first) << "the spare is out";
        // The order matters: the history gives its slots back to the ring first, then the first
        // ring goes home and becomes the spare. The second ring finds that place taken.
        driver.DropHistory();  // before the ring goes
        ring.reset();          // home, with its slots
        other.reset();         // the spare is home: dropped
    }
    StateRing::Leased again = StateRing::Lease();
    // Leased while the other lease is still held, so the spare is not available and a new, empty
    // ring must be made.
    StateRing::Leased fresh = StateRing::Lease();
    EXPECT_EQ(fresh->Size(), 0u);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->Size(), 601u) << "the slots the last history left";
    StatesManager& history = Prepare(600, again.get());
    ExpectBlank(history.GetState(600));
    driver.DropHistory();
}

TEST_F(StatesManagerTest, ARingServesOneHistoryAtATime) {
    StateRing ring;
    (void)Prepare(600, &ring);
    // A separate controller is built because a second history is constructed directly here, while
    // the driver's own history still holds the ring.
    auto controller = std::make_unique<Corvalis::Simulation::GameController>(CorvaTest::MakeMatchState(),
                                                                             driver.GameEvents());
    EXPECT_THROW(
        StatesManager(CorvaTest::MakeMatchState(), std::move(controller), 600, driver.GameEvents(), ring),
        Platform::InvalidOperationException);
    driver.DropHistory();
    // The ring gets its 601 slots back from the first history, so the refused constructor neither
    // took slots nor left the ring marked as used.
    EXPECT_EQ(ring.Size(), 601u) << "the refused history took nothing";
}

TEST_F(StatesManagerTest, RollbackFromFrameRunsTheFramesAgainWithoutTouchingTheQueue) {
    StatesManager& history = Prepare();
    for (int i = 0; i < 8; ++i) history.UpdateNextFrame();
    // Delivers the events of the first 8 frames so that the queue is empty. What is counted
    // afterwards comes from the rollback alone.
    driver.GameEvents().OnUpdate(100);
    driver.GameEvents().OnLateUpdate();

    // Frame 5 is kept as the starting point, and frames 6, 7 and 8 are made again from it. Unlike
    // a rewind caused by a late key, this cancels no queued events.
    history.RollbackFromFrame(5);

    EXPECT_EQ(history.LastKeyFrame, 8);
    EXPECT_EQ(driver.GameEvents().QueuedEvents().size(), 3u) << "frames 6 to 8 queued their events again";
    // Frame 9 has not been simulated yet, so there is no state to start from and the call is
    // refused.
    EXPECT_THROW(history.RollbackFromFrame(9), Platform::ArgumentOutOfRangeException);
}

// The core's record of a starting step names ::GameState; the driver
// publishes it with the history's current state, which the record copies.
TEST_F(StatesManagerTest, TheStepStartRecordCarriesACopyOfTheCurrentState) {
    StatesManager& history = Prepare();
    history.UpdateNextFrame();
    const Orvex::Corvalis::Events::Match::FixedUpdateStarting record(history.GetCurrentGameStateReadonly(),
                                                                     history.LastKeyFrame);
    history.UpdateNextFrame();
    ASSERT_NE(record.GameState, nullptr);
    // The record was built while the last key frame was 1. The second update moved the history to
    // frame 2, but the number in the record stays.
    EXPECT_EQ(record.KeyFrame, 1);
    EXPECT_EQ(record.GameState->MatchDuration, GameSettings::FixedDeltaTime()) << "frame 1's clock, kept";
}
