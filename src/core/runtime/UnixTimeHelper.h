#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Orvex::Core {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// The name of a kind ("Utc"), or its number for a value outside the enumeration.
[[nodiscard]] std::string DateTimeKindName(DateTimeKind kind);

// A calendar instant in 100-nanosecond ticks since 0001-01-01 00:00:00, with
// a kind saying whether the ticks are UTC, local time or unspecified.
struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    // The last tick of 9999-12-31; the calendar runs from 0 to here.
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

    std::int64_t Ticks = 0;
    DateTimeKind Kind = DateTimeKind::Unspecified;

    // Local and unspecified times are taken as local time.
    [[nodiscard]] DateTime ToUniversalTime() const;
    [[nodiscard]] DateTime ToLocalTime() const;
    [[nodiscard]] static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind);

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Conversions between Unix seconds and date-times.
class UnixTimeHelper {
public:
    // 1970-01-01 00:00:00 UTC.
    static constexpr DateTime Reference{DateTime::UnixEpochTicks, DateTimeKind::Utc};

    // Seconds (with fraction) since the epoch. A local date-time is converted
    // to UTC; an unspecified one logs a warning and is taken as local.
    [[nodiscard]] static double ToUnixTimestamp(DateTime dateTime);
    static constexpr const char* OutsideTheCalendarError =
        "The Unix timestamp is not a time between 0001-01-01 and 9999-12-31.";

    // The epoch plus the seconds (rounded to the millisecond), as UTC; for
    // kind Local converted to local time; any other kind logs a warning and
    // gives the UTC value. A timestamp that is NaN, infinite or rounds to a
    // UTC time outside the calendar throws Platform::ArgumentOutOfRangeException
    // (OutsideTheCalendarError).
    [[nodiscard]] static DateTime ToDateTime(double unixTimestamp, DateTimeKind kind);
    // As ToDateTime, with no date (and nothing logged about the range) for a
    // timestamp outside the calendar: for timestamps from outside.
    [[nodiscard]] static std::optional<DateTime> TryToDateTime(double unixTimestamp, DateTimeKind kind);
};

}  // namespace Orvex::Core
