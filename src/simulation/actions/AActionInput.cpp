#include "simulation/actions/AActionInput.h"

#include <memory>

#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/PlayerState.h"

namespace Corvalis::Simulation {

void AActionInput::ForceExit(const PlayerState& playerState,
                             Events::Game::KRNGameEventDispatcher& gameEvents) const {
    gameEvents.Enqueue(std::make_shared<Events::Game::GameEvents::ActionEnded>(
        playerState.Id, playerState.CurrentActionInput));
}

}  // namespace Corvalis::Simulation
