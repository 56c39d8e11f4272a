/*
 * Turns purchases into protobuf messages, sends them through SendMessageCallback, and turns the
 * server's answers into wallet writes, claim counts and QbxUpdate results. A send yields an id;
 * the request waits under that id with an open promise until ReceiveMessage gets an answer with
 * the same id. For in-app purchases the task gives just a verdict, while the full update may wait
 * in a keyed queue for a later success, failure or cancellation call. Requests still pending when
 * the connection closes or the object is destroyed are settled as failed or not processed.
 * CanPerformTransaction is a separate local check that the sending methods do not run.
 */
#include "wallet/remote/DefaultQbxServiceRemoteBackend.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/crypto/Base64.h"
#include "qbx.proto/qbx.pb.h"

namespace Orvex::Qbx {

namespace {

namespace pb = ::qbx::proto;

TransactionErrorPtr General(GeneralTransactionErrorType type) {
    return MakeError<GeneralTransactionError>(type);
}
TransactionErrorPtr InApp(InAppPurchaseTransactionErrorType type) {
    return MakeError<InAppPurchaseTransactionError>(type);
}

// A failed update carries a null change set and no context data, whatever the message that led to
// it contained. The error travels inside the TransactionResult, together with the transaction,
// which may be null.
QbxUpdate Failed(TransactionPtr transaction, TransactionErrorPtr error,
                 std::optional<AssociatedData> associatedData) {
    return QbxUpdate(
        std::make_shared<const TransactionResult>(std::move(transaction), false, std::move(error)),
        std::move(associatedData), nullptr, std::nullopt);
}

// Callers read what they still need from the transaction before moving it in here; CountClaim, for
// instance, has to run first.
QbxUpdate Succeeded(TransactionPtr transaction, std::optional<AssociatedData> associatedData,
                    std::shared_ptr<const ProductPropertyValueChanges> changes,
                    std::optional<ContextData> contextData) {
    return QbxUpdate(std::make_shared<const TransactionResult>(std::move(transaction), true, nullptr),
                     std::move(associatedData), std::move(changes), std::move(contextData));
}

// An empty but non-null set: wallet updates that changed nothing stay distinguishable from failed
// ones, whose change set is null.
std::shared_ptr<const ProductPropertyValueChanges> NoChange() {
    return std::make_shared<const ChangeContainer>();
}

// The standard padded Base64 text of the bytes.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
    return Platform::Crypto::ToBase64(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// One byte array per record: the encoding of the whole Any. Absent for none.
std::optional<ContextData> GetContextData(const pb::WalletUpdate& update) {
    if (update.context_size() == 0) return std::nullopt;
    ContextData data;
    data.reserve(static_cast<std::size_t>(update.context_size()));
    for (const auto& any : update.context()) {
        const std::string bytes = any.SerializeAsString();
        data.emplace_back(bytes.begin(), bytes.end());
    }
    return data;
}

// Data stored with the request wins over the context that came with the answer. The context is the
// fallback for server pushes, for answers without a pending record, and for requests that were
// sent without data.
std::optional<AssociatedData> DataFrom(const PendingRequest* request, const Text& context) {
    if (request != nullptr && request->associatedData.has_value()) return request->associatedData;
    if (context.has_value()) return AssociatedData(context, std::nullopt);
    return std::nullopt;
}

}  // namespace

// Rounds to two decimals and groups the whole part by threes. With "," and "." as separators,
// 1234567.891 becomes "1,234,567.89". NaN and infinities are formatted as 0.
std::string QbxNumberFormat::FormatPrice(double value) const {
    if (!std::isfinite(value)) value = 0;
    // The largest double has 309 digits before the point, so with sign, point and two decimals the
    // text needs at most 313 characters and fits.
    std::array<char, 512> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 2);
    if (error != std::errc()) return "0" + NumberDecimalSeparator + "00";
    std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    std::string text;
    // The sign is set aside before grouping because the loop counts characters: with "-" still in
    // front, "-123" would have length 4 and get a separator right after the sign.
    if (!digits.empty() && digits.front() == '-') {
        text += '-';
        digits.remove_prefix(1);
    }
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A separator goes in when the number of digits left is a multiple of three. For "1234567"
        // that is at i = 1 (6 left) and i = 4 (3 left); i > 0 keeps "123" from starting with one.
        if (i > 0 && (whole.size() - i) % 3 == 0) text += NumberGroupSeparator;
        text += whole[i];
    }
    if (point != std::string_view::npos)
        text += NumberDecimalSeparator + std::string(digits.substr(point + 1));
    return text;
}

