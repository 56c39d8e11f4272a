/*
 * Shows loaded assets on the image of each component's own node. Awake looks the image up early
 * and subscribes to the load event; the handler passes the asset to the component's setter, which
 * writes it into the image, or clears it when the asset is null. OnDestroy ends the subscription
 * before the base class tears down.
 */
#include "promo/displays/ImageAssetComponents.h"

#include "promo/displays/OwnComponent.h"

namespace Orvex::PromoSystem {

void ImageMaterialAssetComponent::Awake() {
    (void)OwnComponent(*this, image_);
    loaded_ =
        OnAssetSuccessfullyLoaded.Subscribe([this](const AssetPtr& material) { SetMaterial(material); });
}

void ImageMaterialAssetComponent::OnDestroy() {
    // Dropped first because the handler captures `this` and must not run on a component being
    // destroyed.
    loaded_.Reset();
    AssetComponent::OnDestroy();
}

void ImageMaterialAssetComponent::SetMaterial(const AssetPtr& material) {
    if (Platform::Image* image = OwnComponent(*this, image_)) {
        image->SetMaterial(material != nullptr ? material->Material() : nullptr);
    }
}

void SpriteAssetComponent::Awake() {
    (void)OwnComponent(*this, image_);
    loaded_ = OnAssetSuccessfullyLoaded.Subscribe([this](const AssetPtr& sprite) { SetSprite(sprite); });
}

void SpriteAssetComponent::OnDestroy() {
    loaded_.Reset();
    AssetComponent::OnDestroy();
}

void SpriteAssetComponent::SetSprite(const AssetPtr& sprite) {
    if (Platform::Image* image = OwnComponent(*this, image_)) {
        image->SetSprite(sprite != nullptr ? sprite->Sprite() : nullptr);
    }
}

const UI::ReloadableSetters& SpriteAtlasAssetComponent::Setters() const {
    // Built on the first call and shared by all instances. The base table is called by its class
    // name, since a plain Setters() would enter this override again.
    static const UI::ReloadableSetters setters =
        UI::ReloadableSetters(AssetComponentBase::Setters())
            .Add("SetAtlasSpriteName", &SpriteAtlasAssetComponent::SetAtlasSpriteName);
    return setters;
}

void SpriteAtlasAssetComponent::Awake() {
    (void)OwnComponent(*this, image_);
    loaded_ = OnAssetSuccessfullyLoaded.Subscribe([this](const AssetPtr& atlas) { SetSprite(atlas); });
}

void SpriteAtlasAssetComponent::OnDestroy() {
    loaded_.Reset();
    AssetComponent::OnDestroy();
}

void SpriteAtlasAssetComponent::SetSprite(const AssetPtr& atlas) {
    Platform::Image* image = OwnComponent(*this, image_);
    if (image == nullptr) return;
    const auto& sprites = atlas != nullptr ? atlas->Atlas() : nullptr;
    // The name is read when the atlas is applied, so SetAtlasSpriteName alone changes nothing on
    // screen.
    image->SetSprite(sprites != nullptr ? sprites->GetSprite(atlasSpriteName) : nullptr);
}

}  // namespace Orvex::PromoSystem
