/*
 * Keeps the shop invisible through its canvas group's alpha until OnShopInitialized is raised,
 * with the subscription held from Awake to OnDestroy.
 */
#include "promo/shop/PlaceholderShopManager.h"

namespace Orvex::Shop {

void PlaceholderShopManager::Awake() {
    showShop = OnShopInitialized.Subscribe([this] { ShowShop(); });
    if (Platform::CanvasGroup* group = canvasGroup.Get(); group != nullptr && group->Alpha() != 0)
        group->SetAlpha(0);
}

void PlaceholderShopManager::OnDestroy() {
    ShopManager::OnDestroy();
    showShop.Reset();
}

void PlaceholderShopManager::ShowShop() {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
}

}  // namespace Orvex::Shop
