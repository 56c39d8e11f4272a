#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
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
    constexpr std::array<std::string_view, 6> keep = {"points", "sets",   "setScore",
                                                      "ended",  "winner", "frames"};
    std::string out;
    const std::size_t open = doc.find('{');
    for (std::size_t at = open == std::string::npos ? doc.size() : open + 1;
         at < doc.size() && doc[at] == '"';) {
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
    EXPECT_EQ(ResultLines("match tier=t\npoint frame=1\nsetup x\nset 1 5-1\nsets 1-0\ntook 3 ms\nwinner 0 "
                          "after 9 frames\n"),
              "point frame=1\nset 1 5-1\nsets 1-0\nwinner 0 after 9 frames\n");
    EXPECT_EQ(
        ResultMembers(R"({"tier":"a,]\"b","points":[{"frame":1,"how":"p}"}],"extra":{"x":[1]},"winner":0})"
                      "\n"),
        R"("points":[{"frame":1,"how":"p}"}],"winner":0)");
}

// Change detector: the headless host's results of seeds 1 to 20 of one tier
// against the golden file, in corva-match's output forms: the text's result
// lines and the JSON's result members, each match under a "== <tier> seed
// <n>" line. Each match on a fresh host. The independent
// check is HeadlessMatchRulesTest below: the sets, the set score and the
// winner that the points give by the tier's rules.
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
std::string GoldenEntry(const std::string& tier, std::int32_t seed,
                        const Corvalis::Tools::MatchResult& result) {
    return "== " + tier + " seed " + std::to_string(seed) + "\n" +
           ResultLines(Corvalis::Tools::FormatText(result)) + "json " +
           ResultMembers(Corvalis::Tools::FormatJson(result)) + "\n";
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

// A tier's rules as the bundled GameplayTierSettings table gives them, read
// here without the game's table code.
struct TierRules {
    std::int32_t pointsToWinSet = 0;
    std::int32_t pointLead = 0;
    std::int32_t setsToWin = 0;
    std::int32_t setLead = 0;
};

TierRules RulesOf(const std::string& tier) {
    std::ifstream file(std::string(CORVA_CONTENT_DIR) + "/Configurations/table_GameplayTierSettings.json");
    const nlohmann::json rows = nlohmann::json::parse(file);
    for (const nlohmann::json& row : rows) {
        if (row.at("id") != tier) continue;
        const auto number = [&](const char* column) { return row.at(column).get<std::int32_t>(); };
        return {number("points_to_win_set"), number("point_difference_to_win_set"), number("sets_to_win"),
                number("set_difference_to_win_match")};
    }
    ADD_FAILURE() << "no rules row for " << tier;
    return {};
}

// One point as a result states it: its scorer and both players' points in
// the set afterwards.
struct StatedPoint {
    std::int32_t scorer = 0;
    std::int32_t score0 = 0;
    std::int32_t score1 = 0;
};

// What the points give by the rules: each point adds one to its scorer's
// points in the set; a set is won with at least pointsToWinSet points and a
// lead of pointLead, and the next set starts at 0-0; the match is won with
// setsToWin sets and a lead of setLead sets, after which no point is played.
struct ByTheRules {
    std::vector<std::array<std::int32_t, 2>> sets;
    std::array<std::int32_t, 2> setScore{0, 0};
    std::int32_t winner = -1;
};

ByTheRules Replay(const std::vector<StatedPoint>& points, const TierRules& rules) {
    ByTheRules result;
    std::array<std::int32_t, 2> score{0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i + 1));
        EXPECT_EQ(result.winner, -1) << "a point after the match was won";
        ++score[static_cast<std::size_t>(points[i].scorer)];
        EXPECT_EQ(score[0], points[i].score0);
        EXPECT_EQ(score[1], points[i].score1);
        const std::int32_t lead = score[0] - score[1];
        if (std::max(score[0], score[1]) >= rules.pointsToWinSet && std::abs(lead) >= rules.pointLead) {
            result.sets.push_back(score);
            ++result.setScore[lead > 0 ? 0 : 1];
            score = {0, 0};
            const std::int32_t setLead = result.setScore[0] - result.setScore[1];
            if (std::max(result.setScore[0], result.setScore[1]) >= rules.setsToWin &&
                std::abs(setLead) >= rules.setLead)
                result.winner = setLead > 0 ? 0 : 1;
        }
    }
    return result;
}

