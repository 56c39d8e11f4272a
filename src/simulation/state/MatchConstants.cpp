#include "simulation/state/MatchConstants.h"

#include "simulation/state/GameSettings.h"
#include "simulation/state/WorldBoundaries.h"

namespace Corvalis::Simulation {

void ResetMatchConstants() noexcept {
    GameSettings::Reset();
    WorldBoundaries::Reset();
}

}  // namespace Corvalis::Simulation
