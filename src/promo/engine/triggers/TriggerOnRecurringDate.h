#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "promo/engine/triggers/TriggerOnDate.h"

namespace Orvex::PromoSystem {

enum class RecurringType { Daily = 0, Weekly = 1, Monthly = 2, Yearly = 3 };
// Day of the month; LastDay is the last day of the month the computation runs in.
enum class Day {
    LastDay = 0,
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Ten,
    Eleven,
    Twelve,
    Thirteen,
    Fourteen,
    Fifteen,
    Sixteen,
    Seventeen,
    Eighteen,
    Nineteen,
    Twenty,
    TwentyOne,
    TwentyTwo,
    TwentyThree,
    TwentyFour,
    TwentyFive,
    TwentySix,
    TwentySeven,
    TwentyEight,
    TwentyNine,
    Thirty,
    ThirtyOne
};
enum class Weekday { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };
enum class Month {
    January = 0,
    February,
    March,
    April,
    May,
    June,
    July,
    August,
    September,
    October,
    November,
    December
};
// The older form's weekday: None means every day.
enum class WeekDay { None = 0, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// One recurring wall-clock time. A negative hour or minute leaves it free.
struct RecurringDate {
    RecurringType recurringType = RecurringType::Daily;
    Day day = Day::LastDay;             // monthly and yearly rules
    Weekday weekday = Weekday::Sunday;  // weekly rules
    Month month = Month::January;       // yearly rules
    std::int32_t hour = 0;
    std::int32_t minute = 0;

    friend bool operator==(const RecurringDate&, const RecurringDate&) = default;
};

// The older form of a rule: daily (None) or weekly at an hour and minute.
struct DateComponents {
    WeekDay weekday = WeekDay::None;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
};

class TriggerOnRecurringDateConfig;

// Fires at recurring daily, weekly, monthly or yearly wall-clock times of the
// promotion clock (read as UTC: no time-zone conversion).
class TriggerOnRecurringDate final : public TriggerOnDateBase {
public:
    TriggerOnRecurringDate() = default;
    TriggerOnRecurringDate(std::shared_ptr<TriggerOnRecurringDateConfig> config, TriggerCallback callback);

    // Over all rules, the smallest next occurrence strictly after the given
    // time; -1 without rules.
    [[nodiscard]] std::int64_t GetClosestActivationTimestamp(std::int64_t currentTimestamp) const override;

    // The rule's next occurrence after `timestamp`, always at least one second
    // later, on the proleptic Gregorian calendar: to the next whole minute,
    // then forward to the minute, the hour, the day of the month (monthly and
    // yearly; a day a month lacks skips that month), the month (yearly; 29
    // February goes to the next leap year) or the weekday (weekly). -1 for a
    // timestamp outside the years 1 to 9999.
    [[nodiscard]] static std::int64_t CalculateNextTimestamp(const RecurringDate& recurringDate,
                                                             std::int64_t timestamp);
};

class TriggerOnRecurringDateConfig final : public TriggerConfig {
public:
    std::vector<RecurringDate> recurringDates;
    // The older form of the rules; converted and cleared by OnAfterDeserialize.
    std::vector<DateComponents> ActivationDates;

    [[nodiscard]] const std::vector<RecurringDate>& RecurringDates() const noexcept { return recurringDates; }

    [[nodiscard]] std::unique_ptr<Trigger> InstantiateTrigger(TriggerCallback callback) override;
    // An empty recurringDates logs name + " must define activation dates.".
    void OnValidate() override;
    // Replaces recurringDates by one rule per older entry (None: daily, else
    // weekly on that weekday; hour and minute copied) and clears the older
    // list; an empty older list changes nothing.
    void OnAfterDeserialize();
    void OnBeforeSerialize() {}
};

}  // namespace Orvex::PromoSystem
