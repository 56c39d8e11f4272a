#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/runtime/UnixTimeHelper.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

// The store purchase service as the wallet service sees it: product
// registration, purchases, local prices, and the outcome events of every
// purchase, with the store's purchase records. The monetization layer
// implements it over the native store bridge; tests use a scriptable fake.
namespace Orvex::InAppPurchasing {

// The immediate answer to PurchaseProduct.
enum class PurchaseRequestResult { OK = 0, Invalid = 1, Unknown = 2, NotAllowed = 3, Error = 4 };

// How an external processor answers a delivered purchase.
enum class ExternalProcessingResult { Validated = 0, Invalidated = 1, Cancelled = 2 };

// Whether a product shows in the store's own promotion list.
enum class PromotionVisibility { Default = 0, Show = 1, Hide = 2 };

// The error code and message of the failure raised for an Invalidated purchase.
inline constexpr std::int32_t InvalidatedPurchaseErrorCode = 99;
inline constexpr const char* InvalidatedPurchaseErrorMessage = "Purchase invalidated";

// A store's proof of purchase.
class Receipt {
public:
    virtual ~Receipt() = default;
};

class AppleReceipt final : public Receipt {
public:
    // The raw receipt bytes.
    std::vector<std::uint8_t> Data;
};

class GooglePlayReceipt final : public Receipt {
public:
    GooglePlayReceipt() = default;
    GooglePlayReceipt(std::string data, std::string signature)
        : Data(std::move(data)), Signature(std::move(signature)) {}

    // The purchase data and its signature, as the store gave them.
    std::string Data;
    std::string Signature;
};

// The store's record of one purchase. A value: copies are independent, and a
// copy of a store-specific kind keeps only these fields. Code that needs the
// kind (AppleTransaction's second id) holds the record by pointer.
struct Transaction {
    Transaction() = default;
    Transaction(std::string productId, std::string transactionId, bool isRestore,
                std::optional<Core::DateTime> purchaseDate,
                std::optional<Core::DateTime> subscriptionExpirationDate,
                std::shared_ptr<const InAppPurchasing::Receipt> receipt, std::optional<std::string> userData)
        : ProductId(std::move(productId)),
          TransactionId(std::move(transactionId)),
          IsRestore(isRestore),
          Receipt(std::move(receipt)),
          UserData(std::move(userData)),
          PurchaseDate(purchaseDate),
          SubscriptionExpirationDate(subscriptionExpirationDate) {}
    Transaction(const Transaction&) = default;
    Transaction(Transaction&&) noexcept = default;
    Transaction& operator=(const Transaction&) = default;
    Transaction& operator=(Transaction&&) noexcept = default;
    virtual ~Transaction() = default;

    // The store product id.
    std::string ProductId;
    // The store's id of this purchase (the purchase token on the phone store).
    std::string TransactionId;
    bool IsRestore = false;
    // Null when the store gave none.
    std::shared_ptr<const InAppPurchasing::Receipt> Receipt;
    // The payload given to PurchaseProduct; absent when none was kept.
    std::optional<std::string> UserData;
    // UTC; absent when the store gave none.
    std::optional<Core::DateTime> PurchaseDate;
    std::optional<Core::DateTime> SubscriptionExpirationDate;
};

// A purchase of the phone store. Nothing reads OrderId, IsPendingPayment or
// the dates: a purchase whose payment is pending takes the usual path.
struct GooglePlayTransaction final : Transaction {
    GooglePlayTransaction() = default;
    GooglePlayTransaction(std::string productId, std::string transactionId, std::string orderId,
                          bool isRestore, bool isPendingPayment, std::optional<Core::DateTime> purchaseDate,
                          std::optional<Core::DateTime> subscriptionExpirationDate,
                          std::shared_ptr<const InAppPurchasing::Receipt> receipt)
        : Transaction(std::move(productId), std::move(transactionId), isRestore, purchaseDate,
                      subscriptionExpirationDate, std::move(receipt), std::nullopt),
          OrderId(std::move(orderId)),
          IsPendingPayment(isPendingPayment) {}

    std::string OrderId;
    bool IsPendingPayment = false;
};

// A purchase of the other store; this platform's store module never makes
// one, but the purchase service and the wallet accept it.
struct AppleTransaction final : Transaction {
    using Transaction::Transaction;

    // A second store id of the same purchase; the purchase service also looks
    // the payload up by it. Absent when the store gave none.
    std::optional<std::string> OriginalTransactionId;
};

// A delivered purchase handed to the external processor before it is
// finished. The first setResult wins; later ones do nothing. A request that
// is never answered leaves the purchase unfinished. Shared between the
// purchase service and the processor, which may keep it while it retries.
class ExternalProcessingRequest {
public:
    using ResultHandler = std::function<void(ExternalProcessingResult)>;

    ExternalProcessingRequest(InAppPurchasing::Transaction transaction, ResultHandler onResult)
        : Transaction(std::move(transaction)), onResult_(std::move(onResult)) {}
    // The answer completes `processingPromise`, whose task the purchase
    // service awaits; the continuation runs on the answering thread.
    ExternalProcessingRequest(InAppPurchasing::Transaction transaction,
                              Platform::TaskCompletionSource<ExternalProcessingResult> processingPromise)
        : Transaction(std::move(transaction)),
          onResult_([promise = std::move(processingPromise)](ExternalProcessingResult result) {
              promise.TrySetResult(result);
          }) {}
    ExternalProcessingRequest(const ExternalProcessingRequest&) = delete;
    ExternalProcessingRequest& operator=(const ExternalProcessingRequest&) = delete;

