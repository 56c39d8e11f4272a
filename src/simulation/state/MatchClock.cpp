#include "simulation/state/MatchClock.h"

#include "platform/engine/Engine.h"

namespace Corvalis::Simulation {

namespace {

// The engine's game-clock time at which the match clock reads 0.
double& Origin() noexcept {
    static double origin = 0;
    return origin;
}

// An origin belongs to the engine whose clock it was taken from.
const bool matchClockResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { Origin() = 0; });
    return true;
}();

}  // namespace

void MatchClock::Restart() {
    (void)matchClockResetRegistered;
    const Platform::EngineClock& clock = Platform::Engine::Current().Clock();
    Origin() =
        clock.inFixedTimeStep ? clock.fixedTime - static_cast<double>(clock.deltaTime) : clock.fixedTime;
}

float MatchClock::Seconds() {
    (void)matchClockResetRegistered;
    return static_cast<float>(Platform::Engine::Current().Clock().time.load(std::memory_order_relaxed) -
                              Origin());
}

}  // namespace Corvalis::Simulation
