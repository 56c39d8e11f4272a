#pragma once

#include "simulation/tuning/IGameplayConfiguration.h"

namespace Orvex::Corvalis::Debug {

// The gameplay configuration of the game: the GameplaySettings and
// GameplayPhysics tables as the configuration service gives them (its
// synchronous Get). A table the service cannot give now reads as one
// without rows; the service's own failures (no loader installed, a failed
// load) go to the caller.
class GameplayConfigurationTables final : public IGameplayConfiguration {
public:
    [[nodiscard]] std::optional<float> FindGameplaySetting(std::string_view id) const override;
    [[nodiscard]] std::optional<float> FindGameplayPhysicsDampeningEffect(std::int32_t id) const override;

    [[nodiscard]] static const GameplayConfigurationTables& Instance() noexcept;
};

// Installs the game's sources of the simulation's outside values: the
// gameplay configuration tables (IGameplayConfiguration) and the tuning
// parameters with those tables for the court and match constants
// (IMatchConstantsSource). The start-up chain calls it once the
// configuration service is set up.
void InstallGameTuningSources() noexcept;

}  // namespace Orvex::Corvalis::Debug
