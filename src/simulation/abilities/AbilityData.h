#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"

namespace Corvalis::Configuration {
class AbilitiesInfoEntity;
}

namespace AbilitySystem {

// One ability as the menus and the match show it. A data-asset item of the
// AbilityDataCollection, found by fixed identifier; one per AbilitiesInfo
// row of the content. Data: {"AbilityId": 0, "DisplayNameTag": "<key>",
// "DescriptionTag": "<key>", "Icon": "<picture key>", "Feedback": "<key of
// the ability's presentation handler>"}.
class AbilityData final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "AbilityData";
    static constexpr const char* SpeedAbilityIdentifier = "ab111e00000000000000000000000001";
    static constexpr const char* SmashAbilityIdentifier = "ab111e00000000000000000000000002";

    std::int32_t AbilityId = 0;
    std::string DisplayNameTag;
    std::string DescriptionTag;
    std::string Icon;
    std::string Feedback;

    // The AbilitiesInfo row keyed by AbilityId; null when the table has none.
    // Throws Platform::InvalidOperationException when the table cannot be
    // read now.
    [[nodiscard]] std::shared_ptr<Corvalis::Configuration::AbilitiesInfoEntity> AbilitiesInfoEntity() const;
    // The name of the row's character rarity; empty without a row. The
    // collection resolves names to rarities (CharacterRarities::GetItem).
    [[nodiscard]] std::string RarityName() const;

    // The collection (null when the registry has no such document), its two
    // fixed items, and its items of one kind.
    [[nodiscard]] static class AbilityDataCollection* Values();
    [[nodiscard]] static AbilityData* SpeedAbility();
    [[nodiscard]] static AbilityData* SmashAbility();
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues();

    void ReadData(const nlohmann::json& data) override;
};

// The abilities, in content order.
class AbilityDataCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "AbilityDataCollection";
    static constexpr const char* BundledIdentifier = "ab111e000000000000000000000000c0";

    // The first item with that id; an id without an item throws
    // Platform::ArgumentException "No ability data for ability id <id>".
    [[nodiscard]] AbilityData& GetAbilityData(std::int32_t abilityId) const;
};

template <class T>
std::vector<T*> AbilityData::GetValues() {
    AbilityDataCollection* values = Values();
    return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
}

// Registers the two kinds with the data-asset registry. Idempotent; any thread.
void RegisterAbilityDataAssetTypes();

}  // namespace AbilitySystem
