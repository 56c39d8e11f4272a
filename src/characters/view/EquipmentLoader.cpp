/*
 * Turns equipment pieces into textures and has the texture generator paint them over a character's
 * base texture. Each loaded texture is stored per tab together with its load handle, and loading
 * for a tab first releases what that tab held. A merge collects one definition per mergeable piece
 * that has settings, paints them in list order, and releases the tabs on every exit.
 * GetUnisexTexture instead leaves its texture held until the tab is loaded again or unloaded.
 */
#include "characters/view/EquipmentLoader.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "characters/Equipment.h"
#include "core/environment/ZQAddressedAssets.h"
#include "platform/assets/AssetTypes.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Characters {

using Orvex::AddressedAssets::ZQAddressedAssets;
using Platform::Graphics::MutableTexturePtr;
using Platform::Graphics::TexturePtr;

namespace {

constexpr const char* LogTag = "[EquipmentLoader] ";
constexpr const char* MergedTextureName = "characterTextureWithEquipments";

// A missing key gives the fallback, but a present key must hold exactly two elements: [0.5, 0.25]
// is read as x 0.5 and y 0.25, while [0.5] throws. A non-numeric element throws from the JSON
// library's get.
Platform::Vector2 ReadVector2(const nlohmann::json& data, const char* name, Platform::Vector2 fallback) {
    auto it = data.find(name);
    if (it == data.end()) return fallback;
    if (!it->is_array() || it->size() != 2) throw std::invalid_argument(std::string(name) + " is not [x, y]");
    return {it->at(0).get<float>(), it->at(1).get<float>()};
}

// Marked noreturn so that LoadEquipmentAsGenderBased can end with this call and needs no return
// value after its switch.
[[noreturn]] void ThrowBadGender(CharacterGender gender) {
    throw Platform::ArgumentOutOfRangeException("characterGender: " +
                                                std::to_string(static_cast<std::int32_t>(gender)) +
                                                " is neither Male nor Female");
}

}  // namespace

void TextureMergeSettingsData::ReadData(const nlohmann::json& data) {
    // Each field is its own fallback, so a key absent from the data keeps the current value;
    // VisibleNormalizedArea then stays {1, 1}, the whole piece.
    TexturePosition = ReadVector2(data, "TexturePosition", TexturePosition);
    TextureSize = ReadVector2(data, "TextureSize", TextureSize);
    VisibleNormalizedArea = ReadVector2(data, "VisibleNormalizedArea", VisibleNormalizedArea);
}

TextureMergeSettingsData* TextureMergeSettingsCollection::Find(const TextureMergeSettings& settings) {
    auto* found = Platform::Assets::DataAssetRegistry::FindItem<TextureMergeSettingsData>(BundledIdentifier,
                                                                                          settings.Reference);
    if (found == nullptr) {
        Platform::Log::Warning(std::string(LogTag) + "No texture merge settings '" + settings.Reference +
                               "'; the piece is not painted.");
    }
    return found;
}

// Returns the pixels only if the load is already finished. Each failing path releases the new
// handle, and the tab then holds nothing, since its earlier texture was let go at the start.
TexturePtr EquipmentLoader::LoadForTab(TabID tab, const std::string& key) {
    UnloadAsset(tab);
    auto load = ZQAddressedAssets::LoadAssetAsync<Platform::Assets::LoadedAsset>(key);
    if (!load.IsDone()) {
        ZQAddressedAssets::Release(load);
        Platform::Log::Warning(std::string(LogTag) + "The texture " + key + " is not loaded yet; no texture is used.");
        return nullptr;
    }
    // The cast gives null for an empty result as well as for an asset that is not a texture, so a
    // single test below covers both.
    auto texture = std::dynamic_pointer_cast<Platform::Assets::TextureAsset>(load.Result());
    if (load.Status() != Platform::Assets::AsyncOperationStatus::Succeeded || texture == nullptr ||
        texture->Texture() == nullptr) {
        ZQAddressedAssets::Release(load);
        Platform::Log::Warning(std::string(LogTag) + "The texture " + key + " did not load as a 2D texture.");
        return nullptr;
    }
    TexturePtr pixels = texture->Texture();
    // The load handle is stored beside the pixels because UnloadAsset needs it to release the
    // asset later.
    tabIdToTextureInstance[tab] = LoadedTabTexture{load, pixels};
    return pixels;
}

// A piece that is not gender based gives null and leaves the tab as it was. The gender is checked
// before anything is loaded, so a bad value throws with the tab's current texture still held.
TexturePtr EquipmentLoader::LoadEquipmentAsGenderBased(TabID tab, CharacterGender gender, Equipment& item) {
    auto* genderBased = dynamic_cast<IGenderBasedEquipment*>(&item);
    if (genderBased == nullptr) return nullptr;
    switch (gender) {
        case CharacterGender::Male:
            return LoadForTab(tab, genderBased->MaleAssetReference());
        case CharacterGender::Female:
            return LoadForTab(tab, genderBased->FemaleAssetReference());
    }
    ThrowBadGender(gender);
}

