/*
 * Covers the bridges between tasks, frames and routines: timeouts, waiting for a task from a
 * routine, and awaiting without a synchronization context. A TaskCompletionSource stands in for
 * the real work, so the test decides when and on which thread a task ends. Timeouts and routines
 * advance only as Frames runs, while a task that ends in time passes its outcome on at once.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/runtime/NoSynchronizationContextScope.h"
#include "core/runtime/RoutineRunner.h"
#include "core/runtime/TaskExtensions.h"
#include "support/CoreFixture.h"

using namespace Platform;
using namespace Orvex::Core;
using Orvex::Framework::Routines::RoutineRunner;

namespace {

class Extensions : public CorvaTest::CoreTest {};

// Takes the task by value, so the coroutine keeps its own copy across the suspension. The id is
// written after the await and names the thread that resumed it.
Task<void> ResumeAndRecord(Task<void> input, std::thread::id* resumedOn) {
    co_await input;
    *resumedOn = std::this_thread::get_id();
}

}  // namespace

TEST_F(Extensions, TimeoutAfterPassesOnWhatFinishesFirst) {
    TaskCompletionSource<int> succeeds;
    Task<int> ok = TaskExtensions::TimeoutAfter(succeeds.GetTask(), TimeSpan(1.0), "ok");
    succeeds.SetResult(5);
    // No frame has run since SetResult, so the outcome reached the guarded task within that call.
    ASSERT_TRUE(ok.IsCompletedSuccessfully());
    EXPECT_EQ(ok.GetResult(), 5);

    TaskCompletionSource<int> fails;
    Task<int> failed = TaskExtensions::TimeoutAfter(fails.GetTask(), TimeSpan(1.0), "fails");
    fails.SetException(std::make_exception_ptr(std::runtime_error("inner failure")));
    ASSERT_TRUE(failed.IsFaulted());
    EXPECT_THROW(failed.GetResult(), std::runtime_error);
}

TEST_F(Extensions, TimeoutAfterFailsWithExactMessageEvenIfTaskFinishesLater) {
    TaskCompletionSource<void> slow;
    Task<void> guarded = TaskExtensions::TimeoutAfter(slow.GetTask(), TimeSpan(0.5), "Loading table X");
    Frames(24);  // 0.48 s
    EXPECT_FALSE(guarded.IsCompleted());
    // Frames last 0.02 s here, so the 25th brings the total to the 0.5 s limit.
    Frames(1);
    ASSERT_TRUE(guarded.IsFaulted());
    // The late result is ignored: the guarded task has already failed and keeps its
    // TimeoutException.
    slow.SetResult();
    try {
        guarded.GetResult();
        FAIL();
    } catch (const TimeoutException& e) {
        EXPECT_STREQ(e.what(), "The operation has timed out. Loading table X");
    }
}

TEST_F(Extensions, AsRoutineRaisesTheTaskFailureInsideTheRoutine) {
    ExpectLoggedExceptions();
    TaskCompletionSource<void> source;
    auto routine = RoutineRunner::StartRoutine(TaskExtensions::AsRoutine(source.GetTask()));
    Frames(2);
    EXPECT_TRUE(routine->IsRunning());
    source.SetException(std::make_exception_ptr(std::runtime_error("load failed")));
    // The failure is raised when the routine is next stepped, so it takes one more frame to reach
    // the log.
    Frames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "load failed"));
    EXPECT_THROW(TaskExtensions::AsRoutine(source.GetTask()).Reset(), NotSupportedException);
}

TEST_F(Extensions, WaitForTaskHoldsUntilAnyOutcome) {
    TaskCompletionSource<int> source;
    auto wait = TaskExtensions::WaitForTask(source.GetTask());
    EXPECT_TRUE(wait->KeepWaiting());
    source.SetCanceled();
    // Cancellation ends the wait like any other outcome; the wait reports only that the task is
    // over, not how it ended.
    EXPECT_FALSE(wait->KeepWaiting());
}

TEST_F(Extensions, NoSynchronizationContextScopeResumesOnCompletingThread) {
    auto mainContext = SynchronizationContext::Current();
    TaskCompletionSource<void> source;
    std::thread::id resumedOn;
    Task<void> task;
    {
        auto scope = NoSynchronizationContextScope::Enter();
        EXPECT_EQ(SynchronizationContext::Current(), nullptr);
        // The coroutine reaches its await while no context is current, so its continuation is not
        // bound to the main thread.
        task = ResumeAndRecord(source.GetTask(), &resumedOn);
    }
    EXPECT_EQ(SynchronizationContext::Current(), mainContext);
    std::thread::id workerId;
    std::thread worker([&] {
        // Stored before SetResult, which runs the continuation on this thread. The join below
        // makes both ids readable without atomics.
        workerId = std::this_thread::get_id();
        source.SetResult();
    });
    worker.join();
    EXPECT_TRUE(task.IsCompleted()) << "no frame was needed";
    EXPECT_EQ(resumedOn, workerId);
}