// Independent: seeds 1 to 5 of each tier, played as corva-match plays them;
// the sets, the set score and the winner each match reports are those its
// own points give by the tier's rules from the content.
class HeadlessMatchRulesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HeadlessMatchRulesTest, TheSetsAndTheWinnerFollowFromThePointsByTheTiersRules) {
    const std::string tier = GetParam();
    const TierRules rules = RulesOf(tier);
    ASSERT_GT(rules.pointsToWinSet, 0);
    for (std::int32_t seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        MatchOptions options = Options(seed);
        options.Tier = tier;
        const auto result = PlayHeadlessMatch(options);
        std::vector<StatedPoint> points;
        for (const auto& point : result.Points) points.push_back({point.Scorer, point.Score0, point.Score1});
        const ByTheRules expected = Replay(points, rules);
        ASSERT_TRUE(result.Ended);
        ASSERT_EQ(result.Sets.size(), expected.sets.size());
        for (std::size_t i = 0; i < expected.sets.size(); ++i) {
            EXPECT_EQ(result.Sets[i].Score0, expected.sets[i][0]) << "set " << i + 1;
            EXPECT_EQ(result.Sets[i].Score1, expected.sets[i][1]) << "set " << i + 1;
        }
        EXPECT_EQ(result.SetScore0, expected.setScore[0]);
        EXPECT_EQ(result.SetScore1, expected.setScore[1]);
        EXPECT_EQ(result.Winner, expected.winner);
        ASSERT_FALSE(result.Points.empty());
        EXPECT_GT(result.Frames, result.Points.back().Frame);
    }
}

INSTANTIATE_TEST_SUITE_P(Tiers, HeadlessMatchRulesTest, ::testing::Values("tier1", "tier3", "tier5"));

// Independent: every match of the golden file, its set, sets and winner
// lines against what its point lines give by its tier's rules.
TEST(HeadlessMatchTest, TheGoldenResultsFollowTheTiersRules) {
    std::ifstream file(CORVA_SIMULATION_FIXTURES "/headless_match_results.txt");
    struct Entry {
        std::string name, tier;
        std::vector<StatedPoint> points;
        std::vector<std::array<std::int32_t, 2>> sets;
        std::array<std::int32_t, 2> setScore{-1, -1};
        std::int32_t winner = -2;
    };
    std::vector<Entry> entries;
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        char dash = 0;
        if (kind == "==") {
            Entry entry;
            entry.name = line;
            words >> entry.tier;
            entries.push_back(entry);
        } else if (entries.empty()) {
            continue;
        } else if (kind == "point") {
            StatedPoint point;
            for (std::string field; words >> field;) {
                if (field.starts_with("scorer=")) point.scorer = std::stoi(field.substr(7));
                if (field.starts_with("score="))
                    std::istringstream(field.substr(6)) >> point.score0 >> dash >> point.score1;
            }
            entries.back().points.push_back(point);
        } else if (kind == "set") {
            std::int32_t number = 0;
            std::array<std::int32_t, 2> set{};
            words >> number >> set[0] >> dash >> set[1];
            entries.back().sets.push_back(set);
        } else if (kind == "sets") {
            words >> entries.back().setScore[0] >> dash >> entries.back().setScore[1];
        } else if (kind == "winner") {
            words >> entries.back().winner;
        }
    }
    ASSERT_EQ(entries.size(), 60u) << "seeds 1 to 20 of three tiers";
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        const ByTheRules expected = Replay(entry.points, RulesOf(entry.tier));
        EXPECT_EQ(entry.sets, expected.sets);
        EXPECT_EQ(entry.setScore, expected.setScore);
        EXPECT_EQ(entry.winner, expected.winner);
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
