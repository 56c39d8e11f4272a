#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "options/OptionValue.h"
#include "platform/engine/Time.h"
#include "simulation/physics/BallController.h"
#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"
#include "support/SimulationPrinters.h"

using Corvalis::DevTools::OptionValue;
using Corvalis::Simulation::BallController;
using Corvalis::Simulation::BrelmontBallPhysics;
using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::WorldBoundaries;
using Events::Game::KRNGameEventDispatcher;
using Events::Game::GameEvents::BallGroundCollided;
using Events::Game::GameEvents::BallNetCollided;
using Orvex::Corvalis::Debug::BallParameters;
using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;
using Net = WorldBoundaries::Net;

namespace {

ZRFloat BallRaw(std::int64_t raw) { return ZRFloat::FromRaw(raw); }

// Fixed shuttle tuning, so the flights below depend on the physics alone.
class BallPhysicsTest : public CorvaTest::SimulationTest {
protected:
    BallPhysicsTest() {
        SetFlightTuning();
        configuration.gameplayPhysics[0] = 0.5f;
        GameSettings::BallSettings.LoadFromConfig();
        state = CorvaTest::MakeMatchState();
    }

    // The tuning every flight starts from (make_shuttle_flights.py's Tuning).
    static void SetFlightTuning() {
        BallParameters::BallGravity().SetValue(OptionValue(-9.81f));
        BallParameters::BallDrag().SetValue(OptionValue(0.9f));
        BallParameters::MinimumVelocity().SetValue(OptionValue(0.5f));
        BallParameters::BallBounciness().SetValue(OptionValue(0.3f));
        BallParameters::BallFloorBounciness().SetValue(OptionValue(0.3f));
        BallParameters::BallFloorDrag().SetValue(OptionValue(0.6f));
        GeneralParameters::NetHeight().SetValue(OptionValue(1.5f));
        Platform::Time::SetFixedDeltaTime(0.02f);
    }

    // One line of a flight table: "frame raw-x raw-y raw-vx raw-vy contacts".
    [[nodiscard]] std::string StepAndDescribe(int frame, BallController& controller) {
        const std::size_t before = events.QueuedEvents().size();
        controller.UpdatePhysics(state, &events);
        const BallState& ball = state.BallState;
        std::ostringstream line;
        line << frame << ' ' << ball.Position.X().RawValue << ' ' << ball.Position.Y().RawValue << ' '
             << ball.Velocity.X().RawValue << ' ' << ball.Velocity.Y().RawValue;
        for (const std::string& kind : EventsSince(before)) line << ' ' << kind;
        line << '\n';
        return line.str();
    }

    // The kinds of the events queued since `from`, in order.
    [[nodiscard]] std::vector<std::string> EventsSince(std::size_t from) const {
        std::vector<std::string> kinds;
        const auto& queued = events.QueuedEvents();
        for (std::size_t i = from; i < queued.size(); ++i) {
            if (const auto* net = dynamic_cast<const BallNetCollided*>(queued[i].get())) {
                kinds.push_back(net->CollidedWithTop ? "net-top" : "net-wall");
            } else if (dynamic_cast<const BallGroundCollided*>(queued[i].get()) != nullptr) {
                kinds.push_back("floor");
            } else {
                kinds.push_back("other");
            }
        }
        return kinds;
    }