DefaultQbxServiceRemoteBackend::DefaultQbxServiceRemoteBackend(
    IQbxDataModelEntityProvider* entityProvider, IExternalWallet* wallet,
    IConditionExpressionSolver* conditionExpressionSolver, IBundleExpressionSolver* bundleExpressionSolver,
    InAppPurchasing::IInAppPurchasesService* inAppPurchasesService)
    : entityProvider(entityProvider),
      wallet(wallet),
      conditionExpressionSolver(conditionExpressionSolver),
      bundleExpressionSolver(bundleExpressionSolver),
      inAppPurchasesService(inAppPurchasesService) {
    // The callback captures this, so the subscription must not outlive the backend.
    onConnectionClosing_ =
        Core::GlobalEventDispatcher::Subscribe<Corvalis::Events::Network::OnConnectionClosingEvent>(
            [this](const Corvalis::Events::Network::OnConnectionClosingEvent&) { SettlePendingRequests(); });
}

// Completes the tasks already handed out, so that nobody is left waiting on a promise whose owner
// is gone.
DefaultQbxServiceRemoteBackend::~DefaultQbxServiceRemoteBackend() { SettlePendingRequests(); }

// ---- checks ---------------------------------------------------------------------

bool DefaultQbxServiceRemoteBackend::HasTransactionReachedLimit(const TransactionPtr& transaction) {
    // Counts come from two places: HandleState replaces them with the server's list, and
    // CountClaim adds one for each successful answer in between. A transaction without a limit
    // never reaches it.
    if (transaction == nullptr) return false;
    const std::optional<std::int32_t> limit = transaction->ClaimsLimit();
    if (!limit.has_value()) return false;
    const auto found = transactionTimesClaimed.find(transaction->Name());
    if (found == transactionTimesClaimed.end()) return false;
    // The limit is the number of claims allowed, so reaching it is enough: with a limit of 3, a
    // count of 2 still passes and a count of 3 is refused.
    return static_cast<std::int64_t>(found->second) >= static_cast<std::int64_t>(*limit);
}

// The checks run in a fixed order and the first that fails sets the error: null transaction, claim
// limit, condition, then cost. On true, error is null. The condition and cost checks each depend
// on their own switch and can be turned off separately.
bool DefaultQbxServiceRemoteBackend::CanPerformTransaction(const TransactionPtr& transaction,
                                                           TransactionErrorPtr& error) {
    error = nullptr;
    if (transaction == nullptr) {
        error = General(GeneralTransactionErrorType::InvalidTransaction);
        return false;
    }
    if (HasTransactionReachedLimit(transaction)) {
        error = General(GeneralTransactionErrorType::TransactionLimitReached);
        return false;
    }
    const Text& condition = transaction->ConditionExpression();
    if (CheckConditionExpressionLocally && condition.has_value() && !condition->empty()) {
        // A missing solver is reported as a setup error instead of letting the condition pass
        // unchecked. An absent or empty condition never gets here and needs no solver.
        if (conditionExpressionSolver == nullptr) {
            error = General(GeneralTransactionErrorType::InvalidSetup);
            return false;
        }
        // The answer has three states: no value means the expression could not be evaluated
        // (ExpressionError), false means it was evaluated and does not hold
        // (UnsatisfiedCondition).
        const std::optional<bool> satisfied = conditionExpressionSolver->SolveConditionExpression(*condition);
        if (!satisfied.has_value()) {
            error = General(GeneralTransactionErrorType::ExpressionError);
            return false;
        }
        if (!*satisfied) {
            error = General(GeneralTransactionErrorType::UnsatisfiedCondition);
            return false;
        }
    }
    if (!CheckProductCostLocally) return true;
    const CostPtr cost = transaction->Cost();
    // The cast yields null both for a missing cost and for a cost of another kind. Neither is paid
    // from this wallet, so both pass.
    const auto* productCost = dynamic_cast<const IProductCost*>(cost.get());
    if (productCost == nullptr) return true;
    if (wallet == nullptr) {
        error = General(GeneralTransactionErrorType::InvalidSetup);
        return false;
    }
    ProductPropertyValues costValues = productCost->ProductPropertyValues().GetValues(nullptr, nullptr);
    const Text& costOverride = transaction->CostOverrideExpression();
    if (costOverride.has_value() && !costOverride->empty()) {
        if (bundleExpressionSolver == nullptr) {
            error = General(GeneralTransactionErrorType::InvalidSetup);
            return false;
        }
        // The solver receives the plain cost as its input, and its result replaces that cost
        // completely; nothing is merged afterwards.
        std::optional<ProductPropertyValues> overridden =
            bundleExpressionSolver->SolveBundleExpression(*costOverride, costValues);
        if (!overridden.has_value()) {
            error = General(GeneralTransactionErrorType::ExpressionError);
            return false;
        }
        costValues = std::move(*overridden);
    }
    // Costs of the same product and property are subtracted one after another. With 100 held and
    // costs of 60 and 50, the remainder goes 100, 40, -10, and DefaultExternalWallet answers false
    // although each cost alone would fit.
    if (!wallet->CanAfford(&costValues)) {
        error = MakeError<SoftPurchaseTransactionError>(SoftPurchaseTransactionErrorType::InsufficientFunds);
        return false;
    }
    return true;
}

