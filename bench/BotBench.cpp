// The bot's costs:
// - a whole match played headless (the bot planner against the scripted
//   player, content loaded once): the goal is at least 5,000 times real time
//   at 50 frames per second (counter x_realtime); no baseline;
// - the planner's 150-frame shuttle look-ahead (one strategy's evaluation
//   that never finds a plan, of the newest frame of a history as a match's
//   bot plans from it: the state copied once, then the shuttle stepped with
//   its contacts and each examined frame refreshed). Its baseline,
//   BM_RawShuttleLoop150, is the same flight written as a plain loop on raw
//   64-bit integers with the constants converted once: drag above the
//   minimum speed (squared speeds compared, no square root), gravity,
//   movement, the net-wall crossings with their bounce, the net top's touch
//   (squared distances) with its dampening, and the floor bounce. The goal is
//   at most 3 times that loop.
// - BM_ZRFloatParticle150 keeps the older, looser comparison: one particle on
//   ZRFloat values with drag (a fixed-point square root at every step),
//   gravity and movement, and no contacts at all.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "HeadlessMatch.h"
#include "platform/engine/Engine.h"
#include "simulation/bots/APredictionStrategy.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/physics/BallController.h"
#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/BallSettings.h"
#include "simulation/state/GameController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "tables/GameTables.h"

