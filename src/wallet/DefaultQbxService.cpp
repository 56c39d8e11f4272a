#include "wallet/DefaultQbxService.h"

#include <algorithm>
#include <utility>

#include "core/persistence/UserService.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Qbx {

namespace {

using InAppPurchasing::ExternalProcessingResult;
using InAppPurchasing::PurchaseRequestResult;

constexpr const char* ServiceDestroyedMessage =
    "The wallet service was destroyed while the operation was waiting.";

void ThrowIfDestroyed(const std::weak_ptr<int>& alive) {
    if (alive.expired()) throw Platform::InvalidOperationException(ServiceDestroyedMessage);
}

QbxUpdate FailedUpdate(TransactionPtr transaction, TransactionErrorPtr error,
                       std::optional<AssociatedData> associatedData) {
    return QbxUpdate(
        std::make_shared<const TransactionResult>(std::move(transaction), false, std::move(error)),
        std::move(associatedData), nullptr, std::nullopt);
}

TransactionErrorPtr GeneralError(GeneralTransactionErrorType type) {
    return MakeError<GeneralTransactionError>(type);
}
TransactionErrorPtr PreInAppError(PreInAppPurchaseTransactionErrorType type) {
    return MakeError<PreInAppPurchaseTransactionError>(type);
}

// The error of a PurchaseProduct answer other than OK.
TransactionErrorPtr PurchaseRequestError(PurchaseRequestResult answer) {
    switch (answer) {
        case PurchaseRequestResult::Invalid:
        case PurchaseRequestResult::Unknown:
            return PreInAppError(PreInAppPurchaseTransactionErrorType::InvalidSku);
        case PurchaseRequestResult::NotAllowed:
            return PreInAppError(PreInAppPurchaseTransactionErrorType::NotAllowed);
        default:
            return PreInAppError(PreInAppPurchaseTransactionErrorType::Unspecified);
    }
}

}  // namespace

DefaultQbxService::DefaultQbxService(IQbxDataModelEntityProvider* entityProvider,
                                     IQbxServiceBackend* serviceBackend,
                                     InAppPurchasing::IInAppPurchasesService* inAppPurchasesService,
                                     User::IUserService* userService)
    : entityProvider_(entityProvider),
      serviceBackend_(serviceBackend),
      inAppPurchasesService_(inAppPurchasesService),
      userService_(userService) {
    if (inAppPurchasesService_ == nullptr) return;
    // Handlers run on the main thread while the service lives: the
    // subscriptions go with it.
    auto& store = *inAppPurchasesService_;
    storeSubscriptions_.push_back(store.OnPurchaseComplete(
        [this](const InAppPurchasing::Transaction& t) { OnStoreSuccess(t, false); }));
    storeSubscriptions_.push_back(
        store.OnPurchaseRestored([this](const InAppPurchasing::Transaction& t) { OnStoreSuccess(t, true); }));
    storeSubscriptions_.push_back(
        store.OnPurchaseFailed([this](const std::optional<std::string>& productId, bool isRestore,
                                      const std::optional<std::string>& userData, std::int32_t errorCode,
                                      const std::string& errorMessage) {
            OnStoreFailure(productId, isRestore, userData, errorCode, errorMessage);
        }));
    storeSubscriptions_.push_back(
        store.OnPurchaseCancelled([this](const std::optional<std::string>& productId, bool isRestore,
                                         const std::optional<std::string>& userData) {
            OnStoreCancellation(productId, isRestore, userData);
        }));
    if (serviceBackend_ != nullptr && serviceBackend_->ProcessesInAppPurchaseTransactions()) {
        storeSubscriptions_.push_back(store.OnExternalProcessingRequest(
            [this](const InAppPurchasing::ExternalProcessingRequestPtr& request) {
                Platform::Task<void> detached = ProcessExternalRequest(request);
                (void)detached;
            }));
        performsInAppPurchaseExternalProcessing_ = true;
    }
}

DefaultQbxService::~DefaultQbxService() {
    // Expired first, so that whatever resumes below sees the service gone.
    alive_.reset();
    storeSubscriptions_.clear();
    std::unordered_map<std::string, std::deque<Waiter>> waiting;
    {
        std::lock_guard lock(pendingLock_);
        waiting.swap(pendingTransactions_);
    }
    for (auto& [productId, waiters] : waiting) {
        for (Waiter& waiter : waiters) {
            waiter.outcome.TrySetResult(FailedUpdate(waiter.transaction,
                                                     GeneralError(GeneralTransactionErrorType::Unspecified),
                                                     waiter.associatedData));
        }
    }
}

