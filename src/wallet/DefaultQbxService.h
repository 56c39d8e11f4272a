#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "wallet/IInAppPurchasesService.h"
#include "wallet/IQbxDataModelEntityProvider.h"
#include "wallet/IQbxService.h"
#include "wallet/IQbxServiceBackend.h"

namespace Orvex::User {
class IUserService;
}

namespace Orvex::Qbx {

// The wallet service over a backend and the store purchase service.
//
// Soft purchases go to the backend and their update is raised on
// OnUpdateEvent. A store purchase registers its product when needed, starts
// the purchase with the signed-in user's id and a payload naming the
// transaction, and waits, without a time limit, for the store's outcome of
// that product: outcomes complete the waiting transactions of their product
// first in, first out (restores complete none), each after its update was
// raised. When the backend validates receipts, the service answers the
// purchase service's validation requests with the backend's verdict,
// retrying on the engine's scaled clock after 1, 2, 4 ... 64 s (64 s for
// every later attempt) while the backend asks for it.
//
// The payload (the purchase's user data) is the current prefix followed by
// compact JSON of four texts, in this order:
//   ||*M*A*G*I*C*||{"version":"V1","transactionId":"…","context":"…","placement":"…"}
// An absent context or placement is written as NullMarker. Readers also take
// the older form (OlderPrefix, then {"elements":[_, transactionId, context]})
// and a bare transaction name. Bump PayloadVersion when the members change;
// readers ignore the version, so a new member must stay optional for them.
//
// A store purchase that still waits when the service is destroyed ends then
// with a failed update (GeneralTransactionError(Unspecified), no changes,
// the transaction and associated data it started with); its store outcome,
// should it come later, completes nothing. A context or placement that is not
// well-formed UTF-8 cannot be written into the payload: the transaction ends
// with a failed update (PreInAppPurchaseTransactionError(Unspecified))
// before the store is asked for anything.
//
// Borrowed: the entity provider, backend, purchase service and user service
// (each may be null) must outlive the service. Main thread only, except
// OnUpdateEvent's subscriptions; the pending lock guards the waiting
// transactions, which are completed outside it.
class DefaultQbxService final : public IQbxService {
public:
    // The decoded payload.
    struct UserData {
        TransactionPtr transaction;
        std::optional<AssociatedData> associatedData;
    };

    static constexpr const char* PayloadVersion = "V1";
    static constexpr const char* CurrentPrefix = "||*M*A*G*I*C*||";
    static constexpr const char* OlderPrefix = "||M*A*G*I*C||";
    // Stands for an absent context or placement: a backslash, "*N*U*L*L*", "//".
    static constexpr const char* NullMarker = "\\*N*U*L*L*//";
    // Longer payloads read as naming nothing.
    static constexpr std::size_t MaxPayloadBytes = 64 * 1024;
    // The longest wait between two validation attempts.
    static constexpr double MaxRetryDelaySeconds = 64;
    static constexpr const char* InvalidTextMessage =
        "The purchase payload's context and placement must be UTF-8 text.";

    DefaultQbxService(IQbxDataModelEntityProvider* entityProvider, IQbxServiceBackend* serviceBackend,
                      InAppPurchasing::IInAppPurchasesService* inAppPurchasesService,
                      User::IUserService* userService);
    ~DefaultQbxService() override;
    DefaultQbxService(const DefaultQbxService&) = delete;
    DefaultQbxService& operator=(const DefaultQbxService&) = delete;

    [[nodiscard]] Platform::Subscription OnUpdateEvent(OnUpdateEventHandler handler) override;
    [[nodiscard]] const TransactionForProductCallback& DefaultTransactionCallback() const override {
        return defaultTransactionCallback_;
    }
    void SetDefaultTransactionCallback(TransactionForProductCallback callback) override {
        defaultTransactionCallback_ = std::move(callback);
    }

