/*
 * Drives bars of fixed-point values through the controller and compares the exact sequence of
 * events each change raises. The fixture builds a bar, subscribes to its three events and appends
 * each one to a single list, so order and absence can both be checked. A change is clamped first,
 * then compared with the current value, then announced, and only afterwards is the bar tested for
 * standing at an end. The last tests check progress and the overflow rule directly, without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "simulation/stats/ZRFloatBarController.h"
#include "support/SimulationPrinters.h"

using BarSystem::ZRFloat;
using BarSystem::ZRFloatBarController;
using BarSystem::ZRFloatBarState;

namespace {

// Builds a value from its raw integer, where 1 is the smallest possible step. The overflow tests
// need such steps to go just past the numeric limits.
ZRFloat FromRawValue(std::int64_t raw) { return ZRFloat::FromRaw(raw); }

// A bar with a listener that records every event in order, e.g.
// "changed 50" (with the previous value), "max", "min".
class Bar : public ::testing::Test {
protected:
    // Can be called again within a test to replace the bar. The event list is not cleared, so a
    // test that does so should look at the latest events, not the whole list.
    void Make(ZRFloat minimum, ZRFloat maximum, ZRFloat initial) {
        bar = std::make_unique<ZRFloatBarState>(minimum, maximum, initial);
        subscriptions.push_back(bar->OnChanged.Subscribe([this](ZRFloatBarState& b, ZRFloat previous) {
            EXPECT_EQ(&b, bar.get());
            // The raw value has 14 fraction bits, so the shift leaves the whole part: 50 is stored
            // as 819200, and 819200 >> 14 is 50.
            events.push_back("changed " + std::to_string(previous.RawValue >> 14));
            // Runs after the event is recorded, so events from a nested change appear behind the
            // one that caused them.
            if (onChanged) onChanged();
        }));
        subscriptions.push_back(
            bar->OnMaximumReached.Subscribe([this](ZRFloatBarState&) { events.push_back("max"); }));
        subscriptions.push_back(
            bar->OnMinimumReached.Subscribe([this](ZRFloatBarState&) { events.push_back("min"); }));
    }

    std::unique_ptr<ZRFloatBarState> bar;
    std::vector<Platform::Subscription> subscriptions;
    std::vector<std::string> events;
    std::function<void()> onChanged;
};

using BarEvents = std::vector<std::string>;

}  // namespace

TEST_F(Bar, AddingToAFullBarDoesNothing) {
    Make(0, 100, 100);
    ZRFloatBarController::Add(*bar, 5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(bar->Current, ZRFloat(100));
}

TEST_F(Bar, RemovingMoreThanHeldLandsOnTheMinimumOnce) {
    Make(0, 100, 30);
    ZRFloatBarController::Remove(*bar, 45);
    EXPECT_EQ(bar->Current, ZRFloat(0));
    // 30 - 45 = -15 is clamped to 0. The event carries the old value 30, and the minimum is
    // announced once.
    EXPECT_EQ(events, (BarEvents{"changed 30", "min"}));
    ZRFloatBarController::Remove(*bar, 1);
    EXPECT_EQ(events.size(), 2u) << "already at the minimum: nothing";
}

TEST_F(Bar, ReachingTheMaximumFiresOnlyOnTheWayIn) {
    Make(0, 100, 90);
    ZRFloatBarController::Add(*bar, 10);
    EXPECT_EQ(events, (BarEvents{"changed 90", "max"}));
    EXPECT_TRUE(bar->IsMaximum());
    ZRFloatBarController::Add(*bar, 10);
    EXPECT_EQ(events.size(), 2u);
    ZRFloatBarController::Add(*bar, -1);
    ZRFloatBarController::ChangeTo(*bar, 500);
    // From 100, adding -1 gives 99 and raises only a change. Then 500 is clamped to 100, which
    // enters the maximum again and announces it a second time.
    EXPECT_EQ(events, (BarEvents{"changed 90", "max", "changed 100", "changed 99", "max"}));
}

TEST_F(Bar, InitialValueIsNotClampedUntilTheFirstChange) {
    Make(0, 100, 150);
    EXPECT_EQ(bar->Current, ZRFloat(150));
    EXPECT_TRUE(events.empty());
    bar->Current = 170;
    EXPECT_TRUE(events.empty()) << "a direct write raises nothing";
    // The request equals the current 170 but still counts as a change, because the clamped target
    // 100 is what gets compared. Comparing before clamping would leave the bar out of range.
    ZRFloatBarController::ChangeTo(*bar, 170);
    EXPECT_EQ(bar->Current, ZRFloat(100));
    EXPECT_EQ(events, (BarEvents{"changed 170", "max"}));
}

TEST_F(Bar, ANestedChangeRunsBeforeTheOuterEndTests) {
    Make(0, 100, 50);
    bool nested = false;
    // The flag lets only the outer change start a nested one. The nested change raises this
    // handler again and returns at once.
    onChanged = [&] {
        if (nested) return;
        nested = true;
        ZRFloatBarController::ChangeTo(*bar, 100);
    };
    ZRFloatBarController::ChangeTo(*bar, 0);
    // The outer call tests the bar after its handlers ran: it is at the
    // maximum by then, not at the minimum it moved to.
    EXPECT_EQ(events, (BarEvents{"changed 50", "changed 0", "max", "max"}));
}

TEST_F(Bar, OverflowingAdditionsGoToTheEnds) {
    Make(0, 100, 0);
    // A direct write skips clamping, which is how the bar gets to the numeric limit although its
    // maximum is 100.
    bar->Current = ZRFloat::MaxValue;
    ZRFloatBarController::Add(*bar, FromRawValue(1));
    EXPECT_EQ(bar->Current, ZRFloat(100)) << "a wrapped sum would have clamped to the minimum";
    EXPECT_EQ(events.back(), "max");

    Make(20, 100, 0);
    bar->Current = ZRFloat::MinValue;
    ZRFloatBarController::Remove(*bar, FromRawValue(1));
    EXPECT_EQ(bar->Current, ZRFloat(20)) << "minus the maximum, clamped to the higher minimum";
    EXPECT_EQ(events.back(), "min");
}

TEST_F(Bar, OverflowOnAHugeBarStillLandsOnItsMaximum) {
    Make(0, ZRFloat::MaxValue, 0);
    bar->Current = ZRFloat::MaxValue - FromRawValue(5);
    // The sum passes the largest value by 5 raw steps. Here the bar's maximum is that largest
    // value, so the clamp alone could not repair a wrapped, negative sum.
    ZRFloatBarController::Add(*bar, FromRawValue(10));
    EXPECT_EQ(bar->Current, ZRFloat::MaxValue);
    EXPECT_EQ(events.back(), "max");
}

TEST(ZRFloatBarState, ProgressIsMeasuredFromZero) {
    const ZRFloatBarState bar(20, 100, 60);
    // 60 ÷ 100 in raw units is 0.6 × 16384 = 9830.4, cut to 9830. Measuring from the minimum would
    // give 0.5, which is 8192.
    EXPECT_EQ(bar.NormalizedProgress().RawValue, 9830) << "0.6, not (60 - 20) ÷ 80";
    EXPECT_FALSE(bar.IsMinimum());
    const ZRFloatBarState empty(0, 100, 0);
    EXPECT_TRUE(empty.IsMinimum());
}

TEST(ZRFloatBarController, AdditionOverflowNeedsASignFlipAgainstTheDelta) {
    struct Case {
        const char* name;
        std::int64_t delta;
        std::int64_t current;
        std::int64_t result;
        bool overflow;
    };
    // The results are written by hand and need not be real sums, for example 1 + 5 with -4. The
    // check judges signs only: delta and current must share a sign and the result must have lost
    // it.
    const Case cases[] = {
        {"positive into negative", 1, 5, -4, true},
        {"negative into positive", -1, -5, 4, true},
        {"positive stays positive", 1, 5, 6, false},
        {"signs differ: no overflow possible", 1, -5, 6, false},
        {"into zero counts as a flip", 1, 5, 0, true},
        {"zero delta", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZRFloatBarController::CheckAdditionOverflow(FromRawValue(c.delta), FromRawValue(c.current),
                                                              FromRawValue(c.result)),
                  c.overflow);
    }
}
