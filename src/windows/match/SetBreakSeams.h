#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/results/ConsumableService.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Corvalis::UI {

// What a set-break card asks of the consumables: the wallet's count, the
// effect and price of a product, whether it would do anything for a player
// now, and the use and purchase transactions. The default
// (SetBreakConsumables) is the match scene's ConsumableService; tests bind a
// scripted one. Main thread.
class ISetBreakConsumables {
public:
    virtual ~ISetBreakConsumables() = default;
    [[nodiscard]] virtual std::shared_ptr<const Match::CorvaProduct> GetSelectedSetBreakSnack() const = 0;
    [[nodiscard]] virtual std::shared_ptr<const Match::CorvaProduct> GetSelectedSetBreakDrink() const = 0;
    // The held count; -1 when the wallet has no such product.
    [[nodiscard]] virtual std::int64_t GetConsumableQuantityFromWallet(
        const Match::CorvaProduct& product) const = 0;
    // The effect_amount of the product's consumable row.
    [[nodiscard]] virtual std::int32_t GetEffectAmount(const Match::CorvaProduct& product) const = 0;
    // The cost values of the product's purchase transaction.
    [[nodiscard]] virtual std::vector<Match::ConsumableCost> GetPurchaseCost(
        const Match::CorvaProduct& product) const = 0;
    [[nodiscard]] virtual bool CanApplyConsumable(const Match::CorvaProduct& product,
                                                  std::int32_t playerId) const = 0;
    // True when the wallet covers the purchase; otherwise the short currency and the missing amount.
    [[nodiscard]] virtual bool CanPurchase(const Match::CorvaProduct& product, std::string& currencyProductId,
                                           std::int64_t& currencyMissingAmount) const = 0;
    [[nodiscard]] virtual Platform::Task<bool> UseConsumableAsync(Match::CorvaProduct product,
                                                                  std::int32_t playerId) = 0;
    [[nodiscard]] virtual Platform::Task<bool> BuyConsumableAsync(Match::CorvaProduct product) = 0;
};

// ISetBreakConsumables over a ConsumableService (borrowed; outlives this).
class SetBreakConsumables final : public ISetBreakConsumables {
public:
    explicit SetBreakConsumables(Match::ConsumableService& service) noexcept : service(service) {}

    [[nodiscard]] std::shared_ptr<const Match::CorvaProduct> GetSelectedSetBreakSnack() const override;
    [[nodiscard]] std::shared_ptr<const Match::CorvaProduct> GetSelectedSetBreakDrink() const override;
    [[nodiscard]] std::int64_t GetConsumableQuantityFromWallet(
        const Match::CorvaProduct& product) const override;
    [[nodiscard]] std::int32_t GetEffectAmount(const Match::CorvaProduct& product) const override;
    [[nodiscard]] std::vector<Match::ConsumableCost> GetPurchaseCost(
        const Match::CorvaProduct& product) const override;
    [[nodiscard]] bool CanApplyConsumable(const Match::CorvaProduct& product,
                                          std::int32_t playerId) const override;
    [[nodiscard]] bool CanPurchase(const Match::CorvaProduct& product, std::string& currencyProductId,
                                   std::int64_t& currencyMissingAmount) const override;
    [[nodiscard]] Platform::Task<bool> UseConsumableAsync(Match::CorvaProduct product,
                                                          std::int32_t playerId) override;
    [[nodiscard]] Platform::Task<bool> BuyConsumableAsync(Match::CorvaProduct product) override;

private:
    Match::ConsumableService& service;
};

// What the set-break window and its cards follow of the running match: the
// break's remaining time, its phase changes and the consumables used. The
// default (DriverSetBreakMatch) reads the match driver in use; every answer
// is empty and every subscription inert while there is none. Main thread.
class ISetBreakMatch {
public:
    // A phase change: whether the phase left was the set break and whether
    // the phase now current is.
    using PhaseChangedHandler = std::function<void(bool previousWasSetBreak, bool currentIsSetBreak)>;
    // A consumable used: the player and the consumable's product id.
    using ConsumableUsedHandler = std::function<void(std::int32_t playerId, const std::string& consumableId)>;

    virtual ~ISetBreakMatch() = default;
    // Whether a match driver exists.
    [[nodiscard]] virtual bool HasMatch() const = 0;
    // The break's whole seconds left: the larger of 0 and the whole part of
    // the set-break duration minus the current phase's elapsed time; empty
    // without a match state.
    [[nodiscard]] virtual std::optional<std::int32_t> RemainingBreakSeconds() const = 0;
    [[nodiscard]] virtual Platform::Subscription SubscribePhaseChanged(PhaseChangedHandler handler) = 0;
    // Drinks and snacks alike.
    [[nodiscard]] virtual Platform::Subscription SubscribeConsumableUsed(ConsumableUsedHandler handler) = 0;
};

// ISetBreakMatch over the match driver in use (Simulation::IMatchDriver::Current).
class DriverSetBreakMatch final : public ISetBreakMatch {
public:
    [[nodiscard]] bool HasMatch() const override;
    [[nodiscard]] std::optional<std::int32_t> RemainingBreakSeconds() const override;
    [[nodiscard]] Platform::Subscription SubscribePhaseChanged(PhaseChangedHandler handler) override;
    [[nodiscard]] Platform::Subscription SubscribeConsumableUsed(ConsumableUsedHandler handler) override;

    // max(0, whole part of (durationSeconds − elapsed)) in the simulation's fixed point.
    [[nodiscard]] static std::int32_t RemainingSeconds(std::int32_t durationSeconds, std::int64_t elapsedRaw);
};

}  // namespace Corvalis::UI
