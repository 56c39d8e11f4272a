/*
 * Turns each wallet update that carries a transaction result into one event on the global bus and
 * at most one call of the actions delegate. The work is done by State::Process, reached from the
 * wallet subscription or directly through ProcessQbxUpdate. It first consumes the skip marks under
 * the lock, then publishes, then calls the delegate unless a mark for that outcome was found. The
 * delegate pointer is set once in the constructor, so it is read without the lock.
 */
#include "monetization/purchases/PendingPurchaseQbxUpdateHandler.h"

#include <algorithm>
#include <any>
#include <exception>
#include <utility>

#include "core/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "wallet/QbxHolders.h"
#include "windowscore/PendingPurchaseEvents.h"

namespace Orvex::PendingPurchases {

namespace {

using Corvalis::UI::TransactionFailType;

// Removes one occurrence of `id`; whether there was one.
bool ConsumeMark(std::vector<std::string>& marks, const std::string& id) {
    // Does not lock, so the caller must hold the mutex. Only the first match goes: consuming A
    // from A, B, A leaves B, A for a later update.
    auto it = std::find(marks.begin(), marks.end(), id);
    if (it == marks.end()) return false;
    marks.erase(it);
    return true;
}

// Takes the mutex itself, so it must not be called with the lock held. Repeated ids are kept on
// purpose, as each one counts.
void AddMark(std::mutex& mutex, std::vector<std::string>& marks, const std::string& id) {
    if (id.empty()) return;
    std::lock_guard lock(mutex);
    marks.push_back(id);
}

// Success stands alone; the other three all take the failure path for marks and delegate and
// differ only in the event and its arguments.
enum class Outcome { Success, Cancelled, InsufficientFunds, Error };

// Success is tested first, so an error attached to a successful result is ignored. A missing error
// needs no check of its own: dynamic_cast of a null pointer gives null, both tests fail and the
// result is Error.
Outcome Classify(const Qbx::TransactionResult& result) {
    if (result.Success) return Outcome::Success;
    const Qbx::ITransactionError* error = result.Error.get();
    if (const auto* store = dynamic_cast<const Qbx::InAppPurchaseTransactionError*>(error);
        store != nullptr && store->Type == Qbx::InAppPurchaseTransactionErrorType::Cancelled)
        return Outcome::Cancelled;
    if (const auto* soft = dynamic_cast<const Qbx::SoftPurchaseTransactionError*>(error);
        soft != nullptr && soft->Type == Qbx::SoftPurchaseTransactionErrorType::InsufficientFunds)
        return Outcome::InsufficientFunds;
    return Outcome::Error;
}

}  // namespace

PendingPurchaseQbxUpdateHandler::PendingPurchaseQbxUpdateHandler(
    std::shared_ptr<DefaultWalletUpdateActionsDelegate> actionsDelegateInstance)
    : state_(std::make_shared<State>()) {
    if (actionsDelegateInstance == nullptr) throw Platform::ArgumentNullException("actionsDelegateInstance");
    state_->actionsDelegate = std::move(actionsDelegateInstance);
}

PendingPurchaseQbxUpdateHandler::~PendingPurchaseQbxUpdateHandler() = default;

void PendingPurchaseQbxUpdateHandler::RegisterToQbx() {
    // Fetched before the old subscription is dropped, so if this throws, the earlier registration
    // stays in force.
    Qbx::IQbxService& service = Qbx::QbxService::Required();
    // Cleared first because a plain assignment would subscribe anew before releasing the old one,
    // and an update in between would be processed twice.
    subscription_ = {};
    // The callback captures the shared state and not this, so it never touches a destroyed
    // handler.
    subscription_ =
        service.OnUpdateEvent([state = state_](const Qbx::QbxUpdate& update) { state->Process(update); });
}

void PendingPurchaseQbxUpdateHandler::UnregisterFromQbx() { subscription_ = {}; }

void PendingPurchaseQbxUpdateHandler::SkipDefaultSuccessBehaviourForTransaction(
    const std::string& transactionId) {
    AddMark(state_->mutex, state_->transactionsToSkipDefaultBehaviourSuccess, transactionId);
}

void PendingPurchaseQbxUpdateHandler::SkipDefaultFailureBehaviourForTransaction(
    const std::string& transactionId) {
    AddMark(state_->mutex, state_->transactionsToSkipDefaultBehaviourFailure, transactionId);
}

void PendingPurchaseQbxUpdateHandler::ProcessQbxUpdate(const Qbx::QbxUpdate& qbxUpdate) {
    state_->Process(qbxUpdate);
}

std::vector<std::string> PendingPurchaseQbxUpdateHandler::TransactionsToSkipDefaultBehaviourSuccess() const {
    // The copy is made under the lock and is a snapshot; an update on another thread may consume
    // marks right after.
    std::lock_guard lock(state_->mutex);
    return state_->transactionsToSkipDefaultBehaviourSuccess;
}

std::vector<std::string> PendingPurchaseQbxUpdateHandler::TransactionsToSkipDefaultBehaviourFailure() const {
    std::lock_guard lock(state_->mutex);
    return state_->transactionsToSkipDefaultBehaviourFailure;
}

void PendingPurchaseQbxUpdateHandler::State::Process(const Qbx::QbxUpdate& qbxUpdate) {
    // Returns before the marks are touched, so such an update uses none up.
    if (qbxUpdate.TransactionResult == nullptr) return;
    const Qbx::TransactionResult& result = *qbxUpdate.TransactionResult;
    const bool named = result.Transaction != nullptr;
    const std::string transactionId = named ? result.Transaction->Name() : std::string();

    bool skipSuccess = false;
    bool skipFailure = false;
    if (named) {
        // Both lists are consumed in one go. If T is marked only for success and its update fails,
        // that mark is gone and ProcessFailedTransaction still runs.
        std::lock_guard lock(mutex);
        skipSuccess = ConsumeMark(transactionsToSkipDefaultBehaviourSuccess, transactionId);
        skipFailure = ConsumeMark(transactionsToSkipDefaultBehaviourFailure, transactionId);
    }

    Core::ObjectArray args;
    args.reserve(4);
    // Subscribers read arguments by position, so a missing id, change set or context is sent as an
    // empty value to keep the later ones in place.
    args.push_back(named ? std::any(transactionId) : std::any());
    args.push_back(qbxUpdate.Changes != nullptr ? std::any(qbxUpdate.Changes->GetValues(nullptr, nullptr))
                                                : std::any());
    args.push_back(qbxUpdate.ContextData.has_value() ? std::any(*qbxUpdate.ContextData) : std::any());

    const Outcome outcome = Classify(result);
    // Starts as the fail event, so the two failure cases below only add their reason as the fourth
    // argument.
    const char* event = Corvalis::UI::TransactionPendingFailEvent;
    switch (outcome) {
        case Outcome::Success:
            event = Corvalis::UI::TransactionPendingSuccessEvent;
            break;
        case Outcome::Cancelled:
            event = Corvalis::UI::TransactionPendingCancelledEvent;
            break;
        case Outcome::InsufficientFunds:
            args.emplace_back(TransactionFailType::INSUFFICIENT_FUNDS);
            break;
        case Outcome::Error:
            args.emplace_back(TransactionFailType::ERROR);
            break;
    }
    // Published without the lock, since a subscriber may add a mark and the mutex is not
    // recursive. Such a mark no longer affects this update, whose flags are already read.
    Core::EventDispatcher<>::GlobalInstance().Publish(event, args);

    const bool success = outcome == Outcome::Success;
    if (success ? skipSuccess : skipFailure) return;
    // A failing game hook must not end the wallet's own handling of the
    // outcome (its waiting transaction is completed after this event).
    try {
        if (success) {
            actionsDelegate->ProcessRewards(qbxUpdate);
        } else {
            actionsDelegate->ProcessFailedTransaction(qbxUpdate);
        }
    } catch (...) {
        // The exception ends here after being logged. For an update without a transaction the id
        // in the message is empty.
        Platform::Log::Error("[PendingPurchaseQbxUpdateHandler] The wallet update actions failed for " +
                             transactionId + ": " +
                             Platform::Log::DescribeException(std::current_exception()));
    }
}

}  // namespace Orvex::PendingPurchases
