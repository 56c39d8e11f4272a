/*
 * Both hooks have empty bodies, so an update handed to this base class leaves everything
 * unchanged.
 */
#include "monetization/purchases/DefaultWalletUpdateActionsDelegate.h"

namespace Orvex::PendingPurchases {

void DefaultWalletUpdateActionsDelegate::ProcessRewards(const Qbx::QbxUpdate&) {}

void DefaultWalletUpdateActionsDelegate::ProcessFailedTransaction(const Qbx::QbxUpdate&) {}

}  // namespace Orvex::PendingPurchases
