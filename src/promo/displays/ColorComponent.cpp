/*
 * Registers the colour setter and tints an image on reload; Awake and the reload both go through
 * TakeImage, so the alpha is captured before the first tint.
 */
#include "promo/displays/ColorComponent.h"

#include "promo/displays/OwnComponent.h"

namespace Orvex::PromoSystem {

const UI::ReloadableSetters& ColorComponent::Setters() const {
    static const UI::ReloadableSetters setters = UI::ReloadableSetters(ReloadableComponent::Setters())
                                                     .Add("SetColorValues", &ColorComponent::SetColorValues);
    return setters;
}

void ImageColorComponent::Awake() { (void)TakeImage(); }

Platform::Image* ImageColorComponent::TakeImage() {
    Platform::Image* image = OwnComponent(*this, image_);
    // Captured once, because a later call would read back an alpha that SetColor has already
    // written.
    if (image != nullptr && !originalAlpha_) originalAlpha_ = image->GetColor().a;
    return image;
}

Platform::Task<bool> ImageColorComponent::ReloadComponentAsync() {
    if (Platform::Image* image = TakeImage()) {
        // TakeImage returned an image, so originalAlpha_ holds a value here.
        image->SetColor({color.r, color.g, color.b, keepOriginalAlpha ? *originalAlpha_ : color.a});
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Orvex::PromoSystem
