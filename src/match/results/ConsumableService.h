#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "simulation/consumables/IConsumableService.h"

namespace Corvalis::Configuration {
class ConsumablesInfoEntity;
}

namespace Corvalis::Match {

// A product asset: its name is its wallet product id and its
// ConsumablesInfo key.
struct CorvaProduct {
    std::string ProductId;
};

// The product assets by name (the shop's catalogue).
class ICorvaProducts {
public:
    virtual ~ICorvaProducts() = default;
    // Null when the list lacks the name.
    [[nodiscard]] virtual std::shared_ptr<const CorvaProduct> GetItem(const std::string& name) const = 0;
};

// One cost value of a transaction: product, property ("amount"), value.
struct ConsumableCost {
    std::string ProductId;
    std::string PropertyId;
    std::int64_t Value = 0;
};

// What the consumables ask of the wallet. The default (QbxConsumableWallet)
// goes through the wallet facade; tests install a fake. Main thread.
class IConsumableWallet {
public:
    virtual ~IConsumableWallet() = default;
    // The product's "amount" in the wallet (0 when it holds none); nothing
    // when the wallet configuration has no such product.
    [[nodiscard]] virtual std::optional<std::int64_t> GetProductAmount(
        const std::string& productId) const = 0;
    // True, "" and 0 when the wallet covers the cost; else the first short
    // product and the cost value minus the held value.
    [[nodiscard]] virtual bool HasEnoughCurrency(const std::string& transactionId,
                                                 std::string& currencyProductId,
                                                 std::int64_t& currencyMissingAmount) const = 0;
    // The transaction's product cost; nothing when the transaction or its
    // product cost is missing.
    [[nodiscard]] virtual std::optional<std::vector<ConsumableCost>> GetTransactionCostProductAmounts(
        const std::string& transactionId) const = 0;
    // Runs the named transaction with that placement and no context; the task
    // ends with the result's Success (false for an empty or unknown name and
    // a failure inside the wallet).
    [[nodiscard]] virtual Platform::Task<bool> PerformTransaction(const std::string& transactionId,
                                                                  const std::string& placement) = 0;
};

// The wallet facade (QbxHelper) as IConsumableWallet.
class QbxConsumableWallet final : public IConsumableWallet {
public:
    [[nodiscard]] std::optional<std::int64_t> GetProductAmount(const std::string& productId) const override;
    [[nodiscard]] bool HasEnoughCurrency(const std::string& transactionId, std::string& currencyProductId,
                                         std::int64_t& currencyMissingAmount) const override;
    [[nodiscard]] std::optional<std::vector<ConsumableCost>> GetTransactionCostProductAmounts(
        const std::string& transactionId) const override;
    [[nodiscard]] Platform::Task<bool> PerformTransaction(const std::string& transactionId,
                                                          const std::string& placement) override;
};

// The consumables of the set break. Using one spends a unit through the
// wallet and then changes the player's state in the running match; buying
// spends currency; the bot's effects go straight to the match
// (Consumables::IConsumableService). The service keeps nothing between calls
// and builds a fresh effect for each. The operations on the match read the
// match driver in use (MatchManager) and need its state history. Wallet
// transactions are limited to 10 s of scaled frame time, tested once per
// frame; a late result is dropped and its wallet change stands. Main thread.
class ConsumableService final : public Consumables::IConsumableService {
public:
    static constexpr const char* SetBreakDrinkId = "RareStaminaDrink";
    static constexpr const char* SetBreakSnackId = "CommonEnergySnack";
    static constexpr const char* PurchaseTransactionPrefix = "BuyConsumable";
    static constexpr const char* UseTransactionPrefix = "Consumable";
    static constexpr float TransactionTimeLimitSeconds = 10.0f;
    // The transactions' placement: the match window's registry entry.
    static constexpr const char* MatchWindowPlacement = "Match";

    // Borrowed seams: null for the wallet facade, the bundled product list
    // and no skip list. Each outlives the service.
    explicit ConsumableService(IConsumableWallet* wallet = nullptr, const ICorvaProducts* products = nullptr);

    [[nodiscard]] std::shared_ptr<const CorvaProduct> GetSelectedSetBreakDrink() const;
    [[nodiscard]] std::shared_ptr<const CorvaProduct> GetSelectedSetBreakSnack() const;
    // The held count; -1 when the wallet configuration has no such product.
    [[nodiscard]] std::int64_t GetConsumableQuantityFromWallet(const CorvaProduct& consumable) const;
    // The use transaction, then on success the effect for the player: at once
    // while this frame's match events are still to be delivered, else at the
    // start of the next frame's delivery, so that its event reaches the
    // match's listeners.
    [[nodiscard]] Platform::Task<bool> UseConsumableAsync(CorvaProduct consumable, std::int32_t player);
    // The effect now: no wallet, no applicability test.
    void ApplyConsumableEffect(const CorvaProduct& consumable, std::int32_t playerId);
    // The purchase transaction (kept off the default success handling); no effect.
    [[nodiscard]] Platform::Task<bool> BuyConsumableAsync(CorvaProduct consumable);
    // The ConsumablesInfo row; the table's KeyNotFoundException when it has none.
    [[nodiscard]] std::shared_ptr<const Configuration::ConsumablesInfoEntity> GetConsumableInfo(
        const CorvaProduct& consumable) const;
    // A new list of the purchase's cost values; Platform::InvalidOperationException
    // "The purchase of <id> has no product cost." when it has none.
    [[nodiscard]] std::vector<ConsumableCost> GetPurchaseCost(const CorvaProduct& consumable) const;
    [[nodiscard]] bool CanApplyConsumable(const CorvaProduct& consumable, std::int32_t playerId) const;
    [[nodiscard]] bool CanPurchase(const CorvaProduct& consumable, std::string& currencyProductId,
                                   std::int64_t& currencyMissingAmount) const;

    [[nodiscard]] static std::string GetPurchaseConsumableTransactionId(const CorvaProduct& consumable) {
        return PurchaseTransactionPrefix + consumable.ProductId;
    }
    [[nodiscard]] static std::string GetUseConsumableTransactionId(const CorvaProduct& consumable) {
        return UseTransactionPrefix + consumable.ProductId;
    }

    // Consumables::IConsumableService: the bot's side, by product id.
    [[nodiscard]] bool CanApplyConsumable(const std::string& productId, std::int32_t playerId) const override;
    void ApplyConsumableEffect(const std::string& productId, std::int32_t playerId) override;

private:
    [[nodiscard]] Platform::Task<bool> ExecuteTransactionAsync(const std::string& transactionId);
    [[nodiscard]] IConsumableWallet& Wallet() const;

    IConsumableWallet* wallet;
    const ICorvaProducts* products;
};

// The key of the per-match log of consumable use: one entry per consumable
// and set break.
struct BreakConsumable {
    std::string consumableId;
    std::int32_t breakNumber = 0;

    friend bool operator==(const BreakConsumable&, const BreakConsumable&) = default;
};

}  // namespace Corvalis::Match

template <>
struct std::hash<Corvalis::Match::BreakConsumable> {
    std::size_t operator()(const Corvalis::Match::BreakConsumable& key) const noexcept {
        const std::size_t a = std::hash<std::string>{}(key.consumableId);
        const std::size_t b = std::hash<std::int32_t>{}(key.breakNumber);
        return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
    }
};
