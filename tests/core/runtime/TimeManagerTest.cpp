/*
 * Drives the TimeManager and its master TimeSource with exact 1/64 s frames and compares the
 * resulting clocks. The master's pause state and multiplier feed the engine's global time scale,
 * while its slow motion and pause spans are measured in unscaled time. Pauses are counted rather
 * than switched, so calls to Pause and Resume have to balance. TimeOut counts on this master clock
 * and therefore stops with it.
 */
#include <gtest/gtest.h>

#include "core/runtime/TimeManager.h"
#include "core/runtime/TimeOut.h"
#include "platform/engine/Time.h"
#include "support/CoreFixture.h"

using namespace Platform;
using namespace Orvex::Core;

namespace {

// Frames of 1/64 s: exact in binary, so sums of them compare exactly.
constexpr double ManagerTick = 1.0 / 64.0;

class Clocks : public CorvaTest::CoreTest {
protected:
    void Ticks(int count) { Frames(count, ManagerTick); }
    TimeManager* manager = TimeManager::Instance();
    // Read from manager, so it has to stay declared after it: members are initialised in
    // declaration order.
    TimeSource* master = manager->MasterSource();
};

class Recorder final : public TimeOutListener {
public:
    void OnTimeOut(const std::string& id) override { fired.push_back(id); }
    std::vector<std::string> fired;
};

class Host final : public Component {};

}  // namespace

TEST_F(Clocks, ManagerOwnsAMasterSourceThatFollowsRealTime) {
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->IsMaster());
    Ticks(64);
    EXPECT_FLOAT_EQ(manager->Time(), 1.0f);
    EXPECT_FLOAT_EQ(manager->DeltaTime(), 1.0f / 64.0f);
}

TEST_F(Clocks, PausesNestAndPausedTimeNeverCounts) {
    Ticks(2);
    master->Pause();
    master->Pause();
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "pausing the master stops the engine clock";
    Ticks(8);
    master->Resume();
    // Two pauses less one resume leave the counter at 1, so the clock still stands.
    EXPECT_TRUE(master->IsPaused());
    EXPECT_EQ(manager->DeltaTime(), 0.0f);
    Ticks(8);
    master->Resume();
    EXPECT_FALSE(master->IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // The 8 frames under two pauses and the 8 under one add up to 16 frames, or 0.25 s; nesting
    // does not count a frame twice.
    EXPECT_FLOAT_EQ(master->TotalPauseTime(), 16.0f / 64.0f) << "the whole span once";
    float before = manager->Time();
    Ticks(1);
    EXPECT_FLOAT_EQ(manager->Time() - before, 1.0f / 64.0f);
}

TEST_F(Clocks, UnmatchedResumeMakesTheNextPauseOnlyBalance) {
    master->Resume();
    EXPECT_EQ(master->PauseCounter(), -1);
    master->Pause();
    // The counter goes from -1 to 0, and a source is paused only above zero.
    EXPECT_EQ(master->PauseCounter(), 0);
    EXPECT_FALSE(master->IsPaused());
}

TEST_F(Clocks, StepNeverExceedsMaximumTimesMultiplier) {
    Ticks(1);  // the manager's Start copies the engine's step limits into the master
    master->maxDeltaTime = 0.1f;
    master->SetTimeMultiplier(0.5f);
    Frames(1, 2.0);
    // The 2 s frame is first cut to 0.1 s and then scaled: 0.1 * 0.5 = 0.05.
    EXPECT_FLOAT_EQ(master->DeltaTime(), 0.05f);
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "the master's multiplier drives the engine's time scale";
}

TEST_F(Clocks, QueuedSlowMotionFallsAndRisesLinearly) {
    Ticks(1);
    // Arguments are the target multiplier and the seconds to reach it; the second entry starts
    // when the first is done.
    master->QueueSloMo(0.5f, 1.0f);
    master->QueueSloMo(1.0f, 1.0f);
    EXPECT_TRUE(master->IsPlayingSloMo());
    Ticks(32);
    // 32 frames are 0.5 s, half of the fall from 1 to 0.5. The slowed clock does not stretch the
    // fall, which ends after 64 frames.
    EXPECT_NEAR(master->TimeMultiplier(), 0.75f, 1e-4);
    Ticks(32);
    EXPECT_NEAR(master->TimeMultiplier(), 0.5f, 1e-4);
    Ticks(32);
    EXPECT_NEAR(master->TimeMultiplier(), 0.75f, 1e-4);
    master->StopSloMo();
    EXPECT_FALSE(master->IsPlayingSloMo());
    EXPECT_FLOAT_EQ(master->TimeMultiplier(), 1.0f) << "stopping midway restores the multiplier from before";
}

TEST_F(Clocks, ApplicationPauseAndFocusPauseTheMaster) {
    GetEngine().SetApplicationPause(true);
    EXPECT_TRUE(master->IsPaused());
    // The second notification must not raise the pause counter, or the single release below would
    // leave the master paused.
    GetEngine().SetApplicationPause(true);
    GetEngine().SetApplicationPause(false);
    EXPECT_FALSE(master->IsPaused()) << "a repeated notification counts once";
    GetEngine().App().platform = RuntimePlatform::Android;
    GetEngine().SetApplicationFocus(false);
    EXPECT_FALSE(master->IsPaused()) << "focus is ignored on Android";
}

TEST_F(Clocks, TimeOutRunsOnMasterGameTime) {
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    Recorder recorder;
    TimeOut timeout("attribution");
    timeout.SetComponent(host);
    timeout.SetTimeOutListener(&recorder);
    timeout.SetTimeOutSeconds(0.5f);
    Ticks(1);
    timeout.StartTimeOut();
    master->Pause();
    // One second passes, twice the timeout, so a timer on real time would have fired.
    Ticks(64);
    EXPECT_TRUE(recorder.fired.empty()) << "stands still while the master is paused";
    master->Resume();
    // 0.5 s is 32 frames, and one more is allowed for.
    Ticks(33);
    EXPECT_EQ(recorder.fired, (std::vector<std::string>{"attribution"}));
    EXPECT_FALSE(timeout.HasRoutine());

    // The same object can be started again after it has fired; stopped at once, it adds no second
    // entry.
    timeout.StartTimeOut();
    timeout.StopTimeOut();
    Ticks(64);
    EXPECT_EQ(recorder.fired.size(), 1u);
}
