/*
 * Finds a card's promo set and canvas group, starts filling the set and fades the card in when it
 * is ready. The fill and the fade run separately and meet only through the set's readiness. The
 * routine may outlast the card's views, so it holds weak handles to them.
 */
#include "monetization/purchases/PurchaseCompleteViewsHolder.h"

#include <algorithm>

#include "monetization/purchases/PurchaseCompleteListView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace Orvex::PurchaseComplete {

void PurchaseCompleteViewsHolder::CollectViews() {
    ItemViewsHolder::CollectViews();
    Platform::GameObject* root = Root();
    promoSetComponent = Platform::Handle<PromoSystem::PromoSetComponent>(
        root != nullptr ? root->GetComponentInChildren<PromoSystem::PromoSetComponent>(true) : nullptr);
    canvasGroup = Platform::Handle<Platform::CanvasGroup>(
        root != nullptr ? root->GetComponentInChildren<Platform::CanvasGroup>(true) : nullptr);
}

void PurchaseCompleteViewsHolder::ProcessPurchaseCompleteLayouts(
    PurchaseCompleteListView& listView, const PurchaseCompleteConfigurationData& configuration) {
    // The fill starts first, so that ShowLayout's opening readiness test comes after it.
    SetLayout(configuration);
    listView.StartCoroutine(ShowLayout(canvasGroup, promoSetComponent));
}

void PurchaseCompleteViewsHolder::SetLayout(const PurchaseCompleteConfigurationData& configuration) {
    if (PromoSystem::PromoSetComponent* promoSet = promoSetComponent.Get()) {
        Platform::Task<void> fill = promoSet->ProcessPromoSet(configuration.ConfigurationData);
        (void)fill;
    }
}

Platform::Enumerator PurchaseCompleteViewsHolder::ShowLayout(
    Platform::Handle<Platform::CanvasGroup> canvasGroup,
    Platform::Handle<PromoSystem::PromoSetComponent> promoSetComponent) {
    Platform::CanvasGroup* group = canvasGroup.Get();
    if (group == nullptr) co_return;
    const PromoSystem::PromoSetComponent* promoSet = promoSetComponent.Get();
    if (promoSet == nullptr || promoSet->SetIsReady()) {
        group->SetAlpha(1.0f);
        co_return;
    }
    group->SetAlpha(0.0f);
    co_yield Platform::WaitUntil([promoSetComponent] {
        const PromoSystem::PromoSetComponent* set = promoSetComponent.Get();
        // A destroyed set counts as ready, or the wait would never end.
        return set == nullptr || set->SetIsReady();
    });
    co_yield Platform::WaitForEndOfFrame{};
    float opacity = 0.0f;
    for (;;) {
        // Looked up again on each pass, as the card may have been destroyed during the yield.
        group = canvasGroup.Get();
        if (group == nullptr || group->Alpha() == 1.0f) co_return;
        // The clamp makes the last value exactly 1, which the test above needs to stop. At 0.05
        // seconds a frame the step is 0.25, so alpha goes 0, 0.25, 0.5, 0.75, 1 and the next pass
        // ends.
        group->SetAlpha(std::clamp(opacity, 0.0f, 1.0f));
        opacity += FadeInSpeed * Platform::Time::DeltaTime();
        co_yield nullptr;
    }
}

}  // namespace Orvex::PurchaseComplete
