#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match/results/ConsumableService.h"
#include "platform/tasks/Task.h"
#include "support/BundledConsumables.h"
#include "windows/match/SetBreakSeams.h"

namespace CorvaTest {

// Scripted consumables for the set break: counts, effects and prices per
// product, what can be applied and paid, and use and purchase answers that
// the test completes (pending until then) or that complete at once.
class FakeSetBreakConsumables final : public Corvalis::UI::ISetBreakConsumables {
public:
    struct Item {
        std::int64_t Quantity = 0;
        std::int32_t EffectAmount = 0;
        std::vector<Corvalis::Match::ConsumableCost> Cost;
        bool CanApply = true;
        // Empty: the wallet covers the purchase; otherwise the short currency.
        std::string MissingCurrency;
    };

    // The set break's snack and drink with the effect amounts and purchase
    // costs of the bundled content under `contentDir` (its ConsumablesInfo
    // rows and the costs of the purchase transactions the consumable service
    // runs), so that no test passes on numbers the game never has. The
    // snack starts with none held, the drink with two.
    explicit FakeSetBreakConsumables(const std::filesystem::path& contentDir) {
        using Corvalis::Match::ConsumableService;
        items[ConsumableService::SetBreakSnackId] =
            Bundled(contentDir, ConsumableService::SetBreakSnackId, 0);
        items[ConsumableService::SetBreakDrinkId] =
            Bundled(contentDir, ConsumableService::SetBreakDrinkId, 2);
    }

    [[nodiscard]] std::shared_ptr<const Corvalis::Match::CorvaProduct> GetSelectedSetBreakSnack()
        const override {
        return std::make_shared<Corvalis::Match::CorvaProduct>(
            Corvalis::Match::CorvaProduct{"CommonEnergySnack"});
    }
    [[nodiscard]] std::shared_ptr<const Corvalis::Match::CorvaProduct> GetSelectedSetBreakDrink()
        const override {
        return std::make_shared<Corvalis::Match::CorvaProduct>(
            Corvalis::Match::CorvaProduct{"RareStaminaDrink"});
    }
    [[nodiscard]] std::int64_t GetConsumableQuantityFromWallet(
        const Corvalis::Match::CorvaProduct& p) const override {
        return items.at(p.ProductId).Quantity;
    }
    [[nodiscard]] std::int32_t GetEffectAmount(const Corvalis::Match::CorvaProduct& p) const override {
        return items.at(p.ProductId).EffectAmount;
    }
    [[nodiscard]] std::vector<Corvalis::Match::ConsumableCost> GetPurchaseCost(
        const Corvalis::Match::CorvaProduct& p) const override {
        return items.at(p.ProductId).Cost;
    }
    [[nodiscard]] bool CanApplyConsumable(const Corvalis::Match::CorvaProduct& p,
                                          std::int32_t playerId) const override {
        return playerId == 0 && items.at(p.ProductId).CanApply;
    }
    [[nodiscard]] bool CanPurchase(const Corvalis::Match::CorvaProduct& p, std::string& currency,
                                   std::int64_t& missing) const override {
        const Item& item = items.at(p.ProductId);
        currency = item.MissingCurrency;
        missing = item.MissingCurrency.empty() ? 0 : 1;
        return item.MissingCurrency.empty();
    }
    [[nodiscard]] Platform::Task<bool> UseConsumableAsync(Corvalis::Match::CorvaProduct p,
                                                          std::int32_t) override {
        uses.push_back(p.ProductId);
        return Answer(useAnswer, pendingUse);
    }
    [[nodiscard]] Platform::Task<bool> BuyConsumableAsync(Corvalis::Match::CorvaProduct p) override {
        purchases.push_back(p.ProductId);
        return Answer(buyAnswer, pendingBuy);
    }

    std::map<std::string, Item> items;
    // Empty: the answer stays pending in pendingUse / pendingBuy.
    std::optional<bool> useAnswer = true;
    std::optional<bool> buyAnswer = true;
    Platform::TaskCompletionSource<bool> pendingUse;
    Platform::TaskCompletionSource<bool> pendingBuy;
    std::vector<std::string> uses;
    std::vector<std::string> purchases;

private:
    static Item Bundled(const std::filesystem::path& contentDir, const std::string& productId,
                        std::int64_t quantity) {
        BundledConsumable bundled = ReadBundledConsumable(contentDir, productId);
        Item item;
        item.Quantity = quantity;
        item.EffectAmount = bundled.EffectAmount;
        item.Cost = std::move(bundled.PurchaseCost);
        return item;
    }

    static Platform::Task<bool> Answer(const std::optional<bool>& answer,
                                       Platform::TaskCompletionSource<bool>& pending) {
        if (answer) return Platform::Task<bool>::FromResult(*answer);
        pending = Platform::TaskCompletionSource<bool>();
        return pending.GetTask();
    }
};

// A scripted running match: the break's seconds left, and phase changes and
// consumable uses raised by the test.
class FakeSetBreakMatch final : public Corvalis::UI::ISetBreakMatch {
public:
    [[nodiscard]] bool HasMatch() const override { return hasMatch; }
    [[nodiscard]] std::optional<std::int32_t> RemainingBreakSeconds() const override { return remaining; }
    [[nodiscard]] Platform::Subscription SubscribePhaseChanged(PhaseChangedHandler handler) override {
        return phaseChanged.Subscribe(std::move(handler));
    }
    [[nodiscard]] Platform::Subscription SubscribeConsumableUsed(ConsumableUsedHandler handler) override {
        return consumableUsed.Subscribe(std::move(handler));
    }

    bool hasMatch = true;
    std::optional<std::int32_t> remaining;
    Platform::EventSource<bool, bool> phaseChanged;
    Platform::EventSource<std::int32_t, const std::string&> consumableUsed;
};

}  // namespace CorvaTest
