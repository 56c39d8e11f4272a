/*
 * Connects a product id to its effect on the match that is running. Both methods fetch the current
 * driver anew on each call and build a fresh effect, so the service itself holds no state. Testing
 * reads the driver's current state, while applying writes to the history's state at
 * CurrentKeyFrame.
 */
#include "simulation/consumables/ConsumableEffects.h"
#include "simulation/consumables/IConsumableService.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"
#include "tables/GameTables.h"

namespace Consumables {

namespace {

std::unique_ptr<IConsumableEffect> EffectOf(const std::string& productId) {
    const auto info = Corvalis::Configuration::ReadRow<Corvalis::Configuration::ConsumablesInfo>(productId);
    return ConsumableEffectFactory::GetEffect(productId, *info);
}

}  // namespace

bool MatchConsumableService::CanApplyConsumable(const std::string& productId, std::int32_t playerId) const {
    const Corvalis::Simulation::IMatchDriver* driver = Corvalis::Simulation::IMatchDriver::Current();
    // This guard precedes the table read, so without a match even an unknown product gives false.
    if (driver == nullptr || driver->StateManager() == nullptr) return false;
    return EffectOf(productId)->CanApply(driver->GetCurrentGameStateReadonly(), playerId);
}

void MatchConsumableService::ApplyConsumableEffect(const std::string& productId, std::int32_t playerId) {
    Corvalis::Simulation::IMatchDriver* driver = Corvalis::Simulation::IMatchDriver::Current();
    if (driver == nullptr || driver->StateManager() == nullptr) return;
    Corvalis::Simulation::StatesManager& history = *driver->StateManager();
    // CanApply is not repeated here; the caller must have asked first.
    EffectOf(productId)->ApplyEffect(driver->GameEvents(), history.GetState(history.CurrentKeyFrame),
                                     playerId);
}

}  // namespace Consumables
