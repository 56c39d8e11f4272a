/*
 * Tests how round-trip times become a latency, a running average and an input delay in frames. The
 * tracker keeps the last value and the average, while the simulation settings are static and
 * shared by all trackers.
 */
#include <gtest/gtest.h>

#include "match/relay/LatencyTracker.h"
#include "platform/engine/Random.h"
#include "support/EngineFixture.h"

namespace {

using Corvalis::Match::LatencyTracker;

TEST(LatencyTracker, AverageMovesAFifthOfTheWayToEachRoundTrip) {
    LatencyTracker tracker;
    struct Step {
        float roundTrip;
        float average;
    };
    // The average starts at 0 and moves by (round trip - average) / 5: 0.1 / 5 = 0.02, then 0.02 +
    // 0.08 / 5 = 0.036, then 0.036 + 0.464 / 5 = 0.1288.
    const Step steps[] = {{0.1f, 0.02f}, {0.1f, 0.036f}, {0.5f, 0.1288f}, {0.0f, 0.10304f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.roundTrip);
        tracker.AddRoundTrip(step.roundTrip);
        EXPECT_FLOAT_EQ(tracker.Latency(), step.roundTrip);
        EXPECT_FLOAT_EQ(tracker.AverageLatency(), step.average);
    }
    tracker.Reset();
    EXPECT_EQ(tracker.Latency(), 0.0f);
    EXPECT_EQ(tracker.AverageLatency(), 0.0f);
}

// Fixed point with the step rounded to raw 328 (above 0.02 s) and truncating
// operations: whole parts below what float arithmetic gives (0.1 s: 2.0000002
// in float, 1.997 in fixed point).
TEST(LatencyTracker, InputDelayIsComputedInFixedPointAndClamped) {
    struct Case {
        float average;
        float fixedStep;
        int frames;
    };
    // Results stay within 0 to 7: averages of 0.5 s and 3 s both give 7, and a negative one gives
    // 0.
    const Case cases[] = {
        {0.0f, 0.02f, 0}, {0.05f, 0.02f, 0}, {0.1f, 0.02f, 1},  {0.25f, 0.02f, 4},    {0.35f, 0.02f, 6},
        {0.5f, 0.02f, 7}, {3.0f, 0.02f, 7},  {-0.4f, 0.02f, 0}, {0.1f, 1.0f / 60, 2}, {0.25f, 1.0f / 60, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.average << " s over a step of " << c.fixedStep);
        EXPECT_EQ(LatencyTracker::ComputeInputDelay(c.average, c.fixedStep), c.frames);
    }
}

// Puts the static settings back to zero, or later tests would measure simulated latency.
class SimulatedLatency : public CorvaTest::EngineTest {
protected:
    ~SimulatedLatency() override {
        LatencyTracker::SimulatedLatency = 0.0f;
        LatencyTracker::SimulatedLatencyVariance = 0.0f;
        LatencyTracker::SpikeProbability = 0.0f;
        LatencyTracker::SpikeMultiplier = 0.0f;
    }
};

TEST_F(SimulatedLatency, RaisesAShorterRoundTripOnly) {
    // Acts as a lower bound: 0.1 is raised to 0.3, while 0.5 stays.
    LatencyTracker::SimulatedLatency = 0.3f;
    LatencyTracker tracker;
    tracker.AddRoundTrip(0.1f);
    EXPECT_FLOAT_EQ(tracker.Latency(), 0.3f);
    tracker.AddRoundTrip(0.5f);
    EXPECT_FLOAT_EQ(tracker.Latency(), 0.5f);
}

TEST_F(SimulatedLatency, VarianceInMillisecondsAndCertainSpike) {
    LatencyTracker::SimulatedLatency = 0.2f;
    LatencyTracker::SimulatedLatencyVariance = 50.0f;
    LatencyTracker tracker;
    // Repeated because the variance is random: 50 ms around 0.2 s gives 0.15 to 0.25 s, with a
    // small margin for float rounding.
    for (int i = 0; i < 20; ++i) {
        tracker.AddRoundTrip(0.0f);
        EXPECT_GE(tracker.Latency(), 0.15f - 1e-6f);
        EXPECT_LE(tracker.Latency(), 0.25f + 1e-6f);
    }
    // Without variance, and with a spike certain, the result is exact: 0.2 × 3 = 0.6.
    LatencyTracker::SimulatedLatencyVariance = 0.0f;
    LatencyTracker::SpikeProbability = 1.0f;
    LatencyTracker::SpikeMultiplier = 3.0f;
    tracker.AddRoundTrip(0.0f);
    EXPECT_FLOAT_EQ(tracker.Latency(), 0.6f);
}

}  // namespace
