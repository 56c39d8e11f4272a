#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/CollectionItem.h"

namespace Corvalis::Characters {
class CharacterStatsCalculator;
class BotCharacterStatsCalculator;
}  // namespace Corvalis::Characters

// A playable character: an authored data asset holding its product id (the
// wallet product and registry key), gender, model template key and animator
// controller name. Data: {"productId": "...", "Gender": 0 | 1,
// "modelAssetReference": "...", "animatorController": "..."}.
//
// Its stats calculator is cached at the level read when it is first asked
// for, and replaced after every upgrade answer through Upgrade; a level
// change from elsewhere shows in the stats once ClearCachedInfo drops it.
class CharacterData : public Corvalis::Characters::CollectionItem {
public:
    using TabID = Corvalis::Characters::TabID;
    using CharacterGender = Corvalis::Characters::CharacterGender;
    static constexpr const char* TypeName = "CharacterData";

    CharacterData();
    ~CharacterData() override;

    [[nodiscard]] const std::string& ProductId() const override { return productId; }
    [[nodiscard]] CharacterGender Gender() const noexcept { return gender; }
    [[nodiscard]] const std::string& ModelAssetReference() const noexcept { return modelAssetReference; }
    [[nodiscard]] const std::string& AnimatorController() const noexcept { return animatorController; }

    // Level equals MaxLevel (no report above it).
    [[nodiscard]] bool IsAtMaxLevel() override;
    // The user setting "character_id" equals the product id.
    [[nodiscard]] bool IsSelected() const override;
    // Level is 0, whatever the tier.
    [[nodiscard]] bool IsLocked() const override;
    [[nodiscard]] TabID GetTabID() const override { return TabID::Characters; }
    [[nodiscard]] bool IsNew(std::int32_t lastTransactionAmount) const override;
    void ClearCachedInfo() override;

    // The cached calculator, made for (product id, Level) on first use.
    [[nodiscard]] virtual Corvalis::Characters::CharacterStatsCalculator& PlayerCharacterStatsCalculator();

    void ReadData(const nlohmann::json& data) override;

protected:
    [[nodiscard]] InfoRow ReadInfoRow() const override;
    void OnUpgradeCompleted() override;
    [[nodiscard]] bool SlotIsLocked() const override { return Level() == 0; }

    std::string productId;
    CharacterGender gender = CharacterGender::Male;
    std::string modelAssetReference;
    std::string animatorController;

private:
    std::unique_ptr<Corvalis::Characters::CharacterStatsCalculator> characterStatsCalculator;
};

namespace Corvalis::Characters {

using ::CharacterData;

// A bot's private copy of a character with a level of its own (1 at
// creation). Made per bot match with Engine::CreateAsset and never registered.
class CharacterBotData final : public CharacterData {
public:
    CharacterBotData();
    ~CharacterBotData() override;

    [[nodiscard]] std::int32_t Level() const override { return level; }
    // Own level equals the character's maximum.
    [[nodiscard]] bool IsAtMaxLevel() override;
    [[nodiscard]] CharacterStatsCalculator& PlayerCharacterStatsCalculator() override;

    // Copies identity, model, animator and gender, and makes a new bot
    // calculator at the own level.
    void InitWithCharacterData(const CharacterData& characterData);
    // One level up unless at the maximum; the calculator follows.
    void UpgradeBotCharacter();
    // One level down unless below 2; the calculator follows.
    void DowngradeBotCharacter();

private:
    std::int32_t level = 1;
    std::unique_ptr<BotCharacterStatsCalculator> botCharacterStatsCalculator;
};

// The character registry: a data-asset collection of CharacterData items.
// When a registry collection is enabled its items join the process-wide map
// from product id to character, in order; the first item of a key wins and
// later ones are skipped. Entries are never removed (a character whose
// engine is gone reads as absent); ResetForTests forgets them all.
class Characters final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "Characters";
    // The bundled registry's fixed identifier.
    static constexpr const char* BundledIdentifier = "b1f1c7a1e0c94f6f9d3c2a4e8b5d7001";

    // Builds (and so registers) the registry collection `identifier` in the
    // current engine; false when there is no such collection.
    static bool Load(const std::string& identifier = BundledIdentifier);

    // The registered character of that id; the first registered one when
    // there is none (null only when nothing is registered).
    [[nodiscard]] static CharacterData* GetCharacterFromID(const std::string& characterID);
    [[nodiscard]] static CharacterData* GetCharacterFromIdOrNull(const std::string& characterID);
    // Every registered character, in registration order.
    [[nodiscard]] static std::vector<CharacterData*> Values();
    // One chosen by the engine's random integer range over [0, count).
    [[nodiscard]] static CharacterData* GetRandomCharacter();
    static void ResetForTests();

protected:
    void OnEnable() override;
};

}  // namespace Corvalis::Characters
