/*
 * Runs the phase in force for one frame and works out where the shuttle waits for a serve. The
 * position follows from the player's place, the direction that goes with the player's id and the
 * shuttle's radius, and is computed without changing the state.
 */
#include "simulation/rules/GameRulesController.h"

#include "simulation/rules/AGamePhase.h"
#include "simulation/state/GameState.h"

namespace Corvalis::Gameplay::Rules {

void GameRulesController::StepFrame(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // A copy: the update may replace the state's phase.
    const std::shared_ptr<::Gameplay::Phases::AGamePhase> phase = gameState.GamePhase;
    if (phase != nullptr) phase->Update(gameState, gameEvents);
}

FixedVector2 GameRulesController::GetBallServeSpawnPosition(const GameState& gameState,
                                                            std::int32_t playerId) {
    return GetBallPositionForPlayer(GameStateExtensions::GetPlayerStateReadonly(gameState, playerId),
                                    gameState.BallState.Radius());
}

FixedVector2 GameRulesController::GetBallPositionForPlayer(const PlayerState& playerState,
                                                           ZRFloat ballRadius) {
    const ZRFloat direction(Player::Direction(playerState.Id));
    // With x = 2, radius 0.5 and percentage 0.3, direction 1 gives 2.15 and direction -1 gives
    // 1.85.
    return {playerState.Position.X() + ballRadius * PositionXServePercentage * direction,
            playerState.Position.Y() + PositionYServeHeight};
}

}  // namespace Corvalis::Gameplay::Rules