// ---- requests ---------------------------------------------------------------------

std::uint64_t DefaultQbxServiceRemoteBackend::Send(const std::string& bytes,
                                                   const std::optional<AssociatedData>& data) {
    return SendMessageCallback(bytes, data.has_value() ? data->Context : Text());
}

// The returned task is already complete when the request cannot be sent; otherwise it completes
// with the server's answer or through SettleSoft. Cost, condition and limit are not checked here,
// just that the transaction has a product cost at all.
Platform::Task<QbxUpdate> DefaultQbxServiceRemoteBackend::ProcessSoftPurchaseTransaction(
    TransactionPtr transaction, std::optional<AssociatedData> associatedData) {
    if (!SendMessageCallback) {
        return Platform::Task<QbxUpdate>::FromResult(
            Failed(std::move(transaction), General(GeneralTransactionErrorType::InvalidSetup),
                   std::move(associatedData)));
    }
    if (transaction == nullptr || dynamic_cast<const IProductCost*>(transaction->Cost().get()) == nullptr) {
        return Platform::Task<QbxUpdate>::FromResult(
            Failed(std::move(transaction), General(GeneralTransactionErrorType::InvalidTransaction),
                   std::move(associatedData)));
    }
    pb::FromClient message;
    pb::SoftPurchaseRequest* request = message.mutable_soft_purchase_req();
    request->set_soft_purchase_id(transaction->Name());
    if (associatedData.has_value() && associatedData->Placement.has_value())
        request->set_placement(*associatedData->Placement);

    const std::uint64_t id = Send(message.SerializeAsString(), associatedData);
    // Id 0 is a send the connection refused: no answer can come for it.
    if (id == 0) {
        return Platform::Task<QbxUpdate>::FromResult(Failed(std::move(transaction),
                                                            General(GeneralTransactionErrorType::Unspecified),
                                                            std::move(associatedData)));
    }
    // The record can be built only after Send has returned, since the id is its map key. An answer
    // has to be handled after this point to find it.
    auto pending = std::make_shared<SoftPurchasePendingRequest>();
    pending->requestId = id;
    pending->transaction = std::move(transaction);
    pending->associatedData = std::move(associatedData);
    // The task is taken before the record moves into RecordSoft; afterwards pending is null here.
    Platform::Task<QbxUpdate> task = pending->promise.GetTask();
    RecordSoft(std::move(pending));
    return task;
}

