/*
 * Carries a transaction id through to filled cards: the promotion hook gives the product ids, the
 * popup may be narrowed for their number, and the list is readied and then loaded with this
 * class's key test. Without a list the work stops before loading and no event is raised.
 * OnValidate corrects the width setting that the narrowing relies on.
 */
#include "monetization/purchases/PurchaseCompleteManager.h"

#include <optional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PurchaseComplete {

void PurchaseCompleteManager::InitializePurchaseComplete(const std::string& transactionId) {
    std::vector<std::string> productIds;
    if (PromoSystem::ProductInfoDelegate* products = PromoSystem::PromoManager::ProductInfoDelegate()) {
        std::optional<std::vector<std::string>> found = products->GetTransactionProductIds(transactionId);
        // With no result the ids stay empty; the list is still reset, and the event is still
        // raised with no cards.
        if (found) productIds = std::move(*found);
    }
    if (shouldToggleSizeWithNumberOfCards) AdjustPopupSize(static_cast<int>(productIds.size()));

    PurchaseCompleteListView* list = purchaseCompleteListView.Get();
    if (list == nullptr) {
        Platform::Log::Error("Purchase complete: the card list is not set; transaction '" + transactionId +
                             "' shows no cards.");
        return;
    }
    list->Initialize();
    list->LoadLayouts(transactionId, productIds,
                      [this](const std::string& key, const std::string& productId) {
                          // The call is virtual, so a derived class's test is used. Capturing
                          // `this` is enough because the list calls the function only within
                          // LoadLayouts and does not keep it.
                          return LoadLayoutsEvaluation(key, productId);
                      });
    OnPurchaseCompleteInitialized.Raise();
}

void PurchaseCompleteManager::ExitPurchaseComplete() {
    if (PurchaseCompleteListView* list = purchaseCompleteListView.Get())
        list->GetGameObject()->SetActive(false);
}

bool PurchaseCompleteManager::LoadLayoutsEvaluation(const std::string& configurationKey,
                                                    const std::string& productId) {
    // Case matters, and an empty key fits each product, since find then returns 0.
    return productId.find(configurationKey) != std::string::npos;
}

void PurchaseCompleteManager::AdjustPopupSize(int cardCount) {
    Platform::RectTransform* background = backgroundTransform.Get();
    PurchaseCompleteListView* list = purchaseCompleteListView.Get();
    if (background == nullptr || list == nullptr) return;
    const Platform::GameObject* layoutTemplate =
        list->purchaseCompleteParameters.DefaultConfigurationData().LayoutTemplate();
    if (layoutTemplate == nullptr) return;
    const auto* listRect = list->GetComponent<Platform::RectTransform>();
    const float listWidthOffset = listRect != nullptr ? listRect->sizeDelta.x : 0.0f;
    const float cardsWidth =
        PurchaseCompleteListView::TemplateWidth(layoutTemplate) * static_cast<float>(cardCount);
    // With a narrow width of 800, an offset of -100 and cards 300 wide, two cards need 600, less
    // than 700, so the background is set to 800; three need 900 and it stays as it is.
    if (narrowVersionWidth + listWidthOffset > cardsWidth) background->sizeDelta.x = narrowVersionWidth;
}

void PurchaseCompleteManager::OnValidate() {
    const PurchaseCompleteListView* list = purchaseCompleteListView.Get();
    if (list == nullptr ||
        list->purchaseCompleteParameters.DefaultConfigurationData().LayoutTemplate() == nullptr) {
        Platform::Log::Error(MissingDefaultTemplateError);
    }
    const Platform::RectTransform* background = backgroundTransform.Get();
    if (!shouldToggleSizeWithNumberOfCards || background == nullptr) return;
    const float currentWidth = background->Size().x;
    // A setting of 800 on a background 750 wide becomes 749.
    if (narrowVersionWidth >= currentWidth) {
        narrowVersionWidth = currentWidth - 1.0f;
        Platform::Log::Error(MinimumWidthError);
    }
}

}  // namespace Orvex::PurchaseComplete
