/*
 * Implements character assets, their bot copies and the process-wide map that finds characters by
 * product id. A character takes its fields from JSON and its level from Level(), which the bot
 * copy replaces with its own counter. Both build a stats calculator on demand and refresh it when
 * an upgrade changes the level. Enabling a Characters collection fills the map that the static
 * lookups read, so those find nothing until a collection has been enabled.
 */
#include "characters/CharacterData.h"

#include <nlohmann/json.hpp>

#include "characters/CharacterServices.h"
#include "characters/RegistryMap.h"
#include "characters/StatsCalculators.h"
#include "platform/assets/DataAssetReading.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "tables/GameTables.h"

namespace Tables = Corvalis::Configuration;

namespace {

using Platform::Assets::ReadMember;

}  // namespace

CharacterData::CharacterData() = default;
// Defined here because the header only forward-declares the calculator, and unique_ptr needs the
// complete type to delete it.
CharacterData::~CharacterData() = default;

bool CharacterData::IsAtMaxLevel() { return Level() == MaxLevel(); }

bool CharacterData::IsSelected() const {
    return Corvalis::Characters::CharacterServices::GetUserSettings().GetUserSetting("character_id") ==
           productId;
}

bool CharacterData::IsLocked() const { return Level() == 0; }

// True when the whole card count came from the last transaction while the level is still 0: 5
// cards after a transaction of 5 is new, 8 cards after the same transaction is not.
bool CharacterData::IsNew(std::int32_t lastTransactionAmount) const {
    return Level() == 0 && lastTransactionAmount == Cards();
}

void CharacterData::ClearCachedInfo() { characterStatsCalculator.reset(); }

// The returned reference lasts only until ClearCachedInfo or OnUpgradeCompleted destroys this
// calculator, so callers should fetch it again after either.
Corvalis::Characters::CharacterStatsCalculator& CharacterData::PlayerCharacterStatsCalculator() {
    if (characterStatsCalculator == nullptr) {
        characterStatsCalculator =
            std::make_unique<Corvalis::Characters::CharacterStatsCalculator>(productId, Level());
    }
    return *characterStatsCalculator;
}

void CharacterData::ReadData(const nlohmann::json& data) {
    ReadMember(data, "productId", productId);
    // The enum passes through an integer that starts at the present gender, so if ReadMember
    // leaves the integer alone, the gender is kept.
    std::int32_t genderValue = static_cast<std::int32_t>(gender);
    ReadMember(data, "Gender", genderValue);
    gender = static_cast<CharacterGender>(genderValue);
    ReadMember(data, "modelAssetReference", modelAssetReference);
    ReadMember(data, "animatorController", animatorController);
}

CharacterData::InfoRow CharacterData::ReadInfoRow() const {
    auto row = Tables::ReadRow<Tables::CharacterInfo>(productId);
    return InfoRow{row->ProductName().value_or(std::string()), row->UnlockTier().value_or(std::string())};
}

void CharacterData::OnUpgradeCompleted() {
    characterStatsCalculator =
        std::make_unique<Corvalis::Characters::CharacterStatsCalculator>(productId, Level());
}

namespace Corvalis::Characters {

// ---- bot characters ---------------------------------------------------------------

CharacterBotData::CharacterBotData() = default;
CharacterBotData::~CharacterBotData() = default;

bool CharacterBotData::IsAtMaxLevel() { return level == MaxLevel(); }

// Uses the bot's own pointer, not the base class's cache, so ClearCachedInfo does not drop this
// calculator.
CharacterStatsCalculator& CharacterBotData::PlayerCharacterStatsCalculator() {
    if (botCharacterStatsCalculator == nullptr) {
        botCharacterStatsCalculator = std::make_unique<BotCharacterStatsCalculator>(productId, level);
    }
    return *botCharacterStatsCalculator;
}

// The level is neither copied nor reset: a bot already at level 4 stays there, and its new
// calculator starts at 4.
void CharacterBotData::InitWithCharacterData(const CharacterData& characterData) {
    productId = characterData.ProductId();
    modelAssetReference = characterData.ModelAssetReference();
    animatorController = characterData.AnimatorController();
    gender = characterData.Gender();
    botCharacterStatsCalculator = std::make_unique<BotCharacterStatsCalculator>(productId, level);
}

void CharacterBotData::UpgradeBotCharacter() {
    if (IsAtMaxLevel()) return;
    ++level;
    // Called only to make sure the calculator exists before the pointer is used below. The level
    // is raised first, so one created here already starts at the new level, while an existing one
    // gets it from UpdateCurrentLevel.
    static_cast<void>(PlayerCharacterStatsCalculator());
    botCharacterStatsCalculator->UpdateCurrentLevel(level);
}

void CharacterBotData::DowngradeBotCharacter() {
    // Level 1 is the floor: 2 drops to 1, and 1 stays.
    if (level < 2) return;
    --level;
    static_cast<void>(PlayerCharacterStatsCalculator());
    botCharacterStatsCalculator->UpdateCurrentLevel(level);
}

// ---- the registry -----------------------------------------------------------------

namespace {

// A function-local static is built on first use, so the map is ready whatever the initialization
// order of other globals.
RegistryMap<CharacterData>& nameToProduct() {
    static RegistryMap<CharacterData> map;
    return map;
}

}  // namespace

bool Characters::Load(const std::string& identifier) {
    return Platform::Assets::DataAssetRegistry::FindCollection<Characters>(identifier) != nullptr;
}

// The key is the product id held at this moment, so items need their data read before the
// collection is enabled.
void Characters::OnEnable() {
    for (CharacterData* character : ItemsOf<CharacterData>())
        nameToProduct().Add(character->ProductId(), character);
}

CharacterData* Characters::GetCharacterFromID(const std::string& characterID) {
    if (CharacterData* found = GetCharacterFromIdOrNull(characterID)) return found;
    std::vector<CharacterData*> values = Values();
    return values.empty() ? nullptr : values.front();
}

CharacterData* Characters::GetCharacterFromIdOrNull(const std::string& characterID) {
    return nameToProduct().Find(characterID);
}

std::vector<CharacterData*> Characters::Values() { return nameToProduct().Values(); }

CharacterData* Characters::GetRandomCharacter() {
    std::vector<CharacterData*> values = Values();
    // Must come before the draw, since an empty list has no valid index. With 3 characters the
    // range gives 0, 1 or 2.
    if (values.empty()) return nullptr;
    const std::int32_t index =
        Platform::Engine::Current().RandomSource().Range(0, static_cast<std::int32_t>(values.size()));
    return values[static_cast<std::size_t>(index)];
}

void Characters::ResetForTests() { nameToProduct().entries.clear(); }

}  // namespace Corvalis::Characters
