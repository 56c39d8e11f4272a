#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "core/runtime/SingletonComponent.h"
#include "platform/util/EventSource.h"
#include "wallet/IWallet.h"

namespace Corvalis::Services {

// The history of every change of the wallet's values, per product, for the
// screens that show what a match earned (the match result window reads the
// last "coin" change; the currency counters read it too).
//
// While the manager is enabled it follows the global wallet's OnChanged
// event; each change event appends its changes, in the event's order, to the
// list of the changed product's name. The table is one for the whole
// application: it starts empty the first time the type is used and outlives
// any one manager. It belongs to the signed-in user: whenever the user
// facade's record is replaced by one of another user id (a log-out, which
// leaves no record, included) the table empties, so no changes of one user
// reach the next one's screens; a new record of the same user keeps it.
// Changes made while no manager is enabled are not recorded.
//
// The manager stays in the scene that holds it (it is not moved under the
// persistent singletons' node); the game keeps it in a scene that is loaded
// while matches are played and their results shown. Main thread only, user
// records included (the facade raises its event on the assigning thread).
class WalletHistoryManager final : public Orvex::Core::SingletonComponent<WalletHistoryManager> {
public:
    using ChangePtr = Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValueChange>;
    using ChangeHistory = std::unordered_map<std::string, std::vector<ChangePtr>>;

    // Product name → that product's changes, oldest first.
    [[nodiscard]] static const ChangeHistory& ProductIdToAmountChangeHistory();

    [[nodiscard]] bool AddToPersistentRoot() override { return false; }

    // Whether the manager follows the wallet now.
    [[nodiscard]] bool IsSubscribed() const noexcept { return subscription_.IsActive(); }

protected:
    // Subscribes to the wallet installed now; with none installed nothing is
    // followed until the next enable (logged as a warning).
    void OnEnable() override;
    void OnDisable() override;

private:
    static ChangeHistory& History();
    static void OnWalletChanged(const Orvex::Qbx::ProductPropertyValueChanges& changes);

    Platform::Subscription subscription_;
};

}  // namespace Corvalis::Services
