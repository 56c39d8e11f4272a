#include <gtest/gtest.h>

#include "core/runtime/ApplicationEvents.h"
#include "core/runtime/TimeCounter.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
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

namespace {

// Stops its started counter on its way out, as the ads' and the claims'
// retry timers do.
class CountingComponent final : public Platform::Component {
public:
    TimeCounter counter;

protected:
    void Start() override { counter.StartCounter(); }
    void OnDestroy() override { counter.StopCounter(); }
};

class CounterStops : public CorvaTest::CoreTest {
protected:
    [[nodiscard]] std::size_t EventComponents() {
        return GetEngine().FindObjectsOfTypeAll<ApplicationEvents>().size();
    }
};

}  // namespace

// Stopping lets go of the counter's own frame subscriptions and asks for no
// event component: nothing is made, warned about or thrown, wherever in the
// engine's life it happens.
TEST_F(CounterStops, ANeverStartedCounterMakesNoEventComponent) {
    ASSERT_EQ(EventComponents(), 0u);
    TimeCounter counter;
    counter.StopCounter();
    EXPECT_EQ(EventComponents(), 0u);
    EXPECT_FALSE(counter.IsCounterActive());
}

TEST_F(CounterStops, StoppingOnTheWayOutOfAQuitEngineAsksForNothing) {
    Platform::GameObject::Create("retry timer")->AddComponent<CountingComponent>();
    Frames(1);
    ASSERT_EQ(EventComponents(), 1u);
    GetEngine().Quit();
    log.Clear();
    CoreTest::TearDown();
    EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), std::vector<std::string>{});
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error), std::vector<std::string>{});
}

TEST_F(CounterStops, ACounterOutlivingTheEngineStopsWithoutIt) {
    TimeCounter counter;
    counter.StartCounter();
    Frames(1);
    CoreTest::TearDown();
    EXPECT_NO_THROW(counter.StopCounter());
    EXPECT_FALSE(counter.IsCounterActive());
}
