/*
 * Checks the texts that the product info delegate gives for an amount, a price and a rarity.
 * Execute takes an operation id, a product and a transaction, and the figures come from the
 * fixture's catalogue. Missing data gives a bracketed marker or an empty text, depending on the
 * operation and on what the transaction holds.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DelegatesFixture.h"
#include "commerce/promo/CorvaProductInfoDelegate.h"

namespace {

using Corvalis::Promo::CorvaProductInfoDelegate;

// The engine's operation ids of the texts read here.
constexpr std::int32_t PriceId = 0;
constexpr std::int32_t AmountId = 3;

class CorvaProductInfoDelegateTest : public DelegatesTest::DelegatesTest {
protected:
    CorvaProductInfoDelegate info;
};

TEST_F(CorvaProductInfoDelegateTest, AmountIsTheFirstNonZeroPropertyGroupedByThousands) {
    // The zero amount is passed over and the next property, cards, supplies the text "25".
    catalogue.AddSoft("cards_only", {{"card_a", "amount", 0}, {"card_a", "cards", 25}}, {});
    // A level change is no amount, yet it gives an empty text and not the [NoAmount] marker that a
    // lone zero gives.
    catalogue.AddSoft("level_only", {{"card_a", "level", 3}}, {});
    catalogue.AddSoft("thousand", {{"coins", "amount", 1000}}, {});
    catalogue.AddSoft("million", {{"coins", "amount", 1234567}, {"coins", "cards", 4}}, {});
    catalogue.AddSoft("hundreds", {{"coins", "amount", 999}}, {});
    catalogue.AddSoft("nothing", {{"coins", "amount", 0}}, {});
    // Beyond 32 bits: the wallet's 64-bit value is shown whole.
    catalogue.AddSoft("two_to_32", {{"coins", "amount", std::int64_t{1} << 32}}, {});
    catalogue.AddSoft("billions", {{"coins", "amount", 5'000'000'123}}, {});
    // Lies below the 32-bit minimum of -2 147 483 648; cut to 32 bits it would wrap to 1 294 967
    // 296.
    catalogue.AddSoft("below_int32", {{"coins", "amount", -3'000'000'000}}, {});
    const struct {
        const char* product;
        const char* transaction;
        const char* amount;
    } cases[] = {
        {"card_a", "cards_only", "25"},
        {"card_a", "level_only", ""},
        {"coins", "thousand", "1 000"},
        {"coins", "million", "1 234 567"},
        {"coins", "hundreds", "999"},
        {"coins", "nothing", "[NoAmount]"},
        {"card_b", "thousand", "[NoAmount]"},
        {"", "thousand", "[NoAmount]"},
        {"coins", "", "[NoAmount]"},
        {"coins", "two_to_32", "4 294 967 296"},
        {"coins", "billions", "5 000 000 123"},
        {"coins", "below_int32", "-3 000 000 000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " in " + c.transaction);
        EXPECT_EQ(info.Execute(AmountId, c.product, c.transaction), c.amount);
    }
    EXPECT_EQ(CorvaProductInfoDelegate::GroupDigits(123456), "123 456");
    // The sign takes no place in a group: the digits 1234 split into 1 and 234, and the minus goes
    // in front.
    EXPECT_EQ(CorvaProductInfoDelegate::GroupDigits(-1234), "-1 234");
}

TEST_F(CorvaProductInfoDelegateTest, PricesProductsAndRarity) {
    catalogue.AddSoft("buy_card", {{"card_a", "amount", 1}, {"card_b", "amount", 2}},
                      {{"coins", "amount", 100}});
    catalogue.AddSoft("free", {}, {});
    EXPECT_EQ(info.Execute(PriceId, "", "buy_card"), "100");
    EXPECT_EQ(info.Execute(PriceId, "", "unknown"), "[NoPrice]");
    EXPECT_EQ(info.GetTransactionProductIds("buy_card"), (std::vector<std::string>{"card_a", "card_b"}));

    EXPECT_EQ(info.Execute(CorvaProductInfoDelegate::GetRarityId, "gem", ""), "Rare");
    EXPECT_EQ(info.Execute(CorvaProductInfoDelegate::GetRarityId, "no_such_product", ""), "");
}

}  // namespace