    [[nodiscard]] bool CanPerformTransaction(const TransactionPtr& transaction,
                                             TransactionErrorPtr& error) override;
    [[nodiscard]] bool HasTransactionReachedLimit(const TransactionPtr& transaction,
                                                  TransactionErrorPtr& error) override;
    [[nodiscard]] bool TryGetRealPriceStringForProduct(const std::string& productId,
                                                       std::string& price) override;
    [[nodiscard]] Platform::Task<QbxUpdate> StartTransaction(
        TransactionPtr transaction, std::optional<AssociatedData> associatedData) override;
    // Keeps its first success and returns it from then on. A call while one
    // is under way answers "Skus are being registered.".
    [[nodiscard]] Platform::Task<RegisterResult> RegisterInAppSkus(
        std::optional<std::vector<TransactionPtr>> transactions) override;

    [[nodiscard]] bool IsRegisteringInAppSkus() const noexcept { return isRegisteringInAppSkus_; }
    void SetIsRegisteringInAppSkus(bool value) noexcept { isRegisteringInAppSkus_ = value; }
    // Whether the service answers the purchase service's validation requests.
    [[nodiscard]] bool PerformsInAppPurchaseExternalProcessing() const noexcept {
        return performsInAppPurchaseExternalProcessing_;
    }

    // The payload of a purchase; the transaction must be present
    // (ArgumentNullException) and the context and placement well-formed
    // UTF-8 (ArgumentException InvalidTextMessage).
    [[nodiscard]] static std::string SerializeUserData(const UserData& userData);
    // Never fails: a text it cannot read names no transaction and no
    // associated data.
    [[nodiscard]] UserData DeserializeUserData(const std::optional<std::string>& text);
    // The transaction of a store product: DefaultTransactionCallback's
    // answer when set, else the one catalogue transaction sold by that
    // product (null for none or several).
    [[nodiscard]] TransactionPtr GetTransactionForPurchaseData(const std::string& productId);

    // The wait before validation attempt `depth` + 1 (depth 0 is the first retry).
    [[nodiscard]] static double RetryDelaySeconds(int depth) noexcept;

private:
    // A store purchase waiting for its outcome, with what its failed update
    // names when the service goes first.
    struct Waiter {
        Platform::TaskCompletionSource<QbxUpdate> outcome;
        TransactionPtr transaction;
        std::optional<AssociatedData> associatedData;
    };

    [[nodiscard]] TransactionPtr ResolveTransaction(const UserData& data,
                                                    const std::optional<std::string>& productId);
    void OnStoreSuccess(const InAppPurchasing::Transaction& purchase, bool restoredEvent);
    void OnStoreFailure(const std::optional<std::string>& productId, bool isRestore,
                        const std::optional<std::string>& userData, std::int32_t errorCode,
                        const std::string& errorMessage);
    void OnStoreCancellation(const std::optional<std::string>& productId, bool isRestore,
                             const std::optional<std::string>& userData);
    // Raises the update, then completes the product's oldest waiter with it
    // unless the outcome is a restore.
    void CompleteOutcome(const QbxUpdate& update, bool isRestore,
                         const std::optional<std::string>& productId);
    Platform::Task<void> ProcessExternalRequest(InAppPurchasing::ExternalProcessingRequestPtr request);

    IQbxDataModelEntityProvider* entityProvider_;
    IQbxServiceBackend* serviceBackend_;
    InAppPurchasing::IInAppPurchasesService* inAppPurchasesService_;
    User::IUserService* userService_;

    Platform::EventSource<const QbxUpdate&> onUpdateEvent_;
    TransactionForProductCallback defaultTransactionCallback_;
    bool isRegisteringInAppSkus_ = false;
    bool performsInAppPurchaseExternalProcessing_ = false;
    std::optional<RegisterResult> registerResult_;

    std::mutex pendingLock_;
    std::unordered_map<std::string, std::deque<Waiter>> pendingTransactions_;

    std::vector<Platform::Subscription> storeSubscriptions_;
    // Expires with the service; routines and tasks that outlive it check it
    // after every wait.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Orvex::Qbx
