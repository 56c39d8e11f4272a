/*
 * Appends reported wallet changes to one table, keyed by product name and held in a function-local
 * static. OnEnable connects the global wallet's change event to OnWalletChanged, which fills the
 * table, and OnDisable ends that connection. A second subscription, made together with the table,
 * empties it when the user id changes.
 */
#include "services/WalletHistoryManager.h"

#include <optional>
#include <string>

#include "core/persistence/UserService.h"
#include "platform/log/Log.h"
#include "wallet/QbxHolders.h"

namespace Corvalis::Services {

namespace {

// A null record and a record without an id both give nullopt, so going from one to the other does
// not count as a change of user.
std::optional<std::string> UserIdOf(const Orvex::User::UserRecord& record) {
    return record != nullptr ? record->UserId : std::nullopt;
}

}  // namespace

WalletHistoryManager::ChangeHistory& WalletHistoryManager::History() {
    static ChangeHistory history;
    // Made after the table and after the user facade's event, so it is
    // destroyed before either at exit.
    static const Platform::Subscription userChanges = Orvex::User::UserService::SubscribeUserUpdated(
        [](const Orvex::User::UserRecord& from, const Orvex::User::UserRecord& to) {
            if (UserIdOf(from) != UserIdOf(to)) history.clear();
        });
    return history;
}

const WalletHistoryManager::ChangeHistory& WalletHistoryManager::ProductIdToAmountChangeHistory() {
    return History();
}

void WalletHistoryManager::OnEnable() {
    Orvex::Qbx::IWallet* wallet = Orvex::Qbx::Wallet::Implementation();
    if (wallet == nullptr) {
        Platform::Log::Warning(
            "[WalletHistoryManager] No wallet is installed; wallet changes are not recorded.");
        return;
    }
    subscription_ =
        wallet->OnChanged([](Orvex::Qbx::IWallet&,
                             const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>& changes) {
            if (changes != nullptr) OnWalletChanged(*changes);
        });
}

void WalletHistoryManager::OnDisable() { subscription_.Reset(); }

void WalletHistoryManager::OnWalletChanged(const Orvex::Qbx::ProductPropertyValueChanges& changes) {
    ChangeHistory& history = History();
    for (const ChangePtr& change : changes.GetValues(nullptr, nullptr)) {
        if (change == nullptr || change->Product() == nullptr) continue;
        // The index operator creates the list on a product's first change, so a product with no
        // recorded change has no entry.
        history[change->Product()->Name()].push_back(change);
    }
}

}  // namespace Corvalis::Services
