#pragma once

namespace Platform {
class GameObject;
}

namespace Corvalis::UI {

class PurchaseCompletePopup;

// The object templates of the shop window and the purchase popups, and
// their window classes made known by name to the registry.
// - "Windows/Shop": ShopWindow with the inactive "PromotionArea" and
//   "InterstitialBanner"; the game's shop manager is added under it by the
//   layer that builds the promotion shop.
// - "Windows/PromoPopup": PromoPopup; the layout comes with its set-up.
// - "Windows/PurchaseComplete": PurchaseCompletePopup with its "Label",
//   "ProceedButton" and hidden "EquipButton"; the card list manager is added
//   by the purchase library above the windows.
// - "Windows/PurchasePendingPopup": CorvaPendingPurchasePopup with the
//   pending, error and insufficient-funds titles and bodies (their texts are
//   editor data) and the hidden "ExitButton".
class MenusShopTemplates {
public:
    static constexpr const char* ShopId = "Windows/Shop";
    static constexpr const char* PromoPopupId = "Windows/PromoPopup";
    static constexpr const char* PurchaseCompleteId = "Windows/PurchaseComplete";
    static constexpr const char* PurchasePendingPopupId = "Windows/PurchasePendingPopup";

    MenusShopTemplates() = delete;

    // Registers the templates (again replaces them) and the window classes.
    // Main thread.
    static void Register();
    // The purchase-complete popup's own parts on `root`, as its registered
    // template builds them (for the layer that adds the card list).
    static PurchaseCompletePopup* BuildPurchaseComplete(Platform::GameObject& root);
};

}  // namespace Corvalis::UI
