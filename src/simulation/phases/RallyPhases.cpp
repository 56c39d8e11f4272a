/*
 * Runs a rally as a loop of phases: Repositioning, Serving, Playing, ScoreReaction, then
 * Repositioning again or SetEnd. Each phase decides in its own update when it is over and replaces
 * itself through GamePhaseController::SetPhase, which makes the old phase leave before the new one
 * enters. What one phase passes to the next travels mostly in GameState: the shuttle, its last
 * toucher, the score and the player who has the ball. The Tools functions act on that same state.
 */
#include "simulation/phases/RallyPhases.h"

#include <memory>

#include "simulation/actions/ActionInputs.h"
#include "simulation/phases/GamePhaseController.h"
#include "simulation/phases/PhaseTools.h"
#include "simulation/phases/ServingPhaseHelper.h"
#include "simulation/phases/SetPhases.h"
#include "simulation/rules/PlayingPhaseHelper.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/MatchClock.h"

namespace Gameplay::Phases {

using Corvalis::Simulation::GameSettings;
using Helpers::ServingPhaseHelper;
using Orvex::Tornel::Physics::ZRFloat;

namespace Tools {

void PressTowards(PlayerState& playerState, ZRFloat targetX) noexcept {
    playerState.IsRightDown = targetX > playerState.Position.X();
    playerState.IsLeftDown = targetX < playerState.Position.X();
}

void PlaceBall(GameState& gameState, const FixedVector2& position) {
    gameState.BallState.OverridePosition(position);
    gameState.BallState.ResetVelocity();
}

void LockAllInput(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    gameState.PlayerOne.LockAllInput(gameEvents);
    gameState.PlayerTwo.LockAllInput(gameEvents);
}

void UnlockAllInput(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    gameState.PlayerOne.UnlockAllInput(gameEvents);
    gameState.PlayerTwo.UnlockAllInput(gameEvents);
}

}  // namespace Tools

namespace {

const ZRFloat BallFallDuration = ZRFloat::FromNumber(0.25f);
const ZRFloat ServeSpotReach = ZRFloat::FromNumber(0.5f);

// Whether the player stands within reach of its serve spot; walks it there otherwise.
bool WalkToServeSpot(PlayerState& player) {
    const FixedVector2 spot = ServingPhaseHelper::GetServePosition(player);
    if (FixedVector2::Distance(player.Position, spot) <= ServeSpotReach) {
        // Drops the direction pressed in earlier steps; otherwise the player would keep walking
        // past the spot.
        player.ResetMovementInput();
        return true;
    }
    Tools::PressTowards(player, spot.X());
    return false;
}

}  // namespace

void Repositioning::InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // The start point is fixed once here, while the update reads the hand afresh each step, so the
    // fall still ends on a hand that moves.
    BallOrigin = ServingPhaseHelper::GetHandPosition(GameStateExtensions::GetPlayerStateWithBall(gameState)) +
                 FixedVector2::Up * ZRFloat(5);
    Tools::LockAllInput(gameState, gameEvents);
}

void Repositioning::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    PlayerState& server = GameStateExtensions::GetPlayerStateWithBall(gameState);
    PlayerState& receiver =
        GameStateExtensions::GetPlayerState(gameState, Player::Other(gameState.PlayerIdWithBall));
    const FixedVector2 hand = ServingPhaseHelper::GetHandPosition(server);
    // At 0.1 s progress is 0.1 / 0.25 = 0.4, which puts the shuttle 3 above a hand that has not
    // moved. The clamp stops it at the hand in later steps.
    const ZRFloat progress = ZRFloat::Clamp(ElapsedTime / BallFallDuration, ZRFloat::Zero, ZRFloat::One);
    if (progress < ZRFloat::One) {
        Tools::PlaceBall(gameState, FixedVector2::Lerp(BallOrigin, hand, progress));
        return;
    }
    Tools::PlaceBall(gameState, hand);
    const bool serverReady = WalkToServeSpot(server);
    // The receiver's call stands first so that it runs even while the server is still walking.
    // Behind serverReady, the short circuit would hold the receiver in place until the server had
    // arrived.
    if (WalkToServeSpot(receiver) && serverReady) {
        GamePhaseController::SetPhase(std::make_shared<Serving>(), gameState, gameEvents);
    }
}

void Repositioning::InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    Tools::UnlockAllInput(gameState, gameEvents);
}

void Serving::InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher&) {
    // -1 means that nobody has touched the shuttle. A touch left from the previous rally would
    // otherwise end this phase at its first update.
    gameState.BallState.LastPlayerIdToTouch = -1;
    autoServeQueued = false;
}

void Serving::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Tested before the shuttle is placed: PlaceBall would pull a served shuttle back into the
    // hand and cancel its velocity.
    if (gameState.BallState.LastPlayerIdToTouch != -1) {
        GamePhaseController::SetPhase(std::make_shared<Playing>(), gameState, gameEvents);
        return;
    }
    PlayerState& server = GameStateExtensions::GetPlayerStateWithBall(gameState);
    Tools::PlaceBall(gameState, ServingPhaseHelper::GetHandPosition(server));
    if (autoServeQueued || ElapsedTime <= ZRFloat::FromNumber(AutoServeDelay)) return;
    // This block is timed on MatchClock, not on the phase's ElapsedTime. While it lasts the flag
    // stays false, so the automatic serve is tried again next step.
    if (ZRFloat::FromNumber(Corvalis::Simulation::MatchClock::Seconds()) <= server.NextActionBlockedUntilTime)
        return;
    server.StartActionInput(std::make_shared<Corvalis::Simulation::ClearServeActionInput>(), gameEvents);
    autoServeQueued = true;
}

void Playing::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    const auto score = Helpers::PlayingPhaseHelper::TryGetValidScore(gameState);
    if (!score) return;
    // Scored before the phase changes, so the PhaseChanged event is queued after the score is
    // raised, and ScoreReaction later tests the set end against the new score.
    gameState.IncreaseScore(*score, gameEvents);
    GamePhaseController::SetPhase(std::make_shared<ScoreReaction>(score->ScorePlayerId), gameState,
                                  gameEvents);
}

void Playing::InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher&) {
    gameState.BallTouchedGround = false;
}

void ScoreReaction::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    if (ElapsedTime < GameSettings::DelayBeforeScoreReaction) return;
    Tools::LockAllInput(gameState, gameEvents);
    // Both durations count from the start of the phase, so the limit is their sum.
    if (ElapsedTime < GameSettings::DelayBeforeScoreReaction + GameSettings::ScoreReactionDuration) return;
    const GameEndConditionPointer setEnd = GameSettings::SetEndCondition;
    // With no condition configured the set never ends here and play goes on to Repositioning.
    if (setEnd != nullptr && setEnd->IsSatisfied(gameState)) {
        // SetEnd gets the leader on points, not ScoringPlayerId.
        GamePhaseController::SetPhase(std::make_shared<SetEnd>(gameState.GetPlayerIdWithHighestScore()),
                                      gameState, gameEvents);
    } else {
        GamePhaseController::SetPhase(std::make_shared<Repositioning>(), gameState, gameEvents);
    }
}

void ScoreReaction::InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Runs before the next phase enters, so the lock that Repositioning takes on entry is not
    // undone here.
    Tools::UnlockAllInput(gameState, gameEvents);
}

}  // namespace Gameplay::Phases