Platform::Subscription DefaultQbxService::OnUpdateEvent(OnUpdateEventHandler handler) {
    return onUpdateEvent_.Subscribe(std::move(handler));
}

bool DefaultQbxService::CanPerformTransaction(const TransactionPtr& transaction, TransactionErrorPtr& error) {
    if (serviceBackend_ == nullptr) {
        error = GeneralError(GeneralTransactionErrorType::InvalidSetup);
        return false;
    }
    TransactionErrorPtr backendError;
    const bool can = serviceBackend_->CanPerformTransaction(transaction, backendError);
    error = can ? nullptr : std::move(backendError);
    return can;
}

bool DefaultQbxService::HasTransactionReachedLimit(const TransactionPtr& transaction,
                                                   TransactionErrorPtr& error) {
    if (serviceBackend_ == nullptr) {
        error = GeneralError(GeneralTransactionErrorType::InvalidSetup);
        return false;
    }
    if (transaction == nullptr) {
        error = GeneralError(GeneralTransactionErrorType::InvalidTransaction);
        return false;
    }
    error = nullptr;
    return serviceBackend_->HasTransactionReachedLimit(transaction);
}

bool DefaultQbxService::TryGetRealPriceStringForProduct(const std::string& productId, std::string& price) {
    if (inAppPurchasesService_ != nullptr && inAppPurchasesService_->IsProductRegistered(productId)) {
        price = inAppPurchasesService_->PriceStringForProduct(productId);
        return true;
    }
    price.clear();
    return false;
}

Platform::Task<QbxUpdate> DefaultQbxService::StartTransaction(TransactionPtr transaction,
                                                              std::optional<AssociatedData> associatedData) {
    const std::weak_ptr<int> alive = alive_;
    if (transaction == nullptr)
        co_return FailedUpdate(nullptr, GeneralError(GeneralTransactionErrorType::InvalidTransaction),
                               associatedData);
    if (serviceBackend_ == nullptr)
        co_return FailedUpdate(transaction, GeneralError(GeneralTransactionErrorType::InvalidSetup),
                               associatedData);
    TransactionErrorPtr error;
    if (!serviceBackend_->CanPerformTransaction(transaction, error))
        co_return FailedUpdate(transaction, error, associatedData);

    const CostPtr cost = transaction->Cost();
    if (const auto* inAppCost = dynamic_cast<const IInAppPurchaseCost*>(cost.get())) {
        if (inAppPurchasesService_ == nullptr)
            co_return FailedUpdate(transaction, GeneralError(GeneralTransactionErrorType::InvalidSetup),
                                   associatedData);
        const InAppPurchasePtr inApp = RequireInAppPurchase(*inAppCost);
        const std::string productId = inApp->Name();
        std::string payload;
        bool written = true;
        try {
            payload = SerializeUserData(UserData{transaction, associatedData});
        } catch (const Platform::ArgumentException&) {
            written = false;
        }
        if (!written)
            co_return FailedUpdate(transaction,
                                   PreInAppError(PreInAppPurchaseTransactionErrorType::Unspecified),
                                   associatedData);
        if (!inAppPurchasesService_->IsProductRegistered(productId)) {
            const InAppPurchaseType type = inApp->Type();
            if (type == InAppPurchaseType::Unknown)
                co_return FailedUpdate(transaction,
                                       PreInAppError(PreInAppPurchaseTransactionErrorType::InvalidType),
                                       associatedData);
            const auto only = std::vector<std::string>{productId};
            Platform::Task<InAppPurchasing::RegisterOperationResult> registration =
                inAppPurchasesService_->RegisterProducts(
                    type == InAppPurchaseType::Consumable ? InAppPurchasing::ProductIds(only) : std::nullopt,
                    type == InAppPurchaseType::NonConsumable ? InAppPurchasing::ProductIds(only)
                                                             : std::nullopt,
                    type == InAppPurchaseType::Subscription ? InAppPurchasing::ProductIds(only)
                                                            : std::nullopt);
            const InAppPurchasing::RegisterOperationResult registered = co_await registration;
            ThrowIfDestroyed(alive);
            if (!registered.Success())
                co_return FailedUpdate(transaction,
                                       PreInAppError(PreInAppPurchaseTransactionErrorType::RegisterFailed),
                                       associatedData);
        }

        std::optional<std::string> userId;
        if (userService_ != nullptr) {
            if (const User::UserRecord user = userService_->GetUser()) userId = user->UserId;
        }
        const PurchaseRequestResult answer =
            inAppPurchasesService_->PurchaseProduct(productId, userId, payload);
        if (answer != PurchaseRequestResult::OK)
            co_return FailedUpdate(transaction, PurchaseRequestError(answer), associatedData);
        // Only the queue holds the completion source: the product's outcome
        // or the service's destruction completes it, and a frame that kept a
        // copy while waiting on its own task would keep itself alive.
        Platform::Task<QbxUpdate> outcome;
        {
            Waiter waiter{{}, transaction, associatedData};
            outcome = waiter.outcome.GetTask();
            std::lock_guard lock(pendingLock_);
            pendingTransactions_[productId].push_back(std::move(waiter));
        }
        QbxUpdate update = co_await outcome;
        co_return update;
    }

    if (dynamic_cast<const IProductCost*>(cost.get()) != nullptr) {
        Platform::Task<QbxUpdate> soft =
            serviceBackend_->ProcessSoftPurchaseTransaction(transaction, associatedData);
        QbxUpdate update = co_await soft;
        ThrowIfDestroyed(alive);
        onUpdateEvent_.Raise(update);
        co_return update;
    }
    co_return FailedUpdate(transaction, nullptr, associatedData);
}