// The task gives the verdict for the store purchase, not the QbxUpdate. NotProcessed means there
// is no verdict: nothing was sent, or the request was settled without a usable answer. For
// Invalidated, and for Validated, the update is queued and has to be fetched with the matching
// ProcessInAppPurchase call.
Platform::Task<ProcessInAppPurchaseTransactionResult>
DefaultQbxServiceRemoteBackend::ProcessInAppPurchaseTransaction(
    TransactionPtr transaction, InAppPurchasing::Transaction purchaseTransaction,
    std::optional<AssociatedData> associatedData) {
    using Result = ProcessInAppPurchaseTransactionResult;
    if (transaction == nullptr || !SendMessageCallback)
        return Platform::Task<Result>::FromResult(Result::NotProcessed);

    pb::FromClient message;
    pb::InappPurchaseRequest* request = message.mutable_inapp_purchase_req();
    request->set_inapp_purchase_id(transaction->Name());
    if (associatedData.has_value() && associatedData->Placement.has_value())
        request->set_placement(*associatedData->Placement);

    // Both casts yield null for a missing receipt, so that case ends in the same branch as a
    // receipt of an unsupported kind.
    const InAppPurchasing::Receipt* receipt = purchaseTransaction.Receipt.get();
    if (const auto* apple = dynamic_cast<const InAppPurchasing::AppleReceipt*>(receipt)) {
        pb::InappPurchaseRequest::ApplePurchase* proof = request->mutable_apple();
        // Apple receipt data is raw bytes and goes out as Base64 text, along with the store's
        // transaction id. Google Play data and signature are passed on as they are, with no
        // transaction id.
        proof->set_receipt_data(Base64(apple->Data));
        proof->set_transaction_id(purchaseTransaction.TransactionId);
    } else if (const auto* google = dynamic_cast<const InAppPurchasing::GooglePlayReceipt*>(receipt)) {
        pb::InappPurchaseRequest::GooglePurchase* proof = request->mutable_google();
        proof->set_data(google->Data);
        proof->set_data_signature(google->Signature);
    } else {
        // Nothing is sent, so no answer will produce the update. It is queued here instead, under
        // the transaction name followed by the product id, which is the key
        // ProcessInAppPurchaseFailure looks up.
        Enqueue(
            transaction->Name() + purchaseTransaction.ProductId,
            Failed(transaction, InApp(InAppPurchaseTransactionErrorType::InvalidReceipt), associatedData));
        return Platform::Task<Result>::FromResult(Result::Invalidated);
    }
    // Price and currency are optional extras: without a product id or a store service the request
    // still goes out with both fields unset.
    if (!purchaseTransaction.ProductId.empty() && inAppPurchasesService != nullptr) {
        request->set_local_price(
            numberFormat.FormatPrice(inAppPurchasesService->PriceForProduct(purchaseTransaction.ProductId)));
        request->set_local_currency(
            inAppPurchasesService->CurrencyCodeForProduct(purchaseTransaction.ProductId));
    }

    const std::uint64_t id = Send(message.SerializeAsString(), associatedData);
    if (id == 0) return Platform::Task<Result>::FromResult(Result::NotProcessed);
    auto pending = std::make_shared<InAppPurchasePendingRequest>();
    pending->requestId = id;
    // The key reads both transaction and purchaseTransaction, so it must be built before the two
    // are moved into the record below.
    pending->key = transaction->Name() + purchaseTransaction.TransactionId;
    pending->transaction = std::move(transaction);
    pending->associatedData = std::move(associatedData);
    pending->purchaseTransaction = std::move(purchaseTransaction);
    Platform::Task<Result> task = pending->promise.GetTask();
    RecordInApp(std::move(pending));
    return task;
}

// Keeps no pending record and ignores the returned id. The answer comes in through ReceiveMessage
// like a server push and is matched by its message type.
void DefaultQbxServiceRemoteBackend::RequestWalletState() {
    if (!SendMessageCallback) return;
    pb::FromClient message;
    // Called for its side effect: it marks the request as present although it has no fields to
    // fill. Without it the message would say nothing about what is wanted.
    message.mutable_get_state_req();
    (void)SendMessageCallback(message.SerializeAsString(), Text(std::string()));
}

// ---- pending records ----------------------------------------------------------------

void DefaultQbxServiceRemoteBackend::SettleSoft(const SoftPtr& request) {
    request->promise.TrySetResult(Failed(
        request->transaction, General(GeneralTransactionErrorType::Unspecified), request->associatedData));
}

// Queues no update, unlike an invalid purchase, so no ProcessInAppPurchase call should be expected
// to find one for this request.
void DefaultQbxServiceRemoteBackend::SettleInApp(const InAppPtr& request) {
    request->promise.TrySetResult(ProcessInAppPurchaseTransactionResult::NotProcessed);
}

void DefaultQbxServiceRemoteBackend::RecordSoft(SoftPtr request) {
    SoftPtr& slot = softPendingRequests[request->requestId];
    // The new record is in place before the replaced one is settled, so code that reacts to the
    // settlement already sees the current request. The slot reference is not used after that.
    SoftPtr replaced = std::exchange(slot, std::move(request));
    if (replaced != nullptr) SettleSoft(replaced);
}

