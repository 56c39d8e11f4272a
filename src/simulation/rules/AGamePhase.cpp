/*
 * Wraps the phase hooks so that the clock is kept in one place.
 */
#include "simulation/rules/AGamePhase.h"

#include "simulation/state/GameSettings.h"

namespace Gameplay::Phases {

void AGamePhase::Enter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Reset before the hook, so InternalEnter already sees zero.
    ElapsedTime = ZRFloat::Zero;
    InternalEnter(gameState, gameEvents);
}

void AGamePhase::Update(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Advanced first, so the first InternalUpdate sees one full step, not zero.
    ElapsedTime += Corvalis::Simulation::GameSettings::FixedDeltaTime();
    InternalUpdate(gameState, gameEvents);
}

void AGamePhase::Leave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    InternalLeave(gameState, gameEvents);
}

}  // namespace Gameplay::Phases
