#pragma once

#include "platform/tasks/Task.h"
#include "promo/engine/OfferConfig.h"

namespace Orvex::PromoSystem {

class IPromotionComponent;
class Offer;

// What a promotion component asks of the data binder at the root of an
// offer's layout (the promo set component implements it). Main thread only.
class IPromoSetComponent {
public:
    virtual ~IPromoSetComponent() = default;
    // Fills the layout from the sets of the offer's display of `displayType`
    // and reloads every piece it touched; with `shouldCheckIfSetIsReady` the
    // task waits for all reloads (and SetIsReady then says whether all
    // succeeded). A component starts it without awaiting it; a failure
    // reaches the task layer's unobserved-failure handler.
    virtual Platform::Task<void> ProcessPromoSet(Offer& offer, DisplayType displayType,
                                                 bool shouldCheckIfSetIsReady) = 0;
    // The last fill has finished and every reload reported success.
    [[nodiscard]] virtual bool SetIsReady() const = 0;
};

// What a promotion component tells an action button of a layout it
// instantiated: the component that shows the layout (borrowed; the
// component outlives its layouts, which it destroys).
class IActionComponent {
public:
    virtual ~IActionComponent() = default;
    virtual void SetPromotionComponent(IPromotionComponent* component) = 0;
};

}  // namespace Orvex::PromoSystem
