/*
 * Converts distances into whole counts of fixed steps, using the same directional speed that moves
 * the player. Initialize must run before the per-player entries are read, as they start empty.
 */
#include "simulation/player/ReachCalculator.h"

#include "simulation/state/GameSettings.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Simulation {

std::array<std::optional<ReachCalculator>, 2> ReachCalculator::PlayersReachCalculator;

void ReachCalculator::Initialize() {
    for (std::int32_t id = 0; id < 2; ++id) {
        // Replaces any earlier calculator. Only the address of the settings is kept, so they must
        // outlive it.
        PlayersReachCalculator[static_cast<std::size_t>(id)].emplace(GameSettings::GetPlayerSettings(id));
    }
}

std::int32_t ReachCalculator::GetFramesToReachDistanceWithSpeed(ZRFloat distance, ZRFloat speed) const {
    // Avoids dividing by zero; callers cannot tell this 0 from having already arrived.
    if (speed == ZRFloat::Zero) return 0;
    // Rounds up to whole steps: distance 1 at speed 4 with a 0.02 step is 12.5, giving 13.
    return ZRFloat::Ceil((distance / speed) / GameSettings::FixedDeltaTime());
}

std::int32_t ReachCalculator::GetNumFramesToReachPositionX(const PlayerState& playerState,
                                                           ZRFloat desiredPositionX) const {
    const ZRFloat d = desiredPositionX - playerState.Position.X();
    const float value = d.ToFloat();
    const std::int32_t sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
    return GetFramesToReachDistanceWithSpeed(
        ZRFloat::Abs(d), PlayerStateExtension::GetSpeedTowardsDirection(playerState, sign));
}

}  // namespace Corvalis::Simulation
