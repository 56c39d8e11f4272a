#include <gtest/gtest.h>

#include "HeadlessMatch.h"

namespace {

using Corvalis::Tools::MatchOptions;
using Corvalis::Tools::PlayHeadlessMatch;

MatchOptions Options(std::int32_t seed) {
    MatchOptions options;
    options.Seed = seed;
    options.ContentRoot = CORVA_CONTENT_DIR;
    return options;
}

TEST(HeadlessMatchTest, TheBotAndTheScriptedPlayerFinishAMatch) {
    const auto result = PlayHeadlessMatch(Options(1));
    ASSERT_TRUE(result.Ended);
    EXPECT_GE(result.Winner, 0);
    ASSERT_FALSE(result.Points.empty());
    const auto& last = result.Points.back();
    EXPECT_EQ(std::max(last.Score0, last.Score1), 5);  // tier1: a set of 5 points
    EXPECT_EQ(result.SetScore0 + result.SetScore1, 1);
    for (std::size_t i = 1; i < result.Points.size(); ++i) {
        EXPECT_LT(result.Points[i - 1].Frame, result.Points[i].Frame);
    }
}

TEST(HeadlessMatchTest, TheSameSeedPlaysTheSameMatch) {
    const std::string first = Corvalis::Tools::FormatJson(PlayHeadlessMatch(Options(7)));
    const std::string again = Corvalis::Tools::FormatJson(PlayHeadlessMatch(Options(7)));
    EXPECT_EQ(first, again);
    EXPECT_NE(first, Corvalis::Tools::FormatJson(PlayHeadlessMatch(Options(8))));
}

TEST(HeadlessMatchTest, AMatchCutShortByTheFrameLimitHasNoResult) {
    MatchOptions options = Options(1);
    options.FrameLimit = 100;
    const auto result = PlayHeadlessMatch(options);
    EXPECT_FALSE(result.Ended);
    EXPECT_EQ(result.Frames, 100);
}

}  // namespace
