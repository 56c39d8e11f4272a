#include "HeadlessRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Corvalis::Tools::MatchOptions;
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
    EXPECT_EQ(road.States,
              (std::vector<std::string>{"MainMenuState", "MatchmakingState", "MatchState", "MatchResultState"}));
    ASSERT_TRUE(road.Match.Ended);
    EXPECT_FALSE(road.Match.Points.empty());
    // The match is long enough not to count as a draw: the winner decides.
    EXPECT_EQ(road.Outcome, road.Match.Winner == 0 ? "Win" : "Loss");
    const std::string text = FormatText(road);
    EXPECT_NE(text.find("\nstate MainMenuState\nstate MatchmakingState\nstate MatchState\nstate MatchResultState\n"
                        "outcome " + road.Outcome + "\n"),
              std::string::npos)
        << text;
    // The match window's score display followed the points: each point
    // started its scorer's score animation with the scorer's new score, and
    // the texts started at "0".
    ASSERT_FALSE(road.ShownScores.empty());
    EXPECT_EQ(road.ShownScores.front().Local, "0");
    EXPECT_EQ(road.ShownScores.front().Opponent, "0");
    int localPoints = 0;
    int opponentPoints = 0;
    for (const auto& point : road.Match.Points) {
        (point.Scorer == 0 ? localPoints : opponentPoints)++;
        const std::int32_t scored = point.Scorer == 0 ? point.Score0 : point.Score1;
        const bool shown = std::any_of(road.ShownScores.begin(), road.ShownScores.end(), [&](const auto& s) {
            return s.LocalAnimations == localPoints && s.OpponentAnimations == opponentPoints && s.Pending == scored;
        });
        EXPECT_TRUE(shown) << "point at frame " << point.Frame;
    }
    EXPECT_GT(localPoints + opponentPoints, 0);
    EXPECT_EQ(road.ShownScores.back().LocalAnimations, localPoints);
    EXPECT_EQ(road.ShownScores.back().OpponentAnimations, opponentPoints);
    const std::string json = FormatJson(road);
    EXPECT_NE(json.find(",\"states\":[\"MainMenuState\",\"MatchmakingState\",\"MatchState\",\"MatchResultState\"],"
                        "\"outcome\":\"" + road.Outcome + "\"}\n"),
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

}  // namespace
