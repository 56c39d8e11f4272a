/*
 * Spends and buys match consumables through a wallet and turns a paid use into an effect on the
 * match state. Using and buying both go through ExecuteTransactionAsync, which reduces the wallet
 * task's result, its fault or a time-out to one bool; only a use then goes on to
 * ApplyConsumableEffect. Effects are built from the product's ConsumablesInfo row and act on the
 * history of the current MatchManager, which is looked up when needed and not kept. A use does not
 * ask CanApplyConsumable itself, so that question is left to the caller.
 */
#include "match/results/ConsumableService.h"

#include "core/runtime/RoutineRunner.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Time.h"
#include "platform/util/Exceptions.h"
#include "simulation/consumables/ConsumableEffects.h"
#include "simulation/state/StatesManager.h"
#include "tables/GameTables.h"
#include "wallet/QbxHelper.h"

namespace Corvalis::Match {

namespace {

using Corvalis::Configuration::ConsumablesInfo;
using Corvalis::Configuration::ConsumablesInfoEntity;

// Needs a ConsumablesInfo row for productId, because the factory is given the row by reference
// along with the id.
std::unique_ptr<Consumables::IConsumableEffect> EffectOf(const std::string& productId) {
    const auto info = Configuration::ReadRow<ConsumablesInfo>(productId);
    return Consumables::ConsumableEffectFactory::GetEffect(productId, *info);
}

// The driver's history; null without a driver or before its match is prepared.
Simulation::StatesManager* History(MatchManager*& driver) {
    // Hands back the driver as well, so a caller gets both from one lookup; a non-null history
    // implies a non-null driver.
    driver = MatchManager::Instance();
    return driver != nullptr ? driver->StateManager() : nullptr;
}

// Polls the wallet's task once per frame on the scaled clock: its result when
// it ends first, false once the limit has passed.
Platform::Enumerator TimeLimitRoutine(Platform::Task<bool> transaction,
                                      Platform::TaskCompletionSource<bool> outcome, float limitSeconds) {
    float elapsed = 0;
    while (true) {
        // Completion is tested before the limit, so a transaction that ends in the very frame the
        // limit passes still counts with its own result.
        if (transaction.IsCompleted()) {
            // The success test comes first because GetResult is only meaningful on a task that
            // neither faulted nor was cancelled.
            const bool success = transaction.IsCompletedSuccessfully() && transaction.GetResult();
            if (transaction.IsFaulted()) static_cast<void>(transaction.Exception());
            outcome.TrySetResult(success);
            co_return;
        }
        // With a limit of 1 second and frames of 0.4, the checks see 0, 0.4, 0.8 and 1.2, so the
        // fourth one gives up.
        if (elapsed >= limitSeconds) {
            outcome.TrySetResult(false);
            co_return;
        }
        co_yield nullptr;
        elapsed += Platform::Time::DeltaTime();
    }
}

// Built on first use and shared by every service that was given no wallet of its own.
QbxConsumableWallet& DefaultWallet() {
    static QbxConsumableWallet wallet;
    return wallet;
}

}  // namespace

// ---- the wallet facade ------------------------------------------------------------

std::optional<std::int64_t> QbxConsumableWallet::GetProductAmount(const std::string& productId) const {
    // An unknown product gives no value, which keeps it apart from a known product with an amount
    // of 0.
    const auto product = Orvex::Qbx::QbxHelper::GetProduct(productId);
    if (product == nullptr) return std::nullopt;
    return Orvex::Qbx::QbxHelper::GetProductAmountInWallet(product);
}

bool QbxConsumableWallet::HasEnoughCurrency(const std::string& transactionId, std::string& currencyProductId,
                                            std::int64_t& currencyMissingAmount) const {
    return Orvex::Qbx::QbxHelper::HasEnoughCurrency(transactionId, currencyProductId, currencyMissingAmount);
}

std::optional<std::vector<ConsumableCost>> QbxConsumableWallet::GetTransactionCostProductAmounts(
    const std::string& transactionId) const {
    const auto values = Orvex::Qbx::QbxHelper::GetTransactionCostProductAmounts(transactionId);
    if (!values.has_value()) return std::nullopt;
    std::vector<ConsumableCost> costs;
    for (const auto& value : *values) {
        // Entries without a value or a product are left out, so the list can be shorter than the
        // wallet's, even empty, and still count as a cost.
        if (value == nullptr || value->Product() == nullptr) continue;
        costs.push_back({value->Product()->Name(), value->Property() ? value->Property()->Name() : "amount",
                         value->Value()});
    }
    return costs;
}

Platform::Task<bool> QbxConsumableWallet::PerformTransaction(const std::string& transactionId,
                                                             const std::string& placement) {
    // The callback and this coroutine share ownership of the slot, so the callback can write to it
    // whenever it runs. A slot still null after the wait means no result was delivered and reads
    // as failure.
    auto slot = std::make_shared<Orvex::Qbx::TransactionResultPtr>();
    Platform::Task<void> performing = Orvex::Qbx::QbxHelper::PerformTransaction(
        transactionId, [slot](const Orvex::Qbx::TransactionResultPtr& result) { *slot = result; }, placement,
        std::nullopt);
    co_await performing;
    co_return *slot != nullptr && (*slot)->Success;
}

// ---- the service ------------------------------------------------------------------

ConsumableService::ConsumableService(IConsumableWallet* wallet, const ICorvaProducts* products)
    : wallet(wallet), products(products) {}

IConsumableWallet& ConsumableService::Wallet() const { return wallet != nullptr ? *wallet : DefaultWallet(); }

std::shared_ptr<const CorvaProduct> ConsumableService::GetSelectedSetBreakDrink() const {
    // With a product list the answer is whatever GetItem finds; without one it is a bare product
    // that carries just the id.
    if (products != nullptr) return products->GetItem(SetBreakDrinkId);
    return std::make_shared<const CorvaProduct>(CorvaProduct{SetBreakDrinkId});
}

std::shared_ptr<const CorvaProduct> ConsumableService::GetSelectedSetBreakSnack() const {
    if (products != nullptr) return products->GetItem(SetBreakSnackId);
    return std::make_shared<const CorvaProduct>(CorvaProduct{SetBreakSnackId});
}

std::int64_t ConsumableService::GetConsumableQuantityFromWallet(const CorvaProduct& consumable) const {
    // Gives -1 for a product the wallet does not know, while 0 means known but none held.
    return Wallet().GetProductAmount(consumable.ProductId).value_or(-1);
}

Platform::Task<bool> ConsumableService::ExecuteTransactionAsync(const std::string& transactionId) {
    Platform::TaskCompletionSource<bool> outcome;
    Platform::Task<bool> transaction = Wallet().PerformTransaction(transactionId, MatchWindowPlacement);
    // A transaction that has already ended is answered at once, without starting a routine or
    // waiting a frame.
    if (transaction.IsCompleted()) {
        const bool success = transaction.IsCompletedSuccessfully() && transaction.GetResult();
        if (transaction.IsFaulted()) static_cast<void>(transaction.Exception());
        return Platform::Task<bool>::FromResult(success);
    }
    auto routine = Orvex::Framework::Routines::RoutineRunner::StartRoutine(
        TimeLimitRoutine(transaction, outcome, TransactionTimeLimitSeconds));
    // Without a running routine nothing would ever settle the outcome and the awaiting caller
    // would hang, so it is settled as a failure here.
    if (routine == nullptr) outcome.TrySetResult(false);
    return outcome.GetTask();
}

// Takes the product by value because the coroutine still reads it after its waits, when a caller's
// object could be gone.
Platform::Task<bool> ConsumableService::UseConsumableAsync(CorvaProduct consumable, std::int32_t player) {
    Platform::Task<bool> transaction = ExecuteTransactionAsync(GetUseConsumableTransactionId(consumable));
    const bool success = co_await transaction;
    if (!success) co_return false;
    // The wallet's answer mostly arrives after the driver has delivered this
    // frame's events; an event queued then would be dropped undelivered, so
    // the effect waits for the next delivery.
    if (MatchManager* driver = MatchManager::Instance();
        driver != nullptr && driver->HasDeliveredThisFrame()) {
        Platform::Task<void> delivery = driver->NextDelivery();
        co_await delivery;
    }
    // Looks the driver up afresh, since the match may have changed during the waits. If no history
    // is left this throws, and true is not returned.
    ApplyConsumableEffect(consumable, player);
    co_return true;
}

Platform::Task<bool> ConsumableService::BuyConsumableAsync(CorvaProduct consumable) {
    const std::string transactionId = GetPurchaseConsumableTransactionId(consumable);
    // Registered before the transaction starts, because the purchase may complete within the call
    // below. Without an installed list the purchase simply goes ahead.
    if (IPendingPurchaseSkipList* skipList = MatchServices::Current().PendingPurchases) {
        skipList->SkipDefaultSuccessBehaviourForTransaction(transactionId);
    }
    return ExecuteTransactionAsync(transactionId);
}

void ConsumableService::ApplyConsumableEffect(const CorvaProduct& consumable, std::int32_t playerId) {
    ApplyConsumableEffect(consumable.ProductId, playerId);
}

std::shared_ptr<const ConsumablesInfoEntity> ConsumableService::GetConsumableInfo(
    const CorvaProduct& consumable) const {
    return Configuration::ReadRow<ConsumablesInfo>(consumable.ProductId);
}

std::vector<ConsumableCost> ConsumableService::GetPurchaseCost(const CorvaProduct& consumable) const {
    auto costs = Wallet().GetTransactionCostProductAmounts(GetPurchaseConsumableTransactionId(consumable));
    // Only a missing cost throws; an empty list is returned as it is.
    if (!costs.has_value()) {
        throw Platform::InvalidOperationException("The purchase of " + consumable.ProductId +
                                                  " has no product cost.");
    }
    return *costs;
}

bool ConsumableService::CanApplyConsumable(const CorvaProduct& consumable, std::int32_t playerId) const {
    return CanApplyConsumable(consumable.ProductId, playerId);
}

bool ConsumableService::CanPurchase(const CorvaProduct& consumable, std::string& currencyProductId,
                                    std::int64_t& currencyMissingAmount) const {
    // Cleared up front so that values left from an earlier call cannot pass for an answer of this
    // one.
    currencyProductId.clear();
    currencyMissingAmount = 0;
    const bool enough = Wallet().HasEnoughCurrency(GetPurchaseConsumableTransactionId(consumable),
                                                   currencyProductId, currencyMissingAmount);
    // Cleared again on success, whatever the wallet wrote, so the currency and missing amount
    // carry meaning only when the result is false.
    if (enough) {
        currencyProductId.clear();
        currencyMissingAmount = 0;
    }
    return enough;
}

bool ConsumableService::CanApplyConsumable(const std::string& productId, std::int32_t playerId) const {
    // The effect is built before the history is looked up, so the product's row is needed even
    // when the answer turns out to be false.
    std::unique_ptr<Consumables::IConsumableEffect> effect = EffectOf(productId);
    MatchManager* driver = nullptr;
    const Simulation::StatesManager* history = History(driver);
    // Before a match is prepared nothing can be applied, so this query answers false where
    // ApplyConsumableEffect throws.
    if (history == nullptr) return false;
    return effect->CanApply(history->GetCurrentGameStateReadonly(), playerId);
}

void ConsumableService::ApplyConsumableEffect(const std::string& productId, std::int32_t playerId) {
    std::unique_ptr<Consumables::IConsumableEffect> effect = EffectOf(productId);
    MatchManager* driver = nullptr;
    Simulation::StatesManager* history = History(driver);
    if (history == nullptr) {
        throw Platform::InvalidOperationException("The match has no state history yet.");
    }
    // The effect gets the writable state of CurrentKeyFrame and the driver's event queue, whereas
    // CanApplyConsumable only reads the current state. The driver needs no null check here because
    // the history came from it.
    effect->ApplyEffect(driver->GameEvents(), history->GetState(history->CurrentKeyFrame), playerId);
}

}  // namespace Corvalis::Match
