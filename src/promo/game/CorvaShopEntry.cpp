/*
 * Passes both ways of entering the shop on to the static entry of CorvaShopManager, wrapping the
 * raw type id in a DisplayType.
 */
#include "promo/game/CorvaShopEntry.h"

#include "promo/game/CorvaShopManager.h"

namespace Orvex::Corvalis::Shop {

Platform::Task<void> CorvaShopEntry::EnterShopAsync() { return CorvaShopManager::EnterShopAsync(); }

Platform::Task<void> CorvaShopEntry::EnterShopAsync(std::int32_t displayTypeId, std::int32_t segment) {
    return CorvaShopManager::EnterShopAsync(PromoSystem::DisplayType{displayTypeId}, segment);
}

}  // namespace Orvex::Corvalis::Shop
