/*
 * Fills ability items from JSON, joins each one to its configuration row by AbilityId, and finds
 * the collection and its fixed items through the asset registry. An item stores no rarity:
 * RarityName reads it through AbilitiesInfoEntity, which asks for the table anew on each call.
 */
#include "simulation/abilities/AbilityData.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/util/Exceptions.h"
#include "tables/GameTables.h"

namespace AbilitySystem {

namespace Tables = Corvalis::Configuration;

// Each field's current value is its own default, so an absent key leaves the field as it was. A
// key of the wrong JSON type throws instead.
void AbilityData::ReadData(const nlohmann::json& data) {
    AbilityId = data.value("AbilityId", AbilityId);
    DisplayNameTag = data.value("DisplayNameTag", DisplayNameTag);
    DescriptionTag = data.value("DescriptionTag", DescriptionTag);
    Icon = data.value("Icon", Icon);
    Feedback = data.value("Feedback", Feedback);
}

std::shared_ptr<Tables::AbilitiesInfoEntity> AbilityData::AbilitiesInfoEntity() const {
    std::shared_ptr<Tables::AbilitiesInfo> table =
        Orvex::Configuration::ConfigurationService::Get<Tables::AbilitiesInfo>();
    if (table == nullptr) {
        throw Platform::InvalidOperationException(
            "The configuration table " + Tables::AbilitiesInfo::Schema().TableName + " cannot be read now.");
    }
    return table->Find(AbilityId);
}

std::string AbilityData::RarityName() const {
    auto row = AbilitiesInfoEntity();
    // A missing row and a row without a rarity both give an empty string; an unreadable table
    // still throws from AbilitiesInfoEntity.
    return row != nullptr ? row->Rarity().value_or(std::string()) : std::string();
}

AbilityDataCollection* AbilityData::Values() {
    return Platform::Assets::DataAssetRegistry::FindCollection<AbilityDataCollection>(
        AbilityDataCollection::BundledIdentifier);
}

AbilityData* AbilityData::SpeedAbility() {
    // The function-local static is built on the first call and shared by later ones.
    static Platform::Assets::FixedDataAsset<AbilityData> cache(AbilityDataCollection::BundledIdentifier,
                                                               SpeedAbilityIdentifier);
    return cache.Get();
}

AbilityData* AbilityData::SmashAbility() {
    static Platform::Assets::FixedDataAsset<AbilityData> cache(AbilityDataCollection::BundledIdentifier,
                                                               SmashAbilityIdentifier);
    return cache.Get();
}

AbilityData& AbilityDataCollection::GetAbilityData(std::int32_t abilityId) const {
    // A linear scan, so with duplicate ids the earlier item wins.
    for (AbilityData* item : ItemsOf<AbilityData>()) {
        if (item->AbilityId == abilityId) return *item;
    }
    throw Platform::ArgumentException("No ability data for ability id " + std::to_string(abilityId));
}

void RegisterAbilityDataAssetTypes() {
    static std::once_flag once;
    // Concurrent callers wait here until the first registration has finished; if it throws, the
    // flag stays unset and the next call tries again.
    std::call_once(once, [] {
        Platform::Assets::DataAssetRegistry::RegisterItemType<AbilityData>(AbilityData::TypeName);
        Platform::Assets::DataAssetRegistry::RegisterCollectionType<AbilityDataCollection>(
            AbilityDataCollection::TypeName);
    });
}

}  // namespace AbilitySystem
