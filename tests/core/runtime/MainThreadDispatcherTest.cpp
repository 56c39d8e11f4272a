/*
 * Tests handing actions to the main thread. Actions go into a queue that a frame drains, unless
 * the caller is on the main thread and asks for an immediate run or uses a call that runs there
 * directly. The test body is the main thread: it decides when a drain happens by running frames,
 * while worker threads queue actions or wait for them. The last tests cover calls with no booted
 * engine and calls made while one is destroyed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/runtime/CoreRuntime.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/MainThreadDispatcherRuntime.h"
#include "platform/engine/Engine.h"
#include "support/CoreFixture.h"
#include "support/SpinUntil.h"

using namespace Platform;
using namespace Orvex::Core;

namespace {

using CorvaTest::SpinUntil;

class Dispatcher : public CorvaTest::CoreTest {
protected:
    // Polls until a worker's action is in the queue. A failed assertion here leaves only this
    // helper; the calling test goes on.
    void WaitUntilQueued(std::size_t count) {
        auto* runtime = MainThreadDispatcherRuntime::Instance();
        ASSERT_TRUE(SpinUntil([&] { return runtime->PendingCount() >= count; }))
            << "the worker's action was never queued";
    }
    std::vector<int> order;
};

}  // namespace

TEST_F(Dispatcher, RunImmediatelyOnMainThreadElseNextDrain) {
    EXPECT_TRUE(MainThreadDispatcher::IsMainThread());
    // The second argument asks for an immediate run. Without it, as in the next call, even the
    // main thread has to wait for a frame.
    MainThreadDispatcher::Invoke([this] { order.push_back(1); }, true);
    EXPECT_EQ(order, (std::vector<int>{1}));
    MainThreadDispatcher::Invoke([this] { order.push_back(2); });
    EXPECT_EQ(order, (std::vector<int>{1}));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Dispatcher, ActionQueuedDuringDrainRunsInSameDrain) {
    MainThreadDispatcher::Invoke([this] {
        order.push_back(1);
        // Queued while the drain is under way. The drain goes on until the queue is empty, so the
        // same frame runs it.
        MainThreadDispatcher::Invoke([this] { order.push_back(2); });
    });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Dispatcher, FailingActionEndsTheFramesDrain) {
    ExpectLoggedExceptions();
    // The exception ends this frame's drain after the failed action has left the queue. The next
    // frame therefore starts with the second action and does not repeat the failure.
    MainThreadDispatcher::Invoke([] { throw std::runtime_error("action failed"); });
    MainThreadDispatcher::Invoke([this] { order.push_back(2); });
    Frames(1);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "action failed"));
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{2}));
}

TEST_F(Dispatcher, InvokeAndWaitFromWorkerWhoseActionFails) {
    ExpectLoggedExceptions();
    // Atomic because the main thread reads it while the worker runs; workerError is read only
    // after the join.
    std::atomic<bool> released{false};
    std::exception_ptr workerError;
    std::thread worker([&] {
        try {
            MainThreadDispatcher::InvokeAndWait([] { throw std::runtime_error("waited action failed"); });
        } catch (...) {
            workerError = std::current_exception();
        }
        released = true;
    });
    // The action must be queued before the frame runs. Otherwise the frame could drain an empty
    // queue and the join below would wait forever.
    WaitUntilQueued(1);
    EXPECT_FALSE(released.load());
    Frames(1);
    worker.join();
    EXPECT_TRUE(released.load());
    EXPECT_FALSE(workerError) << "the failure goes up on the main thread, not to the waiter";
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "waited action failed"));
}

TEST_F(Dispatcher, InvokeAndWaitOnMainThreadRunsAtOnce) {
    // Queuing and waiting here would block the very thread that has to run the drain, so the
    // action runs directly.
    MainThreadDispatcher::InvokeAndWait([this] { order.push_back(1); });
    EXPECT_EQ(order, (std::vector<int>{1}));
}

TEST_F(Dispatcher, InvokeAsyncCompletesEvenWhenActionFails) {
    ExpectLoggedExceptions();
    auto* runtime = MainThreadDispatcherRuntime::Instance();
    // On the main thread the action runs within the call, and the task is already complete on
    // return.
    Task<void> direct = runtime->InvokeAsync([this] { order.push_back(1); });
    EXPECT_TRUE(direct.IsCompletedSuccessfully());
    Task<void> queued;
    std::thread worker(
        [&] { queued = runtime->InvokeAsync([] { throw std::runtime_error("async failed"); }); });
    // InvokeAsync does not wait for the action, so the worker can finish before a frame runs.
    // Joining also makes the task it assigned readable here.
    worker.join();
    EXPECT_FALSE(queued.IsCompleted());
    Frames(1);
    // Completion means only that the action was run; its exception does not reach the task.
    EXPECT_TRUE(queued.IsCompletedSuccessfully());
}

// An engine that has not booted: the load hooks that install the dispatcher,
// registered for the whole process by any earlier test, have not run for it.
TEST(Uninitialized, FacadeBeforeInitializeIsNullReference) {
    Engine engine;
    EXPECT_THROW(MainThreadDispatcher::Invoke([] {}), NullReferenceException);
    EXPECT_THROW((void)MainThreadDispatcher::IsMainThread(), NullReferenceException);
}

// The worker keeps queuing while the engine goes. No frame runs meanwhile: a
// frame's drain runs until the queue is empty, which a worker queuing without
// pause may never let happen.
TEST(DispatcherTeardown, WorkerQueuingWhileTheEngineGoesIsSafe) {
    // The hooks have to be registered before the engine boots, because the boot runs them and they
    // install the dispatcher.
    CoreRuntime::RegisterLoadHooks();
    auto engine = std::make_unique<Engine>();
    engine->Boot();
    engine->RunFrames(3);
    std::atomic<bool> stop{false};
    std::atomic<int> queued{0};
    std::atomic<int> refused{0};
    std::atomic<int> ran{0};
    std::thread worker([&] {
        while (!stop.load()) {
            try {
                MainThreadDispatcher::Invoke([&ran] { ++ran; });
                ++queued;
            } catch (const NullReferenceException&) {
                // Once the engine is gone the facade has no dispatcher and throws. Counting this
                // lets the main thread see that the worker has reached that state.
                ++refused;
            }
        }
    });
    // The result is kept and checked after the join: an assertion that returned early here would
    // destroy a running thread object and end the process.
    const bool sawQueued = SpinUntil([&] { return queued.load() > 0; });
    // Destroys the engine while the worker is still calling Invoke, which is the overlap under
    // test.
    engine.reset();
    const bool sawRefused = SpinUntil([&] { return refused.load() > 0; });
    stop = true;
    worker.join();
    EXPECT_TRUE(sawQueued) << "the worker never queued an action";
    EXPECT_TRUE(sawRefused) << "calls after the engine went were not refused";
    EXPECT_EQ(MainThreadDispatcher::Implementation(), nullptr);
    // No frame runs after the worker starts, so a count above zero could only come from the
    // teardown running leftover actions.
    EXPECT_EQ(ran.load(), 0) << "actions left queued when the engine went are dropped, never run";
}
