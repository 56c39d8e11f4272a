/*
 * Records wallet changes by product name in one process-wide map, appending to each product's list
 * in the order received. OnEnable subscribes to the installed wallet and OnDisable ends the
 * subscription, but the history outlives both, so enabling again continues the same lists.
 */
#include "app/services/WalletHistoryManager.h"

#include "platform/log/Log.h"
#include "wallet/QbxHolders.h"

namespace Corvalis::Services {

WalletHistoryManager::ChangeHistory& WalletHistoryManager::History() {
    static ChangeHistory history;
    return history;
}

const WalletHistoryManager::ChangeHistory& WalletHistoryManager::ProductIdToAmountChangeHistory() {
    return History();
}

void WalletHistoryManager::OnEnable() {
    Orvex::Qbx::IWallet* wallet = Orvex::Qbx::Wallet::Implementation();
    if (wallet == nullptr) {
        Platform::Log::Warning("[WalletHistoryManager] No wallet is installed; wallet changes are not recorded.");
        return;
    }
    subscription_ = wallet->OnChanged(
        [](Orvex::Qbx::IWallet&, const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes) {
            // The handler captures nothing and writes only to the shared history, so it does not
            // depend on this object staying alive.
            if (changes != nullptr) OnWalletChanged(*changes);
        });
}

void WalletHistoryManager::OnDisable() { subscription_.Reset(); }

void WalletHistoryManager::OnWalletChanged(const Orvex::Qbx::ProductPropertyValueChanges& changes) {
    ChangeHistory& history = History();
    for (const ChangePtr& change : changes.GetValues(nullptr, nullptr)) {
        // A change without a product has no name to be filed under.
        if (change == nullptr || change->Product() == nullptr) continue;
        history[change->Product()->Name()].push_back(change);
    }
}

}  // namespace Corvalis::Services
