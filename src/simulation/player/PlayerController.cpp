/*
 * Drives one player: input into actions, physics, and the upkeep of ability and stamina.
 * UpdateInput starts and triggers actions and enqueues ActionTriggered; the handlers subscribed in
 * the constructor turn events into ability charge and stamina costs. A StaminaChanged event only
 * raises a flag, which StepFrame consumes. The per-frame player state is looked up by id in the
 * GameState passed in, while the shared stamina object is held as a member.
 */
#include "simulation/player/PlayerController.h"

#include <memory>

#include "simulation/abilities/AbilityState.h"
#include "simulation/actions/AActionInput.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/stamina/StaminaController.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/InputKey.h"
#include "simulation/state/PlayerState.h"
#include "simulation/tuning/ParameterSets.h"

namespace Corvalis::Simulation {

using Orvex::Corvalis::Debug::StaminaParameters;
using Orvex::Tornel::Physics::ZRFloat;
using StaminaSystem::StaminaController;
namespace GameEvents = Events::Game::GameEvents;

PlayerController::PlayerController(std::int32_t playerId, const PlayerState& playerState,
                                   Events::Game::KRNGameEventDispatcher& gameEvents)
    : id(playerId) {
    // The ability and stamina states are shared by every copy of the player's
    // state, so initialising them through this copy initialises the match's.
    PlayerState state = playerState;
    if (state.AbilityState() != nullptr) {
        AbilitySystem::AbilityController::Initialize(state.AbilityState(), gameEvents);
    }
    // Provides a stamina state before StaminaController::Initialize and the staminaState member
    // below take it.
    if (state.StaminaState() == nullptr) {
        state.EditSetup().StaminaState = std::make_shared<StaminaSystem::StaminaState>(id);
    }
    StaminaController::Initialize(state, gameEvents);
    // Kept so that PlayerScoredHandler can reach the stamina without a PlayerState.
    staminaState = state.StaminaState();

    // The address of this controller is the subscription key and is also captured by the lambdas,
    // so the controller must stay at that address and alive for as long as it is subscribed.
    const Orvex::Core::Subscriber self = this;
    gameEvents.AddSubscriber<GameEvents::ActionTriggered>(
        [this](const GameEvents::ActionTriggered& event) { ActionTriggeredHandler(event); }, self);
    gameEvents.AddSubscriber<GameEvents::ActionInputRegistered>(
        [this](const GameEvents::ActionInputRegistered& event) { ActionInputRegisteredHandler(event); },
        self);
    gameEvents.AddSubscriber<GameEvents::ScoreChanged>(
        [this](const GameEvents::ScoreChanged& event) { PlayerScoredHandler(event); }, self);
    gameEvents.AddSubscriber<GameEvents::StaminaChanged>(
        [this](const GameEvents::StaminaChanged& event) { StaminaChangedHandler(event); }, self);
}

std::unique_ptr<IPlayerController> PlayerController::Create(
    std::int32_t id, const PlayerState& playerState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    return std::make_unique<PlayerController>(id, playerState, gameEvents);
}

void PlayerController::UnsubscribeToEvents(Events::Game::KRNGameEventDispatcher& gameEvents) {
    // The same key as in the constructor. A subscription added there needs its removal here, or
    // the dispatcher would go on holding a lambda that points to this controller.
    const Orvex::Core::Subscriber self = this;
    gameEvents.RemoveSubscriber<GameEvents::ActionTriggered>(self);
    gameEvents.RemoveSubscriber<GameEvents::ActionInputRegistered>(self);
    gameEvents.RemoveSubscriber<GameEvents::ScoreChanged>(self);
    gameEvents.RemoveSubscriber<GameEvents::StaminaChanged>(self);
}

void PlayerController::UpdateInput(const InputKey* inputKey, std::int32_t keyFrame, GameState& gameState,
                                   Events::Game::KRNGameEventDispatcher& gameEvents) {
    PlayerState& playerState = GameStateExtensions::GetPlayerState(gameState, id);
    // A null key is replaced by one built from the id and frame alone, so the rest of the step
    // still runs and a current input can still trigger or expire.
    const InputKey key = inputKey != nullptr ? *inputKey : InputKey(playerState.Id, keyFrame);

    // While movement is locked the flags keep their last values; they are not cleared.
    if (!playerState.IsMovementInputLocked()) {
        playerState.IsLeftDown = key.Left;
        playerState.IsRightDown = key.Right;
    }
    // Runs before an input can be started below, and also while action input is locked.
    for (const PlayerState::ActionInputPointer& input : playerState.ActionInputs()) {
        if (input != nullptr) input->Update(gameState, playerState);
    }
    if (!playerState.IsActionInputLocked) ProcessActionInput(key, gameState, playerState, gameEvents);

    if (playerState.CurrentActionInput == nullptr) return;
    // An expired input is dropped before the trigger test, so it can't fire late. The end itself
    // is still in time: with an End of 2.0 the input goes only once Now() is above 2.0. The second
    // null check is needed because the reset can leave no current input.
    if (playerState.CurrentActionInput->TriggerTimeRange.End < AActionInput::Now()) {
        playerState.ResetActionInput(gameEvents);
        if (playerState.CurrentActionInput == nullptr) return;
    }
    // Held: the trigger test may replace the current input's action list.
    const PlayerState::ActionInputPointer current = playerState.CurrentActionInput;
    AActionInput::ActionPointer action;
    if (current->TryGetTriggerableAction(gameState, playerState, action) && action != nullptr) {
        // Trigger comes before the event is built, so the event is made from the state the action
        // left behind, with LastTriggeredAction already set.
        action->Trigger(gameState, playerState, gameEvents);
        playerState.LastTriggeredAction = action;
        gameEvents.Enqueue(std::make_shared<GameEvents::ActionTriggered>(action, playerState));
    }
}

void PlayerController::ProcessActionInput(const InputKey& inputKey, GameState& gameState,
                                          PlayerState& playerState,
                                          Events::Game::KRNGameEventDispatcher& gameEvents) {
    for (const PlayerState::ActionInputPointer& input : playerState.ActionInputs()) {
        // The first input whose condition holds wins, so the order of ActionInputs() is the
        // priority and at most one input starts per call.
        if (input == nullptr || !input->HasStartCondition(inputKey, gameState, playerState)) continue;
        playerState.StartActionInput(input, gameEvents);
        return;
    }
}

void PlayerController::UpdatePhysics(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    playerPhysics.StepFrame(gameState, GameStateExtensions::GetPlayerState(gameState, id), gameEvents);
}

void PlayerController::StepFrame(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    PlayerState& playerState = GameStateExtensions::GetPlayerState(gameState, id);
    // Taken first, so that if the flag is already raised, the transitions below are evaluated with
    // this step's movement cost included.
    RemoveStaminaMovementCost(playerState, gameState);
    if (playerState.AbilityState() != nullptr) {
        AbilitySystem::AbilityController::Update(playerState.AbilityState(), playerState, gameEvents);
    }
    if (shouldHandleStaminaChanged) HandleStaminaChanged(playerState, gameEvents);
}

void PlayerController::RemoveStaminaMovementCost(PlayerState& playerState, const GameState& gameState) const {
    if (!gameState.IsPlaying() || playerState.StaminaState() == nullptr) return;
    // Velocity, not the keys, decides whether movement costs anything: a held key without
    // horizontal motion is free.
    if (!(ZRFloat::Abs(playerState.Velocity.X()) > ZRFloat::Epsilon)) return;
    // The keys choose the rate: right counts as 1, anything else as -1. A match with the player's
    // direction means moving towards the opponent and takes the forward rate.
    const std::int32_t pressed = playerState.IsRightDown ? 1 : -1;
    const float rate = pressed == Player::Direction(playerState.Id)
                           ? StaminaParameters::MovementStaminaCostPerSecond().Value()
                           : StaminaParameters::BackwardsMovementStaminaCostPerSecond().Value();
    // Turns the rate per second into this step's share: 10 per second with a step of 0.02 takes
    // 0.2.
    StaminaController::Decrease(*playerState.StaminaState(), rate * GameSettings::FixedDeltaTime().ToFloat());
}

void PlayerController::HandleStaminaChanged(PlayerState& playerState,
                                            Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Runs at most once per StepFrame, however many StaminaChanged events arrived since the last
    // one.
    StaminaController::EvaluateTransitions(playerState, gameEvents);
    shouldHandleStaminaChanged = false;
}

void PlayerController::ActionInputRegisteredHandler(const GameEvents::ActionInputRegistered& event) {
    if (event.PlayerState.Id != id || event.ActionInput == nullptr ||
        event.PlayerState.StaminaState() == nullptr) {
        return;
    }
    // The input's own cost is due on registration, whether or not an action triggers later. The
    // action's cost is taken separately in ActionTriggeredHandler.
    StaminaController::Decrease(*event.PlayerState.StaminaState(), event.ActionInput->StaminaCost());
}

void PlayerController::ActionTriggeredHandler(const GameEvents::ActionTriggered& event) {
    // The charge and cost go to the state inside the event, so without the id test each controller
    // on the dispatcher would apply them to the same player again.
    if (event.PlayerState.Id != id || event.Action == nullptr) return;
    if (event.PlayerState.AbilityState() != nullptr) {
        AbilitySystem::AbilityController::Increase(*event.PlayerState.AbilityState(),
                                                   event.Action->GetAbilityCharge(event.PlayerState));
    }
    if (event.PlayerState.StaminaState() != nullptr) {
        StaminaController::Decrease(*event.PlayerState.StaminaState(), event.Action->StaminaCost());
    }
}

void PlayerController::StaminaChangedHandler(const GameEvents::StaminaChanged& event) {
    // EvaluateTransitions takes a PlayerState and the dispatcher, which this handler does not
    // have, so the work is left to StepFrame.
    if (event.State != nullptr && event.State->PlayerId == id) shouldHandleStaminaChanged = true;
}

void PlayerController::PlayerScoredHandler(const GameEvents::ScoreChanged& event) {
    // Whoever scored: the stamina state is the one object every frame shares.
    (void)event;
    if (staminaState == nullptr) return;
    // There is no id test here, so each subscribed controller recharges its own player after a
    // point.
    StaminaController::AddPercentage(*staminaState,
                                     StaminaParameters::AfterPointStaminaRechargePercentage().Value());
}

}  // namespace Corvalis::Simulation
