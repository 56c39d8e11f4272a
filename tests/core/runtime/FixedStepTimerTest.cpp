/*
 * Tests a wait that counts unscaled time but ends, and runs its callback, inside a fixed step.
 * Frames of chosen length drive the engine clock, and a probe component notes when and where its
 * callback ran. The returned task completes successfully both when the time is up and when the
 * wait is cancelled; only the callback tells the two apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/runtime/FixedStepTimer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/CancellationToken.h"
#include "support/CoreFixture.h"

namespace {

using Orvex::Framework::Routines::WaitUnscaledAtFixedStep;

class FixedStepTimer : public CorvaTest::CoreTest {};

// Records the fixed-step count at which the callback ran, and whether it ran
// inside a fixed step.
struct Probe : Platform::Component {
    std::vector<std::int64_t> ranAtStep;
    std::vector<bool> inFixedStep;
    // The callback keeps a bare pointer to the probe, so the probe has to live until the wait is
    // over.
    std::function<void()> Callback() {
        return [this] {
            ranAtStep.push_back(Platform::Engine::Current().Clock().fixedStepCount);
            inFixedStep.push_back(Platform::Engine::Current().Clock().inFixedTimeStep);
        };
    }
};

TEST_F(FixedStepTimer, AZeroWaitEndsAtTheNextFixedStepNeverDuringTheCall) {
    auto* probe = Platform::GameObject::Create("probe")->AddComponent<Probe>();
    Platform::Task<void> done = WaitUnscaledAtFixedStep(0, {}, probe->Callback());
    EXPECT_TRUE(probe->ranAtStep.empty());
    GetEngine().RunFrame(0.01);  // no fixed step fits
    EXPECT_TRUE(probe->ranAtStep.empty());
    // Together with the frame before, 0.03 seconds have passed, enough for a fixed step to run.
    GetEngine().RunFrame(0.02);
    ASSERT_EQ(probe->ranAtStep.size(), 1u);
    EXPECT_TRUE(probe->inFixedStep[0]);
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    // More fixed steps follow, but the callback must not run a second time.
    GetEngine().RunFrames(5, 0.02);
    EXPECT_EQ(probe->ranAtStep.size(), 1u);
}

TEST_F(FixedStepTimer, CountsUnscaledTimeAndEndsQuietlyWhenCancelled) {
    auto* probe = Platform::GameObject::Create("probe")->AddComponent<Probe>();
    GetEngine().Clock().timeScale = 0.5f;  // the game clock runs at half speed
    Platform::Task<void> runs = WaitUnscaledAtFixedStep(0.5, {}, probe->Callback());
    Platform::CancellationTokenSource cancel;
    Platform::Task<void> cancelled = WaitUnscaledAtFixedStep(0.5, cancel.Token(), probe->Callback());
    // Four frames make 0.4 unscaled seconds, short of the 0.5 asked for. After eight frames it is
    // 0.8 unscaled but only 0.4 scaled, so a wait on the game clock would still be open.
    GetEngine().RunFrames(4, 0.1);
    EXPECT_TRUE(probe->ranAtStep.empty());
    cancel.Cancel();
    GetEngine().RunFrames(4, 0.1);
    // Both waits share the probe, so a count of one shows that the cancelled wait never ran its
    // callback.
    EXPECT_EQ(probe->ranAtStep.size(), 1u);
    EXPECT_TRUE(runs.IsCompletedSuccessfully());
    EXPECT_TRUE(cancelled.IsCompletedSuccessfully()) << "a cancellation ends the wait without an error";
}

}  // namespace