Platform::Task<RegisterResult> DefaultQbxService::RegisterInAppSkus(
    std::optional<std::vector<TransactionPtr>> transactions) {
    if (inAppPurchasesService_ == nullptr) co_return RegisterResult("In-App purchases service not available");
    if (!transactions.has_value()) {
        if (entityProvider_ == nullptr) co_return RegisterResult("Entity provider not available");
        transactions = entityProvider_->Transactions();
    }
    if (registerResult_.has_value()) co_return *registerResult_;
    if (isRegisteringInAppSkus_) co_return RegisterResult("Skus are being registered.");

    // Cleared however the attempt ends, unless the service is gone by then.
    struct RegisteringFlag {
        DefaultQbxService* service;
        std::weak_ptr<int> alive;
        ~RegisteringFlag() {
            if (!alive.expired()) service->isRegisteringInAppSkus_ = false;
        }
    };
    isRegisteringInAppSkus_ = true;
    const RegisteringFlag flag{this, alive_};

    InAppPurchasing::ProductIds consumable, nonConsumable, subscription;
    for (const TransactionPtr& transaction : *transactions) {
        if (transaction == nullptr) continue;
        const CostPtr cost = transaction->Cost();
        const auto* inAppCost = dynamic_cast<const IInAppPurchaseCost*>(cost.get());
        if (inAppCost == nullptr) continue;
        const InAppPurchasePtr inApp = RequireInAppPurchase(*inAppCost);
        const std::string& name = inApp->Name();
        if (inAppPurchasesService_->IsProductRegistered(name)) continue;
        InAppPurchasing::ProductIds* list = nullptr;
        switch (inApp->Type()) {
            case InAppPurchaseType::Consumable:
                list = &consumable;
                break;
            case InAppPurchaseType::NonConsumable:
                list = &nonConsumable;
                break;
            case InAppPurchaseType::Subscription:
                list = &subscription;
                break;
            default:
                co_return RegisterResult("Invalid in-app purchase type for id " + name +
                                         ", cannot perform registration");
        }
        if (!list->has_value()) list->emplace();
        (*list)->push_back(name);
    }
    if (!consumable.has_value() && !nonConsumable.has_value() && !subscription.has_value())
        co_return RegisterResult(std::vector<std::string>{}, std::vector<std::string>{},
                                 std::vector<std::string>{});

    const std::weak_ptr<int> alive = alive_;
    Platform::Task<InAppPurchasing::RegisterOperationResult> registration =
        inAppPurchasesService_->RegisterProducts(consumable, nonConsumable, subscription);
    const InAppPurchasing::RegisterOperationResult registered = co_await registration;
    ThrowIfDestroyed(alive);
    if (!registered.Success()) co_return RegisterResult("Error registering in-app purchase ids");
    RegisterResult result(registered.ConsumableProductIds, registered.NonConsumableProductIds,
                          registered.SubscriptionProductIds);
    if (!registerResult_.has_value()) registerResult_ = result;
    co_return result;
}

TransactionPtr DefaultQbxService::ResolveTransaction(const UserData& data,
                                                     const std::optional<std::string>& productId) {
    if (data.transaction != nullptr) return data.transaction;
    return productId.has_value() ? GetTransactionForPurchaseData(*productId) : nullptr;
}

