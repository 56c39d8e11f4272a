/*
 * Builds a product or transaction text and writes it to a label. A reload resolves the template,
 * asks the product-info hook for the text with the ids stored at that moment, and passes the
 * combined result to the subclass's SetComponentText. Ids set after a reload show only on the next
 * one.
 */
#include "promo/displays/ProductTextComponent.h"

#include "promo/displays/OwnComponent.h"
#include "promo/displays/ViewText.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

const UI::ReloadableSetters& ProductTextComponent::Setters() const {
    static const UI::ReloadableSetters setters =
        UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetProductId", &ProductTextComponent::SetProductId)
            .Add("SetTransactionId", &ProductTextComponent::SetTransactionId);
    return setters;
}

Platform::Task<bool> ProductTextComponent::ReloadComponentAsync() {
    const std::string textTemplate = LocalizedIf(originalString, localizeString);
    ProductInfoDelegate* productInfo = PromoManager::ProductInfoDelegate();
    // Without a registered hook the text is empty, which clears the label below.
    const std::string text =
        productInfo != nullptr ? productInfo->Execute(operation, productId, transactionId) : "";
    // Tested before the template so that no half-filled phrase shows: "Only {0}" with "4.99" gives
    // "Only 4.99", but with no text the label is blank.
    if (text.empty()) {
        SetComponentText("");
    } else if (textTemplate.empty()) {
        SetComponentText(text);
    } else {
        SetComponentText(PlaceIntoTemplate(textTemplate, text));
    }
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

void ProductTextroComponent::SetComponentText(std::string localizedText) {
    if (Platform::RichText* label = OwnComponent(*this, label_)) label->SetText(std::move(localizedText));
}

void ProductPlainTextComponent::SetComponentText(std::string localizedText) {
    if (Platform::UiText* label = OwnComponent(*this, label_)) label->SetText(std::move(localizedText));
}

}  // namespace Orvex::PromoSystem
