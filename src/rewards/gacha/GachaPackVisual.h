#pragma once

#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Image.h"

// The looks of the card packs: the visual sets, items of a data-asset
// collection that the pack rows name by `visual_id`. Everything here is
// read on the main thread of the engine that holds the collection.
namespace Orvex::Gacha {

class GachaPackVisuals;

// One visual set. Data (every member optional):
// {"id": "visual_gold", "localizationTag": "gacha_golden_pack",
//  "packSprite": "<key>", "slotTemplate": "<key>", "openMenuTemplate": "<key>",
//  "packGlowColor": [r, g, b, a], "TriggerGoldAnimation": true}
// where each <key> is an asset-addressing key.
class GachaPackVisual final : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "GachaPackVisual";
    static constexpr const char* BasicIdentifier = "009ac4b1000000000000000000000001";
    static constexpr const char* SilverIdentifier = "009ac4b1000000000000000000000002";
    static constexpr const char* GoldIdentifier = "009ac4b1000000000000000000000003";
    static constexpr const char* UltraIdentifier = "009ac4b1000000000000000000000004";
    static constexpr const char* SuperIdentifier = "009ac4b1000000000000000000000005";
    static constexpr const char* MegaIdentifier = "009ac4b1000000000000000000000006";
    static constexpr const char* FreeIdentifier = "009ac4b1000000000000000000000007";
    static constexpr const char* CrownIdentifier = "009ac4b1000000000000000000000008";

    // The fixed items, found on first use and kept while their engine
    // lives; null when the current engine has no such item.
    [[nodiscard]] static GachaPackVisual* Basic();
    [[nodiscard]] static GachaPackVisual* Silver();
    [[nodiscard]] static GachaPackVisual* Gold();
    [[nodiscard]] static GachaPackVisual* Ultra();
    [[nodiscard]] static GachaPackVisual* Super();
    [[nodiscard]] static GachaPackVisual* Mega();
    [[nodiscard]] static GachaPackVisual* Free();
    [[nodiscard]] static GachaPackVisual* Crown();

    // The visual-set collection; null when the current engine has none.
    [[nodiscard]] static GachaPackVisuals* Values();
    // The visual sets that are a T, in collection order.
    template <class T>
    [[nodiscard]] static std::vector<T*> GetValues();

    // The visual identifier that pack rows name in `visual_id`.
    [[nodiscard]] const std::string& Id() const noexcept { return id; }
    // The localization key of the pack's name.
    [[nodiscard]] const std::string& LocalizationTag() const noexcept { return localizationTag; }
    // The pack's flat picture (the shop and reward icon of a pack product);
    // null when the set names none.
    [[nodiscard]] const Platform::SpritePtr& PackSprite() const noexcept { return packSprite; }
    // The asset-addressing key of the pack model shown in a slot and on the
    // prize road.
    [[nodiscard]] const std::string& SlotTemplate() const noexcept { return slotTemplate; }
    // The asset-addressing key of the pack model of the opening window, the
    // pack popups and the promotion pack component.
    [[nodiscard]] const std::string& OpenMenuTemplate() const noexcept { return openMenuTemplate; }
    // The tint of the glow behind the pack in the pack popup.
    [[nodiscard]] const Platform::Graphics::Color& PackGlowColor() const noexcept { return packGlowColor; }
    // Whether the opening window plays the gold opening animation for this set.
    [[nodiscard]] bool TriggerGoldAnimation() const noexcept { return triggerGoldAnimation; }
    void SetTriggerGoldAnimation(bool value) noexcept { triggerGoldAnimation = value; }

    void ReadData(const nlohmann::json& data) override;

private:
    std::string id;
    std::string localizationTag;
    Platform::SpritePtr packSprite;
    std::string slotTemplate;
    std::string openMenuTemplate;
    Platform::Graphics::Color packGlowColor{1, 1, 1, 1};
    bool triggerGoldAnimation = false;
};

// The collection of visual sets, with the lookup by visual identifier.
class GachaPackVisuals final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "GachaPackVisuals";
    static constexpr const char* CollectionIdentifier = "6ac7a9b2f3d04c1e9b5a7d2e8f1c0a02";

    // The visual set whose `id` field (not its asset name) is `typeId`;
    // null for an identifier no set has. The first lookup builds the map from
    // the collection as it then is and keeps it while that collection lives:
    // later additions are not seen. Two sets with one `id` fail the build
    // with Platform::ArgumentException ("An item with the same key has
    // already been added. Key: <id>"), and every lookup after fails the
    // same way (nothing half built is kept).
    [[nodiscard]] static GachaPackVisual* Get(const std::string& typeId);
    // Builds the map now (what Get does first); the same failure.
    static void Initialize();
    // Whether the map has been built for the living collection.
    [[nodiscard]] static bool HasInitialized();
    // Forgets the map.
    static void ResetForTests();
};

// A serialisable reference to a visual set by its fixed identifier.
class GachaPackVisualIndirectReference : public Platform::Assets::DataAssetIndirectReference<GachaPackVisual> {
public:
    GachaPackVisualIndirectReference() = default;
    explicit GachaPackVisualIndirectReference(std::string itemIdentifier)
        : DataAssetIndirectReference(GachaPackVisuals::CollectionIdentifier, std::move(itemIdentifier)) {}
};

template <class T>
std::vector<T*> GachaPackVisual::GetValues() {
    GachaPackVisuals* values = Values();
    return values != nullptr ? values->ItemsOf<T>() : std::vector<T*>{};
}

}  // namespace Orvex::Gacha