// An in-app request is held in two maps, by id and by transaction name plus store transaction id,
// and both must refer to the same set of records. The new record may push out one old record by id
// and a different one by key.
void DefaultQbxServiceRemoteBackend::RecordInApp(InAppPtr request) {
    InAppPtr byId = std::exchange(inAppPendingRequests[request->requestId], request);
    InAppPtr byKey = std::exchange(inAppPendingRequestsByKey[request->key], request);
    // A replaced record leaves both maps, so they stay in step.
    if (byId != nullptr) {
        const auto keyEntry = inAppPendingRequestsByKey.find(byId->key);
        // The comparison guards the new record. If the old one had the same id and the same key,
        // this entry already holds the new request and must stay; if just the id was the same, the
        // old key still points to the old record and is removed.
        if (keyEntry != inAppPendingRequestsByKey.end() && keyEntry->second == byId)
            inAppPendingRequestsByKey.erase(keyEntry);
    }
    // The reverse case: a purchase sent again under a new id. With the old record under id 1 and
    // the new one under id 2, both with key "k", the entry for id 1 is removed here. The byId
    // comparison keeps a record that was replaced in both maps from being handled twice.
    if (byKey != nullptr && byKey != byId) {
        const auto idEntry = inAppPendingRequests.find(byKey->requestId);
        if (idEntry != inAppPendingRequests.end() && idEntry->second == byKey)
            inAppPendingRequests.erase(idEntry);
    }
    // Settling waits until both maps are consistent again, since completing a promise may lead to
    // code that uses them.
    if (byId != nullptr) SettleInApp(byId);
    if (byKey != nullptr && byKey != byId) SettleInApp(byKey);
}

void DefaultQbxServiceRemoteBackend::SettlePendingRequests() {
    // The maps are emptied first and the loops run over local copies. A request recorded as a
    // reaction to a settlement goes into the fresh maps and neither disturbs the loops nor is
    // settled by them.
    std::unordered_map<std::uint64_t, SoftPtr> soft = std::exchange(softPendingRequests, {});
    std::unordered_map<std::uint64_t, InAppPtr> inApp = std::exchange(inAppPendingRequests, {});
    inAppPendingRequestsByKey.clear();
    for (const auto& [id, request] : soft) SettleSoft(request);
    for (const auto& [id, request] : inApp) SettleInApp(request);
}

// Results with the same key form a queue, so two failures of the same product are handed out in
// the order they arrived and neither overwrites the other.
void DefaultQbxServiceRemoteBackend::Enqueue(const std::string& key, QbxUpdate update) {
    pendingTransactionResults[key].push_back(std::move(update));
}

// Hands out each result once, oldest first. A miss is reported through an OnQbxErrorEvent and
// returns no value, so callers must handle an absent update.
std::optional<QbxUpdate> DefaultQbxServiceRemoteBackend::DequeuePendingResult(const std::string& key) {
    const auto found = pendingTransactionResults.find(key);
    // Both tests are needed: a queue that has been drained stays in the map, so a known key can
    // have nothing left.
    if (found == pendingTransactionResults.end() || found->second.empty()) {
        Core::GlobalEventDispatcher::Publish(
            OnQbxErrorEvent("key:" + key + " not found in pending transactions"));
        return std::nullopt;
    }
    QbxUpdate update = std::move(found->second.front());
    found->second.pop_front();
    return update;
}

// Successful results are queued under the store transaction id alone; the transaction and the
// associated data are not used, as the queued update already contains both.
std::optional<QbxUpdate> DefaultQbxServiceRemoteBackend::ProcessInAppPurchaseSuccess(
    const TransactionPtr&, const InAppPurchasing::Transaction& purchaseTransaction,
    const std::optional<AssociatedData>&) {
    return DequeuePendingResult(purchaseTransaction.TransactionId);
}

std::optional<QbxUpdate> DefaultQbxServiceRemoteBackend::ProcessInAppPurchaseFailure(
    const TransactionPtr& transaction, const std::optional<std::string>& productId,
    const std::optional<AssociatedData>&, std::int32_t, const std::string&) {
    // This key must be put together exactly as where failures are queued: name, then product id,
    // with no separator. Transaction "pack" and product "p1" give "packp1". A null transaction or
    // absent product id adds nothing to the key.
    return DequeuePendingResult((transaction != nullptr ? transaction->Name() : std::string()) +
                                productId.value_or(std::string()));
}

