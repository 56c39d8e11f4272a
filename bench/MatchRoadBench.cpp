// corva-match's whole road, as the program plays it (a fresh engine, the
// bundled content, the main menu, matchmaking, the match with its views,
// the results state), beside the headless match host's match on the same
// seed, in the same run. Counters: frames (the match's simulated frames),
// ns_per_frame (wall time per simulated frame) and x_real_time (the match's
// simulated seconds, frames x the fixed step, per wall-clock second). The
// goals: the road at most 1.2 times the host's time per frame, and at least
// 5,000 times real time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <utility>

#include "HeadlessMatch.h"
#include "HeadlessRoad.h"

namespace {

constexpr std::int32_t Seed = 11;
constexpr double FixedStepSeconds = 0.02;

Corvalis::Tools::MatchOptions Options() {
    Corvalis::Tools::MatchOptions options;
    options.Seed = Seed;
    options.ContentRoot = CORVA_CONTENT_DIR;
    return options;
}

void Report(benchmark::State& state, double frames, double seconds) {
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / iterations;
    state.counters["ns_per_frame"] = seconds * 1e9 / frames;
    state.counters["x_real_time"] = frames * FixedStepSeconds / seconds;
}

// Times `play` (one match a call; it gives whether the match ended and its
// frames) over the benchmark's iterations.
template <class Play>
void TimeMatches(benchmark::State& state, const char* notEnded, Play&& play) {
    double frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto [ended, matchFrames] = play();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!ended) state.SkipWithError(notEnded);
        frames += matchFrames;
    }
    Report(state, frames, seconds);
}

void BM_HeadlessHostMatch(benchmark::State& state) {
    Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
    const Corvalis::Tools::MatchOptions options = Options();
    TimeMatches(state, "the match did not end", [&] {
        const auto result = host.Play(options);
        return std::pair{result.Ended, static_cast<double>(result.Frames)};
    });
}
BENCHMARK(BM_HeadlessHostMatch)->Unit(benchmark::kMillisecond);

// The old corva-match: a host of its own over the content for each match.
void BM_HeadlessMatchProgram(benchmark::State& state) {
    const Corvalis::Tools::MatchOptions options = Options();
    TimeMatches(state, "the match did not end", [&] {
        const auto result = Corvalis::Tools::PlayHeadlessMatch(options);
        return std::pair{result.Ended, static_cast<double>(result.Frames)};
    });
}
BENCHMARK(BM_HeadlessMatchProgram)->Unit(benchmark::kMillisecond);

void BM_CorvaMatchRoad(benchmark::State& state) {
    const Corvalis::Tools::MatchOptions options = Options();
    TimeMatches(state, "the road did not reach the results", [&] {
        const auto road = Corvalis::Tools::PlayThroughRoad(options);
        return std::pair{road.Match.Ended && !road.Outcome.empty(), static_cast<double>(road.Match.Frames)};
    });
}
BENCHMARK(BM_CorvaMatchRoad)->Unit(benchmark::kMillisecond);

// The same road with the match stopped once it passes the argument's frame.
// At frame 1 this is the road's cost besides the match's own frames (the
// engine, the content, the main menu, matchmaking, the match scene and the
// tear-down), which BM_CorvaMatchRoad's ns_per_frame spreads over the match's
// frames; the difference between frames 200 and 1,000 is what 800 of the
// match's frames cost with the views, the camera and the windows.
void BM_CorvaMatchRoadFixedCost(benchmark::State& state) {
    Corvalis::Tools::MatchOptions options = Options();
    options.FrameLimit = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        const auto road = Corvalis::Tools::PlayThroughRoad(options);
        benchmark::DoNotOptimize(road.Match.Frames);
    }
}
BENCHMARK(BM_CorvaMatchRoadFixedCost)->Arg(1)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
