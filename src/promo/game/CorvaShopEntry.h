#pragma once

#include <cstdint>

#include "characters/PresentationServices.h"
#include "platform/tasks/Task.h"
#include "windows/match/CorvaCurrencyUpdater.h"
#include "windows/menus/ShopSeams.h"

namespace Orvex::Corvalis::Shop {

// The shop's entry points of the lower libraries, all through
// CorvaShopManager::EnterShopAsync with segment 0: the open-shop button and
// the collection's enter-shop and get-more-cards buttons (no redirect), and
// the currency counters (their section). It holds nothing; whoever installs
// it keeps it alive while installed. Main thread.
class CorvaShopEntry final : public ::Corvalis::UI::IShopEntry,
                             public ::Corvalis::Characters::IShopEntry,
                             public ::Corvalis::UI::ICurrencyShopEntry {
public:
    [[nodiscard]] Platform::Task<void> EnterShopAsync() override;
    [[nodiscard]] Platform::Task<void> EnterShopAsync(std::int32_t displayTypeId, std::int32_t segment) override;
};

}  // namespace Orvex::Corvalis::Shop
