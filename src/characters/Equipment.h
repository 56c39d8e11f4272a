#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "characters/CollectionItem.h"
#include "characters/StatsCalculators.h"
#include "simulation/stats/CorvaStats.h"

namespace Platform::Assets {
class LoadedAsset;
}

namespace Corvalis::Characters {

// How a piece's texture is merged onto a character texture; the model
// assembly reads it. Authored: {"Reference": "<asset-addressing key>"}.
struct TextureMergeSettings {
    std::string Reference;
};

// A piece whose texture depends on the wearer's gender.
class IGenderBasedEquipment {
public:
    virtual ~IGenderBasedEquipment() = default;
    [[nodiscard]] virtual const std::string& MaleAssetReference() const = 0;
    [[nodiscard]] virtual const std::string& FemaleAssetReference() const = 0;
    // The texture of that gender (see LoadTexture); a gender other than Male
    // or Female raises Platform::ArgumentOutOfRangeException naming
    // "characterGender".
    [[nodiscard]] virtual std::shared_ptr<Platform::Assets::LoadedAsset> GetTexture(
        CharacterGender characterGender) const = 0;
};

class IUnisexEquipment {
public:
    virtual ~IUnisexEquipment() = default;
    [[nodiscard]] virtual const std::string& AssetReference() const = 0;
    [[nodiscard]] virtual std::shared_ptr<Platform::Assets::LoadedAsset> GetTexture() const = 0;
};

class IMergeableEquipment {
public:
    virtual ~IMergeableEquipment() = default;
    // The settings of that gender; a gender other than Male or Female raises
    // Platform::ArgumentOutOfRangeException naming "characterGender".
    [[nodiscard]] virtual const TextureMergeSettings& GetTextureMergeSettings(
        CharacterGender characterGender) const = 0;
};

// The type name a loaded 2D texture reports (LoadedAsset::AssetTypeName).
inline constexpr const char* Texture2DTypeName = "Texture2D";

// Loads a texture by asset-addressing key on the synchronous path: the load
// must complete within the call (an asset of a loaded bundle, or one loaded
// already). A load still running is released and gives null with a warning;
// a failed load, or an asset that is not a 2D texture, gives null. The load
// is released in every case: the returned texture is the caller's to keep.
[[nodiscard]] std::shared_ptr<Platform::Assets::LoadedAsset> LoadTexture(const std::string& key);

// An equipment piece of one of the five tabs. Its product id, name and
// registry key are the asset's own name. Data: {"TabID": 1..5, and the
// kind's fields below}.
class Equipment : public CollectionItem {
public:
    static constexpr const char* DefaultJerseyId = "jersey_001";
    static constexpr const char* DefaultShortsId = "shorts_001";
    static constexpr const char* DefaultShoesId = "shoes_001";
    static constexpr const char* DefaultWristId = "wrists_001";
    static constexpr const char* DefaultRacketId = "racket_frame_001";

    ~Equipment() override;

    [[nodiscard]] const std::string& ProductId() const override { return Name(); }
    [[nodiscard]] TabID GetTabID() const override { return tabID; }
    // The tab's selection key, cached.
    [[nodiscard]] const std::string& DataKey();

    // Level at least MaxLevel; above it, first publishes an
    // EquipmentOverMaxLevelEvent (on every such call).
    [[nodiscard]] bool IsEquipmentAtMaxLevelLevel();
    [[nodiscard]] bool IsAtMaxLevel() override { return IsEquipmentAtMaxLevelLevel(); }
    // The user setting of the tab's key equals the asset name.
    [[nodiscard]] bool IsSelected() const override;
    // Tier-locked, or Level is 0.
    [[nodiscard]] bool IsLocked() const override;
    [[nodiscard]] bool IsNew(std::int32_t lastTransactionAmount) const override;
    void ClearCachedInfo() override;

    // The cached calculator, made at the Level read when first asked for.
    [[nodiscard]] EquipmentStatsCalculator& GetEquipmentStatsCalculator();
    // Fresh records of the cached calculator.
    [[nodiscard]] std::unique_ptr<CorvaStats::ForceStats> ForceStats();
    [[nodiscard]] std::unique_ptr<CorvaStats::SpeedStats> SpeedStats();
    [[nodiscard]] std::unique_ptr<CorvaStats::JumpStats> JumpStats();
    [[nodiscard]] std::unique_ptr<CorvaStats::StaminaStats> StaminaStats();
    [[nodiscard]] std::unique_ptr<CorvaStats::SkillStats> SkillStats();

