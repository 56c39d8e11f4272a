#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/tasks/Timer.h"
#include "support/SpinUntil.h"

namespace {

using namespace std::chrono_literals;
using Platform::ManualTimer;
using Platform::ManualTimerFactory;
using Platform::ThreadPoolTimer;

TEST(ManualTimer, FiresOnlyByHandAndOnlyWhileArmed) {
    int fired = 0;
    ManualTimer timer([&] { ++fired; });
    EXPECT_FALSE(timer.Fire());  // created disarmed
    timer.Arm(5000ms, 5000ms);
    EXPECT_TRUE(timer.Fire());
    EXPECT_TRUE(timer.Fire());
    EXPECT_EQ(timer.DueTime(), 5000ms);
    EXPECT_EQ(timer.Period(), 5000ms);
    timer.Disarm();
    EXPECT_FALSE(timer.Fire());
    timer.Arm(10ms, 0ms);  // once
    EXPECT_TRUE(timer.Fire());
    EXPECT_FALSE(timer.IsArmed());
    EXPECT_FALSE(timer.Fire());
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(timer.ArmCount(), 2);
}

TEST(ManualTimer, TheFactoryKeepsTimersAndRetiresThoseWhoseOwnerWent) {
    ManualTimerFactory timers;
    int fired = 0;
    auto owned = timers.Factory()([&] { ++fired; });
    owned->Arm(1ms, 1ms);
    ASSERT_EQ(timers.Timers().size(), 1u);
    auto kept = timers.Last();
    EXPECT_TRUE(kept->Fire());
    owned.reset();
    EXPECT_TRUE(kept->IsRetired());
    EXPECT_FALSE(kept->Fire());
    EXPECT_EQ(fired, 1);
}

// The real timer runs on its own clock: the test waits for expiries, bounded.
TEST(ThreadPoolTimer, FiresPeriodicallyOnPoolThreadsUntilDisarmed) {
    std::mutex mutex;
    std::condition_variable changed;
    int fired = 0;
    std::thread::id firedOn;
    ThreadPoolTimer timer([&] {
        std::lock_guard lock(mutex);
        ++fired;
        firedOn = std::this_thread::get_id();
        changed.notify_all();
    });
    EXPECT_FALSE(timer.IsArmed());
    timer.Arm(0ms, 2ms);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return fired >= 3; }));
        EXPECT_NE(firedOn, std::this_thread::get_id());
    }
    timer.Disarm();
    EXPECT_FALSE(timer.IsArmed());
    timer.Arm(0ms, 0ms);
    std::unique_lock lock(mutex);
    const int before = fired;
    ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return fired > before; }));
}

TEST(ThreadPoolTimer, DestructionWaitsForCallbacksInFlight) {
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    std::atomic<bool> released{false};
    std::atomic<bool> finished{false};
    std::thread releaser;
    {
        ThreadPoolTimer timer([&] {
            inside = true;
            // Busy while its timer goes.
            released = CorvaTest::SpinUntil([&] { return release.load(); });
            finished = true;
        });
        timer.Arm(0ms, 0ms);
        if (!CorvaTest::SpinUntil([&] { return inside.load(); })) {
            release = true;  // lets a late callback end before the timer goes
            ADD_FAILURE() << "the timer's callback never started";
        }
        releaser = std::thread([&] {
            for (int i = 0; i < 1000; ++i) std::this_thread::yield();
            release = true;
        });
    }
    EXPECT_TRUE(finished) << "the timer went while its callback was running";
    EXPECT_TRUE(released);
    releaser.join();
}

}  // namespace
