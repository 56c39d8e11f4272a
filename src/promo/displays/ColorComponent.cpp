#include "promo/displays/ColorComponent.h"

#include <array>

#include "promo/displays/OwnComponent.h"

namespace Orvex::PromoSystem {

namespace {

constexpr std::array<PromoSetter, 1> Setters = {
    MakePromoSetter<&ColorComponent::SetColorValues>("SetColorValues"),
};

}  // namespace

const PromoSetter* ColorComponent::FindPromoSetter(std::string_view name) const { return FindIn(Setters, name); }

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