namespace {

using Corvalis::Simulation::PredictionResult;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

void BM_HeadlessMatch(benchmark::State& benchState) {
    Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
    Corvalis::Tools::MatchOptions options;
    double frames = 0;
    std::int32_t seed = 1;
    for (auto _ : benchState) {
        options.Seed = seed++;
        const auto result = host.Play(options);
        if (!result.Ended) benchState.SkipWithError("the match did not end");
        frames += result.Frames;
    }
    benchState.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    benchState.counters["x_realtime"] = benchmark::Counter(frames / 50.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessMatch)->Unit(benchmark::kMillisecond);

class PlayingPhase final : public Gameplay::Phases::AGamePhase {
public:
    [[nodiscard]] Gameplay::Phases::GamePhaseKind Kind() const noexcept override {
        return Gameplay::Phases::GamePhaseKind::Playing;
    }

protected:
    void InternalEnter(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalUpdate(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalLeave(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
};

struct ConstantsInstalled {
    ConstantsInstalled() {
        Corvalis::Simulation::IMatchConstantsSource::Install(
            &Orvex::Corvalis::Debug::TuningMatchConstantsSource::Instance());
    }
    ~ConstantsInstalled() { Corvalis::Simulation::IMatchConstantsSource::Install(nullptr); }
};

class BenchDriver final : public Corvalis::Simulation::IMatchDriver {
public:
    explicit BenchDriver(const GameState& state) {
        Install(this);
        states = std::make_unique<Corvalis::Simulation::StatesManager>(
            state, std::make_unique<Corvalis::Simulation::GameController>(state, events), 600, events);
        // A match's newest frame is a slot the history filled with its
        // per-frame copy (slot 0 holds the initial state as a plain copy,
        // which a match never plans from): the planner reads such a slot.
        states->CopyStateToFrame(1, states->GetState(0));
        states->LastKeyFrame = 1;
        states->CurrentKeyFrame = 1;
    }
    ~BenchDriver() override {
        states.reset();
        Install(nullptr);
    }
    Events::Game::KRNGameEventDispatcher& GameEvents() override { return events; }
    Corvalis::Simulation::StatesManager* StateManager() override { return states.get(); }
    const Corvalis::Simulation::StatesManager* StateManager() const override { return states.get(); }
    Corvalis::Simulation::BotState* CurrentBotState() override { return nullptr; }
    Corvalis::Simulation::IBallView* BallView() override { return nullptr; }

private:
    Events::Game::KRNGameEventDispatcher events;
    std::unique_ptr<Corvalis::Simulation::StatesManager> states;
};

// A strategy that never finds a plan: every evaluation runs the whole look-ahead.
class LookAheadOnly final : public Corvalis::Simulation::APredictionStrategy {
protected:
    PredictionResult Predict(Corvalis::Simulation::PredictInfo& info,
                             const Corvalis::Configuration::BotsSetting&) override {
        benchmark::DoNotOptimize(info.BallState().Position);
        return PredictionResult::Inconclusive;
    }
};

GameState FlightState() {
    GameState state;
    state.GamePhase = std::make_shared<PlayingPhase>();
    state.RandomGenerator = std::make_shared<Orvex::Tornel::Physics::RandomGenerator>();
    state.NetWallHeight =
        Orvex::Corvalis::Stats::Attribute(Corvalis::Simulation::WorldBoundaries::Net::BaseWallHeight());
    state.BallState.Initialize();
    state.PlayerOne.Initialize(0, nullptr);
    state.PlayerTwo.Initialize(1, nullptr);
    state.BallState.Position.Set(-4, 1);
    state.BallState.Velocity.Set(7, 6);
    return state;
}

void BM_PlannerLookAhead150(benchmark::State& benchState) {
    Platform::Engine engine;
    ConstantsInstalled constants;
    BenchDriver driver(FlightState());
    LookAheadOnly strategy;
    const Corvalis::Configuration::BotsSetting row;
    for (auto _ : benchState) benchmark::DoNotOptimize(strategy.Evaluate(1, row));
    benchState.counters["frames"] =
        benchmark::Counter(150.0 * static_cast<double>(benchState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlannerLookAhead150);

// The look-ahead's flight as a plain raw loop (see the file's comment). The
// constants are the look-ahead's: the tuning values the benchmark's state
// sees, converted once before the loop.
void BM_RawShuttleLoop150(benchmark::State& benchState) {
    Platform::Engine engine;
    ConstantsInstalled constants;
    using Corvalis::Simulation::GameSettings;
    using Orvex::Corvalis::Debug::BallParameters;
    using Net = Corvalis::Simulation::WorldBoundaries::Net;
    const GameState start = FlightState();
    const auto raw = [](ZRFloat value) { return value.RawValue; };
    const auto mul = [](std::int64_t a, std::int64_t b) { return (a * b) >> 14; };
    const std::int64_t dt = raw(GameSettings::FixedDeltaTime());
    const std::int64_t minimum = raw(ZRFloat::FromNumber(BallParameters::MinimumVelocity().Value()));
    const std::int64_t minimumSquared = mul(minimum, minimum);
    const std::int64_t drag = mul(raw(ZRFloat::FromNumber(BallParameters::BallDrag().Value())), dt);
    const std::int64_t gravity =
        mul(mul(raw(GameSettings::Gravity()), raw(start.BallState.Mass.Value())), dt);
    const std::int64_t radius = raw(start.BallState.Radius());
    const std::int64_t netLeft = raw(Net::LeftEdge), netRight = raw(Net::RightEdge);
    const std::int64_t netTopY = raw(Net::GetTopCenterPosition(start.NetWallHeight).Y());
    const std::int64_t touch = radius + raw(Net::TopRadius), touchSquared = mul(touch, touch);
    const std::int64_t offset = raw(Corvalis::Simulation::BrelmontBallPhysics::RepositionOffset);
    const std::int64_t bounciness = raw(Corvalis::Simulation::BallSettings::Bounciness());
    const std::int64_t damping = raw(GameSettings::BallSettings.Damping);
    const std::int64_t topDampening = raw(GameSettings::BallSettings.NetCollisionDampeningEffect);
    const std::int64_t topSquared = raw(GameSettings::BallSettings.NetCollisionMaxSquaredMagnitude);
    const std::int64_t floor = raw(Corvalis::Simulation::WorldBoundaries::BottomLimit) + radius;
    const std::int64_t floorDrag = raw(ZRFloat::FromNumber(BallParameters::BallFloorDrag().Value()));
    const std::int64_t floorBounce = raw(ZRFloat::FromNumber(-BallParameters::BallFloorBounciness().Value()));
    struct Flight {
        std::int64_t x, y, vx, vy;
    };
    const auto step = [&](Flight& f) {
        auto& [x, y, vx, vy] = f;
        const std::int64_t lastX = x, lastY = y;
        if (mul(vx, vx) + mul(vy, vy) >= minimumSquared) {
            vx -= mul(vx, drag);
            vy -= mul(vy, drag);
        }
        vy += gravity;
        x += mul(vx, dt);
        y += mul(vy, dt);
        const bool low = y - radius < netTopY || lastY - radius < netTopY;
        if (low && lastX + radius <= netLeft && x + radius > netLeft) {
            x = netLeft - radius - offset;
            if (vx > 0) {
                vx = mul(vx, -bounciness);
                vy = mul(vy, damping);
            }
        }
        if (low && lastX - radius >= netRight && x - radius < netRight) {
            x = netRight + radius + offset;
            if (vx < 0) {
                vx = mul(vx, -bounciness);
                vy = mul(vy, damping);
            }
        }
        if (mul(x, x) + mul(y - netTopY, y - netTopY) < touchSquared &&
            mul(vx, vx) + mul(vy, vy) >= topSquared) {
            vx = mul(vx, topDampening);
            vy = mul(vy, topDampening);
        }
        if (y < floor) {
            y = floor;
            vx = mul(vx, floorDrag);
            vy = mul(vy, floorDrag);
            if (vy < 0) vy = mul(vy, floorBounce);
        }
    };
    const Flight launch{raw(start.BallState.Position.X()), raw(start.BallState.Position.Y()),
                        raw(start.BallState.Velocity.X()), raw(start.BallState.Velocity.Y())};
    {
        // The loop must fly as the match's shuttle does.
        GameState match = start;
        Events::Game::KRNGameEventDispatcher events;
        Corvalis::Simulation::BallController ball;
        Flight check = launch;
        for (int i = 0; i < 150; ++i) {
            ball.UpdatePhysics(match, &events);
            step(check);
            const Flight expected{raw(match.BallState.Position.X()), raw(match.BallState.Position.Y()),
                                  raw(match.BallState.Velocity.X()), raw(match.BallState.Velocity.Y())};
            if (check.x != expected.x || check.y != expected.y || check.vx != expected.vx ||
                check.vy != expected.vy) {
                benchState.SkipWithError("the raw loop leaves the match's flight");
                return;
            }
        }
    }
    for (auto _ : benchState) {
        Flight flight = launch;
        benchmark::DoNotOptimize(flight);
        for (int i = 0; i < 150; ++i) {
            step(flight);
            benchmark::DoNotOptimize(flight.y);
        }
        benchmark::DoNotOptimize(flight);
    }
    benchState.counters["frames"] =
        benchmark::Counter(150.0 * static_cast<double>(benchState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RawShuttleLoop150);

void BM_ZRFloatParticle150(benchmark::State& benchState) {
    Platform::Engine engine;
    ConstantsInstalled constants;
    BenchDriver driver(FlightState());
    using Orvex::Corvalis::Debug::BallParameters;
    const ZRFloat dt = Corvalis::Simulation::GameSettings::FixedDeltaTime();
    const ZRFloat minimum = ZRFloat::FromNumber(BallParameters::MinimumVelocity().Value());
    const ZRFloat drag = ZRFloat::FromNumber(BallParameters::BallDrag().Value()) * dt;
    const ZRFloat gravity = Corvalis::Simulation::GameSettings::Gravity() * ZRFloat::One * dt;
    for (auto _ : benchState) {
        FixedVector2 position(-4, 1);
        FixedVector2 velocity(7, 6);
        for (int i = 0; i < 150; ++i) {
            if (velocity.Magnitude() >= minimum) velocity = velocity - velocity * drag;
            velocity.SetY(velocity.Y() + gravity);
            position.SetX(position.X() + velocity.X() * dt);
            position.SetY(position.Y() + velocity.Y() * dt);
            benchmark::DoNotOptimize(position);
        }
    }
    benchState.counters["frames"] =
        benchmark::Counter(150.0 * static_cast<double>(benchState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ZRFloatParticle150);

}  // namespace

BENCHMARK_MAIN();