std::optional<QbxUpdate> DefaultQbxServiceRemoteBackend::ProcessInAppPurchaseCancellation(
    const TransactionPtr& transaction, const std::optional<std::string>& productId,
    const std::optional<AssociatedData>&) {
    // Reads the same queue as a failure does, so a cancellation takes the oldest failed result
    // waiting for this transaction and product.
    return DequeuePendingResult((transaction != nullptr ? transaction->Name() : std::string()) +
                                productId.value_or(std::string()));
}

// ---- answers --------------------------------------------------------------------------

std::optional<QbxUpdate> DefaultQbxServiceRemoteBackend::ReceiveMessage(std::uint64_t messageId,
                                                                        std::string_view messageData,
                                                                        const Text& context) {
    pb::FromServer message;
    // ParseFromArray takes the length as an int, so larger input must be turned away before the
    // cast below could change its size. Oversized and malformed data both end in the exception,
    // before the wallet or any pending request is touched.
    if (messageData.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !message.ParseFromArray(messageData.data(), static_cast<int>(messageData.size())))
        throw QbxMessageParseException();
    switch (message.for_case()) {
        case pb::FromServer::kSoftPurchaseRes:
            return HandleSoftPurchaseResponse(messageId, message.soft_purchase_res(), context);
        case pb::FromServer::kInappPurchaseRes:
            return HandleInAppPurchaseResponse(messageId, message.inapp_purchase_res(), context);
        case pb::FromServer::kWallet:
            // Wallet, update and state messages are not matched to a request: the message id is
            // ignored and the associated data comes from the context alone.
            return HandleWallet(&message.wallet(), DataFrom(nullptr, context));
        case pb::FromServer::kWalletUpdate:
            return HandleWalletUpdate(message.wallet_update(), DataFrom(nullptr, context));
        case pb::FromServer::kState:
            return HandleState(message.state(), DataFrom(nullptr, context));
        // A message with no content set, or of a kind not handled here, is ignored without an
        // error.
        default:
            return std::nullopt;
    }
}

// Replaces the whole wallet with the server's list. No value is returned when there is nothing to
// write or nowhere to write it, which is also how HandleState passes on a state without a wallet.
std::optional<QbxUpdate> DefaultQbxServiceRemoteBackend::HandleWallet(
    const pb::Wallet* message, const std::optional<AssociatedData>& associatedData) {
    if (message == nullptr || wallet == nullptr || entityProvider == nullptr) return std::nullopt;
    std::vector<ValuePtr<IProductPropertyValue>> values;
    for (const pb::WalletProduct& held : message->wallet_products()) {
        ProductPtr product = entityProvider->GetProduct(held.product_id());
        // Entries the data model does not know are skipped one by one, and the rest of the message
        // still counts. The same goes for unknown properties below.
        if (product == nullptr) continue;
        for (const pb::ProductProperty& entry : held.properties()) {
            PropertyPtr property = entityProvider->GetProperty(entry.property_id());
            if (property == nullptr) continue;
            values.push_back(std::make_shared<const DefaultProductPropertyValue>(
                product, std::move(property), static_cast<std::int64_t>(entry.value())));
        }
    }
    const ProductPropertyValues collection = ProductPropertyValues::Of(std::move(values));
    std::shared_ptr<const ProductPropertyValueChanges> changes;
    // Set also removes what the list leaves out. With gold 5 and gems 3 held and a message listing
    // just gold 7, DefaultExternalWallet records gold from 5 to 7 and gems from 3 to 0.
    wallet->Set(&collection, changes);
    return QbxUpdate(nullptr, associatedData, changes != nullptr ? changes : NoChange(), std::nullopt);
}

