/*
 * Spoils a bot plan by asking each of its keys to delay or offset itself from the settings row;
 * which keys respond is decided inside the key, not here. PredictionBotController sorts these
 * modifiers by GetProbability and then runs ApplyModifiers on the finished plan.
 */
#include "simulation/bots/MissChanceModifiers.h"

#include "simulation/state/InputKey.h"
#include "tables/GameTables.h"

namespace Corvalis::Simulation {

void ActionDelayModifier::ApplyModifiers(BotInputList& inputToAdd,
                                         const Configuration::BotsSetting& botSettings) const {
    // The list holds shared pointers, so the keys change in place and the list keeps its size and
    // order.
    for (const auto& key : inputToAdd) key->AddActionDelay(botSettings);
}

float ActionDelayModifier::GetProbability(const Configuration::BotsSetting& botSettings) const {
    return botSettings.MissActionDelayChance();
}

void StartDelayModifier::ApplyModifiers(BotInputList& inputToAdd,
                                        const Configuration::BotsSetting& botSettings) const {
    for (const auto& key : inputToAdd) key->AddStartDelay(botSettings);
}

float StartDelayModifier::GetProbability(const Configuration::BotsSetting& botSettings) const {
    return botSettings.MissStartDelayChance();
}

void PositionOffsetModifier::ApplyModifiers(BotInputList& inputToAdd,
                                            const Configuration::BotsSetting& botSettings) const {
    for (const auto& key : inputToAdd) key->AddPositionOffset(botSettings);
}

float PositionOffsetModifier::GetProbability(const Configuration::BotsSetting& botSettings) const {
    return botSettings.MissPositionOffsetChance();
}

}  // namespace Corvalis::Simulation
