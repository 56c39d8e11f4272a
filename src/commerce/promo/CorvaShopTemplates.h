#pragma once

namespace Orvex::Corvalis::Shop {

// The game's shop window template ("Windows/Shop"): the shop window with
// its inactive "PromotionArea" (the game's single display of the promotion
// popup display type, over the shop, with its exit button) and
// "InterstitialBanner", a vertical shop list "List", the tabs' toggle group
// "Tabs", the button back to the previous window "BackButton" (as the back
// button leaves) and the game's shop manager "Manager" with one section per shop
// display type: coins 70 (the rows on a background), gems 80 (a grid of
// GemsGridColumns cells), bundles 120 and video offers 130 (one under
// another), a separator after each section but the last (their name tags
// "shop_coins", "shop_gems", "shop_bundles", "shop_videos"), and one tab per
// section with offers. The list's and the tabs' templates wait under the
// window's inactive "Templates" node.
//
// And the purchase-complete popup ("Windows/PurchaseComplete"): the windows
// library's popup (its proceed button leaves it) with its transaction text ("TransactionText", the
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

    static constexpr const char* BackButtonName = "BackButton";
    // The shop's own templates, under "Templates".
    static constexpr const char* ExitButtonId = "Windows/Shop/ExitButton";
    static constexpr const char* SpacerId = "Windows/Shop/Spacer";
    static constexpr const char* SeparatorId = "Windows/Shop/Separator";
    static constexpr const char* RowsBackgroundId = "Windows/Shop/RowsBackground";
    static constexpr const char* GemsGridId = "Windows/Shop/GemsGrid";
    static constexpr const char* BeginningTabId = "Windows/Shop/BeginningTab";
    static constexpr const char* MiddleTabId = "Windows/Shop/MiddleTab";
    static constexpr const char* EndingTabId = "Windows/Shop/EndingTab";
    static constexpr int RowsBackgroundPadding = 30;
    static constexpr int GemsGridColumns = 3;

    static constexpr int PromotionPopupDisplayType = 10;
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
