#pragma once

#include <string>

#include "windows/menus/ShopSeams.h"

namespace Orvex::InAppPurchasing {
class IInAppPurchasesService;
}

namespace Corvalis::Services {
class VorlinkConnectionManager;
}

namespace Corvalis::UI {

// The shop seams over the services that exist below the windows: the
// backend connection's heartbeat, the wallet facade's transactions and
// in-app registration, and the store's purchase-complete event. Each
// borrows its service, which must outlive it. Main thread.

class ConnectionHeartbeatTimeout final : public IHeartbeatTimeout {
public:
    explicit ConnectionHeartbeatTimeout(Services::VorlinkConnectionManager& connection) noexcept
        : connection_(connection) {}
    void ExtendHeartbeatTimeout() override;
    void ResetHeartbeatTimeout() override;

private:
    Services::VorlinkConnectionManager& connection_;
};

// Starts the wallet transaction with no context; its completion does
// nothing, since the outcome arrives through the pending-purchase events.
class WalletPendingTransactionStarter final : public IPendingTransactionStarter {
public:
    void PerformTransaction(const std::string& transactionId, const std::string& placementName) override;
};

class StoreShopPurchaseEvents final : public IShopPurchaseEvents {
public:
    explicit StoreShopPurchaseEvents(Orvex::InAppPurchasing::IInAppPurchasesService& store) noexcept
        : store_(store) {}
    [[nodiscard]] Platform::Task<void> RegisterInAppProductsAsync() override;
    [[nodiscard]] Platform::Subscription OnPurchaseComplete(std::function<void()> handler) override;

private:
    Orvex::InAppPurchasing::IInAppPurchasesService& store_;
};

}  // namespace Corvalis::UI
