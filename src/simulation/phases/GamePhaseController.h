#pragma once

#include <memory>

#include "simulation/rules/AGamePhase.h"
#include "simulation/state/Fwd.h"

namespace Gameplay::Phases {

// The one way to change the rally phase.
class GamePhaseController {
public:
    GamePhaseController() = delete;

    // The phase in force, if any, leaves; the state refers to the new phase;
    // the new phase, if any, enters; PhaseChanged is queued with the previous
    // phase. All within the caller's step.
    static void SetPhase(std::shared_ptr<AGamePhase> newPhase, GameState& gameState,
                         Events::Game::KRNGameEventDispatcher& gameEvents);
    // Update of the phase in force, if any (the rules step does the same each frame).
    static void UpdateCurrentPhase(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents);
};

}  // namespace Gameplay::Phases
