#pragma once

#include "simulation/math/FixedVector2.h"
#include "simulation/state/Fwd.h"

// Small operations the phases share on the state of the frame being simulated.
namespace Gameplay::Phases::Tools {

// Sets right when targetX is greater than the player's x, left when smaller,
// neither when equal.
void PressTowards(PlayerState& playerState, Orvex::Tornel::Physics::ZRFloat targetX) noexcept;
// The shuttle placed (its view jumps there) and stopped.
void PlaceBall(GameState& gameState, const Orvex::Tornel::Physics::FixedVector2& position);
void LockAllInput(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents);
void UnlockAllInput(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents);

}  // namespace Gameplay::Phases::Tools
