#pragma once

#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

// One way of hitting the shuttle. The match state refers to the action that
// fired last; the action kinds derive from this.
class AAction {
public:
    virtual ~AAction() = default;
    AAction(const AAction&) = delete;
    AAction& operator=(const AAction&) = delete;

protected:
    AAction() = default;
};

// A timed activation of one kind of swing, serve, jump or ability. Each player
// owns one object of every kind for the whole match; every per-frame copy of
// the player's state refers to the same objects. The kinds derive from this.
//
// Called inside the fixed step on the main thread.
class AActionInput {
public:
    virtual ~AActionInput() = default;
    AActionInput(const AActionInput&) = delete;
    AActionInput& operator=(const AActionInput&) = delete;

    // Starts an activation for the player whose state is given: the caller has
    // released the player's movement keys and made this input current.
    virtual void StartActionInput(PlayerState& playerState,
                                  Events::Game::KRNGameEventDispatcher& gameEvents) = 0;

    // Queues GameEvents::ActionEnded with the player's id and its current input.
    void ForceExit(const PlayerState& playerState, Events::Game::KRNGameEventDispatcher& gameEvents) const;

protected:
    AActionInput() = default;
};

}  // namespace Corvalis::Simulation
