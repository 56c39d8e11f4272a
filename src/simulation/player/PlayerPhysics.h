#pragma once

#include "simulation/math/ZRFloat.h"
#include "simulation/math/ZRFloatRange.h"
#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

// Moves a player along x by its held direction, inside its movement range.
// Stateless; inside the fixed step after the shuttle has moved.
class PlayerPhysics {
public:
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;

    // The closest a player's x may come to the net.
    static constexpr ZRFloat PlayerNetMinDistance = ZRFloat::FromNumber(1.3f);

    // Exactly one of left and right held: speed towards it (Speed towards
    // the net, BackwardsSpeed away); the step that would end outside the
    // movement range leaves the player where it was with no horizontal speed;
    // a reversal of horizontal speed queues PlayerDirectionChanged.
    void StepFrame(GameState& gameState, PlayerState& playerState,
                   Events::Game::KRNGameEventDispatcher& gameEvents) const;

    // The allowed x of the player: from InnerSideLimit - the half width at the
    // back to max(PlayerNetMinDistance, net + the half width) at the front, or
    // in the serving phase max(PlayerNetMinDistance, 2 × InnerSideLimit ×
    // ServingAreaLimitPercentage - the half width); on the player's side.
    [[nodiscard]] static Utility::ZRFloatRange GetMovementRange(const PlayerState& playerState,
                                                                const GameState& gameState);
};

}  // namespace Corvalis::Simulation
