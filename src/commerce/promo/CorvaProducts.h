#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/assets/DataAssetRegistry.h"
#include "platform/ui/Image.h"

namespace Corvalis::Commerce {

// An addressed reference to a product picture: a sprite asset by its
// asset-addressing key, or (with SubObjectName) one sprite of the sprite
// atlas that the key names. Authored as "<key>" or
// {"key": "<atlas key>", "sprite": "<sprite name>"}.
struct AtlasedSpriteReference {
    std::string AssetKey;
    std::string SubObjectName;

    [[nodiscard]] bool IsSet() const noexcept { return !AssetKey.empty(); }
};

// Reads the reference `member` of `data` when present; throws
// std::invalid_argument on a member of another shape.
void ReadSpriteReference(const nlohmann::json& data, const char* member, AtlasedSpriteReference& out);

// A product asset: what the screens show of a wallet product. Its asset name
// is the product id (the product's name in the wallet's products table).
// Data: {"singleProductAssetReference": <reference>}. Main thread.
class CorvaProduct : public Platform::Assets::DataAssetItem {
public:
    static constexpr const char* TypeName = "CorvaProduct";

    CorvaProduct() = default;
    ~CorvaProduct() override;
    CorvaProduct(const CorvaProduct&) = delete;
    CorvaProduct& operator=(const CorvaProduct&) = delete;

    [[nodiscard]] const std::string& ProductId() const noexcept { return Name(); }
    [[nodiscard]] const AtlasedSpriteReference& SingleProductAssetReference() const noexcept {
        return singleProductAssetReference;
    }
    void SetSingleProductAssetReference(AtlasedSpriteReference reference) {
        singleProductAssetReference = std::move(reference);
    }

    // The picture of one unit of the product; null when it has none.
    [[nodiscard]] virtual Platform::SpritePtr SingleProductSprite() const;

    // Loads the sprite on the asset layer's synchronous path: the load must
    // complete within the call (a sprite registered in code or of a loaded
    // bundle). The load handle is released before returning. A load still
    // running is released and gives null with a warning, so the main thread
    // never waits on a pending load; a failed load, an unset reference or an
    // atlas without that sprite gives null.
    [[nodiscard]] static Platform::SpritePtr LoadProductSprite(const AtlasedSpriteReference& reference);

    void ReadData(const nlohmann::json& data) override;

protected:
    AtlasedSpriteReference singleProductAssetReference;
};

// Marks a product whose picture depends on the wearer's gender.
class IGenderBasedEquipmentProduct {
public:
    virtual ~IGenderBasedEquipmentProduct() = default;
};

// An equipment piece as a product: a male and a female picture. Data adds
// {"MaleAtlasedSpriteAssetReference": <reference>,
//  "FemaleAtlasedSpriteAssetReference": <reference>}.
class EquipmentProduct final : public CorvaProduct, public IGenderBasedEquipmentProduct {
public:
    static constexpr const char* TypeName = "EquipmentProduct";

    [[nodiscard]] Platform::SpritePtr MaleProductSprite() const;
    [[nodiscard]] Platform::SpritePtr FemaleProductSprite() const;
    // The male picture while the selected character is male, otherwise
    // (a female one, or none selected) the female picture.
    [[nodiscard]] Platform::SpritePtr SingleProductSprite() const override;

    [[nodiscard]] virtual const AtlasedSpriteReference& MaleAtlasedSpriteAssetReference() const noexcept {
        return maleReference;
    }
    [[nodiscard]] virtual const AtlasedSpriteReference& FemaleAtlasedSpriteAssetReference() const noexcept {
        return femaleReference;
    }
    void SetMaleAtlasedSpriteAssetReference(AtlasedSpriteReference reference) {
        maleReference = std::move(reference);
    }
    void SetFemaleAtlasedSpriteAssetReference(AtlasedSpriteReference reference) {
        femaleReference = std::move(reference);
    }

    void ReadData(const nlohmann::json& data) override;

private:
    AtlasedSpriteReference maleReference;
    AtlasedSpriteReference femaleReference;
};

// A card pack as a product: its name is the pack's id.
class GachaProduct final : public CorvaProduct {
public:
    static constexpr const char* TypeName = "GachaProduct";

    // The flat picture of the pack's visual set; null when the pack, its
    // visual set or the picture is missing.
    [[nodiscard]] Platform::SpritePtr SingleProductSprite() const override;
};

// A product with a second picture of a pile of it. Data adds
// {"stackProductAssetReference": <reference>}.
class StackProduct final : public CorvaProduct {
public:
    static constexpr const char* TypeName = "StackProduct";

    [[nodiscard]] Platform::SpritePtr StackProductSprite() const;
    [[nodiscard]] const AtlasedSpriteReference& StackProductAssetReference() const noexcept {
        return stackProductAssetReference;
    }
    void SetStackProductAssetReference(AtlasedSpriteReference reference) {
        stackProductAssetReference = std::move(reference);
    }

    void ReadData(const nlohmann::json& data) override;

private:
    AtlasedSpriteReference stackProductAssetReference;
};

// A list of product assets. Every list enabled in an engine adds its items,
// in order, to the one application-wide registry by asset name: the first
// product of a name stays, later ones are skipped, nothing is removed. A
// product whose engine is gone reads as absent. Main thread.
class CorvaProducts final : public Platform::Assets::DataAssetCollection {
public:
    static constexpr const char* TypeName = "CorvaProducts";
    static constexpr const char* BundledIdentifier = "c0a7a9b2f3d04c1e9b5a7d2e8f1c0b58";

    // Builds the list `identifier` (which enables it and fills the
    // registry); false when no such list is known.
    static bool Load(const std::string& identifier = BundledIdentifier);

    // The product registered under `name`; null when there is none.
    [[nodiscard]] static CorvaProduct* GetItem(const std::string& name);
    // The product registered under `name` when it is a T; null otherwise.
    template <class T>
    [[nodiscard]] static T* GetItem(const std::string& name) {
        return dynamic_cast<T*>(GetItem(name));
    }
    // Every registered product, in registration order.
    [[nodiscard]] static std::vector<CorvaProduct*> Values();

    // Adds this list's items to the registry (the enable hook calls it).
    void Initialize();

    static void ResetForTests();

protected:
    void OnEnable() override;
};

// Registers the product and product-list kinds with the data-asset registry.
// Idempotent.
void RegisterProductDataAssetTypes();

}  // namespace Corvalis::Commerce
