/*
 * Turns a landed shuttle into a rally result from its position and its last toucher alone, leaving
 * the state unchanged.
 */
#include "simulation/rules/PlayingPhaseHelper.h"

#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"

namespace Gameplay::Phases::Helpers {

using Gameplay::Controllers::ScoreInfo;
using Gameplay::Controllers::ScoreType;
using Orvex::Tornel::Physics::ZRFloat;

std::optional<ScoreInfo> PlayingPhaseHelper::TryGetValidScore(const GameState& gameState) {
    if (!gameState.BallTouchedGround) return std::nullopt;
    const auto& ball = gameState.BallState;
    const std::int32_t side = Corvalis::Simulation::WorldBoundaries::GetPlayerSide(ball.Position);
    // Tested before the limit: a shot landing on the hitter's own half is a Point even when it
    // lies beyond the back limit, never a Foul.
    if (side == ball.LastPlayerIdToTouch) return ScoreInfo{Player::Other(side), ScoreType::Point};
    if (ZRFloat::Abs(ball.Position.X()) > Corvalis::Simulation::WorldBoundaries::OuterSideLimit()) {
        return ScoreInfo{side, ScoreType::Foul};
    }
    return ScoreInfo{Player::Other(side), ScoreType::Point};
}

}  // namespace Gameplay::Phases::Helpers
