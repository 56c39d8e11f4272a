#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "wallet/AssociatedData.h"
#include "wallet/Entities.h"
#include "wallet/QbxResults.h"

namespace Orvex::Qbx {

using OnUpdateEventHandler = std::function<void(const QbxUpdate& update)>;
// Resolves a store product id to the transaction that sells it.
using TransactionForProductCallback = std::function<TransactionPtr(const std::string& productId)>;

// The wallet service: performs configured transactions (soft purchases
// through the backend, store purchases through the purchase service) and
// registers the store products.
// Contract: main thread only, except that OnUpdateEvent may be subscribed
// and unsubscribed from any thread. Expected failures are results; a task
// faults only when a step raised an exception (a configuration error, an
// entity the catalogue lacks).
class IQbxService {
public:
    virtual ~IQbxService() = default;

    // Every update the service raises (soft purchases and store outcomes).
    [[nodiscard]] virtual Platform::Subscription OnUpdateEvent(OnUpdateEventHandler handler) = 0;
    [[nodiscard]] virtual const TransactionForProductCallback& DefaultTransactionCallback() const = 0;
    virtual void SetDefaultTransactionCallback(TransactionForProductCallback callback) = 0;

    [[nodiscard]] virtual bool CanPerformTransaction(const TransactionPtr& transaction,
                                                     TransactionErrorPtr& error) = 0;
    [[nodiscard]] virtual bool HasTransactionReachedLimit(const TransactionPtr& transaction,
                                                          TransactionErrorPtr& error) = 0;
    // The store's formatted local price of a registered product; false and
    // "" otherwise.
    [[nodiscard]] virtual bool TryGetRealPriceStringForProduct(const std::string& productId,
                                                               std::string& price) = 0;
    // Performs the transaction; the update's result tells how it ended.
    [[nodiscard]] virtual Platform::Task<QbxUpdate> StartTransaction(
        TransactionPtr transaction, std::optional<AssociatedData> associatedData) = 0;
    // Registers the store products of the transactions (absent: every
    // configured transaction).
    [[nodiscard]] virtual Platform::Task<RegisterResult> RegisterInAppSkus(
        std::optional<std::vector<TransactionPtr>> transactions) = 0;
};

}  // namespace Orvex::Qbx
