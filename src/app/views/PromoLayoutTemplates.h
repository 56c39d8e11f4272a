#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class DiContainer;
class GameObject;
}  // namespace Platform

namespace Platform::Assets {
class ContentCatalogData;
}

namespace Corvalis::Views {

// The offer layouts the bundled campaigns address, built in code and made
// known to asset addressing under their addresses (object templates), so
// the campaign delivery hands each promotion component a real layout. Node
// names are stable:
// - "Promo/ShopOfferRow" (a shop row, 1000 x 300): the transaction's
//   description "Title", its price "Price", the product's picture "Icon",
//   the card pack's model "PackModel" and the "buy" action's "BuyButton".
// - "Promo/ShopGemsCounter" (a shop cell, 300 x 400): the amount and name
//   of the product "Amount", "Price", "Icon" and "BuyButton".
// - "Promo/ShopBundleBadge" (a shop row, 1000 x 500): "Title", "Price",
//   "PackModel", the "open" action's "OpenButton" and "BuyButton".
// - "Promo/GemRescuePopup" (the promotion popup's page, 900 x 600): "Title",
//   "Amount", "Price", "Icon", "BuyButton" and the "close" action's
//   "CloseButton".
// - "Promo/BundleStartPage" (a bundle's start page, 1000 x 700): "Title",
//   "Price", "PackModel" and "BuyButton".
// - "Promo/ProgressiveVideos" (the shop's page of the progressive rewarded
//   videos, 1000 x 500): the progressive-rewards layout of the ads menu
//   (one position per video of the cycle and the countdown), each piece
//   reloading itself when shown, and the "watch" action's "WatchButton".
// Each root carries the promo set (its keys below) and a canvas group for
// the shop list's fade-in. The sets' keys: TransactionSet gives every text
// its transaction, ProductSet the picture and the texts their product,
// PackSet the model its card pack.
//
// Every copy is injected from the container InstallCatalog was given, or
// without one from the game installer's kept container while one is stored
// (the pack model takes the card-pack service, the video positions the ad
// services). Main thread only.
class PromoLayoutTemplates {
public:
    static constexpr const char* ShopOfferRowKey = "Promo/ShopOfferRow";
    static constexpr const char* ShopGemsCounterKey = "Promo/ShopGemsCounter";
    static constexpr const char* ShopBundleBadgeKey = "Promo/ShopBundleBadge";
    static constexpr const char* GemRescuePopupKey = "Promo/GemRescuePopup";
    static constexpr const char* BundleStartPageKey = "Promo/BundleStartPage";
    static constexpr const char* ProgressiveVideosKey = "Promo/ProgressiveVideos";

    static constexpr const char* TransactionSet = "transaction_id";
    static constexpr const char* ProductSet = "product_id";
    static constexpr const char* PackSet = "pack_id";

    PromoLayoutTemplates() = delete;

    // Every address above, in that order.
    [[nodiscard]] static const std::vector<std::string>& Keys();
    // A catalog addressing each layout by its address, as an object template.
    [[nodiscard]] static std::shared_ptr<Platform::Assets::ContentCatalogData> Catalog();
    // Puts Catalog() into the game's addressed assets (initialising them when
    // they are not) and injects later copies from `container` (borrowed, kept
    // until the next call; null: the game installer's kept container). A
    // content install replaces the catalogs: install it again after each one.
    static void InstallCatalog(Platform::DiContainer* container);
};

}  // namespace Corvalis::Views
