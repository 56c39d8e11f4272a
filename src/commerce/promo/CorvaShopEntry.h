#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "characters/PresentationServices.h"
#include "commerce/promo/CorvaShopManager.h"
#include "commerce/promo/CorvaWalletUpdateActionsDelegate.h"
#include "commerce/promo/PromoGameSeams.h"
#include "platform/tasks/Task.h"
#include "windows/match/CorvaCurrencyUpdater.h"
#include "windows/menus/ShopSeams.h"

namespace Orvex::Corvalis::Shop {

// The shop's and the purchase-complete popup's entry points of the other
// libraries, all through CorvaShopManager::EnterShopAsync (segment 0) and
// CorvaPurchaseCompleteManager::EnterPurchaseCompleteAsync: the open-shop
// button and the collection's enter-shop and get-more-cards buttons (no
// redirect), the currency counters (their section), the promotion actions
// (a section, an offer and a callback) and the wallet glue. It holds
// nothing; whoever installs it keeps it alive while installed. Main thread.
class CorvaShopEntry final : public ::Corvalis::UI::IShopEntry,
                             public ::Corvalis::Characters::IShopEntry,
                             public ::Corvalis::UI::ICurrencyShopEntry,
                             public ::Corvalis::Promo::IShopRedirectEntry,
                             public ::Corvalis::Commerce::IPurchaseCompleteEntry {
public:
    [[nodiscard]] Platform::Task<void> EnterShopAsync() override;
    [[nodiscard]] Platform::Task<void> EnterShopAsync(std::int32_t displayTypeId,
                                                      std::int32_t segment) override;
    [[nodiscard]] Platform::Task<void> EnterShopAsync(PromoSystem::DisplayType redirectDisplayType,
                                                      int segment, PromoSystem::Offer* targetOffer,
                                                      std::function<void()> onShopOpened) override;
    [[nodiscard]] Platform::Task<void> EnterPurchaseCompleteAsync(std::string transactionId,
                                                                  bool replaceTop) override;
};

}  // namespace Orvex::Corvalis::Shop
