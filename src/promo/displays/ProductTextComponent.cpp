#include "promo/displays/ProductTextComponent.h"

#include <array>

#include "promo/displays/OwnComponent.h"
#include "promo/displays/ViewText.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

constexpr std::array<PromoSetter, 2> Setters = {
    MakePromoSetter<&ProductTextComponent::SetProductId>("SetProductId"),
    MakePromoSetter<&ProductTextComponent::SetTransactionId>("SetTransactionId"),
};

}  // namespace

const PromoSetter* ProductTextComponent::FindPromoSetter(std::string_view name) const {
    return FindIn(Setters, name);
}

Platform::Task<bool> ProductTextComponent::ReloadComponentAsync() {
    const std::string textTemplate = LocalizedIf(originalString, localizeString);
    ProductInfoDelegate* productInfo = PromoManager::ProductInfoDelegate();
    const std::string text = productInfo != nullptr ? productInfo->Execute(operation, productId, transactionId) : "";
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
