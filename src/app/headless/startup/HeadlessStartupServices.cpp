/*
 * Counts a slot request before sending it, so failed ones count too, then waits for the reply and
 * discards it.
 */
#include "app/headless/startup/HeadlessStartupServices.h"

#include "rewards/cardpacks/GachaNetworkManager.h"

namespace Corvalis::Headless {

Platform::Task<void> HeadlessCardPackSlotRequests::SendGetSlotsRequest() {
    ++requests_;
    auto reply = network_.SendGetSlotsRequest();
    co_await reply;
}

}  // namespace Corvalis::Headless
