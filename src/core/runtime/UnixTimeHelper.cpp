#include "core/runtime/UnixTimeHelper.h"

#include <cmath>
#include <ctime>

#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

namespace {

// The local time zone's offset from UTC, in seconds, at the given UTC instant.
std::int64_t LocalOffsetAtUtc(std::int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

// The offset for a local wall-clock time (found by trying the offset at the
// same reading taken as UTC, then correcting once across a change).
std::int64_t LocalOffsetAtLocal(std::int64_t localSeconds) {
    std::int64_t guess = LocalOffsetAtUtc(localSeconds);
    return LocalOffsetAtUtc(localSeconds - guess);
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

std::string DateTimeKindName(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Unspecified:
            return "Unspecified";
        case DateTimeKind::Utc:
            return "Utc";
        case DateTimeKind::Local:
            return "Local";
    }
    return std::to_string(static_cast<int>(kind));
}

DateTime DateTime::ToUniversalTime() const {
    if (Kind == DateTimeKind::Utc) return *this;
    std::int64_t localSeconds = FloorDiv(Ticks - UnixEpochTicks, TicksPerSecond);
    return {Ticks - LocalOffsetAtLocal(localSeconds) * TicksPerSecond, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (Kind == DateTimeKind::Local) return *this;
    std::int64_t utcSeconds = FloorDiv(Ticks - UnixEpochTicks, TicksPerSecond);
    return {Ticks + LocalOffsetAtUtc(utcSeconds) * TicksPerSecond, DateTimeKind::Local};
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    return {UnixEpochTicks + seconds * TicksPerSecond, kind};
}

double UnixTimeHelper::ToUnixTimestamp(DateTime dateTime) {
    DateTime utc;
    if (dateTime.Kind == DateTimeKind::Utc) {
        utc = dateTime;
    } else {
        if (dateTime.Kind != DateTimeKind::Local) {
            Platform::Log::Warning(
                "Possible wrong conversion to Unix Timestamp due to unknown DateTimeKind: " +
                DateTimeKindName(dateTime.Kind));
        }
        utc = DateTime{dateTime.Ticks, DateTimeKind::Local}.ToUniversalTime();
    }
    return static_cast<double>(utc.Ticks - Reference.Ticks) / static_cast<double>(DateTime::TicksPerSecond);
}

DateTime UnixTimeHelper::ToDateTime(double unixTimestamp, DateTimeKind kind) {
    std::optional<DateTime> dateTime = TryToDateTime(unixTimestamp, kind);
    if (!dateTime) throw Platform::ArgumentOutOfRangeException(OutsideTheCalendarError);
    return *dateTime;
}

std::optional<DateTime> UnixTimeHelper::TryToDateTime(double unixTimestamp, DateTimeKind kind) {
    // The milliseconds of the calendar's ends relative to the epoch; both are
    // exact in a double (below 2^53), so the range check is exact, and the
    // conversion to integers below stays defined.
    constexpr double FirstMillis = -static_cast<double>(Reference.Ticks / DateTime::TicksPerMillisecond);
    constexpr double LastMillis =
        static_cast<double>((DateTime::MaxTicks - Reference.Ticks) / DateTime::TicksPerMillisecond);
    const double millis = unixTimestamp * 1000.0;
    const double rounded = std::trunc(millis >= 0 ? millis + 0.5 : millis - 0.5);
    // False for NaN too.
    if (!(rounded >= FirstMillis && rounded <= LastMillis)) return std::nullopt;
    const auto roundedMillis = static_cast<std::int64_t>(rounded);
    DateTime utc{Reference.Ticks + roundedMillis * DateTime::TicksPerMillisecond, DateTimeKind::Utc};
    switch (kind) {
        case DateTimeKind::Unspecified:
        case DateTimeKind::Utc:
            return utc;
        case DateTimeKind::Local:
            return utc.ToLocalTime();
    }
    Platform::Log::Warning("Possible wrong conversion from Unix Timestamp due to unknown DateTimeKind: " +
                           DateTimeKindName(kind));
    return utc;
}

}  // namespace Orvex::Core
