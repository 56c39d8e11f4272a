// The match simulation's per-frame costs, each beside its baseline:
// - saving a frame into the history ring (the deep copy of the newest state
//   into the next slot, in place, the slot last written a lap ago), without
//   and with a stamina effect's three modifiers on one player. Baseline: a
//   memcpy of sizeof(GameState) bytes between the slots of a ring of the
//   same shape. Goals: at most 1.5 times the memcpy with the modifiers, 1.3
//   times without;
// - one shuttle-physics step of the match (the shuttle kept as it was, drag,
//   gravity, movement, net and floor tests, with the tuning values converted
//   when they change). Baseline: the same integration written on raw 64-bit
//   integers with the constants already converted, taking its two square
//   roots (drag threshold, net top) with the Newton steps of ZRFloat::Sqrt
//   every time. Goal: at most 1.5 times the baseline.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/physics/BallController.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameController.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/stats/Attribute.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"

namespace {

using Corvalis::Simulation::StatesManager;
using Orvex::Corvalis::Stats::AttributeModifier;
using Orvex::Corvalis::Stats::AttributeModifierType;
using Orvex::Tornel::Physics::ZRFloat;

constexpr std::int32_t MaxHistory = 600;

struct Installed {
    Installed() {
        Corvalis::Simulation::IMatchConstantsSource::Install(
            &Orvex::Corvalis::Debug::TuningMatchConstantsSource::Instance());
    }
    ~Installed() { Corvalis::Simulation::IMatchConstantsSource::Install(nullptr); }
};

// A mid-rally state: both players with their attributes, the shuttle in the
// air and, with `withEffect`, a stamina effect's three modifiers on player 0.
GameState MakeState(bool withEffect) {
    GameState state;
    state.GamePhase = std::make_shared<Gameplay::Phases::NoPhase>();
    state.RandomGenerator = std::make_shared<Orvex::Tornel::Physics::RandomGenerator>();
    state.NetWallHeight =
        Orvex::Corvalis::Stats::Attribute(Corvalis::Simulation::WorldBoundaries::Net::BaseWallHeight());
    state.BallState.Initialize();
    state.PlayerOne.Initialize(0, nullptr);
    state.PlayerTwo.Initialize(1, nullptr);
    static const int effect = 0;
    const AttributeModifier slow(ZRFloat::FromNumber(-0.2f), AttributeModifierType::PercentageIncrease,
                                 &effect);
    if (withEffect) {
        state.PlayerOne.Speed.AddModifier(slow);
        state.PlayerOne.BackwardsSpeed.AddModifier(slow);
        state.PlayerOne.ForceVariation.AddModifier(slow);
    }
    state.BallState.Position.Set(-4, 1);
    state.BallState.Velocity.Set(6, 4);
    return state;
}

void BM_HistorySaveFrame(benchmark::State& benchState) {
    Installed installed;
    Events::Game::KRNGameEventDispatcher events;
    const GameState initial = MakeState(benchState.range(0) != 0);
    StatesManager history(initial, std::make_unique<Corvalis::Simulation::GameController>(initial, events),
                          MaxHistory, events);
    // The first lap gives every slot its own modifier table; after it the ring is in steady state.
    std::int32_t frame = 0;
    for (; frame <= MaxHistory + 1; ++frame) history.CopyStateToFrame(frame + 1, history.GetState(frame));
    for (auto _ : benchState) {
        history.CopyStateToFrame(frame + 1, history.GetState(frame));
        ++frame;
        benchmark::ClobberMemory();
    }
    benchState.SetBytesProcessed(static_cast<std::int64_t>(benchState.iterations() * sizeof(GameState)));
    benchState.counters["state_bytes"] = static_cast<double>(sizeof(GameState));
}

void BM_HistorySaveFrame_MemcpyBaseline(benchmark::State& benchState) {
    constexpr std::size_t Slots = MaxHistory + 1;
    std::vector<unsigned char> ring(Slots * sizeof(GameState), 1);
    std::size_t frame = 0;
    for (auto _ : benchState) {
        unsigned char* from = ring.data() + (frame % Slots) * sizeof(GameState);
        unsigned char* to = ring.data() + ((frame + 1) % Slots) * sizeof(GameState);
        std::memcpy(to, from, sizeof(GameState));
        benchmark::DoNotOptimize(to);
        ++frame;
        benchmark::ClobberMemory();
    }
    benchState.SetBytesProcessed(static_cast<std::int64_t>(benchState.iterations() * sizeof(GameState)));
}

void BM_ShuttlePhysicsStep(benchmark::State& benchState) {
    Platform::Engine engine;
    Installed installed;
    GameState state = MakeState(false);
    Events::Game::KRNGameEventDispatcher events;
    Corvalis::Simulation::BallController controller;
    controller.UpdatePhysics(state, &events);
    for (auto _ : benchState) {
        state.BallState.Position.Set(-4, 1);
        state.BallState.Velocity.Set(6, 4);
        controller.UpdatePhysics(state, &events);
        benchmark::DoNotOptimize(state.BallState.Position);
    }
}

// The same step on raw values with the constants already converted: drag
// above the minimum speed, gravity, the two position updates, the net-wall
// crossing tests, the net-top distance and the floor test; the two square
// roots take the same Newton steps as ZRFloat::Sqrt.
struct RawBall {
    std::int64_t x, y, vx, vy;
};

std::int64_t Mul(std::int64_t a, std::int64_t b) { return (a * b) >> 14; }

std::int64_t Sqrt(std::int64_t f) {
    if (f == 0) return 0;
    std::int64_t r = (f >> 1) + 16384;
    for (int i = 0; i < 8; ++i) r = (r + (r == 0 ? 0 : (f << 14) / r)) >> 1;
    return r;
}

void BM_ShuttlePhysicsStep_RawBaseline(benchmark::State& benchState) {
    const std::int64_t dt = 328, drag = 14746, minimum = 8192, gravity = -160727, radius = 8684;
    const std::int64_t floor = -49152 + radius, netLeft = -1409, netTop = -24576;
    RawBall ball{};
    for (auto _ : benchState) {
        ball = {-65536, 16384, 98304, 65536};
        benchmark::DoNotOptimize(ball);
        RawBall last = ball;
        if (Sqrt(Mul(ball.vx, ball.vx) + Mul(ball.vy, ball.vy)) >= minimum) {
            const std::int64_t k = Mul(drag, dt);
            ball.vx -= Mul(ball.vx, k);
            ball.vy -= Mul(ball.vy, k);
        }
        ball.vy += Mul(gravity, dt);
        ball.x += Mul(ball.vx, dt);
        ball.y += Mul(ball.vy, dt);
        const bool below = ball.y - radius < netTop || last.y - radius < netTop;
        if (below && last.x + radius <= netLeft && ball.x + radius > netLeft) ball.x = netLeft - radius - 164;
        if (below && last.x - radius >= -netLeft && ball.x - radius < -netLeft)
            ball.x = -netLeft + radius + 164;
        const std::int64_t dy = ball.y - netTop;
        if (Sqrt(Mul(ball.x, ball.x) + Mul(dy, dy)) < radius - netLeft) ball.vx = -ball.vx;
        if (ball.y < floor) ball.y = floor;
        benchmark::DoNotOptimize(ball);
    }
}

}  // namespace

// Argument: 0 without modifiers, 1 with a stamina effect's three.
BENCHMARK(BM_HistorySaveFrame)->ArgName("effect")->Arg(0)->Arg(1);
BENCHMARK(BM_HistorySaveFrame_MemcpyBaseline);
BENCHMARK(BM_ShuttlePhysicsStep);
BENCHMARK(BM_ShuttlePhysicsStep_RawBaseline);

BENCHMARK_MAIN();
