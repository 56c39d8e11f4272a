#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/IQbxDataModelEntityProvider.h"
#include "wallet/QbxExpressionSolvers.h"
#include "wallet/remote/IExternalWallet.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"

namespace qbx::proto {
class FromServer;
class WalletUpdate;
class Wallet;
class SoftPurchaseResponse;
class InappPurchaseResponse;
class State;
}  // namespace qbx::proto

namespace Orvex::Qbx {

// Published on the global event bus when something the wallet expected is
// missing. The wallet's only diagnostic; never carries receipts, purchase
// data or signatures.
struct OnQbxErrorEvent {
    explicit OnQbxErrorEvent(std::string message) : message(std::move(message)) {}
    std::string message;
};

// Raised by ReceiveMessage for bytes that do not decode as a wallet-service
// server message. The text names no byte of the input.
class QbxMessageParseException final : public std::runtime_error {
public:
    QbxMessageParseException() : std::runtime_error("The wallet-service message does not decode.") {}
};

// How a price is written for the server: two decimals, digits grouped by
// three. Injected, so the device's number format reaches the request without
// reading the machine's locales. English by default.
struct QbxNumberFormat {
    std::string NumberGroupSeparator = ",";
    std::string NumberDecimalSeparator = ".";

    [[nodiscard]] static QbxNumberFormat English() { return {}; }
    [[nodiscard]] static QbxNumberFormat German() { return {".", ","}; }
    // `value` with exactly two decimals (rounded half away from zero at the
    // third), grouped: 1234.5 gives "1,234.50" in English.
    [[nodiscard]] std::string FormatPrice(double value) const;
};

// A request sent to the server and waiting for its answer.
struct PendingRequest {
    // The id SendMessageCallback returned for it.
    std::uint64_t requestId = 0;
    TransactionPtr transaction;
    std::optional<AssociatedData> associatedData;
};

struct SoftPurchasePendingRequest : PendingRequest {
    Platform::TaskCompletionSource<QbxUpdate> promise;
};

struct InAppPurchasePendingRequest : PendingRequest {
    Platform::TaskCompletionSource<ProcessInAppPurchaseTransactionResult> promise;
    InAppPurchasing::Transaction purchaseTransaction;
    // The transaction's name ("null" without one) followed by the store
    // transaction id.
    std::string key;
};

// The wallet service's backend over the server: local checks before a
// transaction, requests encoded as wallet-service client messages and sent
// through SendMessageCallback, and every server message applied to the
// wallet mirror (final values only; the server owns the wallet).
//
// Answers settle the request recorded under their message id; the backend
// finishes its bookkeeping (records removed, store outcomes queued) before
// it sets a promise. An answer without a record is still applied. Store
// outcomes wait per key until the wallet service collects them: a success
// under the store transaction id, a failure under the transaction's name
// followed by the store product id.
//
// A request whose answer can no longer come is settled, never left waiting:
// when the global Network::OnConnectionClosingEvent is published, and when
// the backend is destroyed, every waiting soft purchase completes with a
// failed update (GeneralTransactionError(Unspecified), no changes) and every
// waiting validation with NotProcessed (the store purchase stays unfinished,
// to be validated again), and both maps are emptied. A record replaced under its
// id or key (ids restart with a new backend client) is settled so first, and
// a request the send callback gave id 0 (the connection refused it, so no
// answer can come) is settled so at once, without a record.
//
// Receipts, purchase data and signatures go to the server only: never to a
// log, an event or an exception text.
//
// Borrowed: every collaborator (each may be null) must outlive the backend.
// Main thread only, the closing event included.
class DefaultQbxServiceRemoteBackend final : public IQbxServiceRemoteBackend {
public:
    DefaultQbxServiceRemoteBackend(IQbxDataModelEntityProvider* entityProvider, IExternalWallet* wallet,
                                   IConditionExpressionSolver* conditionExpressionSolver,
                                   IBundleExpressionSolver* bundleExpressionSolver,
                                   InAppPurchasing::IInAppPurchasesService* inAppPurchasesService);
    ~DefaultQbxServiceRemoteBackend() override;
    DefaultQbxServiceRemoteBackend(const DefaultQbxServiceRemoteBackend&) = delete;
    DefaultQbxServiceRemoteBackend& operator=(const DefaultQbxServiceRemoteBackend&) = delete;

    // ---- IQbxServiceBackend --------------------------------------------------
    [[nodiscard]] bool CanPerformTransaction(const TransactionPtr& transaction,
                                             TransactionErrorPtr& error) override;
    [[nodiscard]] bool HasTransactionReachedLimit(const TransactionPtr& transaction) override;
    [[nodiscard]] Platform::Task<QbxUpdate> ProcessSoftPurchaseTransaction(
        TransactionPtr transaction, std::optional<AssociatedData> associatedData) override;
    [[nodiscard]] Platform::Task<ProcessInAppPurchaseTransactionResult> ProcessInAppPurchaseTransaction(
        TransactionPtr transaction, InAppPurchasing::Transaction purchaseTransaction,
        std::optional<AssociatedData> associatedData) override;
    [[nodiscard]] std::optional<QbxUpdate> ProcessInAppPurchaseSuccess(
        const TransactionPtr& transaction, const InAppPurchasing::Transaction& purchaseTransaction,
        const std::optional<AssociatedData>& associatedData) override;
    [[nodiscard]] std::optional<QbxUpdate> ProcessInAppPurchaseFailure(
        const TransactionPtr& transaction, const std::optional<std::string>& productId,
        const std::optional<AssociatedData>& associatedData, std::int32_t errorCode,
        const std::string& errorMessage) override;
    [[nodiscard]] std::optional<QbxUpdate> ProcessInAppPurchaseCancellation(
        const TransactionPtr& transaction, const std::optional<std::string>& productId,
        const std::optional<AssociatedData>& associatedData) override;
    [[nodiscard]] bool ProcessesInAppPurchaseTransactions() override { return true; }
    void RequestWalletState() override;