    // Completes the request; true when this call was the first.
    bool setResult(ExternalProcessingResult result) {
        if (answered_.exchange(true)) return false;
        if (onResult_) onResult_(result);
        return true;
    }
    [[nodiscard]] bool IsAnswered() const noexcept { return answered_.load(); }

    const InAppPurchasing::Transaction Transaction;

private:
    ResultHandler onResult_;
    std::atomic<bool> answered_{false};
};

using ExternalProcessingRequestPtr = std::shared_ptr<ExternalProcessingRequest>;

// The outcome of a store operation: a success exactly when Error is absent.
struct OperationResult {
    std::optional<std::string> Error;
    [[nodiscard]] bool Success() const noexcept { return !Error.has_value(); }
};

// The ids of a registration; a list that was not asked for is empty.
struct RegisterOperationResult : OperationResult {
    std::vector<std::string> ConsumableProductIds;
    std::vector<std::string> NonConsumableProductIds;
    std::vector<std::string> SubscriptionProductIds;
};

struct RestoreOperationResult : OperationResult {};

// The store's promotion order of products, empty on failure.
struct FetchStorePromotionOrderResult : OperationResult {
    std::vector<std::string> PromotionOrder;
};

using ProductVisibility = std::pair<std::string, PromotionVisibility>;

// Each product's visibility in the store's promotion list, empty on failure.
struct FetchStoreProductsVisibilityResult : OperationResult {
    std::vector<ProductVisibility> ProductsVisibility;
};

using ProductIds = std::optional<std::vector<std::string>>;

using OnPurchaseCompleteEventHandler = std::function<void(const Transaction& transaction)>;
using OnPurchaseRestoredEventHandler = std::function<void(const Transaction& transaction)>;
using OnPurchaseFailedEventHandler = std::function<void(
    const std::optional<std::string>& productId, bool isRestore, const std::optional<std::string>& userData,
    std::int32_t errorCode, const std::string& errorMessage)>;
using OnPurchaseCancelledEventHandler = std::function<void(
    const std::optional<std::string>& productId, bool isRestore, const std::optional<std::string>& userData)>;
using OnExternalProcessingRequestEventHandler =
    std::function<void(const ExternalProcessingRequestPtr& request)>;

// Contract: every event is raised on the main thread; subscribing and
// unsubscribing work from any thread (dropping the token unsubscribes; it may
// outlive the service).
// - OnPurchaseComplete / OnPurchaseRestored: a purchase was finished with
//   the store (restored purchases through the second).
// - OnPurchaseFailed / OnPurchaseCancelled: a purchase ended otherwise; an
//   Invalidated processing answer fails it with InvalidatedPurchaseErrorCode.
// - OnExternalProcessingRequest: raised for every successful store purchase
//   while at least one handler is subscribed, before the purchase is
//   finished; the purchase is finished only once a handler answers
//   Validated. With no handler the purchase is finished at once.
// The payload given to PurchaseProduct comes back with every outcome of that
// purchase (Transaction::UserData or the userData argument), also in a later run.
class IInAppPurchasesService {
public:
    virtual ~IInAppPurchasesService() = default;

    [[nodiscard]] virtual Platform::Subscription OnPurchaseComplete(
        OnPurchaseCompleteEventHandler handler) = 0;
    [[nodiscard]] virtual Platform::Subscription OnPurchaseFailed(OnPurchaseFailedEventHandler handler) = 0;
    [[nodiscard]] virtual Platform::Subscription OnPurchaseCancelled(
        OnPurchaseCancelledEventHandler handler) = 0;
    [[nodiscard]] virtual Platform::Subscription OnPurchaseRestored(
        OnPurchaseRestoredEventHandler handler) = 0;
    [[nodiscard]] virtual Platform::Subscription OnExternalProcessingRequest(
        OnExternalProcessingRequestEventHandler handler) = 0;

    // Registers store products; each list may be absent. The task completes
    // on the main thread.
    [[nodiscard]] virtual Platform::Task<RegisterOperationResult> RegisterProducts(
        ProductIds consumableProductIds, ProductIds nonConsumableProductIds,
        ProductIds subscriptionProductIds) = 0;
    [[nodiscard]] virtual bool IsProductRegistered(const std::string& productId) = 0;
    // Starts a store purchase and answers at once; on OK the payload is kept
    // and returned with the purchase's outcomes.
    [[nodiscard]] virtual PurchaseRequestResult PurchaseProduct(
        const std::string& productId, const std::optional<std::string>& applicationUsername,
        const std::string& userData) = 0;
    // The store's formatted local price, numeric local price and currency
    // code of a registered product.
    [[nodiscard]] virtual std::string PriceStringForProduct(const std::string& productId) = 0;
    [[nodiscard]] virtual double PriceForProduct(const std::string& productId) = 0;
    [[nodiscard]] virtual std::string CurrencyCodeForProduct(const std::string& productId) = 0;
    // Asks the store to refresh its product and purchase data; nothing is
    // answered (what changes arrives through the events above). Main thread.
    virtual void ForceUpdate() = 0;
};

// The purchase service for code that is not injected, set at start-up and
// cleared when an engine is destroyed. Main thread only. The installer keeps
// the service alive while it is set.
class InAppPurchasesService {
public:
    InAppPurchasesService() = delete;
    // Null until set.
    [[nodiscard]] static IInAppPurchasesService* Implementation() noexcept;
    static void SetImplementation(IInAppPurchasesService* implementation) noexcept;
};

}  // namespace Orvex::InAppPurchasing
