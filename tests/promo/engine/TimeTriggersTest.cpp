/*
 * Checks the date, recurring-date and delta-time triggers by driving them with a hand-fed clock. A
 * test fills a config, builds a trigger from it, enables it and passes times to
 * SetCurrentTimestamp, which is where firing happens. A Firings recorder notes the trigger's
 * activation time at each callback, so the expected values are the times the firings were due and
 * not the clock values that caused them. The enabling step has to come before the clock updates
 * that should count.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "PromoTestSupport.h"
#include "promo/engine/triggers/TriggerOnDate.h"
#include "promo/engine/triggers/TriggerOnDeltaTime.h"
#include "promo/engine/triggers/TriggerOnRecurringDate.h"

namespace {

using namespace Orvex::PromoSystem;
using Platform::LogLevel;
using PromoTest::At;
using PromoTest::Publish;

// The defaults fill fields that a rule type may not use: a daily rule needs just the hour and
// minute. -1 for the hour or minute leaves that part free.
RecurringDate Rule(RecurringType type, std::int32_t hour, std::int32_t minute, Day day = Day::LastDay,
                   Weekday weekday = Weekday::Sunday, Month month = Month::January) {
    RecurringDate rule;
    rule.recurringType = type;
    rule.hour = hour;
    rule.minute = minute;
    rule.day = day;
    rule.weekday = weekday;
    rule.month = month;
    return rule;
}

// Calls the static calculation directly, without a trigger, so each case depends on its rule and
// start time alone.
TEST(TriggerOnRecurringDate, CalculateNextTimestampTakesTheStepsOnTheCalendar) {
    struct Case {
        const char* name;
        RecurringDate rule;
        // The clock value to search from; the result must be later than this, even when the rule
        // matches it exactly.
        std::int64_t from;
        std::int64_t expected;
    };
    // The search starts at the next whole minute and then moves forward to the fields the rule
    // fixes. With hour 10 and a free minute, 9:30:20 first becomes 9:31 and then 10:31. Starting
    // at the next minute is also why a rule met exactly at 10:00:00 moves on to the next day.
    // Months without the requested day are passed over rather than shortened: day 31 from 20 April
    // gives 31 May, and 29 February from March 2097 gives 2104, because 2100 is no leap year. A
    // result of -1 means that no calendar date could be computed.
    const Case cases[] = {
        {"daily later the same day", Rule(RecurringType::Daily, 10, 0), At(2027, 3, 10, 9, 30, 20),
         At(2027, 3, 10, 10, 0)},
        {"daily exactly on its minute moves a day", Rule(RecurringType::Daily, 10, 0),
         At(2027, 3, 10, 10, 0, 0), At(2027, 3, 11, 10, 0)},
        {"free hour and minute: the next whole minute", Rule(RecurringType::Daily, -1, -1),
         At(2027, 3, 10, 12, 34, 56), At(2027, 3, 10, 12, 35)},
        {"free hour and minute at second 0", Rule(RecurringType::Daily, -1, -1), At(2027, 3, 10, 12, 35, 0),
         At(2027, 3, 10, 12, 36)},
        {"free minute keeps the minute reached", Rule(RecurringType::Daily, 10, -1),
         At(2027, 3, 10, 9, 30, 20), At(2027, 3, 10, 10, 31)},
        {"weekly from its own minute goes a week on",
         Rule(RecurringType::Weekly, 0, 0, Day::LastDay, Weekday::Monday), At(2027, 3, 1, 0, 0, 30),
         At(2027, 3, 8, 0, 0)},
        {"weekly Sunday from Saturday night", Rule(RecurringType::Weekly, 0, 0), At(2027, 3, 6, 23, 59, 30),
         At(2027, 3, 7, 0, 0)},
        {"monthly last day in a common February", Rule(RecurringType::Monthly, 23, 59),
         At(2027, 2, 15, 12, 0), At(2027, 2, 28, 23, 59)},
        {"monthly last day in a leap February", Rule(RecurringType::Monthly, 23, 59), At(2028, 2, 15, 12, 0),
         At(2028, 2, 29, 23, 59)},
        {"monthly day 31 skips April", Rule(RecurringType::Monthly, 12, 0, Day::ThirtyOne),
         At(2027, 4, 20, 8, 0), At(2027, 5, 31, 12, 0)},
        {"monthly day 31 past its hour skips February", Rule(RecurringType::Monthly, 12, 0, Day::ThirtyOne),
         At(2027, 1, 31, 13, 0), At(2027, 3, 31, 12, 0)},
        {"monthly day 29 in a common February", Rule(RecurringType::Monthly, 0, 0, Day::TwentyNine),
         At(2027, 2, 10), At(2027, 3, 29)},
        {"monthly day 29 in a leap February", Rule(RecurringType::Monthly, 0, 0, Day::TwentyNine),
         At(2028, 2, 10), At(2028, 2, 29)},
        {"yearly 29 February from March before a leap year",
         Rule(RecurringType::Yearly, 0, 0, Day::TwentyNine, Weekday::Sunday, Month::February), At(2027, 3, 1),
         At(2028, 2, 29)},
        {"yearly 29 February from January of a common year",
         Rule(RecurringType::Yearly, 0, 0, Day::TwentyNine, Weekday::Sunday, Month::February),
         At(2027, 1, 10), At(2028, 2, 29)},
        {"yearly 29 February across a century that is no leap year",
         Rule(RecurringType::Yearly, 0, 0, Day::TwentyNine, Weekday::Sunday, Month::February), At(2097, 3, 1),
         At(2104, 2, 29)},
        {"yearly January last day computed in a common February",
         Rule(RecurringType::Yearly, 0, 0, Day::LastDay, Weekday::Sunday, Month::January), At(2027, 2, 10),
         At(2028, 1, 28)},
        {"yearly January last day computed in a leap February",
         Rule(RecurringType::Yearly, 0, 0, Day::LastDay, Weekday::Sunday, Month::January), At(2028, 2, 10),
         At(2029, 1, 29)},
        {"yearly 31 December from its own minute",
         Rule(RecurringType::Yearly, 23, 59, Day::ThirtyOne, Weekday::Sunday, Month::December),
         At(2027, 12, 31, 23, 59), At(2028, 12, 31, 23, 59)},
        {"a clock outside the calendar", Rule(RecurringType::Daily, 0, 0), std::int64_t{1} << 60, -1},
    };
    for (const Case& c : cases) {
        // Adds the case name to a failure message, since the cases share one assertion.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TriggerOnRecurringDate::CalculateNextTimestamp(c.rule, c.from), c.expected);
    }
}

class TimeTriggerTest : public PromoTest::BusTest {
protected:
    PromoTest::Firings firings;
};

TEST_F(TimeTriggerTest, RecurringTriggersFireAtTheClosestRule) {
    auto config = std::make_shared<TriggerOnRecurringDateConfig>();
    // The later hour comes first on purpose: the trigger must compare the results of the rules,
    // not take them in list order. At noon, 18:00 today is nearer than 9:00 tomorrow.
    config->recurringDates = {Rule(RecurringType::Daily, 18, 0), Rule(RecurringType::Daily, 9, 0)};
    auto trigger = PromoTest::Build(config, firings);
    trigger->EnableTrigger();
    trigger->SetCurrentTimestamp(At(2027, 5, 3, 12, 0));
    EXPECT_EQ(trigger->TimeOfNextActivation(), At(2027, 5, 3, 18, 0));
    trigger->SetCurrentTimestamp(At(2027, 5, 3, 18, 0, 5));
    // The clock is five seconds late, but the recorded time is the due time of 18:00:00.
    EXPECT_EQ(firings.times, std::vector<std::int64_t>{At(2027, 5, 3, 18, 0)});
    // After firing, both rules are evaluated again from the new clock, and 9:00 on the next day
    // now comes before 18:00.
    EXPECT_EQ(trigger->TimeOfNextActivation(), At(2027, 5, 4, 9, 0));
}

TEST_F(TimeTriggerTest, TheOlderRuleFormIsConvertedOnLoad) {
    auto config = std::make_shared<TriggerOnRecurringDateConfig>();
    // This rule is absent from the expected result: converted dates replace the existing list
    // instead of being added to it.
    config->recurringDates = {Rule(RecurringType::Monthly, 1, 1)};
    config->ActivationDates = {DateComponents{WeekDay::None, 8, 30}, DateComponents{WeekDay::Sunday, 20, 0},
                               DateComponents{WeekDay::Saturday, 7, 5}};
    // WeekDay::None becomes a daily rule and a named day a weekly one, in the order given. The old
    // list is emptied, which marks the conversion as done.
    config->OnAfterDeserialize();
    EXPECT_TRUE(config->ActivationDates.empty());
    EXPECT_EQ(
        config->recurringDates,
        (std::vector<RecurringDate>{Rule(RecurringType::Daily, 8, 30),
                                    Rule(RecurringType::Weekly, 20, 0, Day::LastDay, Weekday::Sunday),
                                    Rule(RecurringType::Weekly, 7, 5, Day::LastDay, Weekday::Saturday)}));
    // A second load finds no old dates and must leave the three converted rules alone; replacing
    // them with an empty conversion would lose them.
    config->OnAfterDeserialize();
    EXPECT_EQ(config->recurringDates.size(), 3u);
}

TEST_F(TimeTriggerTest, DateTriggersFireOnTheirDatesAndThenWithMinusOne) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> dates;
        std::vector<std::int64_t> clock;
        // Expected activation time of each firing, where -1 stands for a firing with no date
        // behind it.
        std::vector<std::int64_t> fired;
    };
    // A date counts as upcoming only if it is later than the clock value that starts the trigger.
    // In the second case, clock 100 selects 200, the earlier of the two dates. Clock 400 fires
    // once for 200 and finds nothing left ahead, since 300 has passed as well, so the update at
    // 401 fires with -1. The last case ends on its firing update, so no -1 follows.
    const Case cases[] = {
        {"only past dates fire at once with -1, then at every update",
         {100, 200},
         {500, 501, 502},
         {-1, -1, -1}},
        {"two dates passed at once fire once, then -1", {300, 200}, {100, 400, 401}, {200, -1}},
        {"a date equal to the first clock value counts as past", {100}, {100}, {-1}},
        {"not yet due", {1000}, {100, 999}, {}},
        {"due exactly on time", {1000}, {100, 1000}, {1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = std::make_shared<TriggerOnDateConfig>();
        config->ActivationDates = c.dates;
        // A recorder per case keeps the firings apart. It is declared before the trigger and so
        // outlives it, which matters because the callback holds the recorder's address.
        PromoTest::Firings caseFirings;
        auto trigger = PromoTest::Build(config, caseFirings);
        // Sent before EnableTrigger to show that a disabled trigger does not fire; the loop below
        // sends the same value again.
        trigger->SetCurrentTimestamp(c.clock.front());
        EXPECT_EQ(caseFirings.Count(), 0u) << "a disabled trigger ignores the clock";
        trigger->EnableTrigger();
        for (std::int64_t now : c.clock) trigger->SetCurrentTimestamp(now);
        EXPECT_EQ(caseFirings.times, c.fired);
    }
}

TEST_F(TimeTriggerTest, MaxActivationsBoundsADateTriggerWithOnlyPastDates) {
    auto config = std::make_shared<TriggerOnDateConfig>();
    config->ActivationDates = {10};
    config->MaxActivations = 2;
    auto trigger = PromoTest::Build(config, firings);
    trigger->EnableTrigger();
    // Ten updates would each fire with -1, but the limit stops the trigger after two.
    for (std::int64_t now = 100; now < 110; ++now) trigger->SetCurrentTimestamp(now);
    EXPECT_EQ(firings.Count(), 2u);
}

class DeltaTimeTest : public TimeTriggerTest {
protected:
    // Returns a trigger that is enabled but has not seen a clock value, so its period has not
    // begun. A maxActivations of 0 sets no limit.
    std::unique_ptr<Trigger> Delta(std::int32_t seconds, bool catchUp, std::int32_t maxActivations = 0) {
        auto config = std::make_shared<TriggerOnDeltaTimeConfig>();
        config->name = "Delta";
        config->DeltaTime = seconds;
        config->allowTriggerMoreThanOnceOnUpdate = catchUp;
        config->MaxActivations = maxActivations;
        auto trigger = PromoTest::Build(config, firings);
        trigger->EnableTrigger();
        return trigger;
    }
    // The clock value at which the tests start; expected times are written as offsets from it.
    static constexpr std::int64_t T = 1'000'000;
};

TEST_F(DeltaTimeTest, FiresAtTheEndOfItsPeriod) {
    auto trigger = Delta(60, false);
    // Enabling alone does not start the period; the first clock value does, and until then there
    // is no next activation.
    EXPECT_EQ(trigger->TimeOfNextActivation(), -1);
    trigger->SetCurrentTimestamp(T);
    EXPECT_EQ(trigger->TimeOfNextActivation(), T + 60);
    trigger->SetCurrentTimestamp(T + 59);
    EXPECT_TRUE(firings.times.empty());
    trigger->SetCurrentTimestamp(T + 75);
    EXPECT_EQ(firings.times, std::vector<std::int64_t>{T + 60});
    // The next period counts from the due time T + 60 and not from the late clock T + 75, so
    // delays do not add up.
    EXPECT_EQ(trigger->TimeOfNextActivation(), T + 120);
    // An earlier clock value changes nothing.
    trigger->SetCurrentTimestamp(T + 10);
    EXPECT_EQ(trigger->currentTimestamp, T + 75);
}

TEST_F(DeltaTimeTest, MissedPeriodsAreCaughtUpPerUpdateOrAllAtOnce) {
    // At T + 250 four whole periods of 60 seconds have ended; the fifth ends at T + 300 and is not
    // due in the first two blocks.
    const std::vector<std::int64_t> periods{T + 60, T + 120, T + 180, T + 240};
    {
        SCOPED_TRACE("one per update");
        auto trigger = Delta(60, false);
        trigger->SetCurrentTimestamp(T);
        // Five updates for four missed periods: the first four fire one each, and the fifth has
        // nothing left to do.
        for (std::int64_t now = T + 250; now < T + 255; ++now) trigger->SetCurrentTimestamp(now);
        EXPECT_EQ(firings.times, periods);
    }
    firings.times.clear();
    {
        SCOPED_TRACE("all in one update");
        auto trigger = Delta(60, true);
        trigger->SetCurrentTimestamp(T);
        trigger->SetCurrentTimestamp(T + 250);
        EXPECT_EQ(firings.times, periods);
    }
    firings.times.clear();
    {
        SCOPED_TRACE("bounded by MaxActivations");
        auto trigger = Delta(60, true, 3);
        trigger->SetCurrentTimestamp(T);
        trigger->SetCurrentTimestamp(T + 250);
        // T + 240, T + 300 and T + 360 have also ended by now, but the limit of three is used up.
        trigger->SetCurrentTimestamp(T + 400);
        EXPECT_EQ(firings.times, (std::vector<std::int64_t>{T + 60, T + 120, T + 180}));
    }
}

// A one-second period over a year has 31,536,000 firings due, so a single update is cut off at
// MaxActivationsPerUpdate even with catch-up allowed.
TEST_F(DeltaTimeTest, AYearLongClockJumpFiresInBoundedBatches) {
    constexpr std::int64_t year = 365 * 24 * 3600;
    constexpr std::int64_t batch = TriggerOnDeltaTime::MaxActivationsPerUpdate;
    auto trigger = Delta(1, true);
    trigger->SetCurrentTimestamp(T);
    trigger->SetCurrentTimestamp(T + year);
    ASSERT_EQ(firings.Count(), static_cast<std::size_t>(batch));
    EXPECT_EQ(firings.times.back(), T + batch);
    // The rest stay due: later updates keep firing where the last batch ended.
    trigger->SetCurrentTimestamp(T + year);
    trigger->SetCurrentTimestamp(T + year + 1);
    ASSERT_EQ(firings.Count(), static_cast<std::size_t>(3 * batch));
    EXPECT_EQ(firings.times.back(), T + 3 * batch);
    // Consecutive times must differ by one second, which shows that no period was skipped or
    // repeated where one batch ends and the next begins.
    for (std::size_t i = 1; i < firings.times.size(); ++i)
        ASSERT_EQ(firings.times[i], firings.times[i - 1] + 1);

    // Without the flag it is one firing per update.
    firings.times.clear();
    // Building this trigger points the shared recorder at it, so the older trigger must get no
    // more updates or its firings would be recorded with the wrong times.
    auto single = Delta(1, false);
    single->SetCurrentTimestamp(T);
    single->SetCurrentTimestamp(T + year);
    single->SetCurrentTimestamp(T + year);
    EXPECT_EQ(firings.times, (std::vector<std::int64_t>{T + 1, T + 2}));
}

TEST_F(DeltaTimeTest, ACatchUpStopsWhenItsOwnFiringDisablesTheTrigger) {
    auto config = std::make_shared<TriggerOnDeltaTimeConfig>();
    config->DeltaTime = 10;
    config->allowTriggerMoreThanOnceOnUpdate = true;
    // The callback needs the trigger, which does not exist until InstantiateTrigger returns, so
    // the pointer is filled in afterwards and before the first clock update.
    Trigger* self = nullptr;
    int calls = 0;
    auto trigger = config->InstantiateTrigger([&] {
        ++calls;
        self->DisableTrigger();
    });
    self = trigger.get();
    trigger->EnableTrigger();
    trigger->SetCurrentTimestamp(T);
    // Ten periods are due, so the catch-up has to look at the enabled state again after each
    // callback and not just once on entry.
    trigger->SetCurrentTimestamp(T + 100);
    EXPECT_EQ(calls, 1);
}

TEST_F(DeltaTimeTest, ResetsRestartThePeriod) {
    auto trigger = Delta(60, false);
    trigger->SetCurrentTimestamp(T);
    // Discards the running period. The next clock value, T + 30, starts a new one, so nothing
    // fires at T + 60 and the trigger is due at T + 90.
    trigger->SoftResetTrigger();
    trigger->SetCurrentTimestamp(T + 30);
    trigger->SetCurrentTimestamp(T + 60);
    EXPECT_TRUE(firings.times.empty());
    trigger->SetCurrentTimestamp(T + 90);
    EXPECT_EQ(firings.times, std::vector<std::int64_t>{T + 90});
}

TEST_F(TimeTriggerTest, NonPositiveDeltasNeverFireAndValidationNamesTheAsset) {
    for (std::int32_t delta : {0, -5}) {
        auto config = std::make_shared<TriggerOnDeltaTimeConfig>();
        config->name = "Badge end";
        config->DeltaTime = delta;
        auto trigger = PromoTest::Build(config, firings);
        trigger->EnableTrigger();
        trigger->SetCurrentTimestamp(0);
        // The large step would make any positive delta of up to a million seconds due, so the
        // absence of firings comes from the non-positive delta.
        trigger->SetCurrentTimestamp(1'000'000);
        // Validation reports through the error log with the config's name in front; the loop's two
        // configs give two identical lines.
        config->OnValidate();
    }
    EXPECT_TRUE(firings.times.empty());
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Badge end must define a deltaTime.",
                                                                    "Badge end must define a deltaTime."}));

    // Drops the delta messages so that the final comparison sees only those from the two configs
    // without dates.
    log.Clear();
    auto dates = std::make_shared<TriggerOnDateConfig>();
    dates->name = "Start";
    dates->OnValidate();
    auto recurring = std::make_shared<TriggerOnRecurringDateConfig>();
    recurring->name = "Weekly";
    recurring->OnValidate();
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Start must define activation dates.",
                                                                    "Weekly must define activation dates."}));
}

}  // namespace
