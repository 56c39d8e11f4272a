/*
 * Swaps the phase held in the game state and passes updates on to it; the controller stores
 * nothing itself.
 */
#include "simulation/phases/GamePhaseController.h"

#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameState.h"

namespace Gameplay::Phases {

void GamePhaseController::SetPhase(std::shared_ptr<AGamePhase> newPhase, GameState& gameState,
                                   Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Held here: the old phase's own Update may be the caller.
    std::shared_ptr<AGamePhase> previous = gameState.GamePhase;
    if (previous != nullptr) previous->Leave(gameState, gameEvents);
    gameState.GamePhase = newPhase;
    if (newPhase != nullptr) newPhase->Enter(gameState, gameEvents);
    // If Enter itself calls SetPhase, that inner change queues its event before this one.
    gameEvents.Enqueue(std::make_shared<Events::Game::GameEvents::PhaseChanged>(std::move(previous)));
}

void GamePhaseController::UpdateCurrentPhase(GameState& gameState,
                                             Events::Game::KRNGameEventDispatcher& gameEvents) {
    // A copy, not a reference: Update may call SetPhase, which replaces the state's pointer while
    // this phase is still running.
    const std::shared_ptr<AGamePhase> phase = gameState.GamePhase;
    if (phase != nullptr) phase->Update(gameState, gameEvents);
}

}  // namespace Gameplay::Phases