void DefaultQbxService::OnStoreSuccess(const InAppPurchasing::Transaction& purchase, bool restoredEvent) {
    const UserData data = DeserializeUserData(purchase.UserData);
    const TransactionPtr transaction = ResolveTransaction(data, purchase.ProductId);
    std::optional<QbxUpdate> update;
    if (serviceBackend_ != nullptr)
        update = serviceBackend_->ProcessInAppPurchaseSuccess(transaction, purchase, data.associatedData);
    if (!update.has_value())
        update.emplace(std::make_shared<const TransactionResult>(transaction, true, nullptr),
                       data.associatedData, nullptr, std::nullopt);
    // A purchase delivered as restored is a restore whatever its flag says.
    CompleteOutcome(*update, purchase.IsRestore || restoredEvent, purchase.ProductId);
}

void DefaultQbxService::OnStoreFailure(const std::optional<std::string>& productId, bool isRestore,
                                       const std::optional<std::string>& userData, std::int32_t errorCode,
                                       const std::string& errorMessage) {
    const UserData data = DeserializeUserData(userData);
    const TransactionPtr transaction = ResolveTransaction(data, productId);
    std::optional<QbxUpdate> update;
    if (serviceBackend_ != nullptr)
        update = serviceBackend_->ProcessInAppPurchaseFailure(transaction, productId, data.associatedData,
                                                              errorCode, errorMessage);
    if (!update.has_value())
        update = FailedUpdate(transaction,
                              std::make_shared<const InAppPurchaseTransactionError>(errorCode, errorMessage),
                              data.associatedData);
    CompleteOutcome(*update, isRestore, productId);
}

void DefaultQbxService::OnStoreCancellation(const std::optional<std::string>& productId, bool isRestore,
                                            const std::optional<std::string>& userData) {
    const UserData data = DeserializeUserData(userData);
    const TransactionPtr transaction = ResolveTransaction(data, productId);
    std::optional<QbxUpdate> update;
    if (serviceBackend_ != nullptr)
        update =
            serviceBackend_->ProcessInAppPurchaseCancellation(transaction, productId, data.associatedData);
    if (!update.has_value())
        update = FailedUpdate(
            transaction,
            MakeError<InAppPurchaseTransactionError>(InAppPurchaseTransactionErrorType::Cancelled),
            data.associatedData);
    CompleteOutcome(*update, isRestore, productId);
}

void DefaultQbxService::CompleteOutcome(const QbxUpdate& update, bool isRestore,
                                        const std::optional<std::string>& productId) {
    const std::weak_ptr<int> alive = alive_;
    onUpdateEvent_.Raise(update);
    if (isRestore || !productId.has_value() || alive.expired()) return;
    std::optional<Waiter> waiter;
    {
        std::lock_guard lock(pendingLock_);
        auto it = pendingTransactions_.find(*productId);
        if (it != pendingTransactions_.end() && !it->second.empty()) {
            waiter.emplace(std::move(it->second.front()));
            it->second.pop_front();
        }
    }
    if (waiter.has_value()) waiter->outcome.TrySetResult(update);
}

double DefaultQbxService::RetryDelaySeconds(int depth) noexcept {
    // 2^6 = 64: every later attempt waits the longest delay.
    if (depth < 0) depth = 0;
    return depth >= 6 ? MaxRetryDelaySeconds : static_cast<double>(1 << depth);
}

Platform::Task<void> DefaultQbxService::ProcessExternalRequest(
    InAppPurchasing::ExternalProcessingRequestPtr request) {
    const std::weak_ptr<int> alive = alive_;
    for (int depth = 0;; ++depth) {
        const InAppPurchasing::Transaction& purchase = request->Transaction;
        const UserData data = DeserializeUserData(purchase.UserData);
        const TransactionPtr transaction = ResolveTransaction(data, purchase.ProductId);
        Platform::Task<ProcessInAppPurchaseTransactionResult> validation =
            serviceBackend_->ProcessInAppPurchaseTransaction(transaction, purchase, data.associatedData);
        const ProcessInAppPurchaseTransactionResult verdict = co_await validation;
        switch (verdict) {
            case ProcessInAppPurchaseTransactionResult::Validated:
                request->setResult(ExternalProcessingResult::Validated);
                co_return;
            case ProcessInAppPurchaseTransactionResult::Invalidated:
                request->setResult(ExternalProcessingResult::Invalidated);
                co_return;
            case ProcessInAppPurchaseTransactionResult::RetryLaterAutomatically:
                break;
            default:
                // NotProcessed: the purchase stays unfinished with the store.
                co_return;
        }
        // Depth stays bounded so the delay cannot overflow however long the
        // backend keeps asking.
        depth = std::min(depth, 6);
        Platform::Task<void> wait = Platform::Tasks::Delay(RetryDelaySeconds(depth));
        co_await wait;
        ThrowIfDestroyed(alive);
    }
}

}  // namespace Orvex::Qbx