// Returns a non-null set in every case, so callers can pass it on unchecked. A purchase answer
// without wallet changes simply produces an empty one.
std::shared_ptr<const ProductPropertyValueChanges> DefaultQbxServiceRemoteBackend::ApplyWalletChanges(
    const pb::WalletUpdate& message) {
    if (message.wallet_product_changes_size() == 0 || wallet == nullptr || entityProvider == nullptr)
        return NoChange();
    std::vector<ValuePtr<IProductPropertyValue>> values;
    for (const pb::WalletProductChange& changed : message.wallet_product_changes()) {
        ProductPtr product = entityProvider->GetProduct(changed.product_id());
        if (product == nullptr) continue;
        for (const pb::ProductPropertyChange& change : changed.changes()) {
            PropertyPtr property = entityProvider->GetProperty(change.property_id());
            if (property == nullptr) continue;
            // The message states the resulting amount, not the difference: with 10 held and a
            // final value of 15 the wallet ends at 15, not 25. Applying the same message twice
            // therefore does no harm to the amounts.
            values.push_back(std::make_shared<const DefaultProductPropertyValue>(
                product, std::move(property), static_cast<std::int64_t>(change.final_value())));
        }
    }
    const ProductPropertyValues collection = ProductPropertyValues::Of(std::move(values));
    std::shared_ptr<const ProductPropertyValueChanges> changes;
    // Update touches just the listed pairs and leaves the others as they are, unlike the Set used
    // for a full wallet.
    wallet->Update(&collection, changes);
    return changes != nullptr ? changes : NoChange();
}

QbxUpdate DefaultQbxServiceRemoteBackend::HandleWalletUpdate(
    const pb::WalletUpdate& message, const std::optional<AssociatedData>& associatedData) {
    std::shared_ptr<const ProductPropertyValueChanges> changes = ApplyWalletChanges(message);
    return QbxUpdate(nullptr, associatedData, std::move(changes), GetContextData(message));
}

// The claim counts are replaced before the wallet is written. DefaultExternalWallet runs its
// change handlers inside Set, and a handler that asks about limits then sees the new counts. The
// counts are refreshed even when no update is returned.
std::optional<QbxUpdate> DefaultQbxServiceRemoteBackend::HandleState(
    const pb::State& message, const std::optional<AssociatedData>& associatedData) {
    // Counts absent from the state are not claimed: an absent list empties
    // them, and an id listed twice keeps its last count.
    transactionTimesClaimed.clear();
    for (const auto& entry : message.limited_transactions().state())
        transactionTimesClaimed[entry.transaction_id()] = entry.claimed_times();
    // A state without a wallet leaves the wallet as it is.
    return HandleWallet(message.has_wallet() ? &message.wallet() : nullptr, associatedData);
}

TransactionPtr DefaultQbxServiceRemoteBackend::FindTransaction(const std::string& name) {
    return entityProvider != nullptr ? entityProvider->GetTransaction(name) : nullptr;
}

// Transactions without a limit are not counted. A first claim creates the entry at 0 and raises it
// to 1, so with a limit of 1 the next HasTransactionReachedLimit call answers true. Call it for
// successful answers only.
void DefaultQbxServiceRemoteBackend::CountClaim(const TransactionPtr& transaction) {
    if (transaction == nullptr || !transaction->ClaimsLimit().has_value()) return;
    ++transactionTimesClaimed[transaction->Name()];
}

QbxUpdate DefaultQbxServiceRemoteBackend::HandleSoftPurchaseResponse(std::uint64_t messageId,
                                                                     const pb::SoftPurchaseResponse& message,
                                                                     const Text& context) {
    // Wallet changes are applied before the result or the pending record is looked at. An answer
    // that reports a failure or matches no request still brings the wallet to the server's
    // amounts, and whoever waits on the promise finds them in place.
    std::shared_ptr<const ProductPropertyValueChanges> changes = ApplyWalletChanges(message.wallet_update());
    SoftPtr pending;
    if (const auto found = softPendingRequests.find(messageId); found != softPendingRequests.end()) {
        // The record leaves the map before its promise is completed, so a later settlement or a
        // second answer with this id cannot reach it again.
        pending = std::move(found->second);
        softPendingRequests.erase(found);
    }
    // Without a pending record, for example after the connection closed and the request was
    // settled, the transaction is looked up by the name in the answer. It may then be null, which
    // CountClaim accepts.
    TransactionPtr transaction =
        pending != nullptr ? pending->transaction : FindTransaction(message.soft_purchase_id());
    std::optional<AssociatedData> associatedData = DataFrom(pending.get(), context);

    std::optional<QbxUpdate> update;
    if (message.result() == pb::SoftPurchaseResponse::OK) {
        CountClaim(transaction);
        update.emplace(Succeeded(std::move(transaction), std::move(associatedData), std::move(changes),
                                 GetContextData(message.wallet_update())));
    } else {
        // Results other than the two named below keep Unspecified, including values this code does
        // not know.
        SoftPurchaseTransactionErrorType type = SoftPurchaseTransactionErrorType::Unspecified;
        if (message.result() == pb::SoftPurchaseResponse::UNKNOWN_ID)
            type = SoftPurchaseTransactionErrorType::UnknownTransaction;
        else if (message.result() == pb::SoftPurchaseResponse::INSUFFICIENT_FUNDS)
            type = SoftPurchaseTransactionErrorType::InsufficientFunds;
        update.emplace(Failed(std::move(transaction), MakeError<SoftPurchaseTransactionError>(type),
                              std::move(associatedData)));
    }
    // The promise gets a copy and the caller the original, so this has to come before the move in
    // the return.
    if (pending != nullptr) pending->promise.TrySetResult(*update);
    return std::move(*update);
}

