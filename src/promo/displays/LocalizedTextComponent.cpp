/*
 * Turns localization tags into label text. A reload resolves the base tag, places it into the
 * optional template and hands the result to the subclass's SetLocalizedComponentText, which writes
 * it to its own kind of label. Tags must be set before the reload, because setters only store
 * them.
 */
#include "promo/displays/LocalizedTextComponent.h"

#include "promo/displays/OwnComponent.h"
#include "promo/displays/ViewText.h"

namespace Orvex::PromoSystem {

const UI::ReloadableSetters& LocalizedTextComponent::Setters() const {
    static const UI::ReloadableSetters setters = UI::ReloadableSetters(ReloadableComponent::Setters())
                                                     .Add("SetBaseTag", &LocalizedTextComponent::SetBaseTag);
    return setters;
}

Platform::Task<bool> LocalizedTextComponent::ReloadComponentAsync() {
    std::string text = LocalizedIf(baseTag, localizeString);
    // With "Get {0}" as template and a tag that resolves to "Gold", the label receives "Get Gold".
    if (!formattedString.empty()) text = PlaceIntoTemplate(formattedString, text);
    SetLocalizedComponentText(std::move(text));
    // Reported even when the node has no label and the text was dropped.
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

void LocalizedTextroComponent::SetLocalizedComponentText(std::string text) {
    if (Platform::RichText* label = OwnComponent(*this, label_)) label->SetText(std::move(text));
}

void LocalizedPlainTextComponent::SetLocalizedComponentText(std::string text) {
    if (Platform::UiText* label = OwnComponent(*this, label_)) label->SetText(std::move(text));
}

const UI::ReloadableSetters& CompositeTextroComponent::Setters() const {
    static const UI::ReloadableSetters setters =
        UI::ReloadableSetters(LocalizedTextComponent::Setters())
            .Add("SetCompositeTag", &CompositeTextroComponent::SetCompositeTag);
    return setters;
}

void CompositeTextroComponent::SetLocalizedComponentText(std::string text) {
    // One flag governs both tags. A base text "Get Gold" in the composite "{0} now" gives "Get
    // Gold now".
    const std::string composite = LocalizedIf(compositeTag, localizeString);
    if (Platform::RichText* label = OwnComponent(*this, label_))
        label->SetText(PlaceIntoTemplate(composite, text));
}

}  // namespace Orvex::PromoSystem
