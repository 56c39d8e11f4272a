#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/tasks/Task.h"
#include "wallet/AssociatedData.h"
#include "wallet/Entities.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/QbxResults.h"

namespace Orvex::Qbx {

// What the wallet service requires of its backend, which performs soft
// purchases against the server's wallet and validates store receipts with
// the server. Contract: main thread only; tasks complete on the main thread.
// Expected failures are results (a failed TransactionResult, a validation
// answer); a task faults only on a fault of the backend itself.
class IQbxServiceBackend {
public:
    virtual ~IQbxServiceBackend() = default;

    // Whether the transaction may run now (claims limit, condition, cost and
    // funds); on false `error` says why.
    [[nodiscard]] virtual bool CanPerformTransaction(const TransactionPtr& transaction,
                                                     TransactionErrorPtr& error) = 0;
    [[nodiscard]] virtual bool HasTransactionReachedLimit(const TransactionPtr& transaction) = 0;
    // Sends a soft purchase and completes with its outcome.
    [[nodiscard]] virtual Platform::Task<QbxUpdate> ProcessSoftPurchaseTransaction(
        TransactionPtr transaction, std::optional<AssociatedData> associatedData) = 0;
    // Validates a delivered store purchase's receipt with the server.
    [[nodiscard]] virtual Platform::Task<ProcessInAppPurchaseTransactionResult>
    ProcessInAppPurchaseTransaction(TransactionPtr transaction,
                                    InAppPurchasing::Transaction purchaseTransaction,
                                    std::optional<AssociatedData> associatedData) = 0;
    // The update of a finished store purchase (the server's answer the
    // backend kept), or none to let the service make the default one.
    [[nodiscard]] virtual std::optional<QbxUpdate> ProcessInAppPurchaseSuccess(
        const TransactionPtr& transaction, const InAppPurchasing::Transaction& purchaseTransaction,
        const std::optional<AssociatedData>& associatedData) = 0;
    [[nodiscard]] virtual std::optional<QbxUpdate> ProcessInAppPurchaseFailure(
        const TransactionPtr& transaction, const std::optional<std::string>& productId,
        const std::optional<AssociatedData>& associatedData, std::int32_t errorCode,
        const std::string& errorMessage) = 0;
    [[nodiscard]] virtual std::optional<QbxUpdate> ProcessInAppPurchaseCancellation(
        const TransactionPtr& transaction, const std::optional<std::string>& productId,
        const std::optional<AssociatedData>& associatedData) = 0;
    // Whether the backend validates store receipts.
    [[nodiscard]] virtual bool ProcessesInAppPurchaseTransactions() = 0;
    // Asks the server for the whole wallet.
    virtual void RequestWalletState() = 0;
};

}  // namespace Orvex::Qbx
