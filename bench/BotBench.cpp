// The bot's costs:
// - a whole match played headless (the bot planner against the scripted
//   player, content loaded once): the goal is at least 5,000 times real time
//   at 50 frames per second (counter x_realtime);
// - the planner's 150-frame shuttle look-ahead (one strategy's evaluation
//   that never finds a plan: the state copied once, then the shuttle stepped
//   with its contacts and each examined frame refreshed) beside a plain
//   one-particle loop of 150 steps with the same drag, gravity and movement
//   on ZRFloat values; the goal is at most 2 times the plain loop.
#include <benchmark/benchmark.h>

#include <memory>

#include "HeadlessMatch.h"
#include "app/tables/GameTables.h"
#include "platform/engine/Engine.h"
#include "simulation/bots/APredictionStrategy.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"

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
    PredictionResult Predict(Corvalis::Simulation::PredictInfo& info, const Corvalis::Configuration::BotsSetting&) override {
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
    benchState.counters["frames"] = benchmark::Counter(150.0 * static_cast<double>(benchState.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlannerLookAhead150);

void BM_PlainParticle150(benchmark::State& benchState) {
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
    benchState.counters["frames"] = benchmark::Counter(150.0 * static_cast<double>(benchState.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainParticle150);

}  // namespace

BENCHMARK_MAIN();
