/*
 * Steps small coroutine bodies through RoutineRunner and checks when they advance, finish, stop or
 * fail. StartRoutine runs a body up to its first yield before it returns, and later steps happen
 * inside Frames. The bodies report through pointers into the fixture or the test, so a test
 * compares the step count with the number of frames it ran. A second counter, raised by
 * OnRoutineFinishedEvent, tells a routine that completed from one that was stopped.
 */
#include <gtest/gtest.h>

#include "core/runtime/ApplicationEvents.h"
#include "core/runtime/RoutineRunner.h"
#include "platform/engine/Engine.h"
#include "support/CoreFixture.h"

using namespace Platform;
using Orvex::Framework::Routines::Routine;
using Orvex::Framework::Routines::RoutineRunner;

namespace {

// Has no end of its own, so a routine running it can only end from outside, by a stop or the loss
// of its owner.
Enumerator Counting(int* steps) {
    for (;;) {
        ++*steps;
        co_yield nullptr;
    }
}

Enumerator TwoSteps(int* steps) {
    ++*steps;
    co_yield nullptr;
    ++*steps;
}

Enumerator WaitsFor(std::shared_ptr<Routine> other, bool* resumed) {
    co_yield other;
    *resumed = true;
}

// Yields once before throwing, so StartRoutine returns normally and the exception arises inside a
// later frame.
Enumerator FailsSecondStep(int* steps) {
    ++*steps;
    co_yield nullptr;
    throw std::runtime_error("step failed");
}

class Owner : public Component {};

class Routines : public CorvaTest::CoreTest {
protected:
    int steps = 0;
    int finished = 0;
};

}  // namespace

TEST_F(Routines, CompletesAndCallsFinishedEvent) {
    auto routine = RoutineRunner::StartRoutine(TwoSteps(&steps));
    ASSERT_NE(routine, nullptr);
    // Attached after the first step has already run; TwoSteps still has its second step left, so
    // the event is not missed.
    routine->OnRoutineFinishedEvent = [this] { ++finished; };
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(routine->IsRunning());
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(routine->IsCompleted());
    EXPECT_FALSE(routine->IsRunning());
    EXPECT_EQ(finished, 1);
}

TEST_F(Routines, OwnerDestroyedCompletesWithoutSteppingBody) {
    auto* owner = GameObject::Create("owner")->AddComponent<Owner>();
    auto routine = RoutineRunner::StartRoutine(Counting(&steps), owner);
    routine->OnRoutineFinishedEvent = [this] { ++finished; };
    Frames(2);
    // One step at the start plus one for each of the two frames.
    EXPECT_EQ(steps, 3);
    Object::Destroy(owner->GetGameObject());
    Frames(1);  // destroyed at the end of this frame; the body was stepped once more before
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_EQ(steps, 4) << "the body is not stepped once its owner is gone";
    EXPECT_TRUE(routine->IsCompleted());
    EXPECT_EQ(finished, 1);
}

TEST_F(Routines, StopAndClearNullsHandleWithoutFinishedEvent) {
    auto routine = RoutineRunner::StartRoutine(Counting(&steps));
    // Observes the routine without keeping it alive, so expiry at the end shows that no strong
    // reference is left anywhere.
    std::weak_ptr<Routine> watch = routine;
    routine->OnRoutineFinishedEvent = [this] { ++finished; };
    Frames(1);
    RoutineRunner::StopAndClear(routine);
    EXPECT_EQ(routine, nullptr);
    int before = steps;
    Frames(3);
    EXPECT_EQ(steps, before);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(watch.expired()) << "the driver let go of the stopped routine";
}

TEST_F(Routines, AnotherRoutineWaitsWhileItRuns) {
    auto first = RoutineRunner::StartRoutine(TwoSteps(&steps));
    bool resumed = false;
    RoutineRunner::StartRoutine(WaitsFor(first, &resumed));
    EXPECT_FALSE(resumed);
    // The first routine ends within the first frame; the spare frames let the waiter resume
    // without depending on the order in which the two are stepped.
    Frames(3);
    EXPECT_TRUE(resumed);
}

TEST_F(Routines, FailingBodyLeavesRoutineRunning) {
    ExpectLoggedExceptions();
    auto routine = RoutineRunner::StartRoutine(FailsSecondStep(&steps));
    Frames(2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "step failed"));
    // The throw ends the body but does not complete the routine, so code that polls IsCompleted
    // would not learn of the failure.
    EXPECT_TRUE(routine->IsRunning());
    EXPECT_FALSE(routine->IsCompleted());
}

TEST_F(Routines, NothingStartsWhileQuitting) {
    Orvex::Core::ApplicationEvents::Instance();
    GetEngine().Quit();
    EXPECT_EQ(RoutineRunner::StartRoutine(Counting(&steps)), nullptr);
    EXPECT_EQ(steps, 0);
}
