/*
 * Runs one simulation frame by calling the player controllers, the shuttle's controller, the clock
 * and the rules hook in a fixed sequence on one GameState. The constructor builds the parts and
 * makes the shuttle's subscriptions; the destructor removes them from the same queue. Parts whose
 * hook is empty are skipped.
 */
#include "simulation/state/GameController.h"

#include "simulation/math/RandomGenerator.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"

namespace Corvalis::Simulation {

void TimeController::StepFrame(GameState& gameState) const {
    // The clock runs before the rules step, so the frame whose rules step enters the match-end
    // phase is still counted; time stands still from the next frame.
    if (gameState.IsFinishing()) return;
    gameState.MatchDuration += GameSettings::FixedDeltaTime();
}

GameController::GameController(const GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents,
                               GameControllerHooks hooks)
    : subscribedEvents(gameEvents), rulesStep(std::move(hooks.RulesStep)) {
    if (hooks.CreatePlayerController) {
        for (std::int32_t id = 0; id < 2; ++id) {
            // This copy ends with the iteration, so a controller must not keep the reference it is
            // given.
            const PlayerState playerState = GameStateExtensions::GetPlayerStateReadonly(gameState, id);
            playerControllers[static_cast<std::size_t>(id)] =
                hooks.CreatePlayerController(id, playerState, gameEvents);
        }
    }
    ballController.SubscribeToEvents(gameEvents);
}

GameController::~GameController() {
    for (auto& controller : playerControllers) {
        if (controller != nullptr) controller->UnsubscribeToEvents(subscribedEvents);
    }
    ballController.UnsubscribeToEvents(subscribedEvents);
}

void GameController::StepFrame(std::int32_t keyFrame, const PlayersInput& playersInput, GameState& gameState,
                               Events::Game::KRNGameEventDispatcher& gameEvents) {
    // The frames of the history share one generator. Seeding it by frame number lets a frame that
    // is simulated again draw the same sequence, whatever was drawn before.
    if (gameState.RandomGenerator != nullptr) gameState.RandomGenerator->SetSeed(keyFrame);
    for (std::size_t id = 0; id < 2; ++id) {
        if (playerControllers[id] != nullptr) {
            playerControllers[id]->UpdateInput(playersInput[id].get(), keyFrame, gameState, gameEvents);
        }
    }
    ballController.UpdatePhysics(gameState, &gameEvents);
    for (auto& controller : playerControllers) {
        if (controller != nullptr) controller->UpdatePhysics(gameState, gameEvents);
    }
    // A separate loop, so both players have finished moving before either one's StepFrame runs.
    for (auto& controller : playerControllers) {
        if (controller != nullptr) controller->StepFrame(gameState, gameEvents);
    }
    timeController.StepFrame(gameState);
    if (rulesStep) rulesStep(gameState, gameEvents);
}

}  // namespace Corvalis::Simulation
