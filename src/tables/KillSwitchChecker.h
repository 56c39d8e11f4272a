#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tasks/Task.h"
#include "tables/Feature.h"
#include "tables/GameTables.h"

namespace Corvalis::Configuration {

// Answers whether a remote feature switch is on for the player at the
// moment of the question: a Feature is on exactly when its FeaturesSettings
// row exists, is active, and the player's level is at least the row's
// minimum level. A feature without a row (or no feature at all) is off.
// Rows are looked up at every call, so new configuration content takes
// effect at the next question.
//
// All calls come on the main thread. The synchronous calls read the table
// with ConfigurationService::Get: a failed load raises its failure at the
// caller, and they must not run while the table is being loaded
// asynchronously (the configuration service fails such a read). The
// asynchronous calls await ConfigurationService::GetAsync and fail with the
// load's failure.
class KillSwitchChecker {
public:
    // Gives the local player's level. The game binds the profile manager's
    // level here; with no source bound the level counts as 0.
    using PlayerLevelSource = std::function<std::uint32_t()>;

    KillSwitchChecker() = delete;

    // Replaces the level source; an empty function unbinds it.
    static void SetPlayerLevelSource(PlayerLevelSource source);
    [[nodiscard]] static std::uint32_t PlayerLevel();

    [[nodiscard]] static bool IsFeatureActive(const Feature* feature);
    // The feature's row; null for no feature, no row or no readable table.
    [[nodiscard]] static std::shared_ptr<FeaturesSetting> GetFeatureSetting(const Feature* feature);
    // True when the row exists, is active and the player's level is at least
    // its minimum level. The level (unsigned 32-bit) and the minimum are
    // compared as signed 64-bit numbers, so a negative minimum passes at
    // every level.
    [[nodiscard]] static bool IsFeatureActive(const FeaturesSetting* row);

    [[nodiscard]] static Platform::Task<bool> IsFeatureActiveAsync(const Feature* feature);
    [[nodiscard]] static Platform::Task<std::shared_ptr<FeaturesSetting>> GetFeatureSettingAsync(
        const Feature* feature);
};

}  // namespace Corvalis::Configuration
