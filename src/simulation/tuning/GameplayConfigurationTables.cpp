/*
 * Answers single-value questions from the loaded game tables. Each lookup asks the configuration
 * service for the table, finds one row and hands back one float, or nothing when the table or the
 * row is absent. One shared instance without data of its own serves the simulation after
 * InstallGameTuningSources has registered it.
 */
#include "simulation/tuning/GameplayConfigurationTables.h"

#include <memory>
#include <string>

#include "core/config/ConfigurationService.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "tables/GameTables.h"

namespace Orvex::Corvalis::Debug {

using Orvex::Configuration::ConfigurationService;

std::optional<float> GameplayConfigurationTables::FindGameplaySetting(std::string_view id) const {
    // The table is fetched per call and not kept, so one that becomes available later is found
    // without a new Install.
    const auto table = ConfigurationService::Get<::Corvalis::Configuration::GameplaySettings>();
    if (table == nullptr) return std::nullopt;
    const auto row = table->Find(std::string(id));
    if (row == nullptr) return std::nullopt;
    return row->Value();
}

std::optional<float> GameplayConfigurationTables::FindGameplayPhysicsDampeningEffect(std::int32_t id) const {
    const auto table = ConfigurationService::Get<::Corvalis::Configuration::GameplayPhysics>();
    if (table == nullptr) return std::nullopt;
    const auto row = table->Find(id);
    if (row == nullptr) return std::nullopt;
    return row->DampeningEffect();
}

const GameplayConfigurationTables& GameplayConfigurationTables::Instance() noexcept {
    // Install borrows a pointer to this object, so it needs static lifetime.
    static const GameplayConfigurationTables instance;
    return instance;
}

void InstallGameTuningSources() noexcept {
    IGameplayConfiguration::Install(&GameplayConfigurationTables::Instance());
    ::Corvalis::Simulation::IMatchConstantsSource::Install(&TuningMatchConstantsSource::Instance());
}

}  // namespace Orvex::Corvalis::Debug
