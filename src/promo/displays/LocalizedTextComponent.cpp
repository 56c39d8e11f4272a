#include "promo/displays/LocalizedTextComponent.h"

#include <array>

#include "promo/displays/OwnComponent.h"
#include "promo/displays/ViewText.h"

namespace Orvex::PromoSystem {

namespace {

constexpr std::array<PromoSetter, 1> Setters = {
    MakePromoSetter<&LocalizedTextComponent::SetBaseTag>("SetBaseTag"),
};

constexpr std::array<PromoSetter, 1> CompositeSetters = {
    MakePromoSetter<&CompositeTextroComponent::SetCompositeTag>("SetCompositeTag"),
};

}  // namespace

const PromoSetter* LocalizedTextComponent::FindPromoSetter(std::string_view name) const {
    return FindIn(Setters, name);
}

Platform::Task<bool> LocalizedTextComponent::ReloadComponentAsync() {
    std::string text = LocalizedIf(baseTag, localizeString);
    if (!formattedString.empty()) text = PlaceIntoTemplate(formattedString, text);
    SetLocalizedComponentText(std::move(text));
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

void LocalizedTextroComponent::SetLocalizedComponentText(std::string text) {
    if (Platform::RichText* label = OwnComponent(*this, label_)) label->SetText(std::move(text));
}

void LocalizedPlainTextComponent::SetLocalizedComponentText(std::string text) {
    if (Platform::UiText* label = OwnComponent(*this, label_)) label->SetText(std::move(text));
}

const PromoSetter* CompositeTextroComponent::FindPromoSetter(std::string_view name) const {
    if (const PromoSetter* own = FindIn(CompositeSetters, name)) return own;
    return LocalizedTextComponent::FindPromoSetter(name);
}

void CompositeTextroComponent::SetLocalizedComponentText(std::string text) {
    const std::string composite = LocalizedIf(compositeTag, localizeString);
    if (Platform::RichText* label = OwnComponent(*this, label_)) label->SetText(PlaceIntoTemplate(composite, text));
}

}  // namespace Orvex::PromoSystem
