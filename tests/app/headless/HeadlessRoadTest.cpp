#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeadlessRoad.h"

namespace {

using Corvalis::Tools::MatchOptions;
using Corvalis::Tools::MatchRecording;
using Corvalis::Tools::PlayThroughRoad;
using Corvalis::Tools::RoadResult;

MatchOptions Seed(std::int32_t seed) {
    MatchOptions options;
    options.Seed = seed;
    options.ContentRoot = CORVA_CONTENT_DIR;
    return options;
}

TEST(HeadlessRoad, OneSeedPlaysTheSameRoadAndAnotherSeedAnotherMatch) {
    const RoadResult first = PlayThroughRoad(Seed(7));
    const RoadResult again = PlayThroughRoad(Seed(7));
    const RoadResult other = PlayThroughRoad(Seed(8));
    EXPECT_EQ(FormatText(first), FormatText(again));
    EXPECT_EQ(FormatJson(first), FormatJson(again));
    EXPECT_NE(FormatText(first), FormatText(other));
    EXPECT_NE(FormatJson(first), FormatJson(other));
}

TEST(HeadlessRoad, StatesComeInRoadOrderAndTheResultsStateRecordsTheOutcome) {
    const RoadResult road = PlayThroughRoad(Seed(11));
    EXPECT_EQ(road.States, (std::vector<std::string>{"MainMenuState", "MatchmakingState", "MatchState",
                                                     "MatchResultState"}));
    ASSERT_TRUE(road.Match.Ended);
    EXPECT_FALSE(road.Match.Points.empty());
    // The match is long enough not to count as a draw: the winner decides.
    EXPECT_EQ(road.Outcome, road.Match.Winner == 0 ? "Win" : "Loss");
    const std::string text = FormatText(road);
    EXPECT_NE(
        text.find("\nstate MainMenuState\nstate MatchmakingState\nstate MatchState\nstate MatchResultState\n"
                  "outcome " +
                  road.Outcome + "\n"),
        std::string::npos)
        << text;
    // The match window's score display followed the points: each point
    // started its scorer's score animation with the scorer's new score, the
    // texts started at "0" and showed the match's score after each point.
    ASSERT_FALSE(road.ShownScores.empty());
    EXPECT_EQ(road.ShownScores.front().Local, "0");
    EXPECT_EQ(road.ShownScores.front().Opponent, "0");
    int localPoints = 0;
    int opponentPoints = 0;
    for (const auto& point : road.Match.Points) {
        (point.Scorer == 0 ? localPoints : opponentPoints)++;
        const std::int32_t scored = point.Scorer == 0 ? point.Score0 : point.Score1;
        const bool shown = std::any_of(road.ShownScores.begin(), road.ShownScores.end(), [&](const auto& s) {
            return s.LocalAnimations == localPoints && s.OpponentAnimations == opponentPoints &&
                   s.Pending == scored;
        });
        EXPECT_TRUE(shown) << "point at frame " << point.Frame;
        const bool written =
            std::any_of(road.ShownScores.begin(), road.ShownScores.end(), [&](const auto& s) {
                return s.LocalAnimations == localPoints && s.OpponentAnimations == opponentPoints &&
                       s.Local == std::to_string(point.Score0) && s.Opponent == std::to_string(point.Score1);
            });
        EXPECT_TRUE(written) << "the board never showed " << point.Score0 << "-" << point.Score1
                             << " after the point at frame " << point.Frame;
    }
    EXPECT_GT(localPoints + opponentPoints, 0);
    EXPECT_EQ(road.ShownScores.back().LocalAnimations, localPoints);
    EXPECT_EQ(road.ShownScores.back().OpponentAnimations, opponentPoints);
    const std::string json = FormatJson(road);
    EXPECT_NE(
        json.find(",\"states\":[\"MainMenuState\",\"MatchmakingState\",\"MatchState\",\"MatchResultState\"],"
                  "\"outcome\":\"" +
                  road.Outcome + "\"}\n"),
        std::string::npos)
        << json;
}

TEST(HeadlessRoad, AMatchPastTheFrameLimitStopsWithoutAnOutcome) {
    MatchOptions options = Seed(7);
    options.FrameLimit = 100;
    const RoadResult road = PlayThroughRoad(options);
    EXPECT_FALSE(road.Match.Ended);
    EXPECT_EQ(road.Match.Frames, 100);
    EXPECT_EQ(road.States, (std::vector<std::string>{"MainMenuState", "MatchmakingState", "MatchState"}));
    EXPECT_EQ(road.Outcome, "");
    EXPECT_NE(FormatJson(road).find("\"outcome\":null}"), std::string::npos);
}

TEST(HeadlessRoad, BotDifficultyPicksTheTiersRowAndRefusesOthers) {
    MatchOptions options = Seed(7);
    options.BotDifficulty = "hard";
    const RoadResult road = PlayThroughRoad(options);
    EXPECT_EQ(road.Match.BotDifficulty, "hard");
    options.BotDifficulty = "nope";
    try {
        (void)PlayThroughRoad(options);
        ADD_FAILURE() << "an unknown difficulty played";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "The tier 'tier1' has no bot difficulty 'nope'.");
    }
}