// Follows the soft purchase path, but the promise receives just a verdict. The update is returned
// to the caller and, for a final verdict on a pending request, also queued for the
// ProcessInAppPurchase calls.
QbxUpdate DefaultQbxServiceRemoteBackend::HandleInAppPurchaseResponse(
    std::uint64_t messageId, const pb::InappPurchaseResponse& message, const Text& context) {
    using Result = ProcessInAppPurchaseTransactionResult;
    std::shared_ptr<const ProductPropertyValueChanges> changes = ApplyWalletChanges(message.wallet_update());
    InAppPtr pending;
    if (const auto found = inAppPendingRequests.find(messageId); found != inAppPendingRequests.end()) {
        pending = std::move(found->second);
        inAppPendingRequests.erase(found);
        // The record has to leave the key map too. The comparison spares the entry if a newer
        // request has taken over the same key.
        const auto keyEntry = inAppPendingRequestsByKey.find(pending->key);
        if (keyEntry != inAppPendingRequestsByKey.end() && keyEntry->second == pending)
            inAppPendingRequestsByKey.erase(keyEntry);
    }
    TransactionPtr transaction =
        pending != nullptr ? pending->transaction : FindTransaction(message.inapp_purchase_id());
    std::optional<AssociatedData> associatedData = DataFrom(pending.get(), context);

    std::optional<QbxUpdate> update;
    Result promised = Result::NotProcessed;
    // Stays empty when nobody is going to collect the update: without a pending request, or when
    // the purchase is not finished yet.
    std::optional<std::string> queueKey;
    const std::string failureKey = pending != nullptr
                                       ? (transaction != nullptr ? transaction->Name() : std::string()) +
                                             pending->purchaseTransaction.ProductId
                                       : std::string();
    switch (message.result()) {
        case pb::InappPurchaseResponse::OK:
            CountClaim(transaction);
            update.emplace(Succeeded(transaction, associatedData, std::move(changes),
                                     GetContextData(message.wallet_update())));
            promised = Result::Validated;
            // For transaction "pack", product "p1" and store transaction "t9", a success is queued
            // under "t9", while the two invalidating results below use "packp1". Each must match
            // the key its collecting method builds.
            if (pending != nullptr) queueKey = pending->purchaseTransaction.TransactionId;
            break;
        case pb::InappPurchaseResponse::UNKNOWN_ID:
            update.emplace(Failed(transaction, InApp(InAppPurchaseTransactionErrorType::UnknownTransaction),
                                  associatedData));
            promised = Result::Invalidated;
            if (pending != nullptr) queueKey = failureKey;
            break;
        case pb::InappPurchaseResponse::INVALID_RECEIPT:
            update.emplace(Failed(transaction, InApp(InAppPurchaseTransactionErrorType::InvalidReceipt),
                                  associatedData));
            promised = Result::Invalidated;
            if (pending != nullptr) queueKey = failureKey;
            break;
        case pb::InappPurchaseResponse::TRY_AGAIN_LATER:
            update.emplace(
                Failed(transaction, InApp(InAppPurchaseTransactionErrorType::RetryLater), associatedData));
            // The purchase is still open, so nothing is queued; a result left here would be handed
            // out later in place of the final one.
            promised = Result::RetryLaterAutomatically;
            break;
        default:
            update.emplace(
                Failed(transaction, InApp(InAppPurchaseTransactionErrorType::Unspecified), associatedData));
            promised = Result::NotProcessed;
            break;
    }
    // The update must be in the queue before the promise completes, because the verdict is what
    // leads the waiting side to ask for it; the other way round, that lookup could miss.
    if (queueKey.has_value()) Enqueue(*queueKey, *update);
    if (pending != nullptr) pending->promise.TrySetResult(promised);
    return std::move(*update);
}

}  // namespace Orvex::Qbx
