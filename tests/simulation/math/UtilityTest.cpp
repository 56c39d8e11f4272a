/*
 * Three small helpers are checked on their own: two ranges that sort their bounds, and an action
 * that runs a callback once its time has come.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "simulation/math/IntRange.h"
#include "simulation/math/ScheduledAction.h"
#include "simulation/math/ZRFloatRange.h"
#include "support/SimulationPrinters.h"

using Orvex::Tornel::Physics::ZRFloat;

TEST(IntRange, BoundsInEitherOrder) {
    Utility::IntRange range(7, -2);
    EXPECT_EQ(range.Minimum(), -2);
    EXPECT_EQ(range.Maximum(), 7);
    // Size is maximum minus minimum, 7 − (−2) = 9, not the count of integers, which would be 10.
    EXPECT_EQ(range.Size(), 9);
    range.Clear();
    EXPECT_EQ(range.Size(), 0);
    const Utility::IntRange widest(std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(widest.Size(), -1) << "wraps in 32 bits instead of overflowing";
}

TEST(ZRFloatRange, ContainsBothEnds) {
    Utility::ZRFloatRange range(ZRFloat(3), ZRFloat(-1));
    EXPECT_EQ(range.Minimum(), ZRFloat(-1));
    EXPECT_EQ(range.Maximum(), ZRFloat(3));
    EXPECT_TRUE(range.Contains(-1));
    EXPECT_TRUE(range.Contains(3));
    EXPECT_FALSE(range.Contains(ZRFloat::FromRaw(3 * 16384 + 1)));
    range.Clear();
    // A cleared range is not empty: it runs from 0 to 0 and still contains 0.
    EXPECT_TRUE(range.Contains(0));
    EXPECT_FALSE(range.Contains(ZRFloat::FromRaw(1)));
}

TEST(ScheduledAction, FiresOnceWhenItsTimeIsReached) {
    std::vector<bool> completedInside;
    Utility::ScheduledAction* self = nullptr;
    // The callback needs the action it belongs to, which does not exist yet, so it captures the
    // pointer by reference; self must be set before the first Update that fires.
    Utility::ScheduledAction action(2.0f, [&] { completedInside.push_back(self->Completed); });
    self = &action;

    EXPECT_FLOAT_EQ(action.GetRemainingTime(0.5f), 1.5f);
    action.Update(1.9f);
    EXPECT_TRUE(completedInside.empty());
    action.Update(2.0f);
    ASSERT_EQ(completedInside, std::vector<bool>{true}) << "fires at the time itself, already completed";
    action.Update(3.0f);
    EXPECT_EQ(completedInside.size(), 1u);
    EXPECT_FLOAT_EQ(action.GetRemainingTime(5.0f), 0.0f);

    Utility::ScheduledAction empty(0.0f, nullptr);
    empty.Update(0.0f);
    EXPECT_TRUE(empty.Completed) << "no callback is needed";
}
