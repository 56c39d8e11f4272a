/*
 * Tests text helpers that change naming styles, shorten times and amounts for display, and compare
 * text without regard to ASCII case. Most tests run a table of inputs and exact results, with rows
 * on both sides of the points where a unit or a rounding changes. Misuse by empty parts is checked
 * apart, since it throws.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/util/StringUtils.h"

namespace Orvex::Core {
namespace {

using namespace std::chrono_literals;

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(StringUtils, CaseConversions) {
    // Only the first letter of each part changes, lower for the first part and upper for the rest.
    // Other letters are kept, so already_camelCase becomes alreadyCamelCase.
    const std::vector<TextCase> camel = {{"Ball_Max_Speed", "ballMaxSpeed"},
                                         {"ball_speed", "ballSpeed"},
                                         {"Speed", "speed"},
                                         {"max_Jump_height", "maxJumpHeight"},
                                         {"already_camelCase", "alreadyCamelCase"}};
    for (const auto& c : camel) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringUtils::ConvertToCamelCase(c.input, '_'), c.expected);
    }

    // A run of inner white space gives one underscore and a capital after it gives another, so
    // "Hello World" and the same words with two spaces both have two. White space at the ends is
    // dropped, and ABC is split at each letter.
    const std::vector<TextCase> snake = {{"HelloWorld", "hello_world"},
                                         {"Hello World", "hello__world"},
                                         {"Hello  World", "hello__world"},
                                         {" Hello\tworld ", "hello_world"},
                                         {"ABC", "a_b_c"},
                                         {"RttProto", "rtt_proto"},
                                         {"", ""}};
    for (const auto& c : snake) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(StringUtils::ConvertToSnakeCase(c.input), c.expected);
    }

    EXPECT_EQ(StringUtils::ConvertNamespaceToSnakeCase("Game.UserData"), "game.user_data");
    EXPECT_EQ(StringUtils::ConvertNamespaceToSnakeCase("Tessel.User.AuthProto"), "tessel.user.auth_proto");
    // Empty parts survive in this direction, while ToNamespaceCase accepts an empty text but
    // throws on an empty part between dots.
    EXPECT_EQ(StringUtils::ConvertNamespaceToSnakeCase("A..B"), "a..b");
    EXPECT_EQ(StringUtils::ToNamespaceCase("game.core_utils"), "Game.CoreUtils");
    EXPECT_EQ(StringUtils::ToNamespaceCase("tessel.rtt_proto.Ping"), "Tessel.RttProto.Ping");
    EXPECT_EQ(StringUtils::ToNamespaceCase(""), "");
    EXPECT_EQ(StringUtils::ConvertToSentenceCase("hello world"), "Hello world");
}

TEST(StringUtils, EmptyPartsAreMisuse) {
    EXPECT_THROW((void)StringUtils::ConvertToCamelCase("a__b", '_'), std::invalid_argument);
    EXPECT_THROW((void)StringUtils::ConvertToSentenceCase(""), std::invalid_argument);
    EXPECT_THROW((void)StringUtils::ToNamespaceCase("game..utils"), std::invalid_argument);
}

TEST(StringUtils, SecondsToTimeStringUsesTheLargestUnit) {
    // The largest unit is followed by the next one down, padded to two digits even when zero;
    // anything smaller is cut off, so 1 day, 5 hours and 59 seconds gives 1d 05h. Seconds alone
    // are padded too, but zero and negative input give 0s.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {{59, "59s"},
                                                                     {60, "1m 00s"},
                                                                     {3600, "1h 00m"},
                                                                     {86400, "1d 00h"},
                                                                     {0, "0s"},
                                                                     {-5, "0s"},
                                                                     {9, "09s"},
                                                                     {309, "5m 09s"},
                                                                     {3 * 3600 + 7 * 60, "3h 07m"},
                                                                     {86400 + 5 * 3600 + 59, "1d 05h"},
                                                                     {40 * 86400, "40d 00h"}};
    for (const auto& [seconds, expected] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(StringUtils::SecondsToTimeString(seconds), expected);
    }
}

TEST(StringUtils, TimeSpanToShortTimeStringDropsAZeroSecondUnit) {
    // Only the unit right after the largest is looked at: 1h + 30s has zero minutes and gives 1h,
    // without the seconds. Parts of a second are cut off, so 999ms gives 0s.
    const std::vector<std::pair<std::chrono::nanoseconds, std::string>> cases = {
        {48h, "2d"},           {53h, "2d 05h"}, {1h + 30s, "1h"}, {3h + 7min, "3h 07m"}, {5min, "5m"},
        {5min + 9s, "5m 09s"}, {9s, "09s"},     {999ms, "0s"},    {-3h, "0s"},           {0s, "0s"}};
    for (const auto& [span, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(StringUtils::TimeSpanToShortTimeString(span), expected);
    }
}

TEST(StringUtils, ConvertToCurrencyString) {
    // Below 100000, and for negative amounts, the number is written in full. Thousands have no
    // decimal and millions and billions have one. Rounding doesn't move an amount up a unit, so
    // 999999 gives 1000K. Near a billion, floats lie 64 apart: 999999999 becomes 1000000000 and
    // reads as 1.0B, while 999999000 stays below and reads as 1000.0M.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {99999, "99999"},
        {100000, "100K"},
        {999999, "1000K"},
        {1000000, "1.0M"},
        {1500000, "1.5M"},
        {2000000000, "2.0B"},
        {-5000000, "-5000000"},
        {0, "0"},
        {123456789012, "123.5B"},
        // Exact halves round away from zero, also where the quotient is not
        // exact in binary (2.35); just below a half rounds down.
        {2250000, "2.3M"},
        {150500, "151K"},
        {2350000, "2.4M"},
        {2249999, "2.2M"},
        {150499, "150K"},
        {2250000000, "2.3B"},
        // Amounts float rounds up to a billion read as billions.
        {999999999, "1.0B"},
        {999999000, "1000.0M"},
        {std::numeric_limits<std::int64_t>::max(), "9223372036.9B"}};
    for (const auto& [amount, expected] : cases) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(StringUtils::ConvertToCurrencyString(amount), expected);
    }
}

TEST(StringUtils, EqualsIgnoreCaseFoldsOnlyAsciiLetters) {
    EXPECT_TRUE(StringUtils::EqualsIgnoreCase("COIN", "coin"));
    EXPECT_TRUE(StringUtils::EqualsIgnoreCase("Set_Break_1", "set_break_1"));
    EXPECT_TRUE(StringUtils::EqualsIgnoreCase("", ""));
    EXPECT_FALSE(StringUtils::EqualsIgnoreCase("coin", "coins"));
    EXPECT_FALSE(StringUtils::EqualsIgnoreCase("[", "{"));  // one bit apart, like a letter's two cases
    // The upper and lower case of one accented letter in UTF-8; bytes beyond ASCII are not folded,
    // so they differ.
    EXPECT_FALSE(StringUtils::EqualsIgnoreCase("\xC3\x89", "\xC3\xA9"));
}

}  // namespace
}  // namespace Orvex::Core
