#include "core/runtime/TimeCounter.h"

#include <gtest/gtest.h>

#include "support/CoreFixture.h"

using namespace Orvex::Core;

namespace {

// Frames of 1/64 s: exact in binary, so 2 s is exactly 128 frames.
constexpr double Tick = 1.0 / 64.0;

class Counters : public CorvaTest::CoreTest {
protected:
    void Ticks(int count) { Frames(count, Tick); }

    TimeCounter counter;
    int finished = 0;
    int maxReached = 0;

    void SetUp() override {
        counter.Setup(TimerCounterData(3, 2.0f));
        counter.RegisterOnCountingFinished([this] { ++finished; });
        counter.RegisterOnMaxAttemptReached([this] { ++maxReached; });
    }
    void TearDown() override {
        counter.StopCounter();
        counter.StopCounter();
        CoreTest::TearDown();
    }
};

}  // namespace

TEST_F(Counters, FinishedCallbackRepeatsUntilOwnerReacts) {
    counter.StartCounter();
    Ticks(127);
    EXPECT_EQ(finished, 0);
    Ticks(1);
    EXPECT_EQ(finished, 1);
    Ticks(3);
    EXPECT_EQ(finished, 4) << "called every frame while at or below zero";
}

TEST_F(Counters, RetriesUseAttemptsThenReportMaximum) {
    counter.StartCounter();
    Ticks(128);
    ASSERT_EQ(finished, 1);
    counter.StopCounter();

    counter.Retry();  // 2 attempts left: counting again, without a reset
    EXPECT_EQ(counter.RemainingAttempts(), 2);
    EXPECT_TRUE(counter.IsCounterActive());
    Ticks(1);
    EXPECT_EQ(finished, 2) << "the duration was not restored, so it finishes at once";

    counter.Retry();  // 1 left: still counting, now subscribed twice
    Ticks(1);
    EXPECT_EQ(finished, 4) << "started twice without a stop: stepped twice per frame";

    counter.Retry();
    EXPECT_EQ(maxReached, 1);
    EXPECT_EQ(counter.RemainingAttempts(), 0);
    EXPECT_FALSE(counter.IsCounterActive());
}

TEST_F(Counters, SetupRestoresDurationAndAttempts) {
    counter.StartCounter();
    Ticks(128);
    counter.StopCounter();
    counter.Setup(TimerCounterData(2, 1.0f));
    EXPECT_FLOAT_EQ(counter.RemainingDuration(), 1.0f);
    EXPECT_EQ(counter.RemainingAttempts(), 2);
    counter.ResetEvents();
    counter.StartCounter();
    Ticks(64);
    EXPECT_EQ(finished, 1) << "no callback after ResetEvents";
}
