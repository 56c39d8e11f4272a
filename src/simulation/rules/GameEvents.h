#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "simulation/math/FixedVector2.h"
#include "simulation/math/ZRFloat.h"
#include "simulation/rules/AGameEvent.h"
#include "simulation/rules/ScoreInfo.h"
#include "simulation/state/Fwd.h"
#include "simulation/state/PlayerState.h"

// The match's game events, queued on its KRNGameEventDispatcher stamped with
// their frame. A player state field is a copy taken when the event is made;
// stamina, ability and phase objects are the live ones, so a subscriber sees
// their values at delivery time.
namespace Events::Game::GameEvents {

using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

// An action input started.
class ActionInputRegistered final : public AGameEvent {
public:
    ActionInputRegistered(std::shared_ptr<Corvalis::Simulation::AActionInput> actionInput,
                          const ::PlayerState& playerState)
        : ActionInput(std::move(actionInput)), PlayerState(playerState) {}
    std::shared_ptr<Corvalis::Simulation::AActionInput> ActionInput;
    ::PlayerState PlayerState;
};

// An action fired; the copy is taken after it became the last triggered action.
class ActionTriggered final : public AGameEvent {
public:
    ActionTriggered(std::shared_ptr<Corvalis::Simulation::AAction> action, const ::PlayerState& playerState)
        : Action(std::move(action)), PlayerState(playerState) {}
    std::shared_ptr<Corvalis::Simulation::AAction> Action;
    ::PlayerState PlayerState;
};

// An action input was forced to end; the player's current input at that moment.
class ActionEnded final : public AGameEvent {
public:
    ActionEnded(std::int32_t playerId, std::shared_ptr<Corvalis::Simulation::AActionInput> actionInput)
        : PlayerId(playerId), ActionInput(std::move(actionInput)) {}
    std::int32_t PlayerId;
    std::shared_ptr<Corvalis::Simulation::AActionInput> ActionInput;
};

class AbilityEnabled final : public AGameEvent {
public:
    explicit AbilityEnabled(std::shared_ptr<AbilitySystem::AbilityState> abilityState)
        : AbilityState(std::move(abilityState)) {}
    std::shared_ptr<AbilitySystem::AbilityState> AbilityState;
};

class AbilityDisabled final : public AGameEvent {
public:
    explicit AbilityDisabled(std::shared_ptr<AbilitySystem::AbilityState> abilityState)
        : AbilityState(std::move(abilityState)) {}
    std::shared_ptr<AbilitySystem::AbilityState> AbilityState;
};

// The ability bar changed.
class AbilityChanged final : public AGameEvent {
public:
    AbilityChanged(std::shared_ptr<AbilitySystem::AbilityState> state, ZRFloat previousValue)
        : State(std::move(state)), PreviousValue(previousValue) {}
    // The bar's current value minus PreviousValue, computed when read from the
    // live ability state (include its header to call it).
    template <class S = AbilitySystem::AbilityState>
    [[nodiscard]] ZRFloat Delta() const {
        return static_cast<const S&>(*State).BarState.Current - PreviousValue;
    }
    std::shared_ptr<AbilitySystem::AbilityState> State;
    ZRFloat PreviousValue;
};

// The ability bar reached its maximum.
class AbilityCharged final : public AGameEvent {
public:
    explicit AbilityCharged(std::shared_ptr<AbilitySystem::AbilityState> state) : State(std::move(state)) {}
    std::shared_ptr<AbilitySystem::AbilityState> State;
};

// Ability charges were added.
class AbilityChargesChanged final : public AGameEvent {
public:
    explicit AbilityChargesChanged(std::shared_ptr<AbilitySystem::AbilityState> state)
        : State(std::move(state)) {}
    std::shared_ptr<AbilitySystem::AbilityState> State;
};

class StaminaChanged final : public AGameEvent {
public:
    StaminaChanged(std::shared_ptr<StaminaSystem::StaminaState> state, ZRFloat previousValue)
        : State(std::move(state)), PreviousValue(previousValue) {}
    std::shared_ptr<StaminaSystem::StaminaState> State;
    ZRFloat PreviousValue;
};

class StaminaEffectChanged final : public AGameEvent {
public:
    explicit StaminaEffectChanged(std::shared_ptr<StaminaSystem::StaminaState> state)
        : State(std::move(state)) {}
    std::shared_ptr<StaminaSystem::StaminaState> State;
};

// A point was scored; Score is the scorer's new score in the set.
class ScoreChanged final : public AGameEvent {
public:
    ScoreChanged(const Gameplay::Controllers::ScoreInfo& scoreInfo, std::int32_t score)
        : scoreInfo(scoreInfo), Score(score) {}
    [[nodiscard]] std::int32_t ScorePlayerId() const noexcept { return scoreInfo.ScorePlayerId; }
    [[nodiscard]] bool IsFoul() const noexcept {
        return scoreInfo.ScoreType == Gameplay::Controllers::ScoreType::Foul;
    }
    Gameplay::Controllers::ScoreInfo scoreInfo;
    std::int32_t Score;
};

// The phase changed; the phase that was left, or null.
class PhaseChanged final : public AGameEvent {
public:
    explicit PhaseChanged(std::shared_ptr<Gameplay::Phases::AGamePhase> previousPhase)
        : PreviousPhase(std::move(previousPhase)) {}
    std::shared_ptr<Gameplay::Phases::AGamePhase> PreviousPhase;
};

// A set ended: points of player 0 and player 1 in the set, and the integer
// part of each one's current stamina.
class SetEnded final : public AGameEvent {
public:
    SetEnded(std::int32_t playerScore, std::int32_t playerStamina, std::int32_t opponentScore,
             std::int32_t opponentStamina)
        : PlayerScore(playerScore),
          PlayerStamina(playerStamina),
          OpponentScore(opponentScore),
          OpponentStamina(opponentStamina) {}
    std::int32_t PlayerScore;
    std::int32_t PlayerStamina;
    std::int32_t OpponentScore;
    std::int32_t OpponentStamina;
};

// The match-end phase was left; -1 when tied.
class GameEnded final : public AGameEvent {
public:
    explicit GameEnded(std::int32_t winnerId) : WinnerId(winnerId) {}
    std::int32_t WinnerId;
};

// The shuttle hit the net: its velocity after the contact, and whether it
// touched the net's top rather than its wall.
class BallNetCollided final : public AGameEvent {
public:
    BallNetCollided(bool collidedWithTop, const FixedVector2& velocity)
        : CollidedWithTop(collidedWithTop), Velocity(velocity) {}
    bool CollidedWithTop;
    FixedVector2 Velocity;
};

// The shuttle hit the floor.
class BallGroundCollided final : public AGameEvent {};

// A player turned.
class PlayerDirectionChanged final : public AGameEvent {
public:
    explicit PlayerDirectionChanged(std::int32_t playerId) : PlayerId(playerId) {}
    std::int32_t PlayerId;
};

// Declared for the serving phase; nothing queues it.
class ServingPhaseEntered final : public AGameEvent {};

// An in-match consumable was used. Queued only as one of its two kinds, and
// delivered by exact type: a subscriber of ConsumableUsed receives neither.
class ConsumableUsed : public AGameEvent {
public:
    ConsumableUsed(std::int32_t setNumber, std::int32_t playerId, std::string consumableId,
                   std::string rarity, std::int32_t baseValue)
        : SetNumber(setNumber),
          PlayerId(playerId),
          ConsumableId(std::move(consumableId)),
          Rarity(std::move(rarity)),
          BaseValue(baseValue) {}
    std::int32_t SetNumber;
    std::int32_t PlayerId;
    std::string ConsumableId;
    std::string Rarity;
    std::int32_t BaseValue;
};

class ConsumableDrinkUsed final : public ConsumableUsed {
public:
    ConsumableDrinkUsed(std::int32_t setNumber, std::int32_t playerId, std::string consumableId,
                        std::string rarity, std::int32_t baseValue,
                        std::shared_ptr<StaminaSystem::StaminaState> state)
        : ConsumableUsed(setNumber, playerId, std::move(consumableId), std::move(rarity), baseValue),
          State(std::move(state)) {}
    std::shared_ptr<StaminaSystem::StaminaState> State;
};

class ConsumableSnackUsed final : public ConsumableUsed {
public:
    ConsumableSnackUsed(std::int32_t setNumber, std::int32_t playerId, std::string consumableId,
                        std::string rarity, std::int32_t baseValue,
                        std::shared_ptr<AbilitySystem::AbilityState> state)
        : ConsumableUsed(setNumber, playerId, std::move(consumableId), std::move(rarity), baseValue),
          State(std::move(state)) {}
    std::shared_ptr<AbilitySystem::AbilityState> State;
};

}  // namespace Events::Game::GameEvents
