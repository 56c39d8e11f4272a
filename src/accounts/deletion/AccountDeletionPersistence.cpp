/*
 * Turns a deadline into a quoted UTC date text, keeps that text in player preferences and turns it
 * back into a time point. Both directions meet in whole ticks of 100 ns counted from the Unix
 * epoch, so calendar limits and clock limits are plain integer comparisons. Saving clamps to years
 * 1 to 9999 before formatting, while reading parses strictly from left to right and saturates what
 * the clock can't hold. Nothing is cached: every query reads and parses the stored text again. The
 * only state kept in memory is the last unreadable text, which holds back repeated warnings until
 * engine teardown clears it.
 */
#include "accounts/deletion/AccountDeletionPersistence.h"

#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/log/Log.h"
#include "platform/util/WallClock.h"

namespace Orvex::UserPrivacy {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// 0001-01-01 and 9999-12-31, the calendar the stored text covers, in days
// from the Unix epoch.
constexpr std::int64_t FirstDay = -719'162;
constexpr std::int64_t LastDay = 2'932'896;
constexpr std::int64_t TicksPerDay = 864'000'000'000;

// The stored text last reported as unreadable, so each one is logged once.
std::string& LastReportedText() {
    // Built on first use, so no other static initializer can meet it unconstructed.
    static std::string text;
    return text;
}

// The initializer exists for its side effect of registering the hook during static initialization.
// Clearing the text at teardown lets a later engine run in the same process warn again about the
// same stored text.
const bool teardownRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { LastReportedText().clear(); });
    return true;
}();

// Ticks since the Unix epoch, which the calendar range and the clock's range
// (about 1678 to 2262) both bound.
std::int64_t ClampedTicks(AccountDeletionPersistence::TimePoint time) {
    // Floors rather than truncates, so times before 1970 also round towards the past: 50 ns before
    // the epoch becomes tick -1, not 0.
    const std::int64_t ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count();
    const std::int64_t first = FirstDay * TicksPerDay;
    // The last tick of 9999-12-31, one before the following midnight. Because of this upper bound
    // the year always fits the four digits that ToJsonText prints.
    const std::int64_t last = (LastDay + 1) * TicksPerDay - 1;
    return ticks < first ? first : (ticks > last ? last : ticks);
}

// The calendar reaches further than a 64-bit nanosecond clock, so the range is checked in ticks
// before the cast, which would otherwise overflow. With such a clock a stored year 9999 comes back
// as TimePoint::max().
AccountDeletionPersistence::TimePoint FromTicks(std::int64_t ticks) {
    using Clock = std::chrono::system_clock;
    const std::int64_t limit = std::chrono::duration_cast<Ticks>(Clock::duration::max()).count() -
                               1;  // no overflow in the cast back
    if (ticks >= limit) return AccountDeletionPersistence::TimePoint::max();
    if (ticks <= -limit) return AccountDeletionPersistence::TimePoint::min();
    return AccountDeletionPersistence::TimePoint(std::chrono::duration_cast<Clock::duration>(Ticks(ticks)));
}

