#include "rewards/gacha/GachaPackVisual.h"

#include <map>
#include <memory>
#include <string>

#include "platform/assets/DataAssetReading.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Gacha {

namespace {

using Platform::Assets::DataAssetRegistry;
using Platform::Assets::FixedDataAsset;
using Platform::Assets::ReadMember;

// The map from visual identifier to set, built from the collection that
// was living at the first lookup.
struct VisualLookup {
    bool hasInitialized = false;
    Platform::Handle<GachaPackVisuals> builtFrom;
    std::map<std::string, Platform::Handle<GachaPackVisual>> idToPackVisual;
};

VisualLookup& Lookup() {
    static VisualLookup lookup;
    return lookup;
}

}  // namespace

#define CORVA_FIXED_VISUAL(Accessor)                                                                      \
    GachaPackVisual* GachaPackVisual::Accessor() {                                                        \
        static FixedDataAsset<GachaPackVisual> item(GachaPackVisuals::CollectionIdentifier, Accessor##Identifier); \
        return item.Get();                                                                                \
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
    packSprite = sprite.empty() ? nullptr : std::make_shared<const Platform::Sprite>(sprite);
    ReadMember(data, "slotTemplate", slotTemplate);
    ReadMember(data, "openMenuTemplate", openMenuTemplate);
    if (auto it = data.find("packGlowColor"); it != data.end()) {
        packGlowColor = Platform::Assets::ReadColor(*it, "packGlowColor");
    }
    ReadMember(data, "TriggerGoldAnimation", triggerGoldAnimation);
}

void GachaPackVisuals::Initialize() {
    VisualLookup& lookup = Lookup();
    GachaPackVisuals* collection = GachaPackVisual::Values();
    std::map<std::string, Platform::Handle<GachaPackVisual>> built;
    if (collection != nullptr) {
        for (GachaPackVisual* visual : collection->ItemsOf<GachaPackVisual>()) {
            if (!built.try_emplace(visual->Id(), visual).second) {
                throw Platform::ArgumentException("An item with the same key has already been added. Key: " +
                                                  visual->Id());
            }
        }
    }
    lookup.idToPackVisual = std::move(built);
    lookup.builtFrom = Platform::Handle<GachaPackVisuals>(collection);
    lookup.hasInitialized = true;
}

bool GachaPackVisuals::HasInitialized() {
    const VisualLookup& lookup = Lookup();
    return lookup.hasInitialized && lookup.builtFrom.Get() != nullptr;
}

GachaPackVisual* GachaPackVisuals::Get(const std::string& typeId) {
    if (!HasInitialized()) Initialize();
    const auto& map = Lookup().idToPackVisual;
    auto it = map.find(typeId);
    return it == map.end() ? nullptr : it->second.Get();
}

void GachaPackVisuals::ResetForTests() { Lookup() = VisualLookup{}; }

}  // namespace Orvex::Gacha
