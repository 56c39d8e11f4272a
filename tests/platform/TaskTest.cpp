/*
 * Drives task coroutines, completion sources, delays, combinators and cancellation inside the
 * engine fixture. The coroutines at the top are the subjects of many tests, which feed them a
 * finished task, a TaskCompletionSource or a delay and then look at status and result. A body runs
 * inside the call that starts it until it awaits something unfinished, so several tests need no
 * frame at all. What is posted to the main thread runs only when Frames is called, so completion
 * is expected after that call, not before.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"
#include "platform/tasks/Tasks.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

Task<int> FailsBeforeFirstAwait() {
    throw std::runtime_error("early");
    // Never reached, but it makes the function a coroutine, so the throw is stored in the returned
    // task; without it the exception would leave the call itself.
    co_return 1;
}

Task<int> AddAfter(Task<int> input, int amount) {
    int value = co_await input;
    co_return value + amount;
}

// The pointer is written after the await, so the caller's variable must outlive the suspended
// frame.
Task<void> RecordThread(Task<void> input, std::thread::id* resumedOn) {
    co_await input;
    *resumedOn = std::this_thread::get_id();
}

Task<void> CancelsItself() {
    throw OperationCanceledException();
    co_return;
}

// As a parameter, held lives in the coroutine frame, so a weak_ptr to it expires when the last
// frame holding it is destroyed.
Task<int> AwaitsForever(Task<int> never, std::shared_ptr<int> held) {
    (void)held;
    int v = co_await never;
    co_return v;
}

Task<int> DelayThenValue(double seconds, int value) {
    Task<void> delay = Tasks::Delay(seconds);
    co_await delay;
    co_return value;
}

class Tasking : public CorvaTest::EngineTest {};

}  // namespace

TEST_F(Tasking, FailureBeforeFirstAwaitIsCapturedAtOnce) {
    Task<int> task = FailsBeforeFirstAwait();
    EXPECT_EQ(task.Status(), TaskStatus::Faulted);
    EXPECT_THROW(task.GetResult(), std::runtime_error);
}

TEST_F(Tasking, EagerCoroutineCompletesSynchronouslyWhenNothingWaits) {
    Task<int> task = AddAfter(Task<int>::FromResult(2), 3);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult(), 5);
}

TEST_F(Tasking, CompletionSourceFirstCompletionWins) {
    TaskCompletionSource<int> source;
    Task<int> chained = AddAfter(source.GetTask(), 1);
    EXPECT_EQ(chained.Status(), TaskStatus::Running);
    // Asking an unfinished task for its result throws instead of blocking.
    EXPECT_THROW(chained.GetResult(), InvalidOperationException);
    // Completing on the same thread resumes the waiting coroutine at once, so 41 + 1 = 42 can be
    // read below without a frame.
    EXPECT_TRUE(source.TrySetResult(41));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    // The Try form reports a late completion as false, while the Set form throws; neither replaces
    // the 41.
    EXPECT_THROW(source.SetCanceled(), InvalidOperationException);
    EXPECT_EQ(chained.GetResult(), 42);
}

TEST_F(Tasking, CancellationEscapingACoroutineCancelsItsTask) {
    Task<void> task = CancelsItself();
    // An escaping OperationCanceledException ends the task as Cancelled, not Faulted, and
    // GetResult then throws TaskCanceledException.
    EXPECT_EQ(task.Status(), TaskStatus::Cancelled);
    EXPECT_THROW(task.GetResult(), TaskCanceledException);
}

TEST_F(Tasking, MainThreadAwaitResumesOnMainThreadWhenCompletedElsewhere) {
    TaskCompletionSource<void> source;
    std::thread::id resumedOn;
    Task<void> task = RecordThread(source.GetTask(), &resumedOn);
    std::thread worker([source] { source.SetResult(); });
    // Joining first proves the source is complete, so a task that is still unfinished is waiting
    // for the main thread and not for the worker.
    worker.join();
    EXPECT_FALSE(task.IsCompleted()) << "resumption is posted to the main thread";
    Frames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(Tasking, AwaitWithoutContextResumesOnCompletingThread) {
    auto saved = SynchronizationContext::Current();
    // The await looks at the context when the coroutine starts waiting, so clearing it around that
    // call is enough. It is restored before the worker completes the source.
    SynchronizationContext::SetCurrent(nullptr);
    TaskCompletionSource<void> source;
    std::thread::id resumedOn;
    Task<void> task = RecordThread(source.GetTask(), &resumedOn);
    SynchronizationContext::SetCurrent(saved);
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        source.SetResult();
    });
    // The join also orders the worker's writes to resumedOn and workerId before the reads below.
    worker.join();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(resumedOn, workerId);
}

TEST_F(Tasking, DelayCompletesOnScaledClockAndNotBefore) {
    Task<int> task = DelayThenValue(1.0, 9);
    Frames(49);  // 0.98 s
    EXPECT_FALSE(task.IsCompleted());
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_FALSE(task.IsCompleted()) << "no scaled time passes at time scale 0";
    Time::SetTimeScale(1);
    // The 49 frames gave 0.98 s and the 100 at scale 0 added nothing, so one more frame of 0.02 s
    // reaches 1.0 s.
    Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 9);
}

TEST_F(Tasking, DelayCancelledByToken) {
    CancellationTokenSource source;
    Task<void> delay = Tasks::Delay(5, source.Token());
    Frames(1);
    source.Cancel();
    // Cancel ends the delay within the call; no frame runs in between.
    EXPECT_TRUE(delay.IsCanceled());
    CancellationTokenSource already;
    already.Cancel();
    EXPECT_TRUE(Tasks::Delay(1, already.Token()).IsCanceled());
}

TEST_F(Tasking, WhenAllAndWhenAny) {
    TaskCompletionSource<int> a, b;
    Task<std::vector<int>> all = Tasks::WhenAll(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    Task<Task<int>> any = Tasks::WhenAny(std::vector<Task<int>>{a.GetTask(), b.GetTask()});
    // The second input finishes first, which separates completion order from list order: WhenAny
    // yields b's task, while WhenAll still returns {1, 2}.
    b.SetResult(2);
    ASSERT_TRUE(any.IsCompleted());
    EXPECT_EQ(any.GetResult(), b.GetTask());
    EXPECT_FALSE(all.IsCompleted());
    a.SetResult(1);
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2}));

    TaskCompletionSource<int> ok, bad;
    Task<std::vector<int>> failing = Tasks::WhenAll(std::vector<Task<int>>{ok.GetTask(), bad.GetTask()});
    bad.SetException(std::make_exception_ptr(std::runtime_error("one failed")));
    // WhenAll is checked only after both inputs have ended, the failed one first.
    ok.SetResult(1);
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_TRUE(Tasks::WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
    // With no inputs WhenAll is complete at once, but WhenAny has no task to yield and throws.
    EXPECT_THROW((void)Tasks::WhenAny(std::vector<Task<int>>{}), ArgumentException);
}

TEST_F(Tasking, RunExecutesOnWorkerAndContinueWithChains) {
    std::thread::id mainId = std::this_thread::get_id();
    Task<std::thread::id> ran = Tasks::Run([] { return std::this_thread::get_id(); });
    ran.Wait();
    EXPECT_NE(ran.GetResult(), mainId);
    Task<int> doubled = Task<int>::FromResult(4).ContinueWith([](Task<int> t) { return t.GetResult() * 2; });
    EXPECT_EQ(doubled.GetResult(), 8);
    Task<void> failed = Tasks::Run([] { throw std::runtime_error("worker failed"); });
    // Wait returns normally even though the task failed; the failure is read from its status.
    failed.Wait();
    EXPECT_TRUE(failed.IsFaulted());
}

TEST_F(Tasking, UnobservedFailureReachesHandlerWhenLastReferenceGoes) {
    std::atomic<int> reported{0};
    TaskScheduler::SetUnobservedTaskExceptionHandler([&](std::exception_ptr) { ++reported; });
    { Task<int> dropped = FailsBeforeFirstAwait(); }
    {
        // Reading the exception marks the failure as observed, so of the two dropped tasks only
        // the first is reported.
        Task<int> observed = FailsBeforeFirstAwait();
        (void)observed.Exception();
    }
    // The handler refers to a local counter, so it must be removed before the test returns.
    TaskScheduler::SetUnobservedTaskExceptionHandler(nullptr);
    EXPECT_EQ(reported.load(), 1);
}

TEST_F(Tasking, AbandonedSourceDestroysWaitingFrames) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    Task<int> waiting;
    {
        TaskCompletionSource<int> source;
        // Moving held leaves the frame as its only owner, while waiting outlives the source.
        waiting = AwaitsForever(source.GetTask(), std::move(held));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired()) << "the frame waiting on a source nobody can complete is freed";
    EXPECT_FALSE(waiting.IsCompleted());
}

TEST_F(Tasking, AwaitingATaskWhoseSourceIsAlreadyGoneDestroysTheFrame) {
    // The frame of a check that starts after its producer went (a post the
    // closed main queue dropped) is freed at the await, and so is the frame
    // awaiting that check: nothing is left holding what they hold.
    struct Local {
        static Task<int> Outer(Task<int> inner, std::shared_ptr<int> held) {
            (void)held;
            int v = co_await inner;
            co_return v;
        }
    };
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    // The source dies when the lambda returns, leaving a task that can no longer complete.
    Task<int> orphan = [] {
        TaskCompletionSource<int> source;
        return source.GetTask();
    }();
    Task<int> inner = AwaitsForever(orphan, held);
    // Inner got a copy and outer takes the original, so watch expires only if both frames are
    // freed.
    Task<int> outer = Local::Outer(inner, std::move(held));
    EXPECT_TRUE(watch.expired()) << "the waiting frames are freed";
    EXPECT_FALSE(inner.IsCompleted());
    EXPECT_FALSE(outer.IsCompleted());
    // A callback registered late is dropped, not kept.
    auto flag = std::make_shared<int>(2);
    std::weak_ptr<int> flagWatch = flag;
    auto continued = orphan.ContinueWith([flag = std::move(flag)](const Task<int>&) { return *flag; });
    EXPECT_TRUE(flagWatch.expired());
    EXPECT_FALSE(continued.IsCompleted());
}

TEST_F(Tasking, YieldResumesInTheNextFrame) {
    struct Local {
        static Task<void> Body(int* stage) {
            *stage = 1;
            co_await Tasks::Yield();
            *stage = 2;
        }
    };
    int stage = 0;
    Task<void> task = Local::Body(&stage);
    // The body has run up to the Yield within the call, hence stage 1 before any frame.
    EXPECT_EQ(stage, 1);
    Frames(1);
    EXPECT_EQ(stage, 2);
    EXPECT_TRUE(task.IsCompleted());
}
