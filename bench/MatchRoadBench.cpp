// corva-match's whole road, as the program plays it (a fresh engine, the
// bundled content, the main menu, matchmaking, the match with its views,
// the results state), beside the headless match host playing the same match
// frame for frame: the road's match is recorded (its first state, its bot and
// the random numbers its steps drew) and the host plays it again with its own
// driver, bot planner and scripted player. Counters: frames (the match's
// simulated frames), ns_per_frame (wall time per simulated frame) and
// x_real_time (the match's simulated seconds, frames x the fixed step, per
// wall-clock second). The goal: the road's match frames (the views, the
// camera, the HUD and the windows around the simulation) at most 1.25 times
// the host's time per frame, with the road's one-off cost per match (the
// engine, the content, the application, the tear-down) beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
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

// The road's match, played once through the road and recorded.
Corvalis::Tools::MatchRecording RecordRoadMatch(Corvalis::Tools::MatchResult& match) {
    Corvalis::Tools::MatchRecording recording;
    match = Corvalis::Tools::PlayThroughRoad(Options(), &recording).Match;
    return recording;
}

// The same points in the same frames, the same sets and winner. The road
// counts the match's frames to the end event's frame, the host the frames it
// stepped, which is one more.
bool SameMatch(const Corvalis::Tools::MatchResult& host, const Corvalis::Tools::MatchResult& road) {
    const auto samePoint = [](const Corvalis::Tools::PointRecord& x, const Corvalis::Tools::PointRecord& y) {
        return x.Frame == y.Frame && x.Scorer == y.Scorer && x.How == y.How && x.Score0 == y.Score0 &&
               x.Score1 == y.Score1;
    };
    const auto sameSet = [](const Corvalis::Tools::SetRecord& x, const Corvalis::Tools::SetRecord& y) {
        return x.Score0 == y.Score0 && x.Score1 == y.Score1;
    };
    return host.Ended && road.Ended && host.Winner == road.Winner && host.Frames == road.Frames + 1 &&
           host.SetScore0 == road.SetScore0 && host.SetScore1 == road.SetScore1 &&
           std::equal(host.Points.begin(), host.Points.end(), road.Points.begin(), road.Points.end(),
                      samePoint) &&
           std::equal(host.Sets.begin(), host.Sets.end(), road.Sets.begin(), road.Sets.end(), sameSet);
}

// The host playing the road's match of the seed again, frame for frame.
void BM_HeadlessHostMatch(benchmark::State& state) {
    Corvalis::Tools::MatchResult road;
    const Corvalis::Tools::MatchRecording recording = RecordRoadMatch(road);
    Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
    const Corvalis::Tools::MatchOptions options = Options();
    if (!SameMatch(host.Play(options, recording), road)) {
        state.SkipWithError("the host did not play the road's match");
        return;
    }
    TimeMatches(state, "the match did not end", [&] {
        const auto result = host.Play(options, recording);
        return std::pair{result.Ended, static_cast<double>(result.Frames)};
    });
}
BENCHMARK(BM_HeadlessHostMatch)->Unit(benchmark::kMillisecond);

// The host's replay of the road's match stopped once it passes the
// argument's frame: the difference between frames 200 and 1,000 is what the
// same 800 frames cost the host that BM_CorvaMatchRoadFixedCost's difference
// gives for the road.
void BM_HeadlessHostMatchFixedCost(benchmark::State& state) {
    Corvalis::Tools::MatchResult road;
    const Corvalis::Tools::MatchRecording recording = RecordRoadMatch(road);
    Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
    Corvalis::Tools::MatchOptions options = Options();
    options.FrameLimit = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        const auto result = host.Play(options, recording);
        benchmark::DoNotOptimize(result.Frames);
    }
}
BENCHMARK(BM_HeadlessHostMatchFixedCost)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The host's own match of the seed (its content avatars, its bot).
void BM_HeadlessHostOwnMatch(benchmark::State& state) {
    Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
    const Corvalis::Tools::MatchOptions options = Options();
    TimeMatches(state, "the match did not end", [&] {
        const auto result = host.Play(options);
        return std::pair{result.Ended, static_cast<double>(result.Frames)};
    });
}
BENCHMARK(BM_HeadlessHostOwnMatch)->Unit(benchmark::kMillisecond);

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
