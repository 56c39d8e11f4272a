#pragma once

#include <string>

#include "platform/assets/AssetTypes.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/util/EventSource.h"
#include "promo/displays/AssetComponent.h"

namespace Orvex::PromoSystem {

// The asset view components that dress the image on their own node: each
// applies the asset of the newest request when it arrives (AssetComponent).
// The image is taken when the component comes alive. Main thread only.

// The image's material.
class ImageMaterialAssetComponent final : public AssetComponent<Platform::Assets::MaterialAsset> {
public:
    void SetMaterial(const AssetPtr& material);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::Image> image_;
    Platform::Subscription loaded_;
};

// The image's sprite.
class SpriteAssetComponent final : public AssetComponent<Platform::Assets::SpriteAsset> {
public:
    void SetSprite(const AssetPtr& sprite);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Handle<Platform::Image> image_;
    Platform::Subscription loaded_;
};

// The image's sprite: the one named `atlasSpriteName` in the loaded atlas
// (none when the atlas holds no sprite of that name).
class SpriteAtlasAssetComponent final : public AssetComponent<Platform::Assets::SpriteAtlasAsset> {
public:
    // Setter for sets.
    void SetAtlasSpriteName(std::string value) { atlasSpriteName = std::move(value); }
    void SetSprite(const AssetPtr& atlas);

    // SetAssetName, SetAssetBundleName, SetAtlasSpriteName.
    [[nodiscard]] const UI::ReloadableSetters& Setters() const override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string atlasSpriteName;
    Platform::Handle<Platform::Image> image_;
    Platform::Subscription loaded_;
};

}  // namespace Orvex::PromoSystem
