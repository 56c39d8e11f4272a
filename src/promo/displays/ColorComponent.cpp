#include "promo/displays/ColorComponent.h"

#include "promo/displays/OwnComponent.h"

namespace Orvex::PromoSystem {

const UI::ReloadableSetters& ColorComponent::Setters() const {
    static const UI::ReloadableSetters setters =
        UI::ReloadableSetters(ReloadableComponent::Setters()).Add("SetColorValues", &ColorComponent::SetColorValues);
    return setters;
}

void ImageColorComponent::Awake() {
    if (Platform::Image* image = OwnComponent(*this, image_)) originalAlpha_ = image->GetColor().a;
}

Platform::Task<bool> ImageColorComponent::ReloadComponentAsync() {
    if (Platform::Image* image = OwnComponent(*this, image_)) {
        image->SetColor({color.r, color.g, color.b, keepOriginalAlpha ? originalAlpha_ : color.a});
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

}  // namespace Orvex::PromoSystem
