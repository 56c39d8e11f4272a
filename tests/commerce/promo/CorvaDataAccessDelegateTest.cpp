/*
 * Checks the numbered queries that campaign conditions use to read game state. Each test prepares
 * the profile, wallet or tier table, runs a query by id through the hook and compares the typed
 * value it returns. The missing-currency query differs in that it depends on state the hook keeps
 * from the last event it received, so the order of events matters there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DelegatesFixture.h"
#include "commerce/promo/CorvaDataAccessDelegate.h"
#include "core/events/GlobalEventDispatcher.h"
#include "wallet/QbxHelper.h"

namespace {

using Corvalis::Promo::CorvaDataAccessDelegate;
using DelegatesTest::PS::DataAccessValue;

class CorvaDataAccessDelegateTest : public DelegatesTest::DelegatesTest {
protected:
    DataAccessValue Run(std::int32_t id, std::vector<DataAccessValue> parameters = {}) {
        return hook.Execute(id, parameters);
    }
    // Goes through the global event and not the hook itself, so the tests also cover the hook's
    // own subscription.
    static void MissCurrency(const std::string& product, std::int64_t amount) {
        Orvex::Qbx::QbxHelper::SendNotEnoughCurrencyEvent(product, amount);
    }

    // No registration call is made anywhere here: the hook hears currency events from construction
    // on.
    CorvaDataAccessDelegate hook{profiles};
};

TEST_F(CorvaDataAccessDelegateTest, MissingCurrencyRangeFollowsTheLastEvent) {
    // With no event recorded, even a range end of 0 is accepted.
    EXPECT_EQ(Run(320, {DataAccessValue(std::int32_t{0})}), DataAccessValue(true)) << "nothing missed yet";
    const struct {
        std::int64_t missed;
        std::int32_t rangeEnd;
        bool lower;
    } cases[] = {{50, 50, true}, {51, 50, false}, {10, 50, true}, {3000000000, 50, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missed);
        MissCurrency("gems", c.missed);
        EXPECT_EQ(hook.CurrencyProductId(), "gems");
        EXPECT_EQ(Run(320, {DataAccessValue(c.rangeEnd)}), DataAccessValue(c.lower));
    }
}

TEST_F(CorvaDataAccessDelegateTest, ProfileWalletAndUserQueries) {
    profiles.profile.Level = 7;
    profiles.profile.CountryCode = "fr";
    catalogue.AddSoft("buy_card", {{"card_a", "amount", 1}}, {{"coins", "amount", 100}});
    // 40 coins against a price of 100 makes query 330 false, while holding card_b but not card_a
    // separates the two 350 cases.
    Hold({{"coins", "amount", 40}, {"card_b", "amount", 1}});
    qbx.limitReached.insert("buy_card");
    const struct {
        std::int32_t id;
        std::vector<DataAccessValue> parameters;
        DataAccessValue result;
    } cases[] = {
        {300, {}, DataAccessValue(std::int32_t{7})},
        {340, {DataAccessValue("FR")}, DataAccessValue(true)},
        {340, {DataAccessValue("fr")}, DataAccessValue(true)},
        {340, {DataAccessValue("FRA")}, DataAccessValue(false)},
        {340, {}, DataAccessValue(false)},
        {330, {DataAccessValue("buy_card")}, DataAccessValue(false)},
        {350, {DataAccessValue("card_b")}, DataAccessValue(true)},
        {350, {DataAccessValue("card_a")}, DataAccessValue(false)},
        {360, {DataAccessValue("buy_card")}, DataAccessValue(true)},
        {360, {DataAccessValue("other")}, DataAccessValue(false)},
        {370, {DataAccessValue("no_such_feature")}, DataAccessValue(false)},
        {380, {}, DataAccessValue(false)},
        {310, {}, DataAccessValue()},
    };
    // Country matching ignores case but needs the full code, so "FRA" fails against "fr". A
    // missing parameter gives false, whereas 310 gives an empty value, which is not the same as
    // false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Run(c.id, c.parameters), c.result);
    }
    Hold({{"coins", "amount", 100}});
    // The same query turns true once the coins cover the price, so affordability is worked out per
    // call.
    EXPECT_EQ(Run(330, {DataAccessValue("buy_card")}), DataAccessValue(true));
}

TEST_F(CorvaDataAccessDelegateTest, TierTestsWalkTheTiersByOrder) {
    // By order: low (1), mid (10), late (2): "late" is reached by level only.
    auto row = [](const char* id, int order, int levelUnlock) {
        return std::string("{\"id\": \"") + id + "\", \"order\": " + std::to_string(order) +
               ", \"levelUnlock\": " + std::to_string(levelUnlock) +
               ", \"entryFee\": \"entry_fee_tier1\", \"prizeDisplayAmount\": 1, \"botRecommendedRating\": 1, "
               "\"botFirstMatchRatingNerf\": 0, \"xpLoss\": 0}";
    };
    // Rows are written as mid, late, low, so a walk that followed file order instead of the order
    // field would give wrong answers.
    WriteTable("table_TierInfo.json",
               "[" + row("mid", 1, 10) + "," + row("late", 2, 2) + "," + row("low", 0, 1) + "]");
    const struct {
        std::uint32_t level;
        const char* tier;
        bool wasUnlocked;
        bool unlocked;
    } cases[] = {
        {5, "low", true, true},   {5, "mid", false, false}, {5, "late", false, true},
        {10, "late", true, true}, {0, "low", false, false}, {5, "none", false, false},
        {10, "mid", true, true},
    };
    // At level 5, late (unlock 2) passes query 400 on its own level but fails 390, because mid
    // comes before it and needs 10. At level 10 mid is reached exactly and both queries accept
    // late. An unknown tier is false for both.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tier) + " at " + std::to_string(c.level));
        // Levels go up and down between cases, so an answer remembered from an earlier level would
        // be caught.
        profiles.profile.Level = c.level;
        EXPECT_EQ(Run(390, {DataAccessValue(c.tier)}), DataAccessValue(c.wasUnlocked));
        EXPECT_EQ(Run(400, {DataAccessValue(c.tier)}), DataAccessValue(c.unlocked));
    }
}

}  // namespace
