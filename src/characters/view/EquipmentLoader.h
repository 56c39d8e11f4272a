#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterServices.h"
#include "characters/CollectionTypes.h"
#include "characters/view/TextureGenerator.h"
#include "platform/assets/AsyncOperation.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector.h"

namespace Corvalis::Characters {

class Equipment;
struct TextureMergeSettings;

// Where one piece goes on the character texture, in fractions of it (see
// TextureMergeDefinition). The equipment's merge settings name an item of
// the TextureMergeSettingsCollection by its fixed identifier. Data:
// {"TexturePosition": [x, y], "TextureSize": [w, h],
//  "VisibleNormalizedArea": [w, h]}.
class TextureMergeSettingsData final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "TextureMergeSettings";
    Platform::Vector2 TexturePosition;
    Platform::Vector2 TextureSize;
    Platform::Vector2 VisibleNormalizedArea{1, 1};
    void ReadData(const nlohmann::json& data) override;
};

class TextureMergeSettingsCollection final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "TextureMergeSettingsCollection";
    static constexpr const char* BundledIdentifier = "6a1e0c3f7b2d4e59a8c1f0e2d3b4a597";
    // The settings an equipment's merge settings refer to; null (with a
    // warning) when the reference names no item.
    [[nodiscard]] static TextureMergeSettingsData* Find(const TextureMergeSettings& settings);
};

// A loaded texture of one equipment tab and the load that holds it.
struct LoadedTabTexture {
    Platform::Assets::AsyncOperationHandle<std::shared_ptr<Platform::Assets::LoadedAsset>> Load;
    Platform::Graphics::TexturePtr Texture;
};

// Loads equipment textures through asset addressing and paints the
// mergeable pieces onto a copy of a character texture. Holds at most one
// texture per tab; after a merge it holds none. Loads must complete within
// the call (a texture provider that answers at once, or a loaded bundle);
// one still running is released and counts as no texture. Main thread.
class EquipmentLoader : public Platform::Component, public IEquipmentLoader {
public:
    // The painter; borrowed, set in the scene (a node's component that
    // outlives this one). Null: a merge paints nothing.
    TextureGenerator* textureGenerator = nullptr;

    // Paints every mergeable item of `equipments` (in order) onto a copy of
    // `characterTexture` into `mergedTexture`, names it
    // "characterTextureWithEquipments", and releases the textures of the
    // tabs of every given item. A null character texture paints nothing and
    // leaves `mergedTexture` as it was (the tab textures are still released).
    void EquipEquipmentsForCharacter(CharacterGender gender, const Platform::Graphics::TexturePtr& characterTexture,
                                     Platform::Graphics::MutableTexturePtr& mergedTexture,
                                     const std::vector<Equipment*>& equipments);
    // The item's texture for that gender, held for `tab` (the tab's previous
    // texture is released first); null when it does not load. A gender
    // other than Male or Female throws Platform::ArgumentOutOfRangeException
    // naming "characterGender".
    Platform::Graphics::TexturePtr LoadEquipmentAsGenderBased(TabID tab, CharacterGender gender, Equipment& item);
    Platform::Graphics::TexturePtr LoadEquipmentAsUnisexBased(TabID tab, Equipment& item);
    void UnloadMergedEquipments(const std::vector<Equipment*>& items);
    void UnloadAsset(TabID tab);
    [[nodiscard]] static TextureMergeDefinition GenerateTextureMergeDefinition(
        Platform::Graphics::TexturePtr texture, const TextureMergeSettingsData& settings);

    // Whether a texture is held for the tab (tests and the racket-frame pass).
    [[nodiscard]] bool HoldsTexture(TabID tab) const { return tabIdToTextureInstance.count(tab) != 0; }
    [[nodiscard]] std::size_t HeldTextureCount() const noexcept { return tabIdToTextureInstance.size(); }

    // IEquipmentLoader
    void MergeEquipmentsToTexture(const std::vector<Equipment*>& equipments, CharacterGender gender,
                                  const Platform::Graphics::TexturePtr& characterTexture,
                                  Platform::Graphics::MutableTexturePtr& mergedTexture) override;
    [[nodiscard]] Platform::Graphics::TexturePtr GetUnisexTexture(Equipment* equipment, TabID tabID) override;

private:
    Platform::Graphics::TexturePtr LoadForTab(TabID tab, const std::string& key);

    std::map<TabID, LoadedTabTexture> tabIdToTextureInstance;
};

}  // namespace Corvalis::Characters
