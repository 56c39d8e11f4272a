/*
 * Sends purchase requests to the store through InAppPurchasesBindings, takes its callbacks as the
 * listener and hands the results to the game on the main thread, as events or completed tasks. A
 * purchase parks its user data under the product id; the delivery moves it to the transaction id,
 * may wait for an external decision, and is reported once the store confirms that the purchase is
 * finished. Register, restore and fetch requests each wait in a queue of their own that runs one
 * at a time. dataLock guards the shared maps and queues and is released before the store, a
 * callback or a queued action is called.
 */
#include "monetization/purchases/DefaultInAppPurchasesService.h"

#include <algorithm>
#include <utility>

#include "core/persistence/IPersistenceService.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "core/runtime/UnixTimeHelper.h"
#include "monetization/purchases/InAppPurchasesBindings.h"
#include "platform/log/Log.h"
#include "platform/util/WallClock.h"

namespace Orvex::InAppPurchasing {

namespace {

using Persistence::PersistenceScope;
using UserDataMap = std::map<std::string, std::string>;
using UserDataListMap = std::map<std::string, std::vector<std::string>>;
using StartsMap = std::map<std::string, std::vector<double>>;

// Loading and saving both go through this one constant, so the records are looked up in the scope
// they were written to.
constexpr PersistenceScope persistenceScope = PersistenceScope::Device;

// The ids of `requested` the store accepted, in the requested order; an
// absent or empty list stays as it was.
ProductIds Accepted(const ProductIds& requested, const std::set<std::string>& accepted) {
    // With {a, b, c} requested and {c, a} accepted the result is {a, c}. A list whose ids were all
    // refused comes back empty rather than absent.
    if (!requested || requested->empty()) return requested;
    std::vector<std::string> kept;
    for (const std::string& id : *requested) {
        if (accepted.contains(id)) kept.push_back(id);
    }
    return kept;
}

// Results carry plain lists, so an absent list and an empty one look the same to the caller.
std::vector<std::string> Listed(const ProductIds& ids) { return ids.value_or(std::vector<std::string>{}); }

// The device's clock now, in Unix seconds.
double UnixNow() {
    return std::chrono::duration<double>(Platform::WallClock::UtcNow().time_since_epoch()).count();
}

std::optional<std::string> Found(const UserDataMap& map, const std::string& key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

DefaultInAppPurchasesService::DefaultInAppPurchasesService(
    Persistence::IPersistenceService& persistenceService)
    : persistenceService_(persistenceService) {
    // The saved payloads are loaded before the service becomes the listener, so that a delivery
    // arriving straight afterwards finds the user data of purchases started in an earlier run.
    LoadPersistentUserData();
    InAppPurchasesBindings::setListener(this);
}

DefaultInAppPurchasesService::~DefaultInAppPurchasesService() {
    // Clears the listener only while it is still this service; another one registered since then
    // stays in place.
    if (InAppPurchasesBindings::sListener() == this) InAppPurchasesBindings::setListener(nullptr);
}

// ---- events ---------------------------------------------------------------

Platform::Subscription DefaultInAppPurchasesService::OnPurchaseComplete(
    OnPurchaseCompleteEventHandler handler) {
    return events_->complete.Subscribe(std::move(handler));
}

Platform::Subscription DefaultInAppPurchasesService::OnPurchaseFailed(OnPurchaseFailedEventHandler handler) {
    return events_->failed.Subscribe(std::move(handler));
}

Platform::Subscription DefaultInAppPurchasesService::OnPurchaseCancelled(
    OnPurchaseCancelledEventHandler handler) {
    return events_->cancelled.Subscribe(std::move(handler));
}

Platform::Subscription DefaultInAppPurchasesService::OnPurchaseRestored(
    OnPurchaseRestoredEventHandler handler) {
    return events_->restored.Subscribe(std::move(handler));
}

Platform::Subscription DefaultInAppPurchasesService::OnExternalProcessingRequest(
    OnExternalProcessingRequestEventHandler handler) {
    return events_->externalProcessing.Subscribe(std::move(handler));
}

// The posted call holds the events weakly: if the service is gone by the time the main thread runs
// it, the event is dropped instead of being raised on destroyed handlers.
void DefaultInAppPurchasesService::RaiseOnMainThread(std::function<void(Events&)> raise) const {
    std::weak_ptr<Events> events = events_;
    Core::MainThreadDispatcher::Invoke(
        [events, raise = std::move(raise)] {
            if (const std::shared_ptr<Events> alive = events.lock()) raise(*alive);
        },
        true);
}

// ---- queues ---------------------------------------------------------------

template <class T>
Platform::Task<T> DefaultInAppPurchasesService::AddQueueableAction(
    std::shared_ptr<QueueableAction<T>> queueableAction, Queue<T>& queue) {
    // Queues the request and starts it only when it is alone in the queue; otherwise
    // FinishQueueableAction starts it when its turn comes. The entry stays in the queue while it
    // runs, so a count of 1 means that nothing else was in progress.
    Platform::Task<T> task = queueableAction->promise.GetTask();
    std::size_t count = 0;
    {
        std::lock_guard lock(dataLock);
        queue.push_back(queueableAction);
        count = queue.size();
    }
    // Runs without dataLock, because a refused request finishes its queue from inside the action
    // and takes the lock again there.
    if (count == 1) queueableAction->action();
    return task;
}

// Ends the request at the head of the queue and starts the one behind it. A callback that arrives
// with nothing waiting is ignored. The caller must not hold dataLock.
template <class T>
void DefaultInAppPurchasesService::FinishQueueableAction(
    Queue<T>& queue, const std::function<T(QueueableAction<T>&)>& resultFunc) {
    std::shared_ptr<QueueableAction<T>> head;
    bool moreRemain = false;
    {
        std::lock_guard lock(dataLock);
        if (queue.empty()) return;
        head = std::move(queue.front());
        queue.pop_front();
        // Decided under the same lock as the pop, so each request has one starter. With A and B
        // queued, finishing A leaves B, which is started below; a C added meanwhile sees a count
        // of 2 and waits. If A was alone, C sees a count of 1 and starts itself.
        moreRemain = !queue.empty();
    }
    // Runs synchronously and outside the lock, so the result functions may capture the callback's
    // arguments by reference.
    T result = resultFunc(*head);
    // The posted call owns its promise and result and touches neither the queue entry nor the
    // service, so it can still complete the task after both are gone.
    Core::MainThreadDispatcher::Invoke(
        [promise = head->promise, result = std::move(result)]() mutable {
            promise.TrySetResult(std::move(result));
        },
        true);
    if (!moreRemain) return;
    std::shared_ptr<QueueableAction<T>> next;
    {
        std::lock_guard lock(dataLock);
        if (!queue.empty()) next = queue.front();
    }
    // A refused action comes back into this function from here, so a run of refused requests
    // drains the queue by nested calls.
    if (next) next->action();
}

// ---- registration -----------------------------------------------------------

Platform::Task<RegisterOperationResult> DefaultInAppPurchasesService::RegisterProducts(
    ProductIds consumableProductIds, ProductIds nonConsumableProductIds, ProductIds subscriptionProductIds) {
    auto queued = std::make_shared<RegisterQueueableAction>();
    queued->consumableProductIds = std::move(consumableProductIds);
    queued->nonConsumableProductIds = std::move(nonConsumableProductIds);
    queued->subscriptionProductIds = std::move(subscriptionProductIds);
    // A plain pointer, because an action that owned its own request would form a reference cycle
    // and never be freed. It stays valid during the action: whoever runs it, AddQueueableAction or
    // FinishQueueableAction, holds a shared pointer to the request.
    RegisterQueueableAction* request = queued.get();
    queued->action = [this, request] {
        // The bindings take the non-consumable ids first, unlike this method; swapping the two
        // would register products under the wrong kind without a compile error.
        if (!InAppPurchasesBindings::RegisterProducts(request->nonConsumableProductIds,
                                                      request->consumableProductIds,
                                                      request->subscriptionProductIds)) {
            FinishRegister(std::nullopt, RegisterRequestDeniedError);
        }
    };
    return AddQueueableAction<RegisterOperationResult>(std::move(queued), registerQueue);
}

// Called with either the accepted ids or an error. On an error the lists are not filtered, so the
// result still names all the requested ids and only Error tells that the registration failed.
void DefaultInAppPurchasesService::FinishRegister(std::optional<std::vector<std::string>> ids,
                                                  std::optional<std::string> error) {
    FinishQueueableAction<RegisterOperationResult>(
        registerQueue, [&ids, &error](QueueableAction<RegisterOperationResult>& head) {
            // The cast holds because RegisterProducts is the one place that fills registerQueue,
            // and it queues nothing but RegisterQueueableAction.
            auto& request = static_cast<RegisterQueueableAction&>(head);
            ProductIds consumable = request.consumableProductIds;
            ProductIds nonConsumable = request.nonConsumableProductIds;
            ProductIds subscription = request.subscriptionProductIds;
            if (ids) {
                const std::set<std::string> accepted(ids->begin(), ids->end());
                consumable = Accepted(consumable, accepted);
                nonConsumable = Accepted(nonConsumable, accepted);
                subscription = Accepted(subscription, accepted);
            }
            RegisterOperationResult result;
            result.Error = error;
            result.ConsumableProductIds = Listed(consumable);
            result.NonConsumableProductIds = Listed(nonConsumable);
            result.SubscriptionProductIds = Listed(subscription);
            return result;
        });
}

void DefaultInAppPurchasesService::OnRegisterProductsComplete(
    const std::vector<std::string>& registeredProductIds) {
    {
        // Recorded before the task is completed, so that code continuing from the task already
        // gets true from IsProductRegistered. Ids add up over several registrations.
        std::lock_guard lock(dataLock);
        registeredProducts.insert(registeredProductIds.begin(), registeredProductIds.end());
    }
    FinishRegister(registeredProductIds, std::nullopt);
}

void DefaultInAppPurchasesService::OnRegisterProductsFailed(const std::vector<std::string>&) {
    FinishRegister(std::nullopt, RegisterProductsFailedError);
}

bool DefaultInAppPurchasesService::IsProductRegistered(const std::string& productId) {
    if (productId.empty()) return false;
    std::lock_guard lock(dataLock);
    return registeredProducts.contains(productId);
}

void DefaultInAppPurchasesService::ForceUpdate() { InAppPurchasesBindings::ForceUpdate(); }

// ---- purchases --------------------------------------------------------------

PurchaseRequestResult DefaultInAppPurchasesService::PurchaseProduct(
    const std::string& productId, const std::optional<std::string>& applicationUsername,
    const std::string& userData) {
    // The user data is in place (in memory) before the store is asked: the
    // store may deliver on its own thread before the answer is back here.
    // A refused purchase takes its own entry out again; nothing of it was
    // saved.
    std::uint64_t serial = 0;
    {
        std::lock_guard lock(dataLock);
        // The serial identifies this entry later on; its position cannot, since a delivery may
        // take entries from the front meanwhile. If serials 4 and 5 wait and 4 is delivered during
        // the call, 5 has moved to the front.
        serial = nextUserDataSerial++;
        productUserData[productId].push_back(PendingUserData{serial, userData, UnixNow()});
    }
    // Asked without dataLock, because a delivery on the store's thread needs the lock to fetch the
    // user data.
    const PurchaseRequestResult answer =
        InAppPurchasesBindings::PerformPurchase(productId, applicationUsername);
    std::lock_guard lock(dataLock);
    const auto slot = productUserData.find(productId);
    // No entries are left for the product when deliveries or failures have already consumed them;
    // there is then nothing to save or take back.
    if (slot == productUserData.end()) return answer;
    std::deque<PendingUserData>& pending = slot->second;
    const auto ours = std::find_if(pending.begin(), pending.end(),
                                   [serial](const PendingUserData& entry) { return entry.serial == serial; });
    // Saved here unless a delivery has already moved (and saved) it.
    if (ours == pending.end()) return answer;
    if (answer == PurchaseRequestResult::OK) {
        // Adding the entry did not set the flag, and SavePersistentUserData skips the product
        // records while it is clear.
        productUserDataDirty = true;
        SavePersistentUserData();
    } else {
        pending.erase(ours);
        // A product must not stay in the map with an empty queue: the lookups and the save call
        // front() on whatever they find.
        if (pending.empty()) productUserData.erase(slot);
    }
    return answer;
}

double DefaultInAppPurchasesService::PriceForProduct(const std::string& productId) {
    return InAppPurchasesBindings::GetPrice(productId);
}

std::string DefaultInAppPurchasesService::CurrencyCodeForProduct(const std::string& productId) {
    return InAppPurchasesBindings::GetCurrencyCode(productId);
}

std::string DefaultInAppPurchasesService::PriceStringForProduct(const std::string& productId) {
    return InAppPurchasesBindings::GetPriceString(productId);
}

void DefaultInAppPurchasesService::SetCanProcessPurchasesCallback(std::function<bool()> callback) {
    std::lock_guard lock(dataLock);
    canProcessPurchasesCallback_ = std::move(callback);
}

// Returns a copy so that the callback runs outside dataLock and may itself call back into the
// service.
std::function<bool()> DefaultInAppPurchasesService::CanProcessPurchasesCallback() const {
    std::lock_guard lock(dataLock);
    return canProcessPurchasesCallback_;
}

void DefaultInAppPurchasesService::OnPurchaseProcessComplete(std::shared_ptr<Transaction> transaction) {
    OnPurchaseSuccess(std::move(transaction));
}

void DefaultInAppPurchasesService::OnPurchaseProcessRestored(std::shared_ptr<Transaction> transaction) {
    OnPurchaseSuccess(std::move(transaction));
}

// Common path of new and restored purchases; IsRestore on the transaction tells them apart further
// on. It runs on the callback's thread.
void DefaultInAppPurchasesService::OnPurchaseSuccess(std::shared_ptr<Transaction> transaction) {
    if (transaction == nullptr) return;
    // An unset callback lets everything through. The gate comes first because a refused delivery
    // must leave its waiting user data in place and the purchase unfinished at the store.
    if (const std::function<bool()> gate = CanProcessPurchasesCallback(); gate && !gate()) return;
    // Done while the transaction is still mutable; from the next line on it is shared as const
    // with the request, the finish action and the events.
    FetchUserDataForTransaction(*transaction);
    std::shared_ptr<const Transaction> delivered = std::move(transaction);
    Platform::Log::Info(std::string("[InAppPurchases] Purchase delivered: ") + delivered->ProductId);

    // With nobody subscribed to decide, the purchase counts as validated at once. Otherwise
    // nothing is finished or reported until a handler answers the request.
    if (events_->externalProcessing.HandlerCount() == 0) {
        FinishTransaction(delivered, ReportAction(delivered, ExternalProcessingResult::Validated));
        return;
    }
    // The answer may come long after the request, so the service is reached through a weak handle;
    // once that has expired, the answer does nothing.
    std::weak_ptr<DefaultInAppPurchasesService*> self = self_;
    auto request = std::make_shared<ExternalProcessingRequest>(
        *delivered, [self, delivered](ExternalProcessingResult result) {
            const std::shared_ptr<DefaultInAppPurchasesService*> service = self.lock();
            if (service == nullptr) return;
            (*service)->FinishTransaction(delivered, (*service)->ReportAction(delivered, result));
        });
    RaiseOnMainThread([request](Events& events) { events.externalProcessing.Raise(request); });
}

// Builds the report without raising it. FinishTransaction stores it until the store confirms, so
// all three outcomes, refusals included, are announced only after the purchase is finished there.
// Capturing `this` works because the action is kept in this service's own finishActions.
DefaultInAppPurchasesService::FinishAction DefaultInAppPurchasesService::ReportAction(
    std::shared_ptr<const Transaction> transaction, ExternalProcessingResult result) const {
    return [this, transaction = std::move(transaction), result] {
        RaiseOnMainThread([transaction, result](Events& events) {
            const std::optional<std::string> productId = transaction->ProductId;
            switch (result) {
                case ExternalProcessingResult::Validated:
                    if (transaction->IsRestore) {
                        events.restored.Raise(*transaction);
                    } else {
                        events.complete.Raise(*transaction);
                    }
                    break;
                case ExternalProcessingResult::Invalidated:
                    events.failed.Raise(productId, transaction->IsRestore, transaction->UserData,
                                        InvalidatedPurchaseErrorCode, InvalidatedPurchaseErrorMessage);
                    break;
                case ExternalProcessingResult::Cancelled:
                    events.cancelled.Raise(productId, transaction->IsRestore, transaction->UserData);
                    break;
            }
        });
    };
}

// Parks the report under the product id and asks the store to finish. A transaction that is
// already waiting is dropped whole: if T1 is delivered twice before the store answers, the second
// delivery neither asks again nor adds a second report.
void DefaultInAppPurchasesService::FinishTransaction(const std::shared_ptr<const Transaction>& transaction,
                                                     FinishAction action) {
    {
        std::lock_guard lock(dataLock);
        std::deque<PendingFinish>& pending = finishActions[transaction->ProductId];
        const bool alreadyWaiting =
            std::any_of(pending.begin(), pending.end(), [&transaction](const PendingFinish& entry) {
                return entry.transactionId == transaction->TransactionId;
            });
        if (alreadyWaiting) return;
        // Must be in place before the store is asked, since the answer can arrive on another
        // thread and would find no report to run.
        pending.push_back(PendingFinish{transaction->TransactionId, std::move(action)});
    }
    InAppPurchasesBindings::FinishTransaction(*transaction);
}

// The store's answer names only the product, so it is matched with the oldest waiting entry. An
// answer for a product with nothing waiting is ignored, and a failed finish uses up its entry
// without running the report.
void DefaultInAppPurchasesService::OnFinishPurchase(const std::string& productId, bool finished) {
    FinishAction action;
    {
        std::lock_guard lock(dataLock);
        const auto found = finishActions.find(productId);
        if (found == finishActions.end()) return;
        action = std::move(found->second.front().action);
        found->second.pop_front();
        // Dropping the emptied queue keeps front() above valid for any product found in the map.
        if (found->second.empty()) finishActions.erase(found);
    }
    if (finished) action();
}

void DefaultInAppPurchasesService::OnFinishPurchaseComplete(const std::string& productId) {
    OnFinishPurchase(productId, true);
}

void DefaultInAppPurchasesService::OnFinishPurchaseFailed(const std::string& productId,
                                                          const std::string& error) {
    Platform::Log::Warning("[InAppPurchases] The store could not finish the purchase of " + productId + ": " +
                           error);
    // Nothing is reported for a purchase the store has not acknowledged;
    // without its waiting entry, the store's next report of it is finished
    // again.
    OnFinishPurchase(productId, false);
}

void DefaultInAppPurchasesService::OnPurchaseProcessFailed(const std::string& productId,
                                                           std::int32_t errorCode,
                                                           const std::string& errorMessage) {
    // A failure carries no transaction id, so the oldest waiting payload of the product is used up
    // for it and saved as gone. Taking it here, not in the posted call, keeps it from going to a
    // later delivery.
    const std::optional<std::string> userData = FetchUserDataForProductId(productId);
    RaiseOnMainThread([productId, userData, errorCode, errorMessage](Events& events) {
        events.failed.Raise(productId, false, userData, errorCode, errorMessage);
    });
}

void DefaultInAppPurchasesService::OnPurchaseProcessCancelled(const std::string& productId) {
    const std::optional<std::string> userData = FetchUserDataForProductId(productId);
    RaiseOnMainThread(
        [productId, userData](Events& events) { events.cancelled.Raise(productId, false, userData); });
}

// ---- restore, promotion order and visibility ----------------------------------

Platform::Task<RestoreOperationResult> DefaultInAppPurchasesService::RestorePurchases() {
    auto queued = std::make_shared<QueueableAction<RestoreOperationResult>>();
    // The action itself finishes nothing; the task completes when the complete or failed callback
    // below arrives, and later restore requests wait until then.
    queued->action = [] { InAppPurchasesBindings::RestorePurchases(); };
    return AddQueueableAction<RestoreOperationResult>(std::move(queued), restoreQueue);
}

void DefaultInAppPurchasesService::OnRestorePurchasesComplete() {
    FinishQueueableAction<RestoreOperationResult>(
        restoreQueue, [](QueueableAction<RestoreOperationResult>&) { return RestoreOperationResult{}; });
}

void DefaultInAppPurchasesService::OnRestorePurchasesFailed(const std::string& error) {
    FinishQueueableAction<RestoreOperationResult>(restoreQueue,
                                                  [&error](QueueableAction<RestoreOperationResult>&) {
                                                      RestoreOperationResult result;
                                                      result.Error = error;
                                                      return result;
                                                  });
}

void DefaultInAppPurchasesService::SetProductStorePromotionOrder(const std::vector<std::string>& productIds) {
    InAppPurchasesBindings::SetProductStorePromotionOrder(productIds);
}

void DefaultInAppPurchasesService::SetProductStoreVisibility(
    const std::vector<ProductVisibility>& visibility) {
    InAppPurchasesBindings::SetProductStoreVisibility(visibility);
}

Platform::Task<FetchStorePromotionOrderResult>
DefaultInAppPurchasesService::FetchProductStorePromotionOrder() {
    auto queued = std::make_shared<QueueableAction<FetchStorePromotionOrderResult>>();
    queued->action = [this] {
        // True means that the request is under way and its answer will finish the queue. A refusal
        // brings no answer, so the request has to be finished here, or it would block the ones
        // behind it.
        if (InAppPurchasesBindings::FetchProductStorePromotionOrder()) return;
        FinishQueueableAction<FetchStorePromotionOrderResult>(
            fetchPromotionOrderQueue, [](QueueableAction<FetchStorePromotionOrderResult>&) {
                FetchStorePromotionOrderResult result;
                result.Error = FetchPromotionOrderDeniedError;
                return result;
            });
    };
    return AddQueueableAction<FetchStorePromotionOrderResult>(std::move(queued), fetchPromotionOrderQueue);
}

Platform::Task<FetchStoreProductsVisibilityResult>
DefaultInAppPurchasesService::FetchProductStoreVisibility() {
    auto queued = std::make_shared<QueueableAction<FetchStoreProductsVisibilityResult>>();
    queued->action = [this] {
        if (InAppPurchasesBindings::FetchProductStoreVisibility()) return;
        FinishQueueableAction<FetchStoreProductsVisibilityResult>(
            fetchProductVisibilityQueue, [](QueueableAction<FetchStoreProductsVisibilityResult>&) {
                FetchStoreProductsVisibilityResult result;
                result.Error = FetchProductsVisibilityDeniedError;
                return result;
            });
    };
    return AddQueueableAction<FetchStoreProductsVisibilityResult>(std::move(queued),
                                                                  fetchProductVisibilityQueue);
}

// The answer goes to the request at the head of the queue, the only one that has been started.
void DefaultInAppPurchasesService::OnFetchStorePromotionOrder(std::vector<std::string> promotionOrder) {
    FinishQueueableAction<FetchStorePromotionOrderResult>(
        fetchPromotionOrderQueue, [&promotionOrder](QueueableAction<FetchStorePromotionOrderResult>&) {
            FetchStorePromotionOrderResult result;
            result.PromotionOrder = promotionOrder;
            return result;
        });
}

void DefaultInAppPurchasesService::OnFetchStoreProductsVisibility(std::vector<ProductVisibility> visibility) {
    FinishQueueableAction<FetchStoreProductsVisibilityResult>(
        fetchProductVisibilityQueue, [&visibility](QueueableAction<FetchStoreProductsVisibilityResult>&) {
            FetchStoreProductsVisibilityResult result;
            result.ProductsVisibility = visibility;
            return result;
        });
}

// ---- user data ----------------------------------------------------------------

void DefaultInAppPurchasesService::LoadPersistentUserData() {
    // All four records are read before the lock is taken. A record that is not found leaves its
    // part of the state as it was.
    Persistence::PersistedRead<UserDataMap> transactions = persistenceService_.TryGet<UserDataMap>(
        transactionUserDataPersistenceKey, persistenceDomain, persistenceScope);
    Persistence::PersistedRead<UserDataMap> products = persistenceService_.TryGet<UserDataMap>(
        productUserDataPersistenceKey, persistenceDomain, persistenceScope);
    Persistence::PersistedRead<UserDataListMap> later = persistenceService_.TryGet<UserDataListMap>(
        laterProductUserDataPersistenceKey, persistenceDomain, persistenceScope);
    Persistence::PersistedRead<StartsMap> starts = persistenceService_.TryGet<StartsMap>(
        productUserDataStartsPersistenceKey, persistenceDomain, persistenceScope);
    std::lock_guard lock(dataLock);
    if (transactions.status == Persistence::PersistedReadStatus::Found) {
        transactionUserData = std::move(*transactions.value);
        transactionUserDataDirty = false;
    }
    // Restored payloads get new serials in loading order and no start time; the start times are
    // filled in last.
    const auto keep = [this](const std::string& productId, std::string userData) {
        productUserData[productId].push_back(
            PendingUserData{nextUserDataSerial++, std::move(userData), std::nullopt});
    };
    if (products.status == Persistence::PersistedReadStatus::Found) {
        productUserData.clear();
        // The oldest payloads go in before the later ones, which rebuilds the order in which the
        // purchases were started.
        for (auto& [productId, userData] : *products.value) keep(productId, std::move(userData));
        productUserDataDirty = false;
    }
    if (later.status == Persistence::PersistedReadStatus::Found) {
        for (auto& [productId, list] : *later.value) {
            for (std::string& userData : list) keep(productId, std::move(userData));
        }
    }
    // The start times belong to the payloads only when they match them one
    // for one; otherwise the product's starts stay unknown.
    if (starts.status == Persistence::PersistedReadStatus::Found) {
        for (const auto& [productId, times] : *starts.value) {
            const auto found = productUserData.find(productId);
            // Two payloads with starts {100, 200} are matched by position. A single start for two
            // payloads is ignored, since it could belong to either.
            if (found == productUserData.end() || found->second.size() != times.size()) continue;
            for (std::size_t i = 0; i < times.size(); ++i) found->second[i].startedAt = times[i];
        }
    }
}

// Writes the records whose dirty flag is set and clears the flag. It takes no lock itself: callers
// hold dataLock, so the maps cannot change during the write.
void DefaultInAppPurchasesService::SavePersistentUserData() {
    if (transactionUserDataDirty) {
        persistenceService_.Set(transactionUserDataPersistenceKey, transactionUserData, persistenceDomain,
                                persistenceScope);
        transactionUserDataDirty = false;
    }
    if (productUserDataDirty) {
        // The product payloads are split over three records. Payloads A and B of product p,
        // started at 100 and 200, become oldest {p: A}, later {p: [B]} and starts {p: [100, 200]}.
        UserDataMap oldest;
        UserDataListMap later;
        StartsMap starts;
        for (const auto& [productId, pending] : productUserData) {
            oldest.emplace(productId, pending.front().userData);
            // One unknown start leaves the whole product out of the starts record, because loading
            // pairs times with payloads by position and needs a complete list.
            const bool timed = std::all_of(pending.begin(), pending.end(),
                                           [](const PendingUserData& entry) { return entry.startedAt; });
            if (timed) {
                std::vector<double>& times = starts[productId];
                for (const PendingUserData& entry : pending) times.push_back(*entry.startedAt);
            }
            if (pending.size() < 2) continue;
            std::vector<std::string>& rest = later[productId];
            for (auto entry = std::next(pending.begin()); entry != pending.end(); ++entry) {
                rest.push_back(entry->userData);
            }
        }
        // All three are written together, empty maps included, so that a product whose last
        // payload was taken disappears from storage as well.
        persistenceService_.Set(productUserDataPersistenceKey, oldest, persistenceDomain, persistenceScope);
        persistenceService_.Set(laterProductUserDataPersistenceKey, later, persistenceDomain,
                                persistenceScope);
        persistenceService_.Set(productUserDataStartsPersistenceKey, starts, persistenceDomain,
                                persistenceScope);
        productUserDataDirty = false;
    }
}

// Removes the payload that has waited longest for the product. The caller holds dataLock and has
// to save afterwards; this only sets the dirty flag.
std::optional<std::string> DefaultInAppPurchasesService::TakeOldestUserData(const std::string& productId) {
    const auto found = productUserData.find(productId);
    if (found == productUserData.end()) return std::nullopt;
    std::string userData = std::move(found->second.front().userData);
    found->second.pop_front();
    if (found->second.empty()) productUserData.erase(found);
    productUserDataDirty = true;
    return userData;
}

// Gives a restored purchase the oldest waiting payload if the purchase can be the one started with
// it. Without a purchase date or a recorded start there is no way to tell, and the payload stays.
// Only the oldest entry is considered.
std::optional<std::string> DefaultInAppPurchasesService::TakeStartedUserDataForRestore(
    const std::string& productId, const std::optional<Core::DateTime>& purchaseDate) {
    if (!purchaseDate) return std::nullopt;
    const auto found = productUserData.find(productId);
    if (found == productUserData.end()) return std::nullopt;
    const std::optional<double> startedAt = found->second.front().startedAt;
    const double bought = Core::UnixTimeHelper::ToUnixTimestamp(*purchaseDate);
    // The start comes from the device's clock and the purchase date from the store's record, so a
    // small lead is tolerated. Were the allowance 60 seconds, a payload started at 1000 would go
    // to a purchase dated 940 but not to one dated 939.
    const auto allowance = std::chrono::duration<double>(StartClockAllowance).count();
    if (!startedAt || bought < *startedAt - allowance) return std::nullopt;
    return TakeOldestUserData(productId);
}

std::optional<std::string> DefaultInAppPurchasesService::FetchUserDataForProductId(
    const std::string& productId) {
    std::lock_guard lock(dataLock);
    std::optional<std::string> userData = TakeOldestUserData(productId);
    if (userData) SavePersistentUserData();
    return userData;
}

// Finds the payload in three steps: by transaction id, by an Apple transaction's original id, then
// among the payloads waiting for the product. If none fits, UserData is left as it came in.
void DefaultInAppPurchasesService::FetchUserDataForTransaction(Transaction& transaction) {
    std::lock_guard lock(dataLock);
    // A repeated delivery gets the payload it had the first time. Without this step it would take
    // the one waiting for the next purchase of the same product.
    if (const auto found = transactionUserData.find(transaction.TransactionId);
        found != transactionUserData.end()) {
        transaction.UserData = found->second;
        return;
    }
    if (const auto* apple = dynamic_cast<const AppleTransaction*>(&transaction);
        apple != nullptr && apple->OriginalTransactionId) {
        if (const auto found = transactionUserData.find(*apple->OriginalTransactionId);
            found != transactionUserData.end()) {
            transaction.UserData = found->second;
            // Stored under the new id too, so the next delivery of this transaction is answered by
            // the first lookup.
            transactionUserData[transaction.TransactionId] = found->second;
            transactionUserDataDirty = true;
            SavePersistentUserData();
            return;
        }
    }
    // A restore the service has not delivered before takes a waiting payload
    // only when it can be that started purchase; the payloads of purchases
    // started after it was bought wait for their own deliveries.
    std::optional<std::string> userData =
        transaction.IsRestore ? TakeStartedUserDataForRestore(transaction.ProductId, transaction.PurchaseDate)
                              : TakeOldestUserData(transaction.ProductId);
    if (userData) {
        transaction.UserData = userData;
        // The payload is filed under the transaction before the save, so one save records both its
        // removal from the product and its new place.
        transactionUserData[transaction.TransactionId] = std::move(*userData);
        transactionUserDataDirty = true;
        SavePersistentUserData();
    }
}

// Peeks at the payload the next non-restore delivery of the product would take; nothing is
// removed. PendingUserDataListForProduct gives the whole queue, oldest first.
std::optional<std::string> DefaultInAppPurchasesService::PendingUserDataForProduct(
    const std::string& productId) const {
    std::lock_guard lock(dataLock);
    const auto found = productUserData.find(productId);
    if (found == productUserData.end()) return std::nullopt;
    return found->second.front().userData;
}

std::vector<std::string> DefaultInAppPurchasesService::PendingUserDataListForProduct(
    const std::string& productId) const {
    std::lock_guard lock(dataLock);
    std::vector<std::string> list;
    if (const auto found = productUserData.find(productId); found != productUserData.end()) {
        for (const PendingUserData& entry : found->second) list.push_back(entry.userData);
    }
    return list;
}

// Knows only transactions that have already been given a payload; one still waiting under its
// product id is not found here.
std::optional<std::string> DefaultInAppPurchasesService::UserDataForTransaction(
    const std::string& transactionId) const {
    std::lock_guard lock(dataLock);
    return Found(transactionUserData, transactionId);
}

}  // namespace Orvex::InAppPurchasing
