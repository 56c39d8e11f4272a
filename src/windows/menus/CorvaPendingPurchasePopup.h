#pragma once

#include <functional>
#include <string>

#include "platform/di/DiContainer.h"
#include "windows/menus/PendingPurchasePopup.h"

namespace Corvalis::Services {
class GameNetworkServicesManager;
}

namespace Corvalis::UI {

class IHeartbeatTimeout;
class IPendingPurchaseHandler;
class IPendingTransactionStarter;

// The game's pending-purchase popup (registry entry PurchasePendingPopup):
// while it is open the backend heartbeat time-out is extended; every way
// out (success, cancel, exit button) restores it. The back key never
// dismisses it. Services are injected with Construct (none: that part is
// skipped).
class CorvaPendingPurchasePopup final : public PendingPurchasePopup, public Platform::IInjectable {
public:
    static constexpr float StartDelaySeconds = 0.5f;

    void Inject(Platform::DiContainer& container) override;
    void Construct(IHeartbeatTimeout* heartbeat, IPendingPurchaseHandler* handler,
                   IPendingTransactionStarter* starter) noexcept {
        heartbeat_ = heartbeat;
        handler_ = handler;
        starter_ = starter;
    }

    // The set-up the popup is entered with: the transaction, a start action
    // that runs `startCallback` (when given) then starts the transaction under
    // `placementName`, and the start delay.
    [[nodiscard]] PendingPurchaseSetupInfo MakeSetupInfo(const std::string& transactionId,
                                                         const std::string& placementName,
                                                         std::function<void()> startCallback);
    // Enters the PurchasePendingPopup entry, not queued, set up for the
    // transaction; completes once it has entered.
    [[nodiscard]] static Platform::Task<void> OpenPendingPurchasePopup(std::string transactionId,
                                                                       std::string placementName,
                                                                       std::function<void()> startCallback);

    void Setup(const PendingPurchaseSetupInfo& setupInfo) override;
    void ExitPopupCallback() override;
    void TransactionSuccessActions(const EventArgumentsWrapper& args) override;

    [[nodiscard]] Platform::Task<void> OnUIEnter() override;
    [[nodiscard]] Platform::Task<void> OnUIExit(bool fromTopOfStack) override;
    [[nodiscard]] bool TryCustomBackButtonBehaviour() override { return true; }

private:
    IHeartbeatTimeout* heartbeat_ = nullptr;
    IPendingPurchaseHandler* handler_ = nullptr;
    IPendingTransactionStarter* starter_ = nullptr;
    bool blurRequested_ = false;
    bool exiting_ = false;
};

}  // namespace Corvalis::UI
