/*
 * Runs the shop window from setup to exit, and the button that enters the shop. Setup waits for
 * product registration, starts the shop manager found among the children and then sets the banner.
 * While the window is entered, each completed purchase sets the banner again, since a purchase may
 * change the validator's answer. Services are optional pointers, tested before use.
 */
#include "windows/menus/ShopWindow.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "promo/shop/ShopManager.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "windows/menus/ShopSeams.h"

namespace Corvalis::UI {

void ShopWindow::Inject(Platform::DiContainer& container) {
    UIFoundationComponent::Inject(container);
    Construct(container.TryResolve<IShopPurchaseEvents>(), container.TryResolve<IInterstitialAdsLocator>());
}

// Both parameters are taken by value, so the coroutine owns them and they stay valid across the
// wait for registration.
Platform::Task<void> ShopWindow::SetupAsync(Orvex::Shop::ShopRedirectOptions redirectOptions,
                                            std::function<void()> onShopInitialized) {
    if (purchases_ != nullptr) co_await purchases_->RegisterInAppProductsAsync();
    if (auto* shop = GetGameObject()->GetComponentInChildren<Orvex::Shop::ShopManager>(true)) {
        // Subscribing comes before InitializeShop so that an event raised during that call still
        // reaches the callback. The subscription is kept in a member, as a local one would end
        // with this block.
        if (onShopInitialized)
            shopInitialized_ = shop->OnShopInitialized.Subscribe(std::move(onShopInitialized));
        (void)shop->InitializeShop(redirectOptions);
    }
    SetupInterstitialBanner();
}

void ShopWindow::SetupInterstitialBanner() {
    if (ads_ == nullptr) return;
    IInterstitialBannerValidator* validator = ads_->GameInterstitialValidatorOrNull();
    if (validator == nullptr) return;
    if (Platform::GameObject* banner = interstitialsBanner.Get())
        banner->SetActive(validator->CanShowBanner());
}

Platform::Task<void> ShopWindow::OnUIEnter() {
    // The handler captures this, so the subscription is held in a member and must not outlive the
    // window.
    if (purchases_ != nullptr)
        purchaseComplete_ = purchases_->OnPurchaseComplete([this] { SetupInterstitialBanner(); });
    if (Platform::GameObject* area = popupPromotionComponent.Get()) area->SetActive(true);
    // The flag is cleared only if the manager exists and already holds a shop notification;
    // otherwise entry goes on without touching it.
    if (auto* notifications = Orvex::UI::InGameNotificationManager::Instance();
        notifications != nullptr &&
        notifications->GetNotification(Orvex::UI::InGameNotificationType::ShopNotification) != nullptr)
        notifications->SetNotify(Orvex::UI::InGameNotificationType::ShopNotification, false);
    return UIFoundationComponent::OnUIEnter();
}

Platform::Task<void> ShopWindow::OnUIExit(bool fromTopOfStack) {
    // Assigning an empty subscription drops the one made on entry, so later purchases no longer
    // reach the banner through it.
    purchaseComplete_ = {};
    if (Platform::GameObject* area = popupPromotionComponent.Get()) area->SetActive(false);
    return UIFoundationComponent::OnUIExit(fromTopOfStack);
}

bool ShopWindow::TryCustomBackButtonBehaviour() {
    if (auto* shop = GetGameObject()->GetComponentInChildren<Orvex::Shop::ShopManager>(true))
        shop->ExitShop();
    return true;
}

void OpenShopOnClick::Inject(Platform::DiContainer& container) {
    Construct(container.TryResolve<IShopEntry>());
}

void OpenShopOnClick::OnClick() {
    if (shop_ != nullptr) (void)shop_->EnterShopAsync();
}

}  // namespace Corvalis::UI
