#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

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

// A host keeps the frame history's slots from match to match (and the
// engine's clock runs on): each match must still play as on a fresh host,
// also after one cut short within the history's first lap.
TEST(HeadlessMatchTest, AHostsMatchesPlayAsOnFreshHosts) {
    struct Case {
        std::int32_t seed;
        std::string tier;
        std::int32_t frameLimit;
    };
    const Case cases[] = {{3, "tier1", 50 * 60 * 20},
                          {1, "tier1", 300},
                          {2, "tier3", 50 * 60 * 20},
                          {3, "tier1", 50 * 60 * 20}};
    const auto options = [](const Case& match) {
        MatchOptions options = Options(match.seed);
        options.Tier = match.tier;
        options.FrameLimit = match.frameLimit;
        return options;
    };
    // One engine at a time: the fresh hosts' matches first.
    std::vector<std::string> fresh;
    for (const Case& match : cases)
        fresh.push_back(Corvalis::Tools::FormatJson(PlayHeadlessMatch(options(match))));
    Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Corvalis::Tools::FormatJson(host.Play(options(cases[i]))), fresh[i]);
    }
}

TEST(HeadlessMatchTest, AMatchCutShortByTheFrameLimitHasNoResult) {
    MatchOptions options = Options(1);
    options.FrameLimit = 100;
    const auto result = PlayHeadlessMatch(options);
    EXPECT_FALSE(result.Ended);
    EXPECT_EQ(result.Frames, 100);
}

}  // namespace