// A game mode the match rules know plays that mode's rules; any other text
// is refused before anything is played.
TEST(HeadlessRoad, EachGameModePlaysItsOwnRulesAndAnUnknownOneIsRefused) {
    MatchOptions options = Seed(3);
    options.Mode = "set";
    const RoadResult set = PlayThroughRoad(options);
    EXPECT_EQ(set.Match.Mode, "set");
    // The bundled GameMode tuning value is "set".
    EXPECT_EQ(FormatText(set), FormatText(PlayThroughRoad(Seed(3))));
    options.Mode = "timer";
    const RoadResult timer = PlayThroughRoad(options);
    EXPECT_EQ(timer.Match.Mode, "timer");
    EXPECT_NE(FormatText(set.Match).substr(FormatText(set.Match).find('\n')),
              FormatText(timer.Match).substr(FormatText(timer.Match).find('\n')));
    for (const char* mode : {"bogus", "endless", "Set"}) {
        SCOPED_TRACE(mode);
        options.Mode = mode;
        try {
            (void)PlayThroughRoad(options);
            ADD_FAILURE() << "an unknown game mode played";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Unknown game mode '" + std::string(mode) + "' (set, score, timer or score_timer).");
        }
    }
}

// The match's action timing counts from the match's own start: a client that
// has run for a day plays the seed's match point for point as one that has
// just started (the engine's float game clock is coarser than the match's
// fixed-point step after about 1,024 s).
TEST(HeadlessRoad, AMatchAfterADayOfUptimePlaysAsRightAfterStartUp) {
    struct Case {
        const char* tier;
        std::int32_t seed;
    };
    for (const Case& match : {Case{"tier1", 7}, Case{"tier3", 4}, Case{"tier5", 2}}) {
        SCOPED_TRACE(std::string(match.tier) + " seed " + std::to_string(match.seed));
        MatchOptions options = Seed(match.seed);
        options.Tier = match.tier;
        const RoadResult fresh = PlayThroughRoad(options);
        ASSERT_TRUE(fresh.Match.Ended);
        options.UptimeSeconds = 100000;
        const RoadResult later = PlayThroughRoad(options);
        EXPECT_EQ(FormatText(later), FormatText(fresh));
    }
}

// The road's match recorded and played again by the headless host: point for
// point and frame for frame the same match, however often it is replayed
// (the road's frame count is the end event's frame, one less than the frames
// the host stepped).
TEST(HeadlessRoad, TheHostReplaysTheRecordedRoadMatchFrameForFrame) {
    for (const std::int32_t seed : {11, 3}) {
        SCOPED_TRACE(seed);
        MatchRecording recording;
        const RoadResult road = PlayThroughRoad(Seed(seed), &recording);
        ASSERT_TRUE(road.Match.Ended);
        ASSERT_NE(recording.FirstState, nullptr);
        ASSERT_GE(recording.Inputs.size(), static_cast<std::size_t>(road.Match.Frames));
        const std::string expected = FormatText(road.Match);
        Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
        for (int replay = 0; replay < 2; ++replay) {
            Corvalis::Tools::MatchResult again = host.Play(Seed(seed), recording);
            EXPECT_EQ(again.Frames, road.Match.Frames + 1);
            again.Frames = road.Match.Frames;
            EXPECT_EQ(FormatText(again), expected);
        }
    }
}

// ---- the program -------------------------------------------------------------

struct ProgramRun {
    int Status = -1;
    std::string Output;
};

// Runs the built corva-match with `arguments` (no shell quoting needed);
// its standard error joins the output only when `withErrors`.
ProgramRun RunCorvaMatch(const std::string& arguments, bool withErrors = false) {
    const std::string command =
        std::string("'") + CORVA_MATCH_PROGRAM + "' " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.Output.append(buffer, got);
    const int raw = ::pclose(pipe);
    run.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The output past its first line (which names the mode).
std::string PastFirstLine(const std::string& output) {
    const std::size_t end = output.find('\n');
    return end == std::string::npos ? std::string() : output.substr(end + 1);
}

TEST(CorvaMatchProgram, SeedsAndModesEachPlayTheirOwnMatch) {
    const ProgramRun seven = RunCorvaMatch("--seed 7");
    ASSERT_EQ(seven.Status, 0) << seven.Output;
    EXPECT_EQ(RunCorvaMatch("--seed 7").Output, seven.Output);
    EXPECT_NE(RunCorvaMatch("--seed 8").Output, seven.Output);

    const ProgramRun set = RunCorvaMatch("--seed 3 --mode set");
    const ProgramRun timer = RunCorvaMatch("--seed 3 --mode timer");
    ASSERT_EQ(set.Status, 0) << set.Output;
    ASSERT_EQ(timer.Status, 0) << timer.Output;
    EXPECT_TRUE(set.Output.starts_with("match tier=tier1 mode=set ")) << set.Output;
    EXPECT_TRUE(timer.Output.starts_with("match tier=tier1 mode=timer ")) << timer.Output;
    EXPECT_NE(PastFirstLine(set.Output), PastFirstLine(timer.Output));
    EXPECT_EQ(RunCorvaMatch("--seed 3").Output, set.Output);
}

TEST(CorvaMatchProgram, AnUnknownModeExitsTwoWithOneLine) {
    const ProgramRun bogus = RunCorvaMatch("--seed 3 --mode bogus", true);
    EXPECT_EQ(bogus.Status, 2);
    EXPECT_EQ(bogus.Output, "corva-match: Unknown game mode 'bogus' (set, score, timer or score_timer).\n");
}

}  // namespace
