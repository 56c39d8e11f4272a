/*
 * Builds the effect object for a consumable and lets it test or change one player's match state.
 * The factory picks the effect from its type text; the effect then reads the player through
 * CanApply and changes the player through ApplyEffect. Both ApplyEffect methods use the player's
 * stamina or ability state without a null test, so CanApply must have returned true for the same
 * player and state beforehand. Each use ends with one event that carries the value from before the
 * change.
 */
#include "simulation/consumables/ConsumableEffects.h"

#include "platform/util/Exceptions.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/stamina/StaminaController.h"
#include "simulation/state/GameState.h"
#include "tables/GameTables.h"

namespace Consumables {

namespace GameEvents = Events::Game::GameEvents;

namespace {

// The number of finished sets.
std::int32_t FinishedSets(const GameState& gameState) {
    // Each finished set adds one to one of the two scores, so at 1-1 the result is 2 while the
    // third set is played.
    return gameState.PlayerOne.SetScore + gameState.PlayerTwo.SetScore;
}

}  // namespace

std::string ConsumableRarity(const std::string& consumableId) {
    // Only a missing rarity within the row is tolerated here; a missing row throws, which both
    // ApplyEffect methods rely on to stop early.
    return Corvalis::Configuration::ReadRow<Corvalis::Configuration::ProductsExtension>(consumableId)
        ->Rarity()
        .value_or("");
}

bool StaminaBoostEffect::CanApply(const GameState& gameState, std::int32_t playerId) const {
    const PlayerState& player = GameStateExtensions::GetPlayerStateReadonly(gameState, playerId);
    // The null test comes first because a player may have no stamina state; a full bar also
    // refuses the drink.
    return player.StaminaState() != nullptr && !player.StaminaState()->BarState.IsMaximum();
}

void StaminaBoostEffect::ApplyEffect(Events::Game::KRNGameEventDispatcher& gameEvents, GameState& gameState,
                                     std::int32_t playerId) {
    PlayerState& player = GameStateExtensions::GetPlayerState(gameState, playerId);
    // Looked up first: a product without a row changes nothing.
    std::string rarity = ConsumableRarity(ConsumableId);
    // Read before AddValue raises the bar, because afterwards the old value can no longer be
    // worked out: the rise is cut off at the maximum.
    const std::int32_t previous = player.StaminaState()->BarState.Current.IntValue();
    StaminaSystem::StaminaController::AddValue(*player.StaminaState(), static_cast<float>(amount));
    gameEvents.Enqueue(std::make_shared<GameEvents::ConsumableDrinkUsed>(
        FinishedSets(gameState), playerId, ConsumableId, std::move(rarity), previous, player.StaminaState()));
}

bool EnergyBoostEffect::CanApply(const GameState& gameState, std::int32_t playerId) const {
    const PlayerState& player = GameStateExtensions::GetPlayerStateReadonly(gameState, playerId);
    // With 2 of 3 charges the snack can be used, with 3 of 3 it cannot.
    return player.AbilityState() != nullptr &&
           player.AbilityState()->NumberOfCharges < player.AbilityState()->TotalNumberOfCharges;
}

void EnergyBoostEffect::ApplyEffect(Events::Game::KRNGameEventDispatcher& gameEvents, GameState& gameState,
                                    std::int32_t playerId) {
    PlayerState& player = GameStateExtensions::GetPlayerState(gameState, playerId);
    // This lookup can throw, so it stays ahead of AddCharges; otherwise a failure would leave
    // charges added with no snack event.
    std::string rarity = ConsumableRarity(ConsumableId);
    const std::int32_t previous = player.AbilityState()->NumberOfCharges;
    // AddCharges receives the same queue, so it must run before the Enqueue below to keep the
    // charge event ahead of the snack event.
    AbilitySystem::AbilityController::AddCharges(amount, player.AbilityState(), gameEvents);
    gameEvents.Enqueue(std::make_shared<GameEvents::ConsumableSnackUsed>(
        FinishedSets(gameState), playerId, ConsumableId, std::move(rarity), previous, player.AbilityState()));
}

std::unique_ptr<IConsumableEffect> ConsumableEffectFactory::GetEffect(
    const std::string& consumableId, const Corvalis::Configuration::ConsumablesInfoEntity& consumablesInfo) {
    return GetEffect(consumableId, consumablesInfo.EffectType().value_or(""), consumablesInfo.EffectAmount());
}

std::unique_ptr<IConsumableEffect> ConsumableEffectFactory::GetEffect(const std::string& consumableId,
                                                                      const std::string& effectType,
                                                                      std::int32_t effectAmount) {
    // The comparison is exact and case-sensitive, and the amount is passed on unchecked. A new
    // effect type needs its own branch before the throw.
    if (effectType == "stamina_boost")
        return std::make_unique<StaminaBoostEffect>(effectAmount, consumableId);
    if (effectType == "energy_boost") return std::make_unique<EnergyBoostEffect>(effectAmount, consumableId);
    throw Platform::ArgumentException("Invalid consumable effect " + effectType);
}

}  // namespace Consumables
