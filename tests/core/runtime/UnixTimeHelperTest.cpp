#include "core/runtime/UnixTimeHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "support/LogCapture.h"

using namespace Orvex::Core;

namespace {

// Pins the process time zone for the test and restores it.
class FixedTimeZone {
public:
    explicit FixedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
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
    EXPECT_EQ(epochLocal.Ticks, DateTime::UnixEpochTicks - 2 * 3600 * DateTime::TicksPerSecond);
    EXPECT_DOUBLE_EQ(UnixTimeHelper::ToUnixTimestamp(epochLocal), 0.0);

    DateTime utc = UnixTimeHelper::ToDateTime(1.2345, DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks, DateTime::UnixEpochTicks + 12'350'000) << "rounded to the millisecond";
    EXPECT_EQ(UnixTimeHelper::ToDateTime(10, DateTimeKind::Unspecified).Kind, DateTimeKind::Utc);
    EXPECT_TRUE(log.Records().empty());

    DateTime unspecified{DateTime::UnixEpochTicks, DateTimeKind::Unspecified};
    EXPECT_DOUBLE_EQ(UnixTimeHelper::ToUnixTimestamp(unspecified), 7200.0) << "taken as local time";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "Possible wrong conversion to Unix Timestamp due to unknown DateTimeKind: Unspecified"));

    DateTime odd = UnixTimeHelper::ToDateTime(5, static_cast<DateTimeKind>(7));
    EXPECT_EQ(odd.Kind, DateTimeKind::Utc);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning,
                             "Possible wrong conversion from Unix Timestamp due to unknown DateTimeKind: 7"));
}
