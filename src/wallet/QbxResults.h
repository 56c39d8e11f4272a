#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "wallet/AssociatedData.h"
#include "wallet/Entities.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/IWallet.h"

// The result model of the wallet service: transaction results and their
// errors, updates, registration results and the backend's answer to a
// receipt validation. Values, shared immutable once made.
namespace Orvex::Qbx {

// Marker of the four error families.
class ITransactionError {
public:
    virtual ~ITransactionError() = default;
};

using TransactionErrorPtr = std::shared_ptr<const ITransactionError>;

enum class GeneralTransactionErrorType {
    Unspecified = 0,
    InvalidTransaction = 1,
    InvalidSetup = 2,
    UnsatisfiedCondition = 3,
    ExpressionError = 4,
    TransactionLimitReached = 5,
};
enum class PreInAppPurchaseTransactionErrorType {
    Unspecified = 0,
    InvalidType = 1,
    RegisterFailed = 2,
    InvalidSku = 3,
    NotAllowed = 4,
};
enum class SoftPurchaseTransactionErrorType {
    Unspecified = 0,
    UnknownTransaction = 1,
    InsufficientFunds = 2
};
enum class InAppPurchaseTransactionErrorType {
    Unspecified = 0,
    Cancelled = 1,
    UnknownTransaction = 2,
    InvalidReceipt = 3,
    RetryLater = 4,
    CodeAndMessage = 5,
};

// An error of one family: its type, Unspecified by default.
template <class TType>
class TypedTransactionError : public ITransactionError {
public:
    using ErrorType = TType;
    TypedTransactionError() = default;
    explicit TypedTransactionError(TType type) : Type(type) {}

    TType Type = TType::Unspecified;
};

class GeneralTransactionError final : public TypedTransactionError<GeneralTransactionErrorType> {
public:
    using TypedTransactionError::TypedTransactionError;
};
class PreInAppPurchaseTransactionError final
    : public TypedTransactionError<PreInAppPurchaseTransactionErrorType> {
public:
    using TypedTransactionError::TypedTransactionError;
};
class SoftPurchaseTransactionError final : public TypedTransactionError<SoftPurchaseTransactionErrorType> {
public:
    using TypedTransactionError::TypedTransactionError;
};
// From a type: code 0 and no message. From a code and message: CodeAndMessage.
class InAppPurchaseTransactionError final : public TypedTransactionError<InAppPurchaseTransactionErrorType> {
public:
    using TypedTransactionError::TypedTransactionError;
    InAppPurchaseTransactionError(std::int32_t errorCode, std::string errorMessage)
        : TypedTransactionError(InAppPurchaseTransactionErrorType::CodeAndMessage),
          Code(errorCode),
          Message(std::move(errorMessage)) {}

    std::int32_t Code = 0;
    std::optional<std::string> Message;
};

// A shared error of the family, for results.
template <class TError>
[[nodiscard]] TransactionErrorPtr MakeError(typename TError::ErrorType type) {
    return std::make_shared<const TError>(type);
}

// The outcome of one transaction. A successful result carries no error: the
// error given with success is dropped.
class TransactionResult {
public:
    TransactionResult(TransactionPtr transaction, bool success, TransactionErrorPtr error)
        : Transaction(std::move(transaction)),
          Success(success),
          Error(success ? nullptr : std::move(error)) {}
    virtual ~TransactionResult() = default;

    // May be null.
    Qbx::TransactionPtr Transaction;
    bool Success;
    // Null on success, and on failures without a typed error.
    TransactionErrorPtr Error;
};

using TransactionResultPtr = std::shared_ptr<const TransactionResult>;

// A store purchase's result with its local and default prices, for backends.
// The prices are read from the purchase service holder and the transaction's
// in-app purchase cost when the result is made.
class InAppPurchaseTransactionResult final : public TransactionResult {
public:
    InAppPurchaseTransactionResult(TransactionPtr transaction,
                                   InAppPurchasing::Transaction inAppPurchaseTransaction, bool success,
                                   TransactionErrorPtr error);
    InAppPurchaseTransactionResult(TransactionPtr transaction,
                                   const std::optional<std::string>& inAppPurchaseProductId, bool success,
                                   TransactionErrorPtr error);

    std::optional<InAppPurchasing::Transaction> InAppPurchaseTransaction;
    std::optional<double> LocalPrice;
    std::optional<std::string> LocalCurrencyCode;
    std::optional<double> DefaultPrice;

private:
    void FillPrices(const std::optional<std::string>& productId);
};

// Context records that travel with an update, as bytes.
using ContextData = std::vector<std::vector<std::uint8_t>>;

// The outcome of a wallet operation or a server push.
struct QbxUpdate {
    QbxUpdate(TransactionResultPtr transactionResult, std::optional<Qbx::AssociatedData> associatedData,
              std::shared_ptr<const ProductPropertyValueChanges> changes,
              std::optional<Qbx::ContextData> contextData)
        : TransactionResult(std::move(transactionResult)),
          Changes(std::move(changes)),
          AssociatedData(std::move(associatedData)),
          ContextData(std::move(contextData)) {}

    // Null for pushes.
    TransactionResultPtr TransactionResult;
    // Null when nothing changed.
    std::shared_ptr<const ProductPropertyValueChanges> Changes;
    std::optional<Qbx::AssociatedData> AssociatedData;
    std::optional<Qbx::ContextData> ContextData;
};

// The outcome of registering the store products.
struct RegisterResult {
    // A failure with its text.
    explicit RegisterResult(std::string error) : Success(false), Error(std::move(error)) {}
    // A success; an absent list becomes empty.
    RegisterResult(std::optional<std::vector<std::string>> consumable,
                   std::optional<std::vector<std::string>> nonConsumable,
                   std::optional<std::vector<std::string>> subscription)
        : ConsumableInAppPurchaseIds(consumable.value_or(std::vector<std::string>{})),
          NonConsumableInAppPurchaseIds(nonConsumable.value_or(std::vector<std::string>{})),
          SubscriptionInAppPurchaseIds(subscription.value_or(std::vector<std::string>{})),
          Success(true) {}

    std::vector<std::string> ConsumableInAppPurchaseIds;
    std::vector<std::string> NonConsumableInAppPurchaseIds;
    std::vector<std::string> SubscriptionInAppPurchaseIds;
    bool Success;
    std::optional<std::string> Error;
};

// The backend's answer to a receipt validation.
enum class ProcessInAppPurchaseTransactionResult {
    Validated = 0,
    Invalidated = 1,
    RetryLaterAutomatically = 2,
    NotProcessed = 3,
};

}  // namespace Orvex::Qbx
