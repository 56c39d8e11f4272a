#pragma once

#include <cstdint>
#include <memory>

#include "simulation/player/PlayerPhysics.h"
#include "simulation/state/Fwd.h"
#include "simulation/state/GameController.h"

namespace Events::Game::GameEvents {
class ActionInputRegistered;
class ActionTriggered;
class ScoreChanged;
class StaminaChanged;
}  // namespace Events::Game::GameEvents

namespace Corvalis::Simulation {

// The per-player half of the fixed step for one player: the frame's input
// into the player's action inputs, shots, movement, and the stamina and
// ability bookkeeping. A person and the bot play through the same InputKey.
//
// Creating one initialises the player's ability and stamina states and
// subscribes it to ActionTriggered, ActionInputRegistered, ScoreChanged and
// StaminaChanged on the match's queue; UnsubscribeToEvents removes them. The
// handlers act only for this controller's player (ScoreChanged refills it
// whoever scored). Main thread: the steps inside the fixed step, the
// handlers during the frame's event delivery.
class PlayerController final : public IPlayerController {
public:
    PlayerController(std::int32_t id, const PlayerState& playerState,
                     Events::Game::KRNGameEventDispatcher& gameEvents);
    ~PlayerController() override = default;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    // The game controller's hook that makes these controllers.
    [[nodiscard]] static std::unique_ptr<IPlayerController> Create(
        std::int32_t id, const PlayerState& playerState, Events::Game::KRNGameEventDispatcher& gameEvents);

    // Movement keys (unless movement is locked), every input's Update, the
    // first input whose start condition holds (unless action input is
    // locked), the reset of a current input whose window has passed, and the
    // hit of the current input's triggerable action (ActionTriggered queued).
    // A null key is an empty key of this player for keyFrame.
    void UpdateInput(const InputKey* inputKey, std::int32_t keyFrame, GameState& gameState,
                     Events::Game::KRNGameEventDispatcher& gameEvents) override;
    // PlayerPhysics on this player.
    void UpdatePhysics(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    // The movement stamina cost (playing phase, moving), the ability's
    // update, then a pending stamina effect evaluation.
    void StepFrame(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void UnsubscribeToEvents(Events::Game::KRNGameEventDispatcher& gameEvents) override;

    // Starts the first of the player's inputs, in array order, whose start
    // condition holds; at most one per call.
    void ProcessActionInput(const InputKey& inputKey, GameState& gameState, PlayerState& playerState,
                            Events::Game::KRNGameEventDispatcher& gameEvents);
    void RemoveStaminaMovementCost(PlayerState& playerState, const GameState& gameState) const;
    // Evaluates the stamina transitions now and clears the pending mark.
    void HandleStaminaChanged(PlayerState& playerState, Events::Game::KRNGameEventDispatcher& gameEvents);

    void ActionInputRegisteredHandler(const Events::Game::GameEvents::ActionInputRegistered& event);
    void ActionTriggeredHandler(const Events::Game::GameEvents::ActionTriggered& event);
    void StaminaChangedHandler(const Events::Game::GameEvents::StaminaChanged& event);
    void PlayerScoredHandler(const Events::Game::GameEvents::ScoreChanged& event);

    [[nodiscard]] std::int32_t Id() const noexcept { return id; }
    [[nodiscard]] bool ShouldHandleStaminaChanged() const noexcept { return shouldHandleStaminaChanged; }

private:
    std::int32_t id;
    PlayerPhysics playerPhysics;
    bool shouldHandleStaminaChanged = false;
    // The player's stamina state, for a point delivered without a history.
    std::shared_ptr<StaminaSystem::StaminaState> staminaState;
};

}  // namespace Corvalis::Simulation
