/*
 * Checks UnixTimeHelper in both directions between seconds since 1970 and DateTime ticks, at
 * ordinary values and at the edges of the calendar. The first test pins the process time zone,
 * because Local conversions depend on it. A LogCapture in both tests shows which inputs convert
 * with a warning and which convert or fail silently.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

#include "core/runtime/UnixTimeHelper.h"
#include "platform/util/Exceptions.h"
#include "support/LogCapture.h"

using namespace Orvex::Core;

namespace {

// Pins the process time zone for the test and restores it.
class FixedTimeZone {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    // tzset then makes the C library take up the new zone.
    explicit FixedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Also runs when a failed ASSERT leaves the test early, so the pinned zone does not reach
    // later tests.
    ~FixedTimeZone() {
        if (saved_.empty()) {
            unsetenv("TZ");
        } else {
            setenv("TZ", saved_.c_str(), 1);
        }
        tzset();
    }

private:
    std::string saved_;
};

}  // namespace

TEST(UnixTimeHelper, ConvertsBetweenSecondsAndDateTimes) {
    FixedTimeZone zone("UTC+2");  // POSIX sign: two hours behind UTC
    CorvaTest::LogCapture log;

    DateTime epochLocal = UnixTimeHelper::ToDateTime(0, DateTimeKind::Local);
    EXPECT_EQ(epochLocal.Kind, DateTimeKind::Local);
    // The epoch is 22:00 on 1969-12-31 in this zone, 7200 s fewer on the local clock; converting
    // back adds them again.
    EXPECT_EQ(epochLocal.Ticks, DateTime::UnixEpochTicks - 2 * 3600 * DateTime::TicksPerSecond);
    EXPECT_DOUBLE_EQ(UnixTimeHelper::ToUnixTimestamp(epochLocal), 0.0);

    DateTime utc = UnixTimeHelper::ToDateTime(1.2345, DateTimeKind::Utc);
    // 1234.5 ms becomes 1235 ms, and at 10,000 ticks per millisecond that is 12,350,000 ticks.
    EXPECT_EQ(utc.Ticks, DateTime::UnixEpochTicks + 12'350'000) << "rounded to the millisecond";
    // Unspecified counts as UTC in this direction and gives no warning; in the other direction,
    // below, it counts as local time and does.
    EXPECT_EQ(UnixTimeHelper::ToDateTime(10, DateTimeKind::Unspecified).Kind, DateTimeKind::Utc);
    EXPECT_TRUE(log.Records().empty());

    DateTime unspecified{DateTime::UnixEpochTicks, DateTimeKind::Unspecified};
    // Midnight on a clock two hours behind UTC is 02:00 UTC, hence 7200 s.
    EXPECT_DOUBLE_EQ(UnixTimeHelper::ToUnixTimestamp(unspecified), 7200.0) << "taken as local time";
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "Possible wrong conversion to Unix Timestamp due to unknown DateTimeKind: Unspecified"));

    // 7 is not one of the named kinds: the conversion falls back to UTC and the warning prints the
    // bare number.
    DateTime odd = UnixTimeHelper::ToDateTime(5, static_cast<DateTimeKind>(7));
    EXPECT_EQ(odd.Kind, DateTimeKind::Utc);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "Possible wrong conversion from Unix Timestamp due to unknown DateTimeKind: 7"));
}

// Timestamps that are no calendar time: no date from TryToDateTime, the
// fixed error from ToDateTime; the calendar's first and last millisecond
// still convert.
TEST(UnixTimeHelper, TimestampsOutsideTheCalendarGiveNoDate) {
    struct Case {
        const char* name;
        double seconds;
        std::optional<std::int64_t> ticks;
    };
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    // The cases sit close to each limit. 1e16 s is 1e19 ms, above the int64 maximum of about
    // 9.22e18, so it has to be refused before any integer conversion. MaxTicks is the last tick of
    // 9999, and the last whole millisecond begins 9,999 ticks earlier.
    const Case cases[] = {
        {"NaN", NaN, std::nullopt},
        {"negative NaN", -NaN, std::nullopt},
        {"infinity", Infinity, std::nullopt},
        {"minus infinity", -Infinity, std::nullopt},
        {"1e300", 1e300, std::nullopt},
        {"-1e300", -1e300, std::nullopt},
        {"past the int64 range of milliseconds", 1e16, std::nullopt},
        {"10000-01-01", 253'402'300'800.0, std::nullopt},
        {"a millisecond before 0001-01-01", -62'135'596'800.001, std::nullopt},
        {"the last millisecond of 9999", 253'402'300'799.999, DateTime::MaxTicks - 9'999},
        {"0001-01-01", -62'135'596'800.0, 0},
    };
    CorvaTest::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DateTime> converted = UnixTimeHelper::TryToDateTime(c.seconds, DateTimeKind::Utc);
        // Has to stop the test on a mismatch, since the branch below dereferences converted.
        ASSERT_EQ(converted.has_value(), c.ticks.has_value());
        if (c.ticks) {
            EXPECT_EQ(converted->Ticks, *c.ticks);
            EXPECT_EQ(UnixTimeHelper::ToDateTime(c.seconds, DateTimeKind::Utc).Ticks, *c.ticks);
            continue;
        }
        // Refused for Local as well, whatever zone the process runs in, as this test pins none.
        EXPECT_FALSE(UnixTimeHelper::TryToDateTime(c.seconds, DateTimeKind::Local));
        try {
            (void)UnixTimeHelper::ToDateTime(c.seconds, DateTimeKind::Utc);
            ADD_FAILURE() << "no exception";
        } catch (const Platform::ArgumentOutOfRangeException& error) {
            EXPECT_STREQ(error.what(), "The Unix timestamp is not a time between 0001-01-01 and 9999-12-31.");
        }
    }
    // Refused timestamps are reported only through the empty result or the exception, not in the
    // log.
    EXPECT_TRUE(log.Records().empty());
}