    // ---- IQbxServiceRemoteBackend ----------------------------------------------
    void SetSendMessageCallback(SendMessageCallbackFunction callback) override {
        SendMessageCallback = std::move(callback);
    }
    std::optional<QbxUpdate> ReceiveMessage(std::uint64_t messageId, std::string_view messageData,
                                            const Text& context) override;

    [[nodiscard]] const SendMessageCallbackFunction& GetSendMessageCallback() const noexcept {
        return SendMessageCallback;
    }
    [[nodiscard]] bool GetCheckConditionExpressionLocally() const noexcept {
        return CheckConditionExpressionLocally;
    }
    void SetCheckConditionExpressionLocally(bool value) noexcept { CheckConditionExpressionLocally = value; }
    [[nodiscard]] bool GetCheckProductCostLocally() const noexcept { return CheckProductCostLocally; }
    void SetCheckProductCostLocally(bool value) noexcept { CheckProductCostLocally = value; }
    // The format of the local price sent with a validation.
    void SetNumberFormat(QbxNumberFormat format) { numberFormat = std::move(format); }

    // Settles every waiting request as the closing event does.
    void SettlePendingRequests();
    // The oldest waiting outcome under `key`, removed; none (and
    // OnQbxErrorEvent) when nothing waits there.
    [[nodiscard]] std::optional<QbxUpdate> DequeuePendingResult(const std::string& key);

    // How many times each limited transaction was claimed, by name.
    [[nodiscard]] const std::unordered_map<std::string, std::uint32_t>& TransactionTimesClaimed() const {
        return transactionTimesClaimed;
    }
    [[nodiscard]] std::size_t PendingSoftPurchaseCount() const noexcept { return softPendingRequests.size(); }
    [[nodiscard]] std::size_t PendingInAppPurchaseCount() const noexcept {
        return inAppPendingRequests.size();
    }

private:
    using SoftPtr = std::shared_ptr<SoftPurchasePendingRequest>;
    using InAppPtr = std::shared_ptr<InAppPurchasePendingRequest>;

    [[nodiscard]] std::optional<QbxUpdate> HandleWallet(const qbx::proto::Wallet* message,
                                                        const std::optional<AssociatedData>& associatedData);
    [[nodiscard]] QbxUpdate HandleWalletUpdate(const qbx::proto::WalletUpdate& message,
                                               const std::optional<AssociatedData>& associatedData);
    [[nodiscard]] std::optional<QbxUpdate> HandleState(const qbx::proto::State& message,
                                                       const std::optional<AssociatedData>& associatedData);
    [[nodiscard]] QbxUpdate HandleSoftPurchaseResponse(std::uint64_t messageId,
                                                       const qbx::proto::SoftPurchaseResponse& message,
                                                       const Text& context);
    [[nodiscard]] QbxUpdate HandleInAppPurchaseResponse(std::uint64_t messageId,
                                                        const qbx::proto::InappPurchaseResponse& message,
                                                        const Text& context);
    // Writes the final values of the known products and properties; the
    // wallet's change set, empty when nothing changed or nothing applied.
    [[nodiscard]] std::shared_ptr<const ProductPropertyValueChanges> ApplyWalletChanges(
        const qbx::proto::WalletUpdate& message);
    void CountClaim(const TransactionPtr& transaction);
    [[nodiscard]] TransactionPtr FindTransaction(const std::string& name);
    // Sends and returns the id; the callback must be set.
    [[nodiscard]] std::uint64_t Send(const std::string& bytes, const std::optional<AssociatedData>& data);
    void Enqueue(const std::string& key, QbxUpdate update);
    void RecordSoft(SoftPtr request);
    void RecordInApp(InAppPtr request);
    static void SettleSoft(const SoftPtr& request);
    static void SettleInApp(const InAppPtr& request);

    IQbxDataModelEntityProvider* entityProvider;
    IExternalWallet* wallet;
    IConditionExpressionSolver* conditionExpressionSolver;
    IBundleExpressionSolver* bundleExpressionSolver;
    InAppPurchasing::IInAppPurchasesService* inAppPurchasesService;
    std::unordered_map<std::uint64_t, SoftPtr> softPendingRequests;
    std::unordered_map<std::uint64_t, InAppPtr> inAppPendingRequests;
    std::unordered_map<std::string, InAppPtr> inAppPendingRequestsByKey;
    std::unordered_map<std::string, std::deque<QbxUpdate>> pendingTransactionResults;
    std::unordered_map<std::string, std::uint32_t> transactionTimesClaimed;
    SendMessageCallbackFunction SendMessageCallback;
    bool CheckConditionExpressionLocally = true;
    bool CheckProductCostLocally = true;
    QbxNumberFormat numberFormat;
    Platform::Subscription onConnectionClosing_;
};

}  // namespace Orvex::Qbx
