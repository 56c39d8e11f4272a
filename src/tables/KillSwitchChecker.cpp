/*
 * Decides whether a feature is on from its FeaturesSettings row and the player's level. Both the
 * synchronous and the awaitable path find the row by the feature's name and end in the same row
 * check, so they apply one rule. A missing feature, table or row counts as off. The level comes
 * from a replaceable callback, shared process-wide behind a mutex.
 */
#include "tables/KillSwitchChecker.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "core/config/ConfigurationService.h"

namespace Corvalis::Configuration {

namespace {

struct LevelSource {
    std::mutex mutex;
    KillSwitchChecker::PlayerLevelSource source;
};

LevelSource& TheLevelSource() {
    static LevelSource levelSource;
    return levelSource;
}

}  // namespace

void KillSwitchChecker::SetPlayerLevelSource(PlayerLevelSource source) {
    LevelSource& levelSource = TheLevelSource();
    std::lock_guard lock(levelSource.mutex);
    levelSource.source = std::move(source);
}

std::uint32_t KillSwitchChecker::PlayerLevel() {
    // The callback is copied under the lock but called after its release, so a source that itself
    // calls SetPlayerLevelSource does not deadlock.
    PlayerLevelSource source;
    {
        LevelSource& levelSource = TheLevelSource();
        std::lock_guard lock(levelSource.mutex);
        source = levelSource.source;
    }
    // Until a source is set the level is 0, which leaves on only active rows whose minimum is 0 or
    // less.
    return source ? source() : 0u;
}

bool KillSwitchChecker::IsFeatureActive(const Feature* feature) {
    std::shared_ptr<FeaturesSetting> row = GetFeatureSetting(feature);
    return IsFeatureActive(row.get());
}

std::shared_ptr<FeaturesSetting> KillSwitchChecker::GetFeatureSetting(const Feature* feature) {
    if (feature == nullptr) return nullptr;
    std::shared_ptr<FeaturesSettings> table =
        ::Orvex::Configuration::ConfigurationService::Get<FeaturesSettings>();
    if (table == nullptr) return nullptr;
    return table->Find(feature->FeatureName());
}

bool KillSwitchChecker::IsFeatureActive(const FeaturesSetting* row) {
    if (row == nullptr || !row->IsActive()) return false;
    // Both sides are widened to a signed type: with a minimum of -1, level 0 passes, whereas in
    // 32-bit unsigned arithmetic -1 would become 4294967295 and block nearly everyone.
    return static_cast<std::int64_t>(PlayerLevel()) >= static_cast<std::int64_t>(row->MinLevel());
}

Platform::Task<bool> KillSwitchChecker::IsFeatureActiveAsync(const Feature* feature) {
    Platform::Task<std::shared_ptr<FeaturesSetting>> lookup = GetFeatureSettingAsync(feature);
    std::shared_ptr<FeaturesSetting> row = co_await lookup;
    // The level is read after the wait, so the answer reflects the player's level at that point.
    co_return IsFeatureActive(row.get());
}

Platform::Task<std::shared_ptr<FeaturesSetting>> KillSwitchChecker::GetFeatureSettingAsync(
    const Feature* feature) {
    // The feature may not outlive the wait: its name is taken now.
    std::optional<std::string> name;
    // Left empty for a null feature, which keeps that case apart from a feature whose name is an
    // empty string.
    if (feature != nullptr) name = feature->FeatureName();
    Platform::Task<std::shared_ptr<FeaturesSettings>> load =
        ::Orvex::Configuration::ConfigurationService::GetAsync<FeaturesSettings>();
    std::shared_ptr<FeaturesSettings> table = co_await load;
    if (!name || table == nullptr) co_return nullptr;
    co_return table->Find(*name);
}

}  // namespace Corvalis::Configuration
