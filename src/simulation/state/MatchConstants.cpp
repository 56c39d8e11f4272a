/*
 * Gathers the separate resets in one call, so state added to the match constants needs its reset
 * here too.
 */
#include "simulation/state/MatchConstants.h"

#include "simulation/physics/BrelmontBallPhysics.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Simulation {

void ResetMatchConstants() {
    GameSettings::Reset();
    WorldBoundaries::Reset();
    BrelmontBallPhysics::Reset();
}

}  // namespace Corvalis::Simulation