    void ReadData(const nlohmann::json& data) override;

protected:
    explicit Equipment(TabID tab) : tabID(tab) {}
    [[nodiscard]] InfoRow ReadInfoRow() const override;
    void OnUpgradeCompleted() override;
    [[nodiscard]] bool SlotIsLocked() const override { return IsLocked(); }

private:
    TabID tabID;
    std::string dataKey;
    std::unique_ptr<EquipmentStatsCalculator> equipmentStatsCalculator;
};

// The gender-based texture pair and the two merge settings.
class GenderBasedMergeable : public Equipment, public IGenderBasedEquipment, public IMergeableEquipment {
public:
    [[nodiscard]] const std::string& MaleAssetReference() const override { return maleAssetReference; }
    [[nodiscard]] const std::string& FemaleAssetReference() const override { return femaleAssetReference; }
    [[nodiscard]] std::shared_ptr<Platform::Assets::LoadedAsset> GetTexture(
        CharacterGender characterGender) const override;
    [[nodiscard]] const TextureMergeSettings& GetTextureMergeSettings(
        CharacterGender characterGender) const override;
    void ReadData(const nlohmann::json& data) override;

protected:
    using Equipment::Equipment;

private:
    std::string maleAssetReference;
    std::string femaleAssetReference;
    TextureMergeSettings maleMergeSettings;
    TextureMergeSettings femaleMergeSettings;
};

class UnisexTextured : public IUnisexEquipment {
public:
    [[nodiscard]] const std::string& AssetReference() const override { return assetReference; }
    [[nodiscard]] std::shared_ptr<Platform::Assets::LoadedAsset> GetTexture() const override;

protected:
    void ReadTexture(const nlohmann::json& data);

private:
    std::string assetReference;
};

class UnisexMergeable : public Equipment, public UnisexTextured, public IMergeableEquipment {
public:
    [[nodiscard]] const TextureMergeSettings& GetTextureMergeSettings(
        CharacterGender characterGender) const override;
    void ReadData(const nlohmann::json& data) override;

protected:
    using Equipment::Equipment;

private:
    TextureMergeSettings maleMergeSettings;
    TextureMergeSettings femaleMergeSettings;
};

class Jersey final : public GenderBasedMergeable {
public:
    static constexpr const char* TypeName = "Jersey";
    Jersey() : GenderBasedMergeable(TabID::Jersey) {}
    bool HasSleeves = false;
    bool HasNeck = false;
    void ReadData(const nlohmann::json& data) override;
};

class Wrist final : public UnisexMergeable {
public:
    static constexpr const char* TypeName = "Wrist";
    Wrist() : UnisexMergeable(TabID::Wrists) {}
    bool UseLongLeftWrists = false;
    bool UseShortLeftWrists = false;
    bool UseLongRightWrists = false;
    bool UseShortRightWrists = false;
    void ReadData(const nlohmann::json& data) override;
};

class Shoes final : public UnisexMergeable {
public:
    static constexpr const char* TypeName = "Shoes";
    Shoes() : UnisexMergeable(TabID::Shoes) {}
    bool UseShoes1 = false;
    void ReadData(const nlohmann::json& data) override;
};

class Shorts final : public GenderBasedMergeable {
public:
    static constexpr const char* TypeName = "Shorts";
    Shorts() : GenderBasedMergeable(TabID::Shorts) {}
    bool UseSkirt = false;
    void ReadData(const nlohmann::json& data) override;
};

class RacketFrame final : public Equipment, public UnisexTextured {
public:
    static constexpr const char* TypeName = "RacketFrame";
    // The rotation the menus give racket-frame icons, in degrees about z.
    static constexpr float UISpriteRotationZ = -26.0F;
    RacketFrame() : Equipment(TabID::RacketFrame) {}
    void ReadData(const nlohmann::json& data) override;
};

// The equipment registry; registration as for Characters, keyed by asset name.
class Equipments final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "Equipments";
    static constexpr const char* BundledIdentifier = "b1f1c7a1e0c94f6f9d3c2a4e8b5d7002";

    static bool Load(const std::string& identifier = BundledIdentifier);
    [[nodiscard]] static Equipment* GetEquipmentFromID(const std::string& equipmentId);
    [[nodiscard]] static Equipment* GetEquipmentFromIdOrNull(const std::string& equipmentId);
    [[nodiscard]] static std::vector<Equipment*> Values();
    static void ResetForTests();

protected:
    void OnEnable() override;
};

// Naming of equipment pieces: category + "_" + suffix.
class EquipmentPieceMapping {
public:
    static constexpr const char* separator = "_";
    enum class Category { Jersey, Gloves, Shoes, Glasses, Hat };
    [[nodiscard]] static std::string CreateLabel(const std::string& category, const std::string& suffix);
    // The suffix parses whole as a 32-bit integer.
    [[nodiscard]] static bool ValidateSuffix(const std::string& suffix);
};

// Registers the collection's item and collection kinds with the data-asset
// registry. Idempotent; any thread.
void RegisterCharacterDataAssetTypes();

}  // namespace Corvalis::Characters
