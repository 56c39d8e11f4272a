/*
 * Turns the held left and right flags into one fixed step of horizontal movement. StepFrame works
 * on local copies of velocity and position, tests the new x against GetMovementRange, and writes
 * both back at the end. The range is worked out afresh each step because its front limit depends
 * on the phase.
 */
#include "simulation/player/PlayerPhysics.h"

#include <memory>

#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Tornel::Physics::FixedVector2;

void PlayerPhysics::StepFrame(GameState& gameState, PlayerState& playerState,
                              Events::Game::KRNGameEventDispatcher& gameEvents) const {
    // Kept before the overwrite below, since the turn test needs the old horizontal speed.
    const ZRFloat previousVelocityX = playerState.Velocity.X();
    // Horizontal speed starts from zero each step, so with neither or both keys held the player
    // stops at once.
    FixedVector2 velocity(ZRFloat::Zero, playerState.Velocity.Y());
    FixedVector2 position = playerState.Position;
    if (playerState.IsRightDown != playerState.IsLeftDown) {
        const std::int32_t sign = playerState.IsRightDown ? 1 : -1;
        velocity.Set(ZRFloat(sign) * PlayerStateExtension::GetSpeedTowardsDirection(playerState, sign),
                     velocity.Y());
    }
    position = position + velocity * GameSettings::FixedDeltaTime();
    if (!GetMovementRange(playerState, gameState).Contains(position.X())) {
        velocity.Set(ZRFloat::Zero, velocity.Y());
        // Only x is restored, so vertical motion goes on; the player may halt up to one step short
        // of the limit.
        position.Set(playerState.Position.X(), position.Y());
    }
    // Only opposite signs give a negative product: 3 then -3 queues the event, while 3, 0, -3 does
    // not, as each product is 0.
    if (velocity.X() * previousVelocityX < ZRFloat::Zero) {
        gameEvents.Enqueue(
            std::make_shared<Events::Game::GameEvents::PlayerDirectionChanged>(playerState.Id));
    }
    playerState.Velocity = velocity;
    playerState.Position = position;
}

Utility::ZRFloatRange PlayerPhysics::GetMovementRange(const PlayerState& playerState,
                                                      const GameState& gameState) {
    const ZRFloat halfWidth = playerState.HalfPlayerWidth();
    const ZRFloat back = WorldBoundaries::InnerSideLimit() - halfWidth;
    ZRFloat front = WorldBoundaries::Net::GetPivotPosition().X() + halfWidth;
    if (gameState.IsServing()) {
        const ZRFloat servingArea = ZRFloat::FromNumber(
            Orvex::Corvalis::Debug::GeneralParameters::ServingAreaLimitPercentage().Value());
        front = ZRFloat(2) * WorldBoundaries::InnerSideLimit() * servingArea - halfWidth;
    }
    // Applies in both phases: a serving limit of 0.7 becomes 1.3.
    front = ZRFloat::Max(PlayerNetMinDistance, front);
    // The limits above are distances on the positive side; this sign mirrors them, so 6 and 1.3
    // become -6 and -1.3.
    const ZRFloat side = -ZRFloat(Player::Direction(playerState.Id));
    return Utility::ZRFloatRange(back * side, front * side);
}

}  // namespace Corvalis::Simulation
