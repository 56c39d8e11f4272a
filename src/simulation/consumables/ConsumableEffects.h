#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "simulation/state/Fwd.h"

namespace Corvalis::Configuration {
class ConsumablesInfoEntity;
}

namespace Consumables {

// What an in-match consumable does to its player once the match has decided
// to use it. Main thread.
class IConsumableEffect {
public:
    virtual ~IConsumableEffect() = default;
    // Whether using it now would do anything.
    [[nodiscard]] virtual bool CanApply(const GameState& gameState, std::int32_t playerId) const = 0;
    // Changes the player's state and queues the consumable's game event.
    virtual void ApplyEffect(Events::Game::KRNGameEventDispatcher& gameEvents, GameState& gameState,
                             std::int32_t playerId) = 0;
};

// A drink: the stamina bar rises by `amount`, up to its maximum.
class StaminaBoostEffect final : public IConsumableEffect {
public:
    StaminaBoostEffect(std::int32_t amount, std::string consumableId)
        : amount(amount), ConsumableId(std::move(consumableId)) {}
    [[nodiscard]] bool CanApply(const GameState& gameState, std::int32_t playerId) const override;
    // Queues ConsumableDrinkUsed with the integer stamina before the drink.
    void ApplyEffect(Events::Game::KRNGameEventDispatcher& gameEvents, GameState& gameState,
                     std::int32_t playerId) override;

    const std::int32_t amount;
    const std::string ConsumableId;
};

// A snack: ability charges back, up to the starting number.
class EnergyBoostEffect final : public IConsumableEffect {
public:
    EnergyBoostEffect(std::int32_t amount, std::string consumableId)
        : amount(amount), ConsumableId(std::move(consumableId)) {}
    [[nodiscard]] bool CanApply(const GameState& gameState, std::int32_t playerId) const override;
    // Queues AbilityChargesChanged, then ConsumableSnackUsed with the charges
    // before the snack.
    void ApplyEffect(Events::Game::KRNGameEventDispatcher& gameEvents, GameState& gameState,
                     std::int32_t playerId) override;

    const std::int32_t amount;
    const std::string ConsumableId;
};

class ConsumableEffectFactory {
public:
    ConsumableEffectFactory() = delete;
    // A new effect for the product from its ConsumablesInfo row: "stamina_boost"
    // a StaminaBoostEffect, "energy_boost" an EnergyBoostEffect. Any other type
    // throws Platform::ArgumentException "Invalid consumable effect " + type.
    [[nodiscard]] static std::unique_ptr<IConsumableEffect> GetEffect(
        const std::string& consumableId,
        const Corvalis::Configuration::ConsumablesInfoEntity& consumablesInfo);
    [[nodiscard]] static std::unique_ptr<IConsumableEffect> GetEffect(const std::string& consumableId,
                                                                      const std::string& effectType,
                                                                      std::int32_t effectAmount);
};

// The rarity of a product (its ProductsExtension row) as the consumable
// events report it. Throws the configuration's KeyNotFoundException for a
// product without a row.
[[nodiscard]] std::string ConsumableRarity(const std::string& consumableId);

}  // namespace Consumables
