/*
 * Passes the shop's calls on to the backend connection, the wallet helper and the store, dropping
 * the results and transaction details that the shop interfaces do not carry.
 */
#include "windows/menus/ShopServiceAdapters.h"

#include <utility>

#include "services/game/VorlinkConnectionManager.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::UI {

void ConnectionHeartbeatTimeout::ExtendHeartbeatTimeout() { connection_.ExtendHeartbeatTimeout(); }
void ConnectionHeartbeatTimeout::ResetHeartbeatTimeout() { connection_.ResetHeartbeatTimeout(); }

void WalletPendingTransactionStarter::PerformTransaction(const std::string& transactionId,
                                                         const std::string& placementName) {
    (void)Orvex::Qbx::QbxHelper::PerformTransaction(
        transactionId, [](const Orvex::Qbx::TransactionResultPtr&) {}, placementName, std::nullopt);
}

// The caller resumes once registration is over, but its result is discarded, so a caller cannot
// learn from this task which products were registered.
Platform::Task<void> StoreShopPurchaseEvents::RegisterInAppProductsAsync() {
    (void)co_await Orvex::Qbx::QbxHelper::RegisterInAppPurchases();
}

Platform::Subscription StoreShopPurchaseEvents::OnPurchaseComplete(std::function<void()> handler) {
    return store_.OnPurchaseComplete(
        [handler = std::move(handler)](const Orvex::InAppPurchasing::Transaction&) {
            // Calling an empty std::function throws, so an empty handler is skipped at each
            // purchase.
            if (handler) handler();
        });
}

}  // namespace Corvalis::UI
