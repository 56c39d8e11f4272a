/*
 * Implements the wearable pieces and racket frames, the registry that finds them by name, and the
 * registration of the data-asset types. A piece gets its fields from ReadData, where each override
 * runs its base's reader before its own. The Equipments collection's OnEnable then files the
 * pieces in one process-wide map, which the static lookups read. Textures are loaded on demand
 * from the stored keys through LoadTexture. Level-dependent figures come from a calculator that
 * each piece caches and that an upgrade replaces.
 */
#include "characters/Equipment.h"

#include <charconv>
#include <mutex>
#include <nlohmann/json.hpp>

#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterServices.h"
#include "characters/CollectionCatalogues.h"
#include "characters/RegistryMap.h"
#include "characters/StatsCalculators.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/assets/DataAssetReading.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "tables/GameTables.h"

namespace Corvalis::Characters {

namespace {

namespace Tables = Corvalis::Configuration;

using Platform::Assets::ReadMember;

// When data has no member of that name, out stays as it was, so a freshly built piece keeps an
// empty Reference.
void ReadMergeSettings(const nlohmann::json& data, const char* name, TextureMergeSettings& out) {
    if (auto it = data.find(name); it != data.end()) ReadMember(*it, "Reference", out.Reference);
}

// The message ends with the numeric value, so a gender cast from 7 reads "Actual value was 7."
[[noreturn]] void ThrowBadGender(CharacterGender characterGender) {
    throw Platform::ArgumentOutOfRangeException(
        "Specified argument was out of the range of valid values. (Parameter 'characterGender') Actual value "
        "was " +
        std::to_string(static_cast<std::int32_t>(characterGender)) + ".");
}

// The female or the male one by gender; an unknown gender throws.
template <class T>
const T& ByGender(CharacterGender characterGender, const T& female, const T& male) {
    // The result refers to one of the two arguments, so they must outlive it; the callers here
    // pass members of the piece.
    switch (characterGender) {
        case CharacterGender::Female:
            return female;
        case CharacterGender::Male:
            return male;
    }
    ThrowBadGender(characterGender);
}

// Built on first use, so a collection enabled during static initialisation still finds a
// constructed map.
RegistryMap<Equipment>& nameToEquipment() {
    static RegistryMap<Equipment> map;
    return map;
}

}  // namespace

std::shared_ptr<Platform::Assets::LoadedAsset> LoadTexture(const std::string& key) {
    using Orvex::AddressedAssets::ZQAddressedAssets;
    auto load = ZQAddressedAssets::LoadAssetAsync<Platform::Assets::LoadedAsset>(key);
    // The operation is never awaited: unless it is done by now, the caller goes without a texture.
    if (!load.IsDone()) {
        ZQAddressedAssets::Release(load);
        Platform::Log::Warning("[Equipment] The texture " + key + " is not loaded yet; no texture is used.");
        return nullptr;
    }
    if (load.Status() != Platform::Assets::AsyncOperationStatus::Succeeded) {
        // The message is built before the release because it reads the exception from the load.
        Platform::Log::Warning("[Equipment] The texture " + key + " did not load: " +
                               Platform::Log::DescribeException(load.OperationException()));
        ZQAddressedAssets::Release(load);
        return nullptr;
    }
    // The caller keeps the texture itself; the load is not held for it.
    std::shared_ptr<Platform::Assets::LoadedAsset> texture = load.Result();
    ZQAddressedAssets::Release(load);
    // An asset that loaded but reports another type gives null without a warning, unlike the two
    // exits above.
    if (texture == nullptr || texture->AssetTypeName() != Texture2DTypeName) return nullptr;
    return texture;
}

// ---- pieces -----------------------------------------------------------------------

Equipment::~Equipment() = default;

// An empty dataKey means not yet worked out. The returned reference is to the cached member, so
// ClearCachedInfo empties the string a caller still refers to.
const std::string& Equipment::DataKey() {
    if (dataKey.empty()) dataKey = CharacterManager::ConvertTabIDToDataKey(tabID);
    return dataKey;
}

bool Equipment::IsEquipmentAtMaxLevelLevel() {
    const std::int32_t level = Level();
    const std::int32_t maxLevel = MaxLevel();
    // At level 12 with a maximum of 10 the event carries 12 and 10 and the answer is still true;
    // at exactly 10 nothing is published.
    if (level > maxLevel) {
        Orvex::Core::GlobalEventDispatcher::Publish(EquipmentOverMaxLevelEvent{ProductId(), level, maxLevel});
    }
    return level >= maxLevel;
}

// Pieces of one tab share a key and its setting holds one value, so at most one name per tab can
// match.
bool Equipment::IsSelected() const {
    // DataKey caches; the cache is an implementation detail of a const question.
    return CharacterServices::GetUserSettings().GetUserSetting(const_cast<Equipment*>(this)->DataKey()) ==
           ProductId();
}

bool Equipment::IsLocked() const { return IsTierLocked() || Level() == 0; }

// A locked piece holding 5 cards is new if the last transaction brought 5, meaning all its cards
// came from it. With 8 cards held it is not.
bool Equipment::IsNew(std::int32_t lastTransactionAmount) const {
    return IsLocked() && lastTransactionAmount == Cards();
}

// Both caches refill on the next request. A reference obtained from GetEquipmentStatsCalculator
// dangles after this call.
void Equipment::ClearCachedInfo() {
    dataKey.clear();
    equipmentStatsCalculator.reset();
}

EquipmentStatsCalculator& Equipment::GetEquipmentStatsCalculator() {
    if (equipmentStatsCalculator == nullptr) {
        equipmentStatsCalculator = EquipmentStatsCalculator::GetStatsCalculatorFor(*this);
    }
    return *equipmentStatsCalculator;
}

// This and the four getters below build the calculator if none is cached, so they can't be const.
std::unique_ptr<CorvaStats::ForceStats> Equipment::ForceStats() {
    return GetEquipmentStatsCalculator().ForceStats();
}
std::unique_ptr<CorvaStats::SpeedStats> Equipment::SpeedStats() {
    return GetEquipmentStatsCalculator().SpeedStats();
}
std::unique_ptr<CorvaStats::JumpStats> Equipment::JumpStats() {
    return GetEquipmentStatsCalculator().JumpStats();
}
std::unique_ptr<CorvaStats::StaminaStats> Equipment::StaminaStats() {
    return GetEquipmentStatsCalculator().StaminaStats();
}
std::unique_ptr<CorvaStats::SkillStats> Equipment::SkillStats() {
    return GetEquipmentStatsCalculator().SkillStats();
}

void Equipment::ReadData(const nlohmann::json& data) {
    std::int32_t tab = static_cast<std::int32_t>(tabID);
    // tab starts as the current tabID, so the constructor's tab stands if the read leaves it
    // untouched.
    ReadMember(data, "TabID", tab);
    tabID = static_cast<TabID>(tab);
}

Equipment::InfoRow Equipment::ReadInfoRow() const {
    auto row = Tables::ReadRow<Tables::EquipmentsInfo>(ProductId());
    // Absent columns become empty strings, so users of the row needn't handle missing values.
    return InfoRow{row->ProductName().value_or(std::string()), row->UnlockTier().value_or(std::string())};
}

void Equipment::OnUpgradeCompleted() {
    // Replaced at once rather than on demand: the cached calculator was made for the earlier level
    // and would go on giving its stats. References to the old one end here.
    equipmentStatsCalculator = EquipmentStatsCalculator::GetStatsCalculatorFor(*this);
}

// ---- textures ---------------------------------------------------------------------

std::shared_ptr<Platform::Assets::LoadedAsset> GenderBasedMergeable::GetTexture(
    CharacterGender characterGender) const {
    return LoadTexture(ByGender(characterGender, femaleAssetReference, maleAssetReference));
}

const TextureMergeSettings& GenderBasedMergeable::GetTextureMergeSettings(
    CharacterGender characterGender) const {
    return ByGender(characterGender, femaleMergeSettings, maleMergeSettings);
}

void GenderBasedMergeable::ReadData(const nlohmann::json& data) {
    Equipment::ReadData(data);
    ReadMember(data, "MaleAssetReference", maleAssetReference);
    ReadMember(data, "FemaleAssetReference", femaleAssetReference);
    ReadMergeSettings(data, "MaleMergeSettings", maleMergeSettings);
    ReadMergeSettings(data, "FemaleMergeSettings", femaleMergeSettings);
}

std::shared_ptr<Platform::Assets::LoadedAsset> UnisexTextured::GetTexture() const {
    return LoadTexture(assetReference);
}

// Not a ReadData override, since this class is no Equipment; the pieces that mix it in call it
// from their own ReadData.
void UnisexTextured::ReadTexture(const nlohmann::json& data) {
    ReadMember(data, "AssetReference", assetReference);
}

const TextureMergeSettings& UnisexMergeable::GetTextureMergeSettings(CharacterGender characterGender) const {
    return ByGender(characterGender, femaleMergeSettings, maleMergeSettings);
}

void UnisexMergeable::ReadData(const nlohmann::json& data) {
    Equipment::ReadData(data);
    ReadTexture(data);
    ReadMergeSettings(data, "MaleMergeSettings", maleMergeSettings);
    ReadMergeSettings(data, "FemaleMergeSettings", femaleMergeSettings);
}

void Jersey::ReadData(const nlohmann::json& data) {
    GenderBasedMergeable::ReadData(data);
    ReadMember(data, "HasSleeves", HasSleeves);
    ReadMember(data, "HasNeck", HasNeck);
}

void Wrist::ReadData(const nlohmann::json& data) {
    UnisexMergeable::ReadData(data);
    ReadMember(data, "UseLongLeftWrists", UseLongLeftWrists);
    ReadMember(data, "UseShortLeftWrists", UseShortLeftWrists);
    ReadMember(data, "UseLongRightWrists", UseLongRightWrists);
    ReadMember(data, "UseShortRightWrists", UseShortRightWrists);
}

void Shoes::ReadData(const nlohmann::json& data) {
    UnisexMergeable::ReadData(data);
    ReadMember(data, "UseShoes1", UseShoes1);
}

void Shorts::ReadData(const nlohmann::json& data) {
    GenderBasedMergeable::ReadData(data);
    ReadMember(data, "UseSkirt", UseSkirt);
}

// Takes the shared texture but no merge settings, as a racket frame is not an IMergeableEquipment.
void RacketFrame::ReadData(const nlohmann::json& data) {
    Equipment::ReadData(data);
    ReadTexture(data);
}

// ---- the registry -----------------------------------------------------------------

bool Equipments::Load(const std::string& identifier) {
    return Platform::Assets::DataAssetRegistry::FindCollection<Equipments>(identifier) != nullptr;
}

void Equipments::OnEnable() {
    // The key is the asset name, which ProductId also returns, so a product id works directly in
    // the lookups below.
    for (Equipment* piece : ItemsOf<Equipment>()) nameToEquipment().Add(piece->Name(), piece);
}

// An unknown id yields the first registered piece, so a non-null result may be a different piece
// from the one asked for. Null means the registry is empty; use GetEquipmentFromIdOrNull when the
// match matters.
Equipment* Equipments::GetEquipmentFromID(const std::string& equipmentId) {
    if (Equipment* found = GetEquipmentFromIdOrNull(equipmentId)) return found;
    std::vector<Equipment*> values = Values();
    return values.empty() ? nullptr : values.front();
}

Equipment* Equipments::GetEquipmentFromIdOrNull(const std::string& equipmentId) {
    return nameToEquipment().Find(equipmentId);
}

std::vector<Equipment*> Equipments::Values() { return nameToEquipment().Values(); }

void Equipments::ResetForTests() { nameToEquipment().entries.clear(); }

// "Jersey" and "001" give "Jersey_001".
std::string EquipmentPieceMapping::CreateLabel(const std::string& category, const std::string& suffix) {
    return category + separator + suffix;
}

bool EquipmentPieceMapping::ValidateSuffix(const std::string& suffix) {
    std::int32_t value = 0;
    const char* end = suffix.data() + suffix.size();
    auto [ptr, error] = std::from_chars(suffix.data(), end, value);
    // "001" passes as 1 and "-5" passes too. "12a" fails because parsing stops before the end,
    // "+5" because from_chars takes no plus sign, and 99999999999 because it overflows 32 bits.
    return error == std::errc() && ptr == end && !suffix.empty();
}

void RegisterCharacterDataAssetTypes() {
    static std::once_flag once;
    // Concurrent callers wait until the first has finished, so all of them return with the types
    // registered. If a registration throws, the flag stays unset and the next call runs the whole
    // list again.
    std::call_once(once, [] {
        using Platform::Assets::DataAssetRegistry;
        DataAssetRegistry::RegisterItemType<CharacterData>(CharacterData::TypeName);
        DataAssetRegistry::RegisterCollectionType<Characters>(Characters::TypeName);
        DataAssetRegistry::RegisterItemType<Jersey>(Jersey::TypeName);
        DataAssetRegistry::RegisterItemType<Wrist>(Wrist::TypeName);
        DataAssetRegistry::RegisterItemType<Shoes>(Shoes::TypeName);
        DataAssetRegistry::RegisterItemType<Shorts>(Shorts::TypeName);
        DataAssetRegistry::RegisterItemType<RacketFrame>(RacketFrame::TypeName);
        DataAssetRegistry::RegisterCollectionType<Equipments>(Equipments::TypeName);
        DataAssetRegistry::RegisterItemType<CharacterRarity>(CharacterRarity::TypeName);
        DataAssetRegistry::RegisterCollectionType<CharacterRarities>(CharacterRarities::TypeName);
        DataAssetRegistry::RegisterItemType<RewardCardRarity>(RewardCardRarity::TypeName);
        DataAssetRegistry::RegisterCollectionType<RewardCardRarities>(RewardCardRarities::TypeName);
        DataAssetRegistry::RegisterItemType<CharacterStats>(CharacterStats::TypeName);
        DataAssetRegistry::RegisterCollectionType<CharactersStatsCollection>(
            CharactersStatsCollection::TypeName);
        DataAssetRegistry::RegisterItemType<Body>(Body::TypeName);
        DataAssetRegistry::RegisterCollectionType<Bodies>(Bodies::TypeName);
    });
}

}  // namespace Corvalis::Characters
