#pragma once

namespace Orvex::Corvalis::Shop {

// The game's shop window template ("Windows/Shop"): the shop window with
// its inactive "PromotionArea" and "InterstitialBanner", a vertical shop
// list "List" and the game's shop manager "Manager" with one simple
// section per shop display type: coins 70, gems 80, bundles 120 and video
// offers 130 (their name tags "shop_coins", "shop_gems", "shop_bundles",
// "shop_videos"), without tabs.
class CorvaShopTemplates {
public:
    static constexpr int CoinsDisplayType = 70;
    static constexpr int GemsDisplayType = 80;
    static constexpr int BundlesDisplayType = 120;
    static constexpr int VideoAdsDisplayType = 130;

    CorvaShopTemplates() = delete;

    // Registers the template in place of the windows library's (again
    // replaces it). Call after MenusShopTemplates::Register. Main thread.
    static void Register();
};

}  // namespace Orvex::Corvalis::Shop
