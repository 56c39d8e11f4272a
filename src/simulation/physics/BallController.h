#pragma once

#include <memory>

#include "simulation/state/BallState.h"
#include "simulation/state/Fwd.h"

namespace Corvalis::Simulation {

struct BallContactEvents;

// Runs the shuttle physics on each frame's state and shows or hides the
// match's shuttle view when the rally phase changes. Lives with its game
// controller for one match.
class BallController {
public:
    BallController();
    ~BallController();
    // A controller whose contacts are queued as event objects of its own
    // (BallContactEvents), never as the physics' shared pair, for a shuttle
    // stepped beside the match's.
    struct OwnContactEvents {};
    explicit BallController(OwnContactEvents);
    BallController(const BallController&) = delete;
    BallController& operator=(const BallController&) = delete;

    // Subscribes the phase-change handler on the match's queue, with this
    // object as subscriber; UnsubscribeToEvents removes it. The controller
    // unsubscribes before it goes.
    void SubscribeToEvents(Events::Game::KRNGameEventDispatcher& gameEvents);
    void UnsubscribeToEvents(Events::Game::KRNGameEventDispatcher& gameEvents);

    // Notes where the state's shuttle was and its radius, integrates the
    // shuttle and resolves its contacts against that note. Allocates nothing.
    void UpdatePhysics(GameState& gameState, Events::Game::KRNGameEventDispatcher* gameEvents);

private:
    // Shows the match driver's shuttle view when the phase of the event's
    // state is exactly Playing or ScoreReaction, hides it otherwise.
    static void OnPhaseChanged(const GameState* gameState);

    std::unique_ptr<BallContactEvents> ownContactEvents;
};

}  // namespace Corvalis::Simulation
