#pragma once

#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"

namespace Platform {
class Component;
}

namespace Corvalis::States {

// Runs a routine on `owner` (null: the shared routine runner) and returns a
// task of its end: succeeded when the body ends, faulted with what the body
// throws, cancelled when the routine is stopped first (its owner destroyed
// or deactivated) or cannot start (the application is quitting). Main thread.
[[nodiscard]] Platform::Task<void> RunRoutineAsTask(Platform::Enumerator body,
                                                    Platform::Component* owner = nullptr);

}  // namespace Corvalis::States
