/*
 * Checks how a deletion deadline becomes text and is read back, and how the persistence functions
 * judge what is stored. ParseJsonText gives two results, an optional time and a readable flag, so
 * that "no deadline" and "not a date" stay apart. The fixture tests put texts into PlayerPrefs
 * under DeadlineKey, query them through the persistence functions and use the log to see whether a
 * warning was raised.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "DeletionFixture.h"
#include "accounts/deletion/AccountDeletionPersistence.h"
#include "platform/engine/PlayerPrefs.h"

namespace {

using Orvex::UserPrivacy::AccountDeletionPersistence;
using Kind = AccountDeletionPersistence::DeadlineKind;
using TimePoint = AccountDeletionPersistence::TimePoint;
using namespace std::chrono;

constexpr sys_days Day = sys_days{year{2024} / 1 / 31};

TEST(AccountDeletionPersistenceText, WritesTheJsonDateWithTheKindsSuffix) {
    struct Case {
        TimePoint time;
        Kind kind;
        const char* text;
    };
    const Case cases[] = {
        {Day, Kind::ClientUtc, "\"2024-01-31T00:00:00Z\""},
        {Day, Kind::FromService, "\"2024-01-31T00:00:00\""},
        {Day + hours(23) + minutes(59) + seconds(59) + milliseconds(500), Kind::ClientUtc,
         "\"2024-01-31T23:59:59.5Z\""},
        {Day + nanoseconds(100), Kind::ClientUtc, "\"2024-01-31T00:00:00.0000001Z\""},
        {Day + nanoseconds(99), Kind::ClientUtc, "\"2024-01-31T00:00:00Z\""},  // below a tick
        {sys_days{year{1969} / 12 / 31} + hours(23), Kind::FromService, "\"1969-12-31T23:00:00\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AccountDeletionPersistence::ToJsonText(c.time, c.kind), c.text);
        // Set to the opposite of the expected value, so the check below passes only if the call
        // writes the flag.
        bool readable = false;
        using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;
        // The text counts in ticks of 100 ns, so anything smaller is lost on the way back: 99 ns
        // reads as midnight, 100 ns as one tick. floor goes towards the past for times before 1970
        // too, where a plain cast would go towards zero.
        const TimePoint expected = floor<Ticks>(c.time);
        EXPECT_EQ(AccountDeletionPersistence::ParseJsonText(c.text, readable), expected);
        EXPECT_TRUE(readable);
    }
}

TEST(AccountDeletionPersistenceText, ReadsOffsetsAsUtcAndTheMinimumAsNone) {
    bool readable = false;
    // The offset is subtracted to reach UTC: 02:30 less 2:30 is midnight. Below, 23:00 on the 30th
    // less minus one hour is midnight of the 31st.
    EXPECT_EQ(AccountDeletionPersistence::ParseJsonText("\"2024-01-31T02:30:00+02:30\"", readable),
              TimePoint(Day));
    EXPECT_EQ(AccountDeletionPersistence::ParseJsonText("\"2024-01-30T23:00:00-01:00\"", readable),
              TimePoint(Day));
    for (const char* minimum :
         {"\"0001-01-01T00:00:00\"", "\"0001-01-01T00:00:00Z\"", "\"0001-01-01T00:00:00.0000000\""}) {
        SCOPED_TRACE(minimum);
        // The minimum date is a valid text that stands for no deadline, so the value is empty
        // while the flag stays true.
        EXPECT_FALSE(AccountDeletionPersistence::ParseJsonText(minimum, readable).has_value());
        EXPECT_TRUE(readable);
    }
}

TEST(AccountDeletionPersistenceText, RefusesTextsThatAreNotJsonDates) {
    // Most of these miss a valid date by one detail, such as an absent quote, 30 February, hour
    // 24, a point with no digits after it, eight fraction digits or a one-digit offset hour.
    for (const char* text :
         {"2024-01-31T00:00:00Z", "\"2024-01-31T00:00:00Z", "\"2024-02-30T00:00:00Z\"",
          "\"2024-01-31T24:00:00Z\"", "\"2024-01-31 00:00:00Z\"", "\"2024-01-31T00:00:00.Z\"",
          "\"2024-01-31T00:00:00.12345678Z\"", "\"2024-01-31T00:00:00Zx\"", "\"0000-01-01T00:00:00\"",
          "\"2024-01-31T00:00:00+2:00\"", "1706659200", "\"\"", "null", "\"yesterday\""}) {
        SCOPED_TRACE(text);
        bool readable = true;
        EXPECT_FALSE(AccountDeletionPersistence::ParseJsonText(text, readable).has_value());
        EXPECT_FALSE(readable);
    }
}

class AccountDeletionPersistenceTest : public CorvaTest::DeletionTest {};

TEST_F(AccountDeletionPersistenceTest, UnreadableStoredTextCountsAsNoneIsLoggedOnceAndStays) {
    Platform::PlayerPrefs::SetString(AccountDeletionPersistence::DeadlineKey, "{\"not\":\"a date\"}");
    EXPECT_FALSE(AccountDeletionPersistence::HasDeadline());
    EXPECT_FALSE(AccountDeletionPersistence::HasSurpassedDeadline());
    // Both queries above meet the same bad text, yet the list must hold exactly one warning.
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning),
              std::vector<std::string>{AccountDeletionPersistence::UnreadableDeadlineWarning});
    // Reading does not repair or delete the text.
    EXPECT_EQ(Platform::PlayerPrefs::GetString(AccountDeletionPersistence::DeadlineKey),
              "{\"not\":\"a date\"}");
}

TEST_F(AccountDeletionPersistenceTest, AbsentEmptyAndMinimumMeanNoDeadline) {
    EXPECT_FALSE(AccountDeletionPersistence::TryGetDeadline().has_value());
    for (const char* text : {"", "\"0001-01-01T00:00:00\""}) {
        Platform::PlayerPrefs::SetString(AccountDeletionPersistence::DeadlineKey, text);
        EXPECT_FALSE(AccountDeletionPersistence::HasDeadline());
        EXPECT_FALSE(AccountDeletionPersistence::HasSurpassedDeadline());
    }
    // None of the cases above may warn, unlike a text that cannot be read.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0u);
}

}  // namespace
