#pragma once

namespace Orvex::Corvalis::Shop {

// The game's shop window template ("Windows/Shop"): the shop window with
// its inactive "PromotionArea" and "InterstitialBanner", a vertical shop
// list "List" and the game's shop manager "Manager" with one simple
// section per shop display type: coins 70, gems 80, bundles 120 and video
// offers 130 (their name tags "shop_coins", "shop_gems", "shop_bundles",
// "shop_videos"), without tabs.
//
// And the purchase-complete popup ("Windows/PurchaseComplete"): the windows
// library's popup with its transaction text ("TransactionText", the
// transaction's description), a "Background" and the card list "Cards"
// under the game's purchase-complete manager "Manager" (the popup narrows
// for few cards). Each card ("Windows/PurchaseComplete/Card") is the
// product's picture "Icon" and its amount and description "Description",
// filled by the card's promo set from the labels the list injects.
class CorvaShopTemplates {
public:
    static constexpr const char* PurchaseCompleteCardId = "Windows/PurchaseComplete/Card";
    static constexpr float PurchaseCompleteCardWidth = 300;
    // The labels the list injects into each card's promo set.
    static constexpr const char* TransactionLabel = "transaction_id";
    static constexpr const char* ProductLabel = "product_id";
    // The product texts' operations: the transaction's description, and a
    // product's amount with its description.
    static constexpr int TransactionDescriptionText = 1;
    static constexpr int AmountAndDescriptionText = 6;

    static constexpr int CoinsDisplayType = 70;
    static constexpr int GemsDisplayType = 80;
    static constexpr int BundlesDisplayType = 120;
    static constexpr int VideoAdsDisplayType = 130;

    CorvaShopTemplates() = delete;

    // Registers the templates in place of the windows library's (again
    // replaces them). Call after MenusShopTemplates::Register. Main thread.
    static void Register();
};

}  // namespace Orvex::Corvalis::Shop