// Takes exactly `count` digits and moves `at` past them; "07" with count 2 gives 7. On failure
// `at` and `value` are left part way, so the caller has to give up the whole parse.
bool ReadDigits(const std::string& text, std::size_t& at, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

// Moves `at` only on a match, so a failed check leaves the position where it was.
bool Expect(const std::string& text, std::size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

}  // namespace

std::string AccountDeletionPersistence::ToJsonText(TimePoint deadline, DeadlineKind kind) {
    (void)teardownRegistered;
    const std::int64_t ticks = ClampedTicks(deadline);
    std::int64_t day = ticks / TicksPerDay;
    std::int64_t inDay = ticks % TicksPerDay;
    // Division truncates towards zero, so a time before 1970 leaves a negative remainder. Tick -1
    // gives day 0 and remainder -1, corrected here to day -1 and 863,999,999,999, which prints as
    // 1969-12-31T23:59:59.9999999.
    if (inDay < 0) {
        inDay += TicksPerDay;
        --day;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    const std::int64_t seconds = inDay / 10'000'000;
    const std::int64_t fraction = inDay % 10'000'000;
    char text[64];
    int length =
        std::snprintf(text, sizeof text, "\"%04d-%02u-%02uT%02lld:%02lld:%02lld",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    std::string result(text, static_cast<std::size_t>(length));
    // The fraction is padded to seven digits first, so its leading zeros count: 500,000 ticks
    // become ".0500000" and then ".05". A fraction that isn't zero has a digit other than '0', so
    // the trimming stops before the dot.
    if (fraction != 0) {
        std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(fraction));
        std::string digits(text);
        while (digits.back() == '0') digits.pop_back();
        result += digits;
    }
    if (kind == DeadlineKind::ClientUtc) result += 'Z';
    result += '"';
    return result;
}

std::optional<AccountDeletionPersistence::TimePoint> AccountDeletionPersistence::ParseJsonText(
    const std::string& text, bool& readable) {
    // Stays false on every early return below, so a caller can take an empty result with false as
    // "not a date".
    readable = false;
    std::size_t at = 0;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The short-circuit chain stops at the first mismatch, and `at` carries the position from one
    // step to the next.
    if (!Expect(text, at, '"') || !ReadDigits(text, at, 4, year) || !Expect(text, at, '-') ||
        !ReadDigits(text, at, 2, month) || !Expect(text, at, '-') || !ReadDigits(text, at, 2, dayOfMonth) ||
        !Expect(text, at, 'T') || !ReadDigits(text, at, 2, hour) || !Expect(text, at, ':') ||
        !ReadDigits(text, at, 2, minute) || !Expect(text, at, ':') || !ReadDigits(text, at, 2, second)) {
        return std::nullopt;
    }
    std::int64_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        std::int64_t scale = 1'000'000;
        int digits = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
            // An eighth digit makes the text unreadable instead of being rounded away; `scale` has
            // reached zero by then.
            if (digits == 7) return std::nullopt;
            // Each digit is worth a tenth of the one before: ".25" adds 2 * 1,000,000 and 5 *
            // 100,000, giving 2,500,000 ticks or a quarter of a second.
            fraction += (text[at] - '0') * scale;
            scale /= 10;
        }
        // A dot with no digit after it is rejected.
        if (digits == 0) return std::nullopt;
    }
    std::int64_t offsetMinutes = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const bool negative = text[at] == '-';
        ++at;
        int offsetHours = 0;
        int offsetRest = 0;
        if (!ReadDigits(text, at, 2, offsetHours) || !Expect(text, at, ':') ||
            !ReadDigits(text, at, 2, offsetRest) || offsetHours > 14 || offsetRest > 59) {
            return std::nullopt;
        }
        offsetMinutes = (negative ? -1 : 1) * (offsetHours * 60 + offsetRest);
    }
    // The closing quote has to be the last character, so trailing text makes the whole value
    // unreadable.
    if (!Expect(text, at, '"') || at != text.size()) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(dayOfMonth)}};
    // The fields are checked before the conversion to days, as ok() turns down dates such as
    // February 30 and sys_days gives no meaningful day for them.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    const std::int64_t day = std::chrono::sys_days(date).time_since_epoch().count();
    // Subtracting the offset leads to UTC and may cross midnight: 01:30 at +02:00 gives -30
    // minutes, which is 23:30 of the previous day.
    const std::int64_t ticks =
        day * TicksPerDay + ((hour * 60 + minute - offsetMinutes) * 60 + second) * 10'000'000 + fraction;
    // A positive offset on the very first day can lead below the calendar, as
    // 0001-01-01T00:00:00+01:00 does.
    if (ticks < FirstDay * TicksPerDay) return std::nullopt;
    // Set before the check for the minimum, so that "no deadline" counts as readable and raises no
    // warning.
    readable = true;
    if (ticks == FirstDay * TicksPerDay) return std::nullopt;  // the minimum date-time: none
    return FromTicks(ticks);
}

std::optional<AccountDeletionPersistence::TimePoint> AccountDeletionPersistence::TryGetDeadline() {
    const std::string text = Platform::PlayerPrefs::GetString(DeadlineKey, "");
    if (text.empty()) return std::nullopt;
    bool readable = false;
    std::optional<TimePoint> deadline = ParseJsonText(text, readable);
    // HasDeadline and HasSurpassedDeadline come through here too, so without this comparison each
    // of their calls would log the same text again.
    if (!readable && LastReportedText() != text) {
        LastReportedText() = text;
        Platform::Log::Warning(UnreadableDeadlineWarning);
    }
    return deadline;
}

// Reads the deadline once, so the presence check and the comparison use the same value. At the
// exact instant of the deadline the answer is still false.
bool AccountDeletionPersistence::HasSurpassedDeadline() {
    const std::optional<TimePoint> deadline = TryGetDeadline();
    return deadline.has_value() && Platform::WallClock::UtcNow() > *deadline;
}

// Replaces an earlier deadline under the same key. What is read back can be up to one tick earlier
// than `deadline`, since ToJsonText rounds down to 100 ns.
void AccountDeletionPersistence::SaveDeadline(TimePoint deadline, DeadlineKind kind) {
    Platform::PlayerPrefs::SetString(DeadlineKey, ToJsonText(deadline, kind));
}

void AccountDeletionPersistence::DeleteDeadline() { Platform::PlayerPrefs::DeleteKey(DeadlineKey); }

}  // namespace Orvex::UserPrivacy
