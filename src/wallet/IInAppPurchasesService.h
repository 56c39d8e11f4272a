#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    // The purchase data and its signature, as the store gave them.
    std::string Data;
    std::string Signature;
};

// The store's record of one purchase.
struct Transaction {
    // The store product id.
    std::string ProductId;
    // The store's id of this purchase.
    std::string TransactionId;
    bool IsRestore = false;
    // Null when the store gave none.
    std::shared_ptr<const InAppPurchasing::Receipt> Receipt;
    // The payload given to PurchaseProduct; absent when none was kept.
    std::optional<std::string> UserData;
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

struct RegisterOperationResult : OperationResult {
    std::vector<std::string> ConsumableProductIds;
    std::vector<std::string> NonConsumableProductIds;
    std::vector<std::string> SubscriptionProductIds;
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
