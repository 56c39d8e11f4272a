#pragma once

#include <functional>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Orvex::Framework::Routines {

// A wait on the engine's unscaled clock that ends at the fixed-step stage of
// the frame loop: the time is tested right after the FixedUpdate calls of
// each fixed step, starting with the next one, so even a wait of 0 (or less)
// ends in a later fixed step, never during this call.
//
// When the time is up and `token` was not cancelled, `onElapsed` runs (at that
// fixed step, on the main thread). A cancellation ends the wait quietly at
// the next fixed step without calling it. The task completes, successfully,
// once the wait has ended either way; nobody needs to await it. The wait runs
// as a routine of the shared runner: it is dropped unrun when the engine goes
// or the application is quitting (then the task completes at once).
//
// Fixed steps follow the scaled clock: while the time scale is 0 no step runs,
// so no wait ends until the game runs again.
//
// Main thread only. `onElapsed` is kept until the wait ends; whatever it
// reaches must outlive that, or be reached weakly.
Platform::Task<void> WaitUnscaledAtFixedStep(double seconds, Platform::CancellationToken token,
                                             std::function<void()> onElapsed);

}  // namespace Orvex::Framework::Routines