TexturePtr EquipmentLoader::LoadEquipmentAsUnisexBased(TabID tab, Equipment& item) {
    auto* unisex = dynamic_cast<IUnisexEquipment*>(&item);
    if (unisex == nullptr) return nullptr;
    return LoadForTab(tab, unisex->AssetReference());
}

// Works by tab, not by item: whatever texture a listed item's tab holds is released. Null items
// are skipped, and a tab listed twice is harmless because UnloadAsset ignores an empty tab.
void EquipmentLoader::UnloadMergedEquipments(const std::vector<Equipment*>& items) {
    for (Equipment* item : items) {
        if (item != nullptr) UnloadAsset(item->GetTabID());
    }
}

void EquipmentLoader::UnloadAsset(TabID tab) {
    auto it = tabIdToTextureInstance.find(tab);
    if (it == tabIdToTextureInstance.end()) return;
    // The entry is moved out before the erase, which would otherwise destroy the handle that
    // Release needs. The map no longer lists the tab by the time the release runs.
    LoadedTabTexture held = std::move(it->second);
    tabIdToTextureInstance.erase(it);
    ZQAddressedAssets::Release(held.Load);
}

TextureMergeDefinition EquipmentLoader::GenerateTextureMergeDefinition(TexturePtr texture,
                                                                       const TextureMergeSettingsData& settings) {
    return TextureMergeDefinition{std::move(texture), settings.TexturePosition, settings.TextureSize,
                                  settings.VisibleNormalizedArea};
}

void EquipmentLoader::EquipEquipmentsForCharacter(CharacterGender gender, const TexturePtr& characterTexture,
                                                  MutableTexturePtr& mergedTexture,
                                                  const std::vector<Equipment*>& equipments) {
    // Whatever happens (a bad gender throws), no piece texture stays loaded.
    struct UnloadAtExit {
        EquipmentLoader& loader;
        const std::vector<Equipment*>& items;
        // Runs on normal return, early return and exception alike. The definitions vector is
        // declared after this guard and so is destroyed before it: the texture pointers it holds
        // are gone when the loads are released.
        ~UnloadAtExit() { loader.UnloadMergedEquipments(items); }
    } unloadAtExit{*this, equipments};

    std::vector<TextureMergeDefinition> definitions;
    for (Equipment* item : equipments) {
        // A null item also fails this cast, so empty entries in the list are skipped here.
        auto* mergeable = dynamic_cast<IMergeableEquipment*>(item);
        if (mergeable == nullptr) continue;
        TexturePtr texture;
        // A piece that implements both interfaces is loaded by gender. One that implements neither
        // keeps a null texture.
        if (dynamic_cast<IGenderBasedEquipment*>(item) != nullptr) {
            texture = LoadEquipmentAsGenderBased(item->GetTabID(), gender, *item);
        } else if (dynamic_cast<IUnisexEquipment*>(item) != nullptr) {
            texture = LoadEquipmentAsUnisexBased(item->GetTabID(), *item);
        }
        TextureMergeSettingsData* settings = TextureMergeSettingsCollection::Find(mergeable->GetTextureMergeSettings(gender));
        // A piece without settings is left out even though its texture may be loaded by now; the
        // guard still releases it. A piece with settings but no texture is added, and the
        // generator passes over it.
        if (settings == nullptr) continue;
        definitions.push_back(GenerateTextureMergeDefinition(std::move(texture), *settings));
    }
    if (textureGenerator == nullptr || characterTexture == nullptr) return;
    // Scale 1 keeps the merged texture at the character texture's size. The call creates the
    // target when mergedTexture is null, which is why SetName can follow without a check.
    textureGenerator->GenerateAndApplyToTargetTexture(*characterTexture, mergedTexture, 1.0F, definitions);
    mergedTexture->SetName(MergedTextureName);
}

void EquipmentLoader::MergeEquipmentsToTexture(const std::vector<Equipment*>& equipments, CharacterGender gender,
                                               const TexturePtr& characterTexture, MutableTexturePtr& mergedTexture) {
    EquipEquipmentsForCharacter(gender, characterTexture, mergedTexture, equipments);
}

TexturePtr EquipmentLoader::GetUnisexTexture(Equipment* equipment, TabID tabID) {
    // No equipment means the tab is now empty, so its earlier texture is released rather than kept
    // for an item no longer worn.
    if (equipment == nullptr) {
        UnloadAsset(tabID);
        return nullptr;
    }
    return LoadEquipmentAsUnisexBased(tabID, *equipment);
}

}  // namespace Corvalis::Characters
