#pragma once

#include <functional>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "promo/shop/ShopRedirectOptions.h"
#include "ui/UICanvasBasedUIComponent.h"
#include "ui/widgets/BindActionToButton.h"

namespace Platform {
class Button;
class GameObject;
}  // namespace Platform

namespace Corvalis::UI {

class IInterstitialAdsLocator;
class IShopEntry;
class IShopPurchaseEvents;

// The shop window (registry entry Shop): hosts the promotion shop (the
// ShopManager among its children) and the interstitial-ads banner. Services
// come through the container (none: that part is skipped). The references
// are set in the template and held weakly.
class ShopWindow final : public Orvex::UI::UIFoundationComponent {
public:
    Platform::Handle<Platform::GameObject> popupPromotionComponent;
    Platform::Handle<Platform::GameObject> interstitialsBanner;

    void Inject(Platform::DiContainer& container) override;
    void Construct(IShopPurchaseEvents* purchases, IInterstitialAdsLocator* ads) noexcept {
        purchases_ = purchases;
        ads_ = ads;
    }

    // Awaits the in-app products' registration, then builds the shop with
    // `redirectOptions` (`onShopInitialized` joins the shop's initialised
    // event) and updates the banner.
    [[nodiscard]] Platform::Task<void> SetupAsync(Orvex::Shop::ShopRedirectOptions redirectOptions,
                                                  std::function<void()> onShopInitialized);
    // Shows the banner exactly when the game's interstitial validator allows
    // it; without one the banner keeps its state.
    void SetupInterstitialBanner();

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    // The shop's own exit (back to the previous window); always handled.
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override;

private:
    IShopPurchaseEvents* purchases_ = nullptr;
    IInterstitialAdsLocator* ads_ = nullptr;
    Platform::Subscription purchaseComplete_;
    Platform::Subscription shopInitialized_;
};

// A button that enters the shop with no redirect (not awaited). The shop
// entry comes through the container.
class OpenShopOnClick final : public Orvex::UI::OnClickButton, public Platform::IInjectable {
public:
    void Inject(Platform::DiContainer& container) override;
    void Construct(IShopEntry* shop) noexcept { shop_ = shop; }
    void OnClick() override;

private:
    IShopEntry* shop_ = nullptr;
};

}  // namespace Corvalis::UI
