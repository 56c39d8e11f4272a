#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "simulation/physics/BallController.h"
#include "simulation/state/Fwd.h"
#include "simulation/state/InputMixer.h"

namespace Corvalis::Simulation {

// The per-player half of the fixed step: feeding the frame's input into the
// player's action inputs, moving the player, and the per-player updates of
// stamina and abilities. The game controller calls these for player 0, then
// player 1, at their places in the frame (see GameController::StepFrame).
// Inside the fixed step, main thread.
class IPlayerController {
public:
    virtual ~IPlayerController() = default;

    // inputKey is the player's merged key for the frame, or null.
    virtual void UpdateInput(const InputKey* inputKey, std::int32_t keyFrame, GameState& gameState,
                             Events::Game::KRNGameEventDispatcher& gameEvents) = 0;
    virtual void UpdatePhysics(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) = 0;
    virtual void StepFrame(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) = 0;
    // Removes the controller's subscriptions from the match's queue.
    virtual void UnsubscribeToEvents(Events::Game::KRNGameEventDispatcher& gameEvents) = 0;
};

// The parts of the frame that the player controllers and the match rules
// supply. An empty member means that part does nothing in the step.
struct GameControllerHooks {
    // Makes the controller of player `id` from a copy of that player's state;
    // the controller subscribes what it needs on the queue.
    std::function<std::unique_ptr<IPlayerController>(std::int32_t id, const PlayerState& playerState,
                                                     Events::Game::KRNGameEventDispatcher& gameEvents)>
        CreatePlayerController;
    // The rules step, the last of every frame: rally phases, scoring and the
    // end conditions.
    std::function<void(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents)> RulesStep;
};

// Advances the match clock by one fixed step, except in the match-end phase.
class TimeController {
public:
    void StepFrame(GameState& gameState) const;
};

// One frame of rules on a state, in this order:
//   1. reseed the state's random generator with the frame number;
//   2. UpdateInput of player 0, then player 1 (their key for the frame or null);
//   3. the shuttle's physics and contacts;
//   4. UpdatePhysics of player 0, then player 1;
//   5. StepFrame of player 0, then player 1 (stamina and abilities);
//   6. the match clock;
//   7. the rules step.
// Lives for one match with its state history.
//
// The queue given at creation must outlive the controller: the controller
// unsubscribes the shuttle's and the players' handlers from it when it goes.
class GameController {
public:
    using PlayersInput = std::array<InputMixer::KeyPointer, 2>;

    // Creates the player controllers for index 0 and 1 (each from a copy of that
    // player's state), the shuttle's controller subscribed to phase changes on
    // the queue, and the time controller.
    GameController(const GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents,
                   GameControllerHooks hooks = {});
    ~GameController();
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // The frame produced from frame keyFrame's inputs, on gameState.
    void StepFrame(std::int32_t keyFrame, const PlayersInput& playersInput, GameState& gameState,
                   Events::Game::KRNGameEventDispatcher& gameEvents);

    [[nodiscard]] BallController& GetBallController() noexcept { return ballController; }

private:
    Events::Game::KRNGameEventDispatcher& subscribedEvents;
    BallController ballController;
    std::array<std::unique_ptr<IPlayerController>, 2> playerControllers;
    TimeController timeController;
    std::function<void(GameState&, Events::Game::KRNGameEventDispatcher&)> rulesStep;
};

}  // namespace Corvalis::Simulation
