/*
 * Runs the consumable service against a fake wallet that keeps quantities and coin prices in maps
 * and leaves each started transaction open until the test answers it. Prices, quantities and ids
 * are read directly. Uses and purchases are tasks, so a test starts one, sets the answer of the
 * matching `pending` entry and advances frames until the task has seen it. Transactions are
 * numbered in starting order: `pending[1]` belongs to the second id in `started`.
 */
#include <gtest/gtest.h>

#include "MatchTestSupport.h"
#include "match/results/ConsumableService.h"
#include "support/BundledConsumables.h"
#include "support/CoreFixture.h"

namespace MatchTest {
namespace {

using Corvalis::Match::ConsumableCost;
using Corvalis::Match::ConsumableService;
using Corvalis::Match::CorvaProduct;

class Consumables : public CorvaTest::CoreTest {
protected:
    FakeConsumableWallet wallet;
    // Holds the wallet's address, so the wallet is declared first and outlives the service.
    ConsumableService service{&wallet};
    const CorvaProduct drink{"RareStaminaDrink"};
};

TEST_F(Consumables, CanPurchaseNamesTheShortCurrencyAndTheMissingAmount) {
    // The drink's bundled price in coins.
    const auto bundled = CorvaTest::ReadBundledConsumable(CORVA_CONTENT_DIR, "RareStaminaDrink").PurchaseCost;
    ASSERT_EQ(bundled.size(), 1u);
    ASSERT_EQ(bundled[0].ProductId, "coin");
    const std::int64_t price = bundled[0].Value;
    // Keeps the lowest row, price - 30, a positive amount of coins.
    ASSERT_GT(price, 30);
    // The fake looks prices up by the purchase's transaction id, not by product id.
    wallet.coinCosts["BuyConsumableRareStaminaDrink"] = price;
    struct Row {
        std::int64_t coins;
        bool expected;
        std::string product;
        std::int64_t missing;
    };
    for (const Row& row :
         {Row{price - 30, false, "coin", 30}, Row{price, true, "", 0}, Row{price + 30, true, "", 0}}) {
        SCOPED_TRACE(row.coins);
        wallet.held["coin"] = row.coins;
        // Leftover values show that a successful check also writes both outputs, to empty text and
        // 0.
        std::string product = "stale";
        std::int64_t missing = -5;
        EXPECT_EQ(service.CanPurchase(drink, product, missing), row.expected);
        EXPECT_EQ(product, row.product);
        EXPECT_EQ(missing, row.missing);
    }
    const auto costs = service.GetPurchaseCost(drink);
    ASSERT_EQ(costs.size(), 1u);
    EXPECT_EQ(costs[0].Value, price);
    // No coin price was entered for the snack, and the missing price throws instead of reading as
    // free.
    EXPECT_THROW(static_cast<void>(service.GetPurchaseCost(CorvaProduct{"CommonEnergySnack"})),
                 Platform::InvalidOperationException);
}

TEST_F(Consumables, QuantityOfAProductTheWalletLacksIsMinusOne) {
    // An entry of 0 is a product the wallet knows but has run out of; an absent entry gives -1.
    wallet.held["RareStaminaDrink"] = 0;
    EXPECT_EQ(service.GetConsumableQuantityFromWallet(drink), 0);
    EXPECT_EQ(service.GetConsumableQuantityFromWallet(CorvaProduct{"NoSuchProduct"}), -1);
    EXPECT_EQ(service.GetSelectedSetBreakDrink()->ProductId, "RareStaminaDrink");
    EXPECT_EQ(service.GetSelectedSetBreakSnack()->ProductId, "CommonEnergySnack");
    EXPECT_EQ(ConsumableService::GetUseConsumableTransactionId(drink), "ConsumableRareStaminaDrink");
    EXPECT_EQ(ConsumableService::GetPurchaseConsumableTransactionId(drink), "BuyConsumableRareStaminaDrink");
}

// A use whose transaction ends after 10 s of scaled time yields false and
// applies nothing (without a match, applying would fail the task); a refused
// use yields false at once.
TEST_F(Consumables, TransactionsAreLimitedToTenScaledSeconds) {
    Platform::Task<bool> late = service.UseConsumableAsync(drink, 0);
    ASSERT_EQ(wallet.started, std::vector<std::string>{"ConsumableRareStaminaDrink"});
    Frames(400, 0.02);  // 8 s
    EXPECT_FALSE(late.IsCompleted());
    // 3 s more makes 11 s in all, past the limit.
    Frames(150, 0.02);
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_FALSE(late.GetResult());
    // The wallet's answer arrives after the task has ended and must not turn its false into true.
    wallet.pending[0].SetResult(true);
    Frames(2);
    EXPECT_FALSE(late.GetResult());

    Platform::Task<bool> refused = service.BuyConsumableAsync(drink);
    wallet.pending[1].SetResult(false);
    Frames(2);
    ASSERT_TRUE(refused.IsCompleted());
    EXPECT_FALSE(refused.GetResult());
    EXPECT_EQ(wallet.started.back(), "BuyConsumableRareStaminaDrink");
}

TEST(BreakConsumableKeys, EqualByIdAndBreakNumber) {
    using Corvalis::Match::BreakConsumable;
    const BreakConsumable a{"RareStaminaDrink", 1};
    const BreakConsumable b{"RareStaminaDrink", 1};
    const BreakConsumable c{"RareStaminaDrink", 2};
    EXPECT_EQ(a, b);
    // Equal keys have to hash alike, or a hashed container would miss an entry it holds.
    EXPECT_EQ(std::hash<BreakConsumable>{}(a), std::hash<BreakConsumable>{}(b));
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace MatchTest
