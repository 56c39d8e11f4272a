/*
 * Starts coroutines on a component and steps them by running frames, checking when they resume and
 * what ends them. The bodies record their progress through pointers to a test's trace or counters,
 * which must outlive the routine. A body runs to its first yield inside StartCoroutine, and later
 * steps happen while frames run. The routine belongs to the component's node, so deactivating or
 * destroying that node ends it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "support/EngineFixture.h"

using namespace Platform;

namespace {

class Host : public Component {};

struct Trace {
    std::vector<std::string> steps;
    // Stamps the step with the current frame number, so "seconds@7" means the body got there in
    // frame 7.
    void Mark(const std::string& step) { steps.push_back(step + "@" + std::to_string(Time::FrameCount())); }
};

Enumerator Waits(Trace* trace) {
    trace->Mark("start");
    co_yield nullptr;
    trace->Mark("next-frame");
    co_yield WaitForSeconds{0.1f};
    trace->Mark("seconds");
    co_yield WaitForEndOfFrame{};
    trace->Mark("end-of-frame");
    co_yield WaitUntil([] { return Time::FrameCount() >= 12; });
    trace->Mark("until");
}

Enumerator Child(Trace* trace) {
    trace->Mark("child-start");
    co_yield nullptr;
    co_yield nullptr;
    trace->Mark("child-end");
}

Enumerator Parent(Trace* trace) {
    co_yield Child(trace);
    trace->Mark("parent-after-child");
}

// Counts before yielding: starting it gives 1, and two frames later the count is 3.
Enumerator Forever(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

Enumerator Throws(int* steps) {
    ++*steps;
    co_yield nullptr;
    throw std::runtime_error("routine failed");
}

// The task is taken by value, so the coroutine's frame keeps its own handle while it waits; the
// result is read only after the yield resumes.
Enumerator AwaitsTask(Task<int> task, int* seen) {
    co_yield task;
    *seen = task.GetResult();
}

class Routines : public CorvaTest::EngineTest {
protected:
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    Trace trace;
};

}  // namespace

TEST_F(Routines, WaitObjectsResumeInTheirFrames) {
    Frames(1);  // frame 1
    host->StartCoroutine(Waits(&trace));
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start@1"})) << "the first step runs at once";
    Frames(11, 0.02);
    // next frame: 2; 0.1 s after frame 2 (t=0.04) is t=0.14: frame 7; end of that frame; frame 12.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"start@1", "next-frame@2", "seconds@7", "end-of-frame@7",
                                                     "until@12"}));
}

TEST_F(Routines, YieldedEnumeratorRunsAsChildAndParentWaits) {
    // No frame has run yet, so the child starts at frame 0. Its two yields take it to frame 2,
    // where the parent goes on without losing a further frame.
    host->StartCoroutine(Parent(&trace));
    Frames(4);
    EXPECT_EQ(trace.steps,
              (std::vector<std::string>{"child-start@0", "child-end@2", "parent-after-child@2"}));
}

TEST_F(Routines, StopAndOwnerDeactivationEndTheRoutine) {
    int steps = 0;
    Coroutine routine = host->StartCoroutine(Forever(&steps));
    Frames(2);
    EXPECT_EQ(steps, 3);
    host->StopCoroutine(routine);
    Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(routine.IsDone());

    // Counting afresh, the 1 expected below comes from the start alone: reactivating the node does
    // not bring the routine back.
    steps = 0;
    host->StartCoroutine(Forever(&steps));
    host->GetGameObject()->SetActive(false);
    host->GetGameObject()->SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, 1) << "deactivating the node stops its routines";
    EXPECT_EQ(GetEngine().RunningCoroutineCount(), 0u);
}

TEST_F(Routines, FailingBodyIsLoggedAndEnds) {
    ExpectLoggedExceptions();
    int steps = 0;
    // The first step counts 1, and the next frame throws. The exception is logged and does not
    // leave Frames, so the remaining frames still run.
    Coroutine routine = host->StartCoroutine(Throws(&steps));
    Frames(3);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "routine failed"));
}

TEST_F(Routines, StartingOnInactiveNodeIsRefused) {
    int steps = 0;
    host->GetGameObject()->SetActive(false);
    // A refused start gives an invalid handle, runs no part of the body and logs one error.
    Coroutine routine = host->StartCoroutine(Forever(&steps));
    EXPECT_FALSE(routine.IsValid());
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(Routines, YieldedTaskHoldsUntilCompleted) {
    TaskCompletionSource<int> source;
    int seen = 0;
    host->StartCoroutine(AwaitsTask(source.GetTask(), &seen));
    Frames(3);
    EXPECT_EQ(seen, 0);
    // Completing the task lets the waiting body read 7 by the end of the next frame.
    source.SetResult(7);
    Frames(1);
    EXPECT_EQ(seen, 7);
}

TEST_F(Routines, DestroyedOwnerDropsRoutineAndItsFrame) {
    auto marker = std::make_shared<int>(0);
    std::weak_ptr<int> watch = marker;
    struct Holder {
        static Enumerator Body(std::shared_ptr<int> held) {
            for (;;) {
                ++*held;
                co_yield nullptr;
            }
        }
    };
    // Moving `marker` in leaves the coroutine's frame with the only strong reference. The body
    // loops forever, so `watch` can expire only if the frame itself is destroyed.
    host->StartCoroutine(Holder::Body(std::move(marker)));
    Object::Destroy(host->GetGameObject());
    Frames(2);
    EXPECT_TRUE(watch.expired()) << "the body's frame goes with the routine";
}
