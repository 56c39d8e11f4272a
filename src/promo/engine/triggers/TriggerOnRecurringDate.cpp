/*
 * Finds when recurring wall-clock rules are next due, in seconds since 1970, and gives the trigger
 * the earliest result. CalculateNextTimestamp moves a time forward field by field, from minute to
 * hour to date, so a carry from a smaller field is in place before the larger one is compared. The
 * config builds the trigger and turns rules of the older form into current ones after loading.
 */
#include "promo/engine/triggers/TriggerOnRecurringDate.h"

#include <chrono>
#include <utility>

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

namespace {

using namespace std::chrono;

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 in seconds since 1970.
constexpr std::int64_t EarliestTimestamp = -62135596800;
constexpr std::int64_t LatestTimestamp = 253402300799;

unsigned DaysInMonth(const year_month_day& date) {
    return static_cast<unsigned>((date.year() / date.month() / last).day());
}

// Rounding down matters before 1970: second -1 belongs to 1969-12-31, while truncation would give
// 1970-01-01.
year_month_day DateOf(sys_seconds t) { return year_month_day(floor<days>(t)); }

}  // namespace

TriggerOnRecurringDate::TriggerOnRecurringDate(std::shared_ptr<TriggerOnRecurringDateConfig> config,
                                               TriggerCallback callback)
    : TriggerOnDateBase(std::move(config), std::move(callback)) {}

std::int64_t TriggerOnRecurringDate::CalculateNextTimestamp(const RecurringDate& recurringDate,
                                                            std::int64_t timestamp) {
    if (timestamp < EarliestTimestamp || timestamp > LatestTimestamp) return -1;
    sys_seconds t{seconds(timestamp)};

    const auto secondOf = [](sys_seconds at) { return (at - floor<minutes>(at)).count(); };
    const auto minuteOf = [](sys_seconds at) { return (floor<minutes>(at) - floor<hours>(at)).count(); };
    const auto hourOf = [](sys_seconds at) { return (floor<hours>(at) - floor<days>(at)).count(); };

    // Adds 1 to 60 seconds, so a time already on a whole minute moves on as well. A daily 12:00
    // rule asked at 12:00:00 goes to 12:01, then 13:00 by the minute step, then 12:00 the next day
    // by the hour step.
    t += seconds(60 - secondOf(t));
    if (recurringDate.minute >= 0) {
        std::int64_t add = recurringDate.minute - minuteOf(t);
        if (add < 0) add += 60;
        t += minutes(add);
    }
    if (recurringDate.hour >= 0) {
        std::int64_t add = recurringDate.hour - hourOf(t);
        if (add < 0) add += 24;
        t += hours(add);
    }

    // Kept because the yearly step rebuilds the time from a bare date and has to add the time of
    // day back.
    const seconds timeOfDay = t - floor<days>(t);
    if (recurringDate.recurringType == RecurringType::Monthly ||
        recurringDate.recurringType == RecurringType::Yearly) {
        const auto wanted = static_cast<std::int64_t>(recurringDate.day);
        const year_month_day date = DateOf(t);
        const auto dim = static_cast<std::int64_t>(DaysInMonth(date));
        const std::int64_t target = recurringDate.day == Day::LastDay ? dim : wanted;
        std::int64_t add = target - static_cast<unsigned>(date.day());
        // The wanted day has passed, so the step goes by this month's length: from 20 January to
        // day 10 is -10 + 31 = 21 days, which is 10 February.
        if (add < 0) add += dim;
        t += days(add);
        if (recurringDate.day != Day::LastDay) {
            const auto dayNow = static_cast<std::int64_t>(static_cast<unsigned>(DateOf(t).day()));
            // Corrects a landing in a month after one that lacks the day. Day 31 from 10 April
            // adds 21 days and reaches 1 May; 30 more days give 31 May.
            if (dayNow != wanted) t += days(wanted - dayNow);
        }
        if (recurringDate.recurringType == RecurringType::Yearly) {
            const year_month_day at = DateOf(t);
            std::int64_t monthsToAdd =
                static_cast<std::int64_t>(recurringDate.month) + 1 - static_cast<unsigned>(at.month());
            const bool wrapped = monthsToAdd < 0;
            if (wrapped) monthsToAdd += 12;
            if (recurringDate.month == Month::February && recurringDate.day == Day::TwentyNine) {
                // Starts from the year in which the coming February falls. From 29 March 2024, 11
                // months lead to 2025; three more years reach 2028, so 47 months are added in all.
                year y = at.year() + years(wrapped ? 1 : 0);
                while (!y.is_leap()) {
                    monthsToAdd += 12;
                    y += years(1);
                }
            }
            year_month_day moved = DateOf(t) + months(monthsToAdd);
            // Adding months keeps the day number, which the new month may lack; 31 April becomes
            // 30 April.
            if (!moved.ok()) moved = moved.year() / moved.month() / last;
            t = sys_days(moved) + timeOfDay;
        }
    } else if (recurringDate.recurringType == RecurringType::Weekly) {
        const weekday now{floor<days>(t)};
        std::int64_t add =
            static_cast<std::int64_t>(recurringDate.weekday) - static_cast<std::int64_t>(now.c_encoding());
        // Both sides count from Sunday as 0. From Wednesday (3) to Monday (1) is -2 + 7 = 5 days;
        // the same weekday adds none, as the time is already past the input.
        if (add < 0) add += 7;
        t += days(add);
    }
    return t.time_since_epoch().count();
}

std::int64_t TriggerOnRecurringDate::GetClosestActivationTimestamp(std::int64_t currentTimestamp) const {
    const auto* config = dynamic_cast<const TriggerOnRecurringDateConfig*>(Config.get());
    if (config == nullptr) return -1;
    bool found = false;
    std::int64_t closest = -1;
    for (const RecurringDate& rule : config->recurringDates) {
        const std::int64_t next = CalculateNextTimestamp(rule, currentTimestamp);
        // The found flag is needed because closest starts at -1, and no later time would compare
        // as smaller.
        if (next > currentTimestamp && (!found || next < closest)) {
            closest = next;
            found = true;
        }
    }
    return closest;
}

std::unique_ptr<Trigger> TriggerOnRecurringDateConfig::InstantiateTrigger(TriggerCallback callback) {
    return std::make_unique<TriggerOnRecurringDate>(
        std::static_pointer_cast<TriggerOnRecurringDateConfig>(shared_from_this()), std::move(callback));
}

void TriggerOnRecurringDateConfig::OnValidate() {
    if (recurringDates.empty()) Platform::Log::Error(name + " must define activation dates.");
}

void TriggerOnRecurringDateConfig::OnAfterDeserialize() {
    if (ActivationDates.empty()) return;
    std::vector<RecurringDate> rules;
    rules.reserve(ActivationDates.size());
    for (const DateComponents& legacy : ActivationDates) {
        RecurringDate rule;
        if (legacy.weekday == WeekDay::None) {
            rule.recurringType = RecurringType::Daily;
        } else {
            rule.recurringType = RecurringType::Weekly;
            // The older enum has None at 0, so its weekdays sit one higher: Monday is 2 there and
            // 1 here.
            rule.weekday = static_cast<Weekday>(static_cast<int>(legacy.weekday) - 1);
        }
        rule.hour = legacy.hour;
        rule.minute = legacy.minute;
        rules.push_back(rule);
    }
    recurringDates = std::move(rules);
    // With the older list empty, a second call returns at once and keeps the converted rules.
    ActivationDates.clear();
}

}  // namespace Orvex::PromoSystem
