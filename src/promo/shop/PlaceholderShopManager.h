#pragma once

#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/util/EventSource.h"
#include "promo/shop/ShopManager.h"

namespace Orvex::Shop {

// A shop that stays hidden (its canvas group at alpha 0) until built; its
// tabs follow neither the scrolling nor removed sections.
class PlaceholderShopManager : public ShopManager {
public:
    Platform::Handle<Platform::CanvasGroup> canvasGroup;

    void ShowShop();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Platform::Subscription showShop;
};

}  // namespace Orvex::Shop
