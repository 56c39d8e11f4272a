#pragma once

#include "wallet/QbxResults.h"

namespace Orvex::PendingPurchases {

// What the game does with the outcome of a wallet transaction once the
// pending-purchase handler has announced it: hand out what a success granted
// (open card packs, show the purchase-complete screen) or handle a failure.
// The game binds its subclass as the one instance the handler is built with.
//
// Called by PendingPurchaseQbxUpdateHandler on the thread that raised the
// wallet update (a store outcome may arrive off the main thread), after the
// update's pending event was published, and not for an update whose
// transaction was marked to skip it. An override that touches game state
// posts its work to the main thread.
class DefaultWalletUpdateActionsDelegate {
public:
    DefaultWalletUpdateActionsDelegate() = default;
    virtual ~DefaultWalletUpdateActionsDelegate() = default;
    DefaultWalletUpdateActionsDelegate(const DefaultWalletUpdateActionsDelegate&) = delete;
    DefaultWalletUpdateActionsDelegate& operator=(const DefaultWalletUpdateActionsDelegate&) = delete;

    // A successful update. The base does nothing.
    virtual void ProcessRewards(const Qbx::QbxUpdate& qbxUpdate);
    // A failed or cancelled update. The base does nothing.
    virtual void ProcessFailedTransaction(const Qbx::QbxUpdate& qbxUpdate);
};

}  // namespace Orvex::PendingPurchases
