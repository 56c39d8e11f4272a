/*
 * Covers a queue that takes actions from any thread and runs them on the thread that drains it.
 * AddEvent only stores an action and TryInvokeEvents runs the waiting ones, so the tests look at
 * order, nested adding, exceptions and adding during a drain.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "accounts/services/CallbackEvents.h"
#include "support/SpinUntil.h"

namespace {

using Vox_ServicesUtils::CallbackEvents;

TEST(CallbackEvents, AnActionMayQueueAnotherWhichRunsInTheSameDrainInArrivalOrder) {
    CallbackEvents events;
    std::vector<std::string> ran;
    events.AddEvent([&] {
        ran.push_back("first");
        // Adding from inside a running action must not block, and the new action lines up behind
        // "second", which is already waiting.
        events.AddEvent([&] { ran.push_back("queued by first"); });
    });
    events.AddEvent([&] { ran.push_back("second"); });
    events.AddEvent(nullptr);  // ignored

    events.TryInvokeEvents();

    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "queued by first"}));
    events.TryInvokeEvents();
    EXPECT_EQ(ran.size(), 3u);
}

TEST(CallbackEvents, AFailingActionEndsTheDrainAndTheRestRunNextTime) {
    CallbackEvents events;
    std::vector<int> ran;
    events.AddEvent([&] { ran.push_back(1); });
    events.AddEvent([] { throw std::runtime_error("native answer failed"); });
    events.AddEvent([&] { ran.push_back(3); });

    EXPECT_THROW(events.TryInvokeEvents(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
    // The queue is usable again at once: another thread is not locked out.
    std::thread other([&] { events.AddEvent([&] { ran.push_back(4); }); });
    other.join();
    events.TryInvokeEvents();
    // The action that threw is not run again, and 3 kept its place ahead of 4.
    EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
}

TEST(CallbackEvents, ActionsQueuedFromManyThreadsAllRunOnce) {
    CallbackEvents events;
    // A plain int is enough: the threads only add actions, while the increments run in the drains
    // on this thread.
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) events.AddEvent([&] { ++ran; });
        });
    }
    const bool allRan = CorvaTest::SpinUntil([&] {
        events.TryInvokeEvents();
        return ran >= 1000;
    });
    // Joined before the check and whatever the outcome, since destroying a joinable thread ends
    // the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(allRan) << "only " << ran
                        << " of the 1000 actions ran in the drains while the threads queued";
    events.TryInvokeEvents();
    // 4 threads x 250 actions. The exact count also rules out an action that ran twice.
    EXPECT_EQ(ran, 1000);
}

}  // namespace
