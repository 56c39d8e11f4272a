/*
 * Forwards the calls of several entry-point interfaces to the static functions of the two
 * managers. The manager's task is returned as it is, so a caller that awaits it waits for the
 * whole opening sequence.
 */
#include "commerce/promo/CorvaShopEntry.h"

#include <utility>

#include "commerce/promo/CorvaPurchaseCompleteManager.h"

namespace Orvex::Corvalis::Shop {

Platform::Task<void> CorvaShopEntry::EnterShopAsync() { return CorvaShopManager::EnterShopAsync(); }

Platform::Task<void> CorvaShopEntry::EnterShopAsync(std::int32_t displayTypeId, std::int32_t segment) {
    // The id fills the optional redirect, so even 0 counts as a redirect; the overload without
    // arguments leaves that optional empty.
    return CorvaShopManager::EnterShopAsync(PromoSystem::DisplayType{displayTypeId}, segment);
}

Platform::Task<void> CorvaShopEntry::EnterShopAsync(PromoSystem::DisplayType redirectDisplayType, int segment,
                                                    PromoSystem::Offer* targetOffer,
                                                    std::function<void()> onShopOpened) {
    return CorvaShopManager::EnterShopAsync(redirectDisplayType, segment, targetOffer,
                                            std::move(onShopOpened));
}

Platform::Task<void> CorvaShopEntry::EnterPurchaseCompleteAsync(std::string transactionId, bool replaceTop) {
    return PurchaseComplete::CorvaPurchaseCompleteManager::EnterPurchaseCompleteAsync(
        std::move(transactionId), replaceTop);
}

}  // namespace Orvex::Corvalis::Shop
