/*
 * Loads the visual sets from JSON and finds them by their `id` field through one shared lookup,
 * built on first use. ReadData has to fill `id` before the lookup is built, because the map is
 * keyed by it.
 */
#include "rewards/gacha/GachaPackVisual.h"

#include <memory>
#include <string>

#include "platform/assets/DataAssetReading.h"
#include "rewards/gacha/IdLookup.h"

namespace Orvex::Gacha {

namespace {

using Platform::Assets::DataAssetRegistry;
using Platform::Assets::FixedDataAsset;
using Platform::Assets::ReadMember;

using VisualLookup = IdLookup<GachaPackVisuals, GachaPackVisual>;

VisualLookup& VisualsLookup() {
    static VisualLookup lookup;
    return lookup;
}

}  // namespace

// Pastes the accessor name onto "Identifier" to pick the constant, so Gold uses GoldIdentifier;
// each accessor keeps its own static item.
#define CORVA_FIXED_VISUAL(Accessor)                                                        \
    GachaPackVisual* GachaPackVisual::Accessor() {                                          \
        static FixedDataAsset<GachaPackVisual> item(GachaPackVisuals::CollectionIdentifier, \
                                                    Accessor##Identifier);                  \
        return item.Get();                                                                  \
    }

CORVA_FIXED_VISUAL(Basic)
CORVA_FIXED_VISUAL(Silver)
CORVA_FIXED_VISUAL(Gold)
CORVA_FIXED_VISUAL(Ultra)
CORVA_FIXED_VISUAL(Super)
CORVA_FIXED_VISUAL(Mega)
CORVA_FIXED_VISUAL(Free)
CORVA_FIXED_VISUAL(Crown)

#undef CORVA_FIXED_VISUAL

GachaPackVisuals* GachaPackVisual::Values() {
    return DataAssetRegistry::FindCollection<GachaPackVisuals>(GachaPackVisuals::CollectionIdentifier);
}

void GachaPackVisual::ReadData(const nlohmann::json& data) {
    ReadMember(data, "id", id);
    ReadMember(data, "localizationTag", localizationTag);
    std::string sprite;
    ReadMember(data, "packSprite", sprite);
    // The sprite is built from the key, and an empty key gives null, so callers can test the
    // pointer to learn whether the set has a picture.
    packSprite = sprite.empty() ? nullptr : std::make_shared<const Platform::Sprite>(sprite);
    ReadMember(data, "slotTemplate", slotTemplate);
    ReadMember(data, "openMenuTemplate", openMenuTemplate);
    // Without this member the colour keeps its default of {1, 1, 1, 1}; ReadColor runs only on a
    // value that is present.
    if (auto it = data.find("packGlowColor"); it != data.end()) {
        packGlowColor = Platform::Assets::ReadColor(*it, "packGlowColor");
    }
    ReadMember(data, "TriggerGoldAnimation", triggerGoldAnimation);
}

void GachaPackVisuals::Initialize() { VisualsLookup().Build(GachaPackVisual::Values()); }

bool GachaPackVisuals::HasInitialized() { return VisualsLookup().HasInitialized(); }

GachaPackVisual* GachaPackVisuals::Get(const std::string& typeId) {
    // After ResetForTests the next call comes through here and builds the map again.
    if (!HasInitialized()) Initialize();
    return VisualsLookup().Find(typeId);
}

void GachaPackVisuals::ResetForTests() { VisualsLookup() = VisualLookup{}; }

}  // namespace Orvex::Gacha
