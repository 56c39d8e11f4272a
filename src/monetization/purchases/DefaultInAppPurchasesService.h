#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "monetization/purchases/InAppPurchasesBindingsListener.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "wallet/IInAppPurchasesService.h"

namespace Orvex::Persistence {
class IPersistenceService;
}

namespace Orvex::InAppPurchasing {

// The purchase service over the native store bridge (InAppPurchasesBindings).
//
// Store operations of one kind (register, restore, promotion-order and
// visibility fetches) run one at a time in a first-in-first-out queue; the
// head is the one in progress, and the next one starts on the thread of the
// store callback that ended the previous one. Awaiting callers resume on the
// main thread.
//
// A delivered purchase passes the gate (CanProcessPurchasesCallback), gets
// its user data (kept across runs in the device-scope domain
// "ZQInAppPurchases", so shared by every account on the device) and goes to
// the external processor when one is subscribed; it is finished with the
// store once the processor answers (at once without one), and its outcome
// is raised when the store confirms the finish. Every confirmation of a
// product runs the oldest finish action waiting for that product, so two
// purchases of one product each end in their own outcome. A finish the
// store reports as failed is dropped with a warning: the purchase is not
// reported and stays unfinished with the store, which reports it again
// later; that delivery is finished anew.
//
// User data: each started purchase keeps the payload it was started with,
// in start order per product; a delivery that is not a restore, a store
// failure or a cancellation of the product takes the oldest one. A
// delivery already known by its transaction id (or, on the Apple store, by
// its original one) gets that transaction's payload. A restore the service
// has not delivered before is a purchase it started (one cut off before its
// delivery) when the store's purchase date is not earlier than the start of
// the product's oldest waiting payload (less StartClockAllowance, the
// device's clock and the store's may differ): it takes that payload, in the
// same run and after a restart. Any other restore, one without a purchase
// date among them, gets none. Saved records: "productUserData" holds the
// oldest waiting payload of each product, "productUserDataLater" the ones
// started after it, oldest first, "productUserDataStarted" their start
// times (Unix seconds, in the same order); "TransactionUserData" the
// payload of each delivered transaction id.
//
// Every event is raised on the main thread. Store callbacks may arrive on
// any thread; the processor answers on the main thread. Construct, use and
// destroy on the main thread; stop the store module's callbacks before the
// service goes (it then stops being the bridge's listener, and what it had
// posted to the main thread is dropped).
class DefaultInAppPurchasesService final : public IInAppPurchasesService,
                                           public InAppPurchasesBindingsListener {
public:
    static constexpr const char* transactionUserDataPersistenceKey = "TransactionUserData";
    static constexpr const char* productUserDataPersistenceKey = "productUserData";
    static constexpr const char* laterProductUserDataPersistenceKey = "productUserDataLater";
    static constexpr const char* productUserDataStartsPersistenceKey = "productUserDataStarted";
    // How much earlier than a waiting payload's start the store's purchase
    // date of a restore may be, for the restore to be that started purchase.
    static constexpr std::chrono::seconds StartClockAllowance{300};
    static constexpr const char* persistenceDomain = "ZQInAppPurchases";

    static constexpr const char* RegisterRequestDeniedError = "Register request denied";
    static constexpr const char* RegisterProductsFailedError = "Register products failed";
    static constexpr const char* FetchPromotionOrderDeniedError = "Request to fetch promotion order denied";
    static constexpr const char* FetchProductsVisibilityDeniedError =
        "Request to fetch products visibility denied";

    // Loads the persisted user data and becomes the bridge's listener (the
    // bridge's first use sets the native store objects up).
    explicit DefaultInAppPurchasesService(Persistence::IPersistenceService& persistenceService);
    ~DefaultInAppPurchasesService() override;
    DefaultInAppPurchasesService(const DefaultInAppPurchasesService&) = delete;
    DefaultInAppPurchasesService& operator=(const DefaultInAppPurchasesService&) = delete;

    // ---- IInAppPurchasesService ------------------------------------------
    [[nodiscard]] Platform::Subscription OnPurchaseComplete(OnPurchaseCompleteEventHandler handler) override;
    [[nodiscard]] Platform::Subscription OnPurchaseFailed(OnPurchaseFailedEventHandler handler) override;
    [[nodiscard]] Platform::Subscription OnPurchaseCancelled(
        OnPurchaseCancelledEventHandler handler) override;
    [[nodiscard]] Platform::Subscription OnPurchaseRestored(OnPurchaseRestoredEventHandler handler) override;
    [[nodiscard]] Platform::Subscription OnExternalProcessingRequest(
        OnExternalProcessingRequestEventHandler handler) override;

    [[nodiscard]] Platform::Task<RegisterOperationResult> RegisterProducts(
        ProductIds consumableProductIds, ProductIds nonConsumableProductIds,
        ProductIds subscriptionProductIds) override;
    // False for the empty id, even when the store reported it.
    [[nodiscard]] bool IsProductRegistered(const std::string& productId) override;
    void ForceUpdate() override;
    // The bridge's answer, unchanged; on OK the user data is kept for this
    // purchase, behind the product's purchases started earlier.
    [[nodiscard]] PurchaseRequestResult PurchaseProduct(const std::string& productId,
                                                        const std::optional<std::string>& applicationUsername,
                                                        const std::string& userData) override;
    [[nodiscard]] double PriceForProduct(const std::string& productId) override;
    [[nodiscard]] std::string CurrencyCodeForProduct(const std::string& productId) override;
    [[nodiscard]] std::string PriceStringForProduct(const std::string& productId) override;

    // ---- the other store operations ---------------------------------------
    // Queued; the restored purchases arrive one by one as deliveries with
    // IsRestore set.
    [[nodiscard]] Platform::Task<RestoreOperationResult> RestorePurchases();
    // No effect on this platform.
    void SetProductStorePromotionOrder(const std::vector<std::string>& productIds);
    void SetProductStoreVisibility(const std::vector<ProductVisibility>& visibility);
    // Queued; on this platform the store refuses them at once.
    [[nodiscard]] Platform::Task<FetchStorePromotionOrderResult> FetchProductStorePromotionOrder();
    [[nodiscard]] Platform::Task<FetchStoreProductsVisibilityResult> FetchProductStoreVisibility();
    // Complete the head fetch operation with the list and no error.
    void OnFetchStorePromotionOrder(std::vector<std::string> promotionOrder);
    void OnFetchStoreProductsVisibility(std::vector<ProductVisibility> visibility);

    // The gate of delivered purchases, asked on the delivering thread: a
    // purchase it refuses is neither finished nor reported (the store
    // reports it again later). Absent (every purchase passes) until set.
    void SetCanProcessPurchasesCallback(std::function<bool()> callback);
    [[nodiscard]] std::function<bool()> CanProcessPurchasesCallback() const;

    // ---- InAppPurchasesBindingsListener (store threads) --------------------
    void OnRegisterProductsComplete(const std::vector<std::string>& registeredProductIds) override;
    void OnRegisterProductsFailed(const std::vector<std::string>& failedProductIds) override;
    void OnPurchaseProcessComplete(std::shared_ptr<Transaction> transaction) override;
    void OnPurchaseProcessFailed(const std::string& productId, std::int32_t errorCode,
                                 const std::string& errorMessage) override;
    void OnPurchaseProcessCancelled(const std::string& productId) override;
    void OnPurchaseProcessRestored(std::shared_ptr<Transaction> transaction) override;
    void OnRestorePurchasesComplete() override;
    void OnRestorePurchasesFailed(const std::string& error) override;
    void OnFinishPurchaseComplete(const std::string& productId) override;
    void OnFinishPurchaseFailed(const std::string& productId, const std::string& error) override;

    // ---- user data (exposed for the restart cases) ------------------------
    // The user data of the product's oldest started purchase not yet
    // delivered, failed or cancelled, or absent.
    [[nodiscard]] std::optional<std::string> PendingUserDataForProduct(const std::string& productId) const;
    // The user data of all of them, oldest first.
    [[nodiscard]] std::vector<std::string> PendingUserDataListForProduct(const std::string& productId) const;
    // The user data kept for a delivered purchase, or absent.
    [[nodiscard]] std::optional<std::string> UserDataForTransaction(const std::string& transactionId) const;

private:
    template <class T>
    struct QueueableAction {
        virtual ~QueueableAction() = default;
        Platform::TaskCompletionSource<T> promise;
        std::function<void()> action;
    };
    struct RegisterQueueableAction final : QueueableAction<RegisterOperationResult> {
        ProductIds consumableProductIds;
        ProductIds nonConsumableProductIds;
        ProductIds subscriptionProductIds;
    };
    template <class T>
    using Queue = std::deque<std::shared_ptr<QueueableAction<T>>>;

    // What the main thread may still reach once the service is gone: posted
    // raises hold it weakly and drop themselves when it has expired.
    struct Events {
        Platform::EventSource<const Transaction&> complete;
        Platform::EventSource<const std::optional<std::string>&, bool, const std::optional<std::string>&,
                              std::int32_t, const std::string&>
            failed;
        Platform::EventSource<const std::optional<std::string>&, bool, const std::optional<std::string>&>
            cancelled;
        Platform::EventSource<const Transaction&> restored;
        Platform::EventSource<const ExternalProcessingRequestPtr&> externalProcessing;
    };
    using FinishAction = std::function<void()>;
    struct PendingFinish {
        std::string transactionId;
        FinishAction action;
    };
    // The user data of one started purchase; the serial tells two equal
    // payloads apart. The start is the device's clock when the purchase was
    // started (Unix seconds), absent for a payload saved without one.
    struct PendingUserData {
        std::uint64_t serial = 0;
        std::string userData;
        std::optional<double> startedAt;
    };

    // ---- queues ----
    template <class T>
    Platform::Task<T> AddQueueableAction(std::shared_ptr<QueueableAction<T>> queueableAction,
                                         Queue<T>& queue);
    template <class T>
    void FinishQueueableAction(Queue<T>& queue, const std::function<T(QueueableAction<T>&)>& resultFunc);
    void FinishRegister(std::optional<std::vector<std::string>> ids, std::optional<std::string> error);

    // ---- user data ----
    void LoadPersistentUserData();
    void SavePersistentUserData();  // under dataLock
    [[nodiscard]] std::optional<std::string> FetchUserDataForProductId(const std::string& productId);
    // The product's oldest started payload, removed (flag set, not saved);
    // under dataLock.
    [[nodiscard]] std::optional<std::string> TakeOldestUserData(const std::string& productId);
    // The same for a restore bought at `purchaseDate`, only when the restore
    // can be that started purchase (see the class comment).
    [[nodiscard]] std::optional<std::string> TakeStartedUserDataForRestore(
        const std::string& productId, const std::optional<Core::DateTime>& purchaseDate);
    void FetchUserDataForTransaction(Transaction& transaction);

    // ---- purchases ----
    void OnPurchaseSuccess(std::shared_ptr<Transaction> transaction);
    // Keeps the action behind the product's earlier ones and asks the store
    // to finish the transaction; a transaction already waiting for its
    // finish is not asked again.
    void FinishTransaction(const std::shared_ptr<const Transaction>& transaction, FinishAction action);
    // Takes the product's oldest waiting finish action; runs it when the
    // store `finished` the purchase.
    void OnFinishPurchase(const std::string& productId, bool finished);
    [[nodiscard]] FinishAction ReportAction(std::shared_ptr<const Transaction> transaction,
                                            ExternalProcessingResult result) const;
    void RaiseOnMainThread(std::function<void(Events&)> raise) const;

    Persistence::IPersistenceService& persistenceService_;
    std::shared_ptr<Events> events_ = std::make_shared<Events>();
    // A handle the processing answers hold weakly: an answer after the
    // service has gone does nothing.
    std::shared_ptr<DefaultInAppPurchasesService*> self_ =
        std::make_shared<DefaultInAppPurchasesService*>(this);

    mutable std::mutex dataLock;  // guards everything below
    std::set<std::string> registeredProducts;
    std::map<std::string, std::deque<PendingFinish>> finishActions;
    Queue<RegisterOperationResult> registerQueue;
    Queue<RestoreOperationResult> restoreQueue;
    Queue<FetchStorePromotionOrderResult> fetchPromotionOrderQueue;
    Queue<FetchStoreProductsVisibilityResult> fetchProductVisibilityQueue;
    std::map<std::string, std::string> transactionUserData;
    bool transactionUserDataDirty = false;
    // Product id → the payloads of its started purchases, oldest first;
    // never an empty list.
    std::map<std::string, std::deque<PendingUserData>> productUserData;
    bool productUserDataDirty = false;
    std::uint64_t nextUserDataSerial = 1;
    std::function<bool()> canProcessPurchasesCallback_;
};

}  // namespace Orvex::InAppPurchasing
