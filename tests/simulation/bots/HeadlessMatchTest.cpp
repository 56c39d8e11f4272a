#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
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

// A host keeps the frame history's slots from match to match (and its
// engine has run the earlier matches): each match must still play as on a
// fresh host, also after one cut short within the history's first lap.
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

// The result lines of the text output: what a later line of another kind
// (a summary, a timing) must not disturb.
std::string ResultLines(const std::string& text) {
    constexpr std::array<std::string_view, 5> kinds = {"point ", "set ", "sets ", "winner ", "no result "};
    std::istringstream lines(text);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        for (const std::string_view kind : kinds) {
            if (line.starts_with(kind)) {
                out += line + "\n";
                break;
            }
        }
    }
    return out;
}

// The end of the JSON value starting at `at`: the next comma or closing
// bracket outside strings and nested values.
std::size_t ValueEnd(const std::string& doc, std::size_t at) {
    int depth = 0;
    for (; at < doc.size(); ++at) {
        const char c = doc[at];
        if (c == '"') {
            for (++at; at < doc.size() && doc[at] != '"'; ++at)
                if (doc[at] == '\\') ++at;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (depth == 0) return at;
            --depth;
        } else if (c == ',' && depth == 0) {
            return at;
        }
    }
    return at;
}

// The result members of the JSON document, as their text stands, in the
// document's order; members of other names are left out.
std::string ResultMembers(const std::string& doc) {
    constexpr std::array<std::string_view, 6> keep = {"points", "sets", "setScore", "ended", "winner", "frames"};
    std::string out;
    const std::size_t open = doc.find('{');
    for (std::size_t at = open == std::string::npos ? doc.size() : open + 1; at < doc.size() && doc[at] == '"';) {
        const std::size_t keyEnd = doc.find('"', at + 1);
        if (keyEnd == std::string::npos || keyEnd + 1 >= doc.size() || doc[keyEnd + 1] != ':') break;
        const std::string_view key(doc.data() + at + 1, keyEnd - at - 1);
        const std::size_t end = ValueEnd(doc, keyEnd + 2);
        if (std::find(keep.begin(), keep.end(), key) != keep.end())
            out += (out.empty() ? "" : ",") + doc.substr(at, end - at);
        at = end < doc.size() && doc[end] == ',' ? end + 1 : doc.size();
    }
    return out;
}

TEST(HeadlessMatchTest, TheResultFiltersKeepOnlyResultLinesAndMembers) {
    EXPECT_EQ(ResultLines("match tier=t\npoint frame=1\nsetup x\nset 1 5-1\nsets 1-0\ntook 3 ms\nwinner 0 after 9 frames\n"),
              "point frame=1\nset 1 5-1\nsets 1-0\nwinner 0 after 9 frames\n");
    EXPECT_EQ(ResultMembers(R"({"tier":"a,]\"b","points":[{"frame":1,"how":"p}"}],"extra":{"x":[1]},"winner":0})"
                            "\n"),
              R"("points":[{"frame":1,"how":"p}"}],"winner":0)");
}

// The results of seeds 1 to 20 of one tier against the golden file, made
// from corva-match's output: its text's result lines and its JSON's result
// members, each match under a "== <tier> seed <n>" line. Each match on a
// fresh host, as corva-match plays it.
class HeadlessMatchGoldenTest : public ::testing::TestWithParam<const char*> {};

std::string GoldenSection(const std::string& tier) {
    std::ifstream file(CORVA_SIMULATION_FIXTURES "/headless_match_results.txt");
    const std::string prefix = "== " + tier + " ";
    std::string out;
    bool inside = false;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("#")) continue;
        if (line.starts_with("== ")) inside = line.starts_with(prefix);
        if (inside) out += line + "\n";
    }
    return out;
}

// One match's entry of the golden file.
std::string GoldenEntry(const std::string& tier, std::int32_t seed, const Corvalis::Tools::MatchResult& result) {
    return "== " + tier + " seed " + std::to_string(seed) + "\n" + ResultLines(Corvalis::Tools::FormatText(result)) +
           "json " + ResultMembers(Corvalis::Tools::FormatJson(result)) + "\n";
}

TEST_P(HeadlessMatchGoldenTest, SeedsOneToTwentyPlayAsRecorded) {
    const std::string tier = GetParam();
    const std::string golden = GoldenSection(tier);
    ASSERT_FALSE(golden.empty()) << "no golden results for " << tier;
    std::string actual;
    for (std::int32_t seed = 1; seed <= 20; ++seed) {
        MatchOptions options = Options(seed);
        options.Tier = tier;
        actual += GoldenEntry(tier, seed, PlayHeadlessMatch(options));
    }
    EXPECT_EQ(actual, golden) << "actual results:\n" << actual;
}

INSTANTIATE_TEST_SUITE_P(Tiers, HeadlessMatchGoldenTest, ::testing::Values("tier1", "tier3", "tier5"));

// Seeds played one after another on one host: each match leaves the engine's
// game clock (which the action timing reads), the random numbers, the tuning
// and the simulation's caches where it ended, and the next must still give
// the fresh host's results of the golden file.
TEST(HeadlessMatchTest, SeedsPlayedInTurnOnOneHostPlayAsOnFreshHosts) {
    for (const char* tier : {"tier1", "tier3"}) {
        SCOPED_TRACE(tier);
        const std::string golden = GoldenSection(tier);
        ASSERT_FALSE(golden.empty()) << "no golden results for " << tier;
        Corvalis::Tools::HeadlessMatchHost host(CORVA_CONTENT_DIR);
        std::string actual;
        for (std::int32_t seed = 1; seed <= 10; ++seed) {
            MatchOptions options = Options(seed);
            options.Tier = tier;
            actual += GoldenEntry(tier, seed, host.Play(options));
        }
        EXPECT_TRUE(golden.starts_with(actual)) << "actual results:\n" << actual;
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
