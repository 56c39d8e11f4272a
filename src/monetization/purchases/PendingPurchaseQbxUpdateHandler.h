#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "monetization/purchases/DefaultWalletUpdateActionsDelegate.h"
#include "platform/util/EventSource.h"
#include "wallet/QbxResults.h"

namespace Orvex::PendingPurchases {

// Classifies every update of the wallet service as a success, a
// cancellation or a failure, announces it on the application's text-keyed
// bus (windowscore/PendingPurchaseEvents.h), and then hands it to the
// game's actions delegate, unless the update's wallet transaction was marked
// to skip that.
//
// - Success: "TransactionPendingSuccessEvent" [id, changes, context], then
//   ProcessRewards.
// - A store purchase cancelled (InAppPurchaseTransactionError Cancelled):
//   "TransactionPendingCancelledEvent" [id, changes, context], then
//   ProcessFailedTransaction.
// - A soft purchase short of currency (SoftPurchaseTransactionError
//   InsufficientFunds): "TransactionPendingFailEvent" [id, changes, context,
//   INSUFFICIENT_FUNDS], then ProcessFailedTransaction.
// - Any other failure, with or without an error: the fail event with ERROR,
//   then ProcessFailedTransaction.
// The event always comes before the delegate. An update without a
// transaction result (a server push) announces nothing.
//
// Skip marks are one-shot and may be given twice (each mark serves one
// update): the next update of that wallet transaction consumes one mark
// from each list, whatever its outcome; only the delegate call is skipped,
// the event is still published.
//
// Threads: ProcessQbxUpdate runs on the thread that raises the wallet update
// and the bus calls its subscribers there; the marks come from the main
// thread. The skip lists are guarded by one lock, held only to read and
// consume them; the bus and the delegate are called outside it.
// Register, Unregister and the destructor run on the main thread; an update
// raised while the handler unregisters may still be processed once.
// Nothing about a purchase is logged beyond its wallet transaction id.
//
// The game makes one handler for the run (the installer's single instance).
class PendingPurchaseQbxUpdateHandler {
public:
    // ArgumentNullException when the delegate is null.
    explicit PendingPurchaseQbxUpdateHandler(
        std::shared_ptr<DefaultWalletUpdateActionsDelegate> actionsDelegateInstance);
    ~PendingPurchaseQbxUpdateHandler();
    PendingPurchaseQbxUpdateHandler(const PendingPurchaseQbxUpdateHandler&) = delete;
    PendingPurchaseQbxUpdateHandler& operator=(const PendingPurchaseQbxUpdateHandler&) = delete;

    // Subscribes ProcessQbxUpdate to the update event of the wallet service
    // in the Qbx::QbxService holder (InvalidOperationException while it is
    // unset); a second call replaces the first subscription.
    void RegisterToQbx();
    // Ends the subscription; nothing when there is none.
    void UnregisterFromQbx();
    [[nodiscard]] bool IsRegistered() const noexcept { return subscription_.IsActive(); }

    // Adds one mark for the id; an empty id is ignored. Any thread.
    void SkipDefaultSuccessBehaviourForTransaction(const std::string& transactionId);
    void SkipDefaultFailureBehaviourForTransaction(const std::string& transactionId);

    // One wallet update, as the wallet service's event delivers it.
    void ProcessQbxUpdate(const Qbx::QbxUpdate& qbxUpdate);

    // The marks not yet consumed, oldest first.
    [[nodiscard]] std::vector<std::string> TransactionsToSkipDefaultBehaviourSuccess() const;
    [[nodiscard]] std::vector<std::string> TransactionsToSkipDefaultBehaviourFailure() const;
    [[nodiscard]] DefaultWalletUpdateActionsDelegate& ActionsDelegate() const noexcept {
        return *state_->actionsDelegate;
    }

private:
    // What an update on another thread reaches; shared with the wallet
    // subscription so that an update in flight outlives the handler.
    struct State {
        std::shared_ptr<DefaultWalletUpdateActionsDelegate> actionsDelegate;
        mutable std::mutex mutex;
        std::vector<std::string> transactionsToSkipDefaultBehaviourSuccess;
        std::vector<std::string> transactionsToSkipDefaultBehaviourFailure;

        void Process(const Qbx::QbxUpdate& qbxUpdate);
    };

    std::shared_ptr<State> state_;
    Platform::Subscription subscription_;
};

}  // namespace Orvex::PendingPurchases