    GameState state;
    KRNGameEventDispatcher events;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Two kinds of flight tables follow. The golden files shuttle_flight.txt and
// shuttle_flight_tuning_changes.txt were written from this code's own output:
// they are change detectors, which catch any change of a flight but not a
// flight that was wrong from the start. shuttle_flights_by_rule.txt was
// written by make_shuttle_flights.py, a rebuild of the fixed-point number and
// the shuttle's rules that shares nothing with this code: its flights are the
// independent check (its flights "over the net" and "tuning changed
// mid-flight" are the two golden flights, and agree with them frame for
// frame).

// Change detector: the raw positions of a 2 s flight over the net, bouncing
// on the far side, against the committed golden file. On a mismatch the
// actual table is printed whole, so a change the rules call for is a
// one-file update.
TEST_F(BallPhysicsTest, AFlightMatchesTheGoldenRawPositions) {
    state.BallState.Position.Set(-5, ZRFloat::FromNumber(-1.2f));
    state.BallState.Velocity.Set(7, 6);
    BallController controller;

    std::ostringstream actual;
    actual << "# frame raw-x raw-y raw-vx raw-vy contacts\n";
    for (int frame = 1; frame <= 100; ++frame) {
        const std::size_t before = events.QueuedEvents().size();
        controller.UpdatePhysics(state, &events);
        const BallState& ball = state.BallState;
        actual << frame << ' ' << ball.Position.X().RawValue << ' ' << ball.Position.Y().RawValue << ' '
               << ball.Velocity.X().RawValue << ' ' << ball.Velocity.Y().RawValue;
        for (const std::string& kind : EventsSince(before)) actual << ' ' << kind;
        actual << '\n';
    }

    const std::string golden = ReadFile(CORVA_SIMULATION_FIXTURES "/shuttle_flight.txt");
    EXPECT_EQ(actual.str(), golden) << "actual flight:\n" << actual.str();
}

// Change detector: tuning values and the engine's fixed step changed in the
// middle of a flight, each before a chosen frame's step: the table of raw
// positions shows the frame from which each change acts (the next step),
// against a committed golden file.
TEST_F(BallPhysicsTest, TuningChangedMidFlightActsFromTheNextStep) {
    struct Change {
        int beforeFrame;
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {6, "gravity", [] { BallParameters::BallGravity().SetValue(OptionValue(-14.0f)); }},
        {9, "drag", [] { BallParameters::BallDrag().SetValue(OptionValue(0.4f)); }},
        {12, "net bounciness", [] { BallParameters::BallBounciness().SetValue(OptionValue(0.7f)); }},
        {15, "fixed step", [] { Platform::Time::SetFixedDeltaTime(0.015625f); }},
        {20, "floor drag and bounciness",
         [] {
             BallParameters::BallFloorDrag().SetValue(OptionValue(0.9f));
             BallParameters::BallFloorBounciness().SetValue(OptionValue(0.55f));
         }},
        {40, "minimum speed", [] { BallParameters::MinimumVelocity().SetValue(OptionValue(2.5f)); }},
        {50, "gravity again", [] { BallParameters::BallGravity().SetValue(OptionValue(-6.0f)); }},
    };
    state.BallState.Position.Set(-2, ZRFloat::FromNumber(-1.8f));
    state.BallState.Velocity.Set(5, 3);
    BallController controller;

    std::ostringstream actual;
    actual << "# frame raw-x raw-y raw-vx raw-vy contacts\n";
    for (int frame = 1; frame <= 70; ++frame) {
        for (const Change& change : changes) {
            if (change.beforeFrame != frame) continue;
            change.apply();
            actual << "# " << change.what << " changed\n";
        }
        const std::size_t before = events.QueuedEvents().size();
        controller.UpdatePhysics(state, &events);
        const BallState& ball = state.BallState;
        actual << frame << ' ' << ball.Position.X().RawValue << ' ' << ball.Position.Y().RawValue << ' '
               << ball.Velocity.X().RawValue << ' ' << ball.Velocity.Y().RawValue;
        for (const std::string& kind : EventsSince(before)) actual << ' ' << kind;
        actual << '\n';
    }

    const std::string golden = ReadFile(CORVA_SIMULATION_FIXTURES "/shuttle_flight_tuning_changes.txt");
    EXPECT_EQ(actual.str(), golden) << "actual flight:\n" << actual.str();
}

// Independent: flights over the net top, into the net wall from either side,
// about the minimum speed (with a component short enough for the vector
// length's precise branch) and with tuning changed mid-flight, against the
// tables make_shuttle_flights.py stepped by the rules. The starts and changes
// here are those of the script's FLIGHTS; each flight starts from the
// fixture's tuning.
TEST_F(BallPhysicsTest, FlightsMatchAnIndependentRebuildOfTheRules) {
    struct Change {
        int beforeFrame;
        const char* what;
        std::function<void()> apply;
    };
    struct Flight {
        const char* name;
        std::int64_t x, y, vx, vy;  // raw
        int frames;
        std::vector<Change> changes;
    };
    const std::int64_t one = ZRFloat::OneL;
    const Flight flights[] = {
        {"over the net", -5 * one, ZRFloat::FromNumber(-1.2f).RawValue, 7 * one, 6 * one, 100, {}},
        {"into the net wall", -1 * one, -2 * one, 5 * one, 1 * one, 40, {}},
        {"a slow lob about the minimum speed",
         -4 * one,
         2 * one,
         ZRFloat::FromNumber(0.05f).RawValue,
         ZRFloat::FromNumber(0.3f).RawValue,
         30,
         {}},
        {"tuning changed mid-flight",
         -2 * one,
         ZRFloat::FromNumber(-1.8f).RawValue,
         5 * one,
         3 * one,
         70,
         {{6, "gravity", [] { BallParameters::BallGravity().SetValue(OptionValue(-14.0f)); }},
          {9, "drag", [] { BallParameters::BallDrag().SetValue(OptionValue(0.4f)); }},
          {12, "net bounciness", [] { BallParameters::BallBounciness().SetValue(OptionValue(0.7f)); }},
          {15, "fixed step", [] { Platform::Time::SetFixedDeltaTime(0.015625f); }},
          {20, "floor drag and bounciness",
           [] {
               BallParameters::BallFloorDrag().SetValue(OptionValue(0.9f));
               BallParameters::BallFloorBounciness().SetValue(OptionValue(0.55f));
           }},
          {40, "minimum speed", [] { BallParameters::MinimumVelocity().SetValue(OptionValue(2.5f)); }},
          {50, "gravity again", [] { BallParameters::BallGravity().SetValue(OptionValue(-6.0f)); }}}},
        {"from the right, tuning changed",
         3 * one,
         -2 * one,
         -9 * one,
         2 * one,
         60,
         {{5, "gravity", [] { BallParameters::BallGravity().SetValue(OptionValue(-14.0f)); }},
          {8, "net bounciness", [] { BallParameters::BallBounciness().SetValue(OptionValue(0.7f)); }},
          {12, "fixed step", [] { Platform::Time::SetFixedDeltaTime(0.015625f); }},
          {25, "minimum speed", [] { BallParameters::MinimumVelocity().SetValue(OptionValue(2.5f)); }}}},
    };

    const std::string byRule = ReadFile(CORVA_SIMULATION_FIXTURES "/shuttle_flights_by_rule.txt");
    ASSERT_FALSE(byRule.empty()) << "missing shuttle_flights_by_rule.txt";
    for (const Flight& flight : flights) {
        SCOPED_TRACE(flight.name);
        const std::string header = std::string("== ") + flight.name + "\n";
        const std::size_t begin = byRule.find(header);
        ASSERT_NE(begin, std::string::npos) << "no flight named so in the file";
        const std::size_t from = begin + header.size();
        const std::size_t end = byRule.find("== ", from);
        const std::string expected =
            byRule.substr(from, end == std::string::npos ? std::string::npos : end - from);

        SetFlightTuning();
        state = CorvaTest::MakeMatchState();
        state.BallState.Position.Set(BallRaw(flight.x), BallRaw(flight.y));
        state.BallState.Velocity.Set(BallRaw(flight.vx), BallRaw(flight.vy));
        BallController controller;
        std::string actual;
        for (int frame = 1; frame <= flight.frames; ++frame) {
            for (const Change& change : flight.changes) {
                if (change.beforeFrame != frame) continue;
                change.apply();
                actual += std::string("# ") + change.what + " changed\n";
            }
            actual += StepAndDescribe(frame, controller);
        }
        EXPECT_EQ(actual, expected) << "actual flight:\n" << actual;
    }
}

TEST_F(BallPhysicsTest, DragStartsAtTheMinimumVelocity) {
    const FixedVector2 velocity(ZRFloat::FromNumber(0.5f), 0);
    BallParameters::MinimumVelocity().SetValue(OptionValue(velocity.Magnitude().ToFloat()));
    state.BallState.Velocity = velocity;
    BrelmontBallPhysics::ApplyDrag(state.BallState);
    // The drag per step is 0.9f (raw 14746) × 0.02f (raw 328) = raw 295; 0.5
    // (raw 8192) loses 8192 × 295 >> 14 = 147 (147.5, floored).
    EXPECT_EQ(state.BallState.Velocity.X().RawValue, 8045) << "exactly at the minimum: slowed";

    BallParameters::MinimumVelocity().SetValue(OptionValue((velocity.Magnitude() + BallRaw(1)).ToFloat()));
    state.BallState.Velocity = velocity;
    BrelmontBallPhysics::UpdateBallStatePhysics(state.BallState);
    EXPECT_EQ(state.BallState.Velocity.X(), velocity.X()) << "below the minimum: only gravity acts";
    // Gravity -9.81f (raw -160727) × mass 1 × 0.02f (raw 328) = -52718456 >> 14,
    // floored: raw -3218.
    EXPECT_EQ(state.BallState.Velocity.Y().RawValue, -3218);
}

TEST_F(BallPhysicsTest, CrossingTheNetWallFromTheLeftBouncesBackWithOneEvent) {
    const ZRFloat radius = state.BallState.Radius();
    BallState last = state.BallState.DeepCopy();
    last.Position.Set(Net::LeftEdge - radius, -2);  // right edge exactly on the wall
    state.BallState.Position.Set(Net::LeftEdge - radius + BallRaw(100), -2);
    state.BallState.Velocity.Set(6, -1);

    EXPECT_TRUE(BrelmontBallPhysics::TryHandleNetCollision(state, last, &events));

    // Put back to the wall's left face (raw -1409, 0.086) less the radius
    // (0.53f, raw 8684) less the gap (0.01f, raw 164): raw -10257.
    EXPECT_EQ(state.BallState.Position.X().RawValue, -10257);
    // 6 (raw 98304) times -0.3f (raw -4915): raw -29490, exactly.
    EXPECT_EQ(state.BallState.Velocity.X().RawValue, -29490);
    EXPECT_EQ(state.BallState.Velocity.Y(), ZRFloat::Zero);
    EXPECT_EQ(EventsSince(0), std::vector<std::string>{"net-wall"});
    const auto& event = dynamic_cast<const BallNetCollided&>(*events.QueuedEvents()[0]);
    EXPECT_EQ(event.Velocity, state.BallState.Velocity);
}

TEST_F(BallPhysicsTest, ACrossingThatDoesNotMoveTowardsTheNetIsOnlyPutBack) {
    const ZRFloat radius = state.BallState.Radius();
    BallState last = state.BallState.DeepCopy();
    last.Position.Set(Net::RightEdge + radius, -2);
    state.BallState.Position.Set(Net::RightEdge + radius - BallRaw(50), -2);
    state.BallState.Velocity.Set(1, 0);

    EXPECT_TRUE(BrelmontBallPhysics::TryHandleNetCollision(state, last, &events)) << "a contact all the same";
    // The right face (raw 1409) plus the radius (raw 8684) plus the gap (raw 164).
    EXPECT_EQ(state.BallState.Position.X().RawValue, 10257);
    EXPECT_EQ(state.BallState.Velocity, FixedVector2(1, 0));
    EXPECT_TRUE(events.QueuedEvents().empty());
}

TEST_F(BallPhysicsTest, AShuttleAboveTheNetCrossesWithoutAWallContact) {
    BallState last = state.BallState.DeepCopy();
    last.Position.Set(-1, 2);
    state.BallState.Position.Set(1, 2);
    state.BallState.Velocity.Set(5, 0);
    EXPECT_FALSE(BrelmontBallPhysics::TryHandleNetCollision(state, last, &events));
    EXPECT_EQ(state.BallState.Position, FixedVector2(1, 2));
}

TEST_F(BallPhysicsTest, TheNetTopDampensFromASquaredSpeedOfThirty) {
    struct Case {
        const char* name;
        std::int64_t vy;
        bool dampened;
        std::int64_t vxAfter, vyAfter;  // raw
    };
    // (raw 80000, raw 40658) has a squared magnitude of exactly 30. The
    // dampening effect 0.5 (raw 8192) halves each raw component, flooring:
    // 40658 / 2 = 20329.
    const Case cases[] = {{"exactly 30", 40658, true, 40000, 20329},
                          {"just below", 40650, false, 80000, 40650}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KRNGameEventDispatcher queue;
        state.BallState.Position.Set(0, -1);  // 0.5 above the top centre (0, -1.5)
        const FixedVector2 velocity(BallRaw(80000), BallRaw(c.vy));
        state.BallState.Velocity = velocity;
        const BallState last = state.BallState.DeepCopy();
        EXPECT_EQ(velocity.SqrMagnitude() >= ZRFloat(30), c.dampened);

        EXPECT_TRUE(BrelmontBallPhysics::TryHandleNetCollision(state, last, &queue));

        EXPECT_EQ(state.BallState.Velocity, FixedVector2(BallRaw(c.vxAfter), BallRaw(c.vyAfter)));
        EXPECT_EQ(state.BallState.Position, FixedVector2(0, -1)) << "the top does not move the shuttle";
        ASSERT_EQ(queue.QueuedEvents().size(), 1u);
        EXPECT_TRUE(dynamic_cast<const BallNetCollided&>(*queue.QueuedEvents()[0]).CollidedWithTop);
    }
}

TEST_F(BallPhysicsTest, AFloorHitQueuesOneEventAndKeepsAnUpwardVelocity) {
    const ZRFloat floor = WorldBoundaries::BottomLimit + state.BallState.Radius();
    state.BallState.Position.Set(-4, floor - BallRaw(10));
    state.BallState.Velocity.Set(2, 1);

    EXPECT_TRUE(BrelmontBallPhysics::HandleEnvironmentCollision(state, state.BallState, &events));

    EXPECT_TRUE(state.BallTouchedGround);
    // The floor (-3, raw -49152) plus the radius (raw 8684).
    EXPECT_EQ(state.BallState.Position.Y().RawValue, -40468);
    // Only the floor drag 0.6f (raw 9830): 2 × 9830 and 1 × 9830, exactly.
    EXPECT_EQ(state.BallState.Velocity, FixedVector2(BallRaw(19660), BallRaw(9830))) << "only the drag";
    EXPECT_EQ(EventsSince(0), std::vector<std::string>{"floor"});
}

TEST_F(BallPhysicsTest, ARestingShuttleTouchesTheFloorInEveryFrame) {
    const ZRFloat floor = WorldBoundaries::BottomLimit + state.BallState.Radius();
    state.BallState.Position.Set(-4, floor);
    BallController controller;
    for (int frame = 0; frame < 3; ++frame) {
        const std::size_t before = events.QueuedEvents().size();
        controller.UpdatePhysics(state, &events);
        EXPECT_TRUE(state.BallTouchedGround) << frame;
        EXPECT_EQ(EventsSince(before), std::vector<std::string>{"floor"}) << frame;
        EXPECT_EQ(state.BallState.Position.Y(), floor);
    }
}

TEST_F(BallPhysicsTest, InOneFrameTheNetIsHandledBeforeTheFloor) {
    const ZRFloat radius = state.BallState.Radius();
    BallState last = state.BallState.DeepCopy();
    last.Position.Set(Net::LeftEdge - radius - BallRaw(1), -2);
    state.BallState.Position.Set(0, -3);
    state.BallState.Velocity.Set(3, -2);

    EXPECT_TRUE(BrelmontBallPhysics::HandleCollisions(state, state.BallState, last, &events));
    EXPECT_EQ(EventsSince(0), (std::vector<std::string>{"net-wall", "floor"}));
}

TEST_F(BallPhysicsTest, WithoutAQueueNothingIsQueued) {
    state.BallState.Position.Set(-4, -3);
    EXPECT_TRUE(BrelmontBallPhysics::HandleEnvironmentCollision(state, state.BallState, nullptr));
    EXPECT_TRUE(state.BallTouchedGround);
}

TEST_F(BallPhysicsTest, TheShuttleViewFollowsTheRallyPhase) {
    CorvaTest::FakeMatchDriver driver;
    Corvalis::Simulation::StatesManager& history = driver.Prepare(state);
    using Gameplay::Phases::GamePhaseKind;
    for (const GamePhaseKind kind :
         {GamePhaseKind::Playing, GamePhaseKind::Serving, GamePhaseKind::ScoreReaction}) {
        history.GetState(history.CurrentKeyFrame).GamePhase = std::make_shared<CorvaTest::FakePhase>(kind);
        driver.GameEvents().Enqueue(std::make_shared<Events::Game::GameEvents::PhaseChanged>(nullptr));
        driver.GameEvents().OnUpdate(0);
        driver.GameEvents().OnLateUpdate();
    }
    EXPECT_EQ(driver.ballView.calls, (std::vector<std::string>{"Show", "Hide", "Show"}));
}
