/*
 * Derives a player's hand and serve spots from the id and position alone and changes no state; the
 * sign from Player::Direction mirrors both between the two halves.
 */
#include "simulation/phases/ServingPhaseHelper.h"

#include "simulation/state/PlayerState.h"
#include "simulation/state/WorldBoundaries.h"

namespace Gameplay::Phases::Helpers {

using Orvex::Tornel::Physics::ZRFloat;

FixedVector2 ServingPhaseHelper::GetHandPosition(const PlayerState& playerState) {
    const ZRFloat direction(Player::Direction(playerState.Id));
    return playerState.Position + FixedVector2(direction, ZRFloat::FromNumber(1.35f));
}

FixedVector2 ServingPhaseHelper::GetServePosition(const PlayerState& playerState) {
    const ZRFloat direction(Player::Direction(playerState.Id));
    // The minus turns away from the net: with a direction of 1 and a limit of 5, x becomes -4.
    return {Corvalis::Simulation::WorldBoundaries::InnerSideLimit() * ZRFloat::FromNumber(0.8f) * -direction,
            playerState.Position.Y()};
}

}  // namespace Gameplay::Phases::Helpers
