#pragma once

#include "monetization/purchases/PurchaseCompleteModel.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "promo/displays/PromoSetComponent.h"

namespace Orvex::PurchaseComplete {

class PurchaseCompleteListView;

// The views of one card: a copy of its layout's template under the list's
// content, the promo set component that fills it and the canvas group that
// fades it in (each the first found in the card's tree, active or not;
// either may be absent). Owned by the list view.
class PurchaseCompleteViewsHolder final : public Platform::ItemViewsHolder {
public:
    // Per unit of frame time, the fade-in adds this much opacity: a card
    // fades in over about 0.2 seconds.
    static constexpr float FadeInSpeed = 5.0f;

    // The model the card shows now.
    PurchaseCompleteModel purchaseCompleteModel;
    Platform::Handle<PromoSystem::PromoSetComponent> promoSetComponent;
    Platform::Handle<Platform::CanvasGroup> canvasGroup;

    void CollectViews() override;

    // Whether the card's views can show `model`: both come from the same
    // layout template.
    [[nodiscard]] bool CanPresentModelType(const PurchaseCompleteModel& model) const noexcept {
        return purchaseCompleteModel.Id == model.Id;
    }

    // Fills the card from `configuration` (SetLayout) and starts its fade-in
    // (ShowLayout) as a routine of `listView`, which must be active.
    void ProcessPurchaseCompleteLayouts(PurchaseCompleteListView& listView,
                                        const PurchaseCompleteConfigurationData& configuration);
    // Hands the configuration's sets to the card's promo set component, when
    // it has one. The fill is not awaited: a failure reaches the task
    // layer's unobserved-failure handler and leaves the set not ready.
    void SetLayout(const PurchaseCompleteConfigurationData& configuration);

    // The fade-in of one card: without a canvas group nothing happens;
    // without a promo set component, or with a set already ready, the card
    // is opaque at once. Otherwise it is transparent until the set is ready,
    // and from the end of that frame on its opacity grows by FadeInSpeed
    // times each frame's duration until it is exactly 1. Ends early when the
    // card's views are destroyed.
    static Platform::Enumerator ShowLayout(
        Platform::Handle<Platform::CanvasGroup> canvasGroup,
        Platform::Handle<PromoSystem::PromoSetComponent> promoSetComponent);
};

}  // namespace Orvex::PurchaseComplete
