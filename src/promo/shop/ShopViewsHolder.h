#pragma once

#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/routines/Enumerator.h"
#include "platform/ui/ScrollView.h"
#include "platform/util/EventSource.h"
#include "promo/engine/OfferConfig.h"
#include "promo/shop/ShopModel.h"

namespace Platform {
class CanvasGroup;
}

namespace Orvex::PromoSystem {
class IOfferDependent;
class IPromoSetComponent;
class Offer;
}  // namespace Orvex::PromoSystem

namespace Orvex::Shop {

class ShopDisplayComponent;

// The views of one slot of the shop list. The scroll view owns its holders;
// a holder shares the model it shows with the list's item list (the model
// may leave the list while the holder waits out of sight). Main thread only.
class ShopViewsHolder : public Platform::ItemViewsHolder {
public:
    // The item the holder shows; null before the first.
    std::shared_ptr<::Orvex::Shop::ShopModel> ShopModel;
    // The holder has presented an item: a holder shows impressions and
    // marks displays shown only for its first item.
    bool Shown = false;

    // Gives the holder an item (the first time and after recycling).
    virtual void UpdateViewsHolder(std::shared_ptr<::Orvex::Shop::ShopModel> model);
    // True when `model` comes from the same template as the current model (equal Id).
    [[nodiscard]] bool CanPresentModelType(const ::Orvex::Shop::ShopModel& model) const noexcept;
};

// The views holder of an item with offers.
class PromoViewsHolder : public ShopViewsHolder {
public:
    // `list` owns the scroll view that owns the holder, so it outlives it.
    explicit PromoViewsHolder(ShopDisplayComponent& list) noexcept : PromotionComponent(&list) {}

    ShopDisplayComponent* const PromotionComponent;

    // Sets the model, then presents its offers.
    void UpdateViewsHolder(std::shared_ptr<::Orvex::Shop::ShopModel> model) override;
    virtual void ProcessPromotions() = 0;

    // The fade-in of an offer's views, a per-frame routine of the list: no
    // canvas group: nothing; no promo set, or one already ready: alpha 1;
    // otherwise alpha 0 until the set is ready, then from the end of that
    // frame alpha grows by 5 × frame time per frame (0.2 s) up to 1.
    static Platform::Enumerator ShowLayout(
        Platform::Handle<Platform::CanvasGroup> canvasGroup,
        Platform::Handle<PromoSystem::IPromoSetComponent> promoSetComponent);

protected:
    // The shown step: unless the holder was Shown, marks the offer's display
    // of `displayType` shown, makes offer and type the list's current ones
    // and sends an impression when the list says so.
    void SetOfferShownAndSendAnalytics(PromoSystem::Offer& offer, PromoSystem::DisplayType displayType,
                                       bool shown);
    // The layout step: fills the promo set from the offer's display sets and
    // gives the offer to every offer-dependent view.
    static void SetLayout(PromoSystem::Offer& offer, PromoSystem::DisplayType displayType,
                          PromoSystem::IPromoSetComponent* promoSetComponent,
                          const std::vector<Platform::Handle<PromoSystem::IOfferDependent>>& offerDependents);
    // The three steps for one offer, the fade-in started on the list.
    void PresentOffer(PromoSystem::Offer* offer,
                      const Platform::Handle<PromoSystem::IPromoSetComponent>& promoSet,
                      const std::vector<Platform::Handle<PromoSystem::IOfferDependent>>& offerDependents,
                      const Platform::Handle<Platform::CanvasGroup>& canvasGroup);
    // The action step for every action button under `root`: its promotion
    // component becomes the list, and before its action runs the list's
    // current offer and display type name that offer and this item's type.
    // Returns the buttons' subscriptions, which the caller keeps exactly as
    // long as the views under `root`.
    [[nodiscard]] std::vector<Platform::Subscription> ProcessActionComponents(Platform::GameObject& root);

public:
    // The action-button subscriptions the holder keeps: one per action
    // button of the views it holds now.
    [[nodiscard]] virtual std::size_t ActionSubscriptionCount() const noexcept {
        return actionSubscriptions.size();
    }

protected:
    std::vector<Platform::Subscription> actionSubscriptions;
};

// Shows one offer card (SimpleLayoutModel).
class SimpleLayoutViewsHolder final : public PromoViewsHolder {
public:
    using PromoViewsHolder::PromoViewsHolder;

    // The first promo set on the root or below, every offer-dependent view,
    // the first canvas group; then the action step.
    void CollectViews() override;
    void ProcessPromotions() override;

    Platform::Handle<PromoSystem::IPromoSetComponent> promoSetComponent;
    std::vector<Platform::Handle<PromoSystem::IOfferDependent>> offerDependents;
    Platform::Handle<Platform::CanvasGroup> canvasGroup;
};

// Shows a grid of offer cards (GridLayoutModel): one child object per
// offer under the node of the grid layout inside the root.
class GridLayoutViewsHolder final : public PromoViewsHolder {
public:
    // The children are made from `model`'s child templates when the views are collected.
    GridLayoutViewsHolder(ShopDisplayComponent& list, std::shared_ptr<GridLayoutModel> model) noexcept;

    void CollectViews() override;
    // Presents every child's offer in order. A model whose child templates
    // are not the ones the holder made (another grid, or offers removed
    // while out of sight) has the children made again first.
    void ProcessPromotions() override;
    // Destroys the child object at `index` and drops entry `index` of the
    // four lists; an index outside them changes nothing.
    void RemoveOfferAtIndex(int index);
    [[nodiscard]] std::size_t ActionSubscriptionCount() const noexcept override;

    std::vector<Platform::Handle<Platform::GameObject>> layoutObjectsList;
    std::vector<Platform::Handle<PromoSystem::IPromoSetComponent>> promoSetComponentsList;
    std::vector<std::vector<Platform::Handle<PromoSystem::IOfferDependent>>> offerDependentsList;
    std::vector<Platform::Handle<Platform::CanvasGroup>> canvasGroupsList;
    Platform::Handle<Platform::GameObject> gridLayoutTransform;

private:
    void MakeChildren(const GridLayoutModel& model);
    void DestroyChildren();

    // The model the views were collected for, and the templates the children were made from.
    std::shared_ptr<GridLayoutModel> initialModel;
    std::vector<Platform::Handle<Platform::GameObject>> childTemplates;
    // The action-button subscriptions of each child, released with it.
    std::vector<std::vector<Platform::Subscription>> childActionSubscriptions;
};

// Shows a separator; nothing to fill.
class SeparatorViewsHolder final : public ShopViewsHolder {};

// Shows a spacer; nothing to fill.
class SimpleLayoutBackgroundPaddingViewsHolder final : public ShopViewsHolder {};

}  // namespace Orvex::Shop
