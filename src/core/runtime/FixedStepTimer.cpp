#include "core/runtime/FixedStepTimer.h"

#include <memory>
#include <utility>

#include "core/runtime/RoutineRunner.h"
#include "platform/engine/Engine.h"
#include "platform/routines/Enumerator.h"

namespace Orvex::Framework::Routines {

namespace {

// The completion is settled by a guard, so that a routine dropped with the
// engine still completes the task rather than leaving its awaiters hanging.
struct CompleteOnExit {
    Platform::TaskCompletionSource<void> done;
    ~CompleteOnExit() { done.TrySetResult(); }
};

double UnscaledNow() { return Platform::Engine::Current().Clock().unscaledTime.load(); }

Platform::Enumerator Waiting(double due, Platform::CancellationToken token, std::function<void()> onElapsed,
                             std::shared_ptr<CompleteOnExit> completion) {
    do {
        co_yield Platform::WaitForFixedUpdate{};
    } while (!token.IsCancellationRequested() && UnscaledNow() < due);
    if (!token.IsCancellationRequested() && onElapsed) onElapsed();
    completion.reset();
}

}  // namespace

Platform::Task<void> WaitUnscaledAtFixedStep(double seconds, Platform::CancellationToken token,
                                             std::function<void()> onElapsed) {
    auto completion = std::make_shared<CompleteOnExit>();
    Platform::Task<void> task = completion->done.GetTask();
    const double due = UnscaledNow() + (seconds > 0 ? seconds : 0);
    (void)RoutineRunner::StartRoutine(
        Waiting(due, std::move(token), std::move(onElapsed), std::move(completion)));
    return task;
}

}  // namespace Orvex::Framework::Routines
