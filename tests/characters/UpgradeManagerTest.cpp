/*
 * Checks upgrade prices, bulk unlocks and single upgrades by putting levels, cards and prices into
 * a fake wallet and answering the requests that the manager sends. A test starts an upgrade, sets
 * a result or an exception on an entry of requests.pending, then runs frames so that the waiting
 * code can continue. Only after those frames are the callback, the popups and the currency events
 * compared. The fixture must fill its tables and load both collections before a test asks the
 * manager anything.
 */
#include <gtest/gtest.h>

#include "CharactersTestSupport.h"
#include "characters/CharacterManager.h"
#include "core/events/EventDispatcher.h"

namespace CharactersTest {
namespace {

using C::TabID;

// Two characters and a jersey, with prices written into the wallet fake.
class Upgrades : public CollectionTest {
protected:
    // The tables are written before UseTables, and each collection is added under the key that its
    // Load call then names.
    Upgrades() {
        Table("TierInfo",
              R"([{"id": "tier1", "order": 0, "levelUnlock": 1, "entryFee": "fee", "prizeDisplayAmount": 0,
          "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        Table("CharacterInfo", R"([{"id": "ace", "productName": "ace", "unlockTier": "tier1"},
          {"id": "bolt", "productName": "bolt", "unlockTier": "tier1"}])");
        Table("EquipmentsInfo",
              R"([{"id": "jersey_001", "productName": "jersey_001", "unlockTier": "tier1"}])");
        Table("CharactersMaxUpgradeLevels", R"([{"product_name": "ace", "max_upgrade_level": 5},
          {"product_name": "bolt", "max_upgrade_level": 5}, {"product_name": "jersey_001", "max_upgrade_level": 5}])");
        UseTables();
        AddCollection("upgrade-characters", "Characters",
                      {{"CharacterData", "ace", R"({"productId": "ace"})"},
                       {"CharacterData", "bolt", R"({"productId": "bolt"})"}});
        AddCollection("upgrade-equipment", "Equipments", {{"Jersey", "jersey_001", R"({"TabID": 1})"}});
        EXPECT_TRUE(C::Characters::Load("upgrade-characters"));
        EXPECT_TRUE(C::Equipments::Load("upgrade-equipment"));
        currencyUpdates = Orvex::Core::EventDispatcher<>::GlobalInstance().Subscribe(
            "currency_updater", [this](const std::string&, const Orvex::Core::ObjectArray& args) {
                EXPECT_TRUE(args.empty());
                ++currencyUpdaterEvents;
            });
    }

    // Sets up an item at `level` holding `cards`, and the price of its next level.
    void Item(const std::string& id, std::int64_t level, std::int64_t cards, std::int64_t required) {
        // The price goes under level + 1: an item at level 2 gets the price of the transaction for
        // level 3. The first number of a price is the cards required, the second the cost.
        wallet.Set(id, "level", level);
        wallet.Set(id, "cards", cards);
        wallet.prices[C::UpgradeManager::GetTransactionID(id, static_cast<std::int32_t>(level) + 1)] = {
            required, 25};
    }
    static Response Success() {
        Response answer;
        answer.mutable_success();
        return answer;
    }
    // Takes an int so that a test can also pass a number with no listed reason, such as 9.
    static Response Failure(int reason) {
        Response answer;
        answer.mutable_failure()->set_reason(static_cast<Response::Failure::Reason>(reason));
        return answer;
    }

    C::UpgradeManager& manager = C::UpgradeManager::Instance();
    int currencyUpdaterEvents = 0;
    // Declared last, so it is destroyed before the counter that its handler writes to.
    Platform::Subscription currencyUpdates;
};

TEST_F(Upgrades, PricesComeFromTheTransactionOfTheNextLevel) {
    wallet.Set("ace", "level", 3);
    wallet.Set("ace", "cards", 7);
    wallet.prices["ace_upgrade_level_4"] = {20, 300};
    wallet.prices["bolt_upgrade_level_1"] = {5, 0};
    const C::UpgradeInfo ace = manager.GetNextUpgradeInfo("ace");
    EXPECT_EQ(ace.CurrentAmount, 7);
    EXPECT_EQ(ace.RequiredAmount, 20);
    EXPECT_EQ(ace.Cost, 300);
    // bolt has no level in the wallet and still gets the price of level 1, so an absent level
    // counts as 0.
    EXPECT_EQ(manager.GetNextUpgradeInfo("bolt").RequiredAmount, 5);

    // Upgradable at exactly the cards required, not one below; past the
    // last priced level nothing is required, so the counts test the maximum first.
    for (auto [cards, count] : {std::pair{5, 1}, {4, 0}}) {
        Item("jersey_001", 2, cards, 5);
        EXPECT_EQ(manager.GetTotalAvailableUpgradesForTab(TabID::Jersey), count) << cards;
    }
    // The wallet still holds 4 cards and no price was written for level 6, so comparing 4 cards
    // with a requirement of 0 would count this item. Level 5 is its maximum in the table.
    wallet.Set("jersey_001", "level", 5);
    EXPECT_EQ(manager.GetTotalAvailableUpgradesForTab(TabID::Jersey), 0);
    EXPECT_EQ(manager.GetAllUpgradedItems(TabID::Jersey).size(), 1u);
}

TEST_F(Upgrades, ABulkUnlockCallsBackOnceAfterTheLastAnswer) {
    Item("ace", 0, 10, 10);
    Item("bolt", 0, 10, 10);
    Item("jersey_001", 0, 2, 10);
    int completed = 0;
    EXPECT_TRUE(manager.HasLevelZeroItemsToUnlock());
    EXPECT_TRUE(manager.UnlockAllLevelZeroItems([&] { ++completed; }));
    // The jersey holds 2 of 10 cards and is left out, which makes two answers the full set.
    EXPECT_EQ(requests.sent, (std::vector<std::string>{"ace", "bolt"}));
    requests.pending[0].SetResult(std::optional<Response>(Success()));
    Frames(2);
    EXPECT_EQ(completed, 0);
    requests.pending[1].SetResult(std::optional<Response>(Success()));
    Frames(2);
    EXPECT_EQ(completed, 1);
    // Each successful answer raises its own event, while the completion callback runs once for the
    // whole batch.
    EXPECT_EQ(currencyUpdaterEvents, 2);

    // Nothing ready: nothing sent and the callback is dropped.
    wallet.values.clear();
    EXPECT_FALSE(manager.UnlockAllLevelZeroItems([&] { ++completed; }));
    Frames(1);
    EXPECT_EQ(completed, 1);
}

TEST_F(Upgrades, AnswersReachTheCallerOnceWithTheirPopupOrEvent) {
    struct Case {
        const char* name;
        std::optional<Response> answer;
        bool success;
        std::vector<std::string> popups;
        std::size_t notEnoughCurrency;
        int currencyUpdates;
    };
    // A response with neither result set is reported as success and refreshes the currency. An
    // absent answer reports false, with no popup and no event.
    const Case cases[] = {
        {"success", Success(), true, {}, 0, 1},
        {"no result", Response(), true, {}, 0, 1},
        {"no answer", std::nullopt, false, {}, 0, 0},
        {"unspecified", Failure(0), false, {"cant_perform_upgrade"}, 0, 0},
        {"not upgradable", Failure(1), false, {"not_upgradable"}, 0, 0},
        {"insufficient funds", Failure(2), false, {}, 1, 0},
        // An unlisted reason is a failure like Unspecified: no second callback, no refresh.
        {"unlisted reason", Failure(9), false, {"cant_perform_upgrade"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One fixture serves all the cases, so what the last case recorded is cleared first;
        // pending[0] is then the request of this case.
        requests.pending.clear();
        popups.shown.clear();
        wallet.notEnoughCurrency.clear();
        currencyUpdaterEvents = 0;
        std::vector<bool> results;
        auto task = manager.UpgradeProduct("ace", [&](bool success) { results.push_back(success); });
        ASSERT_EQ(requests.pending.size(), 1u);
        requests.pending[0].SetResult(std::optional<Response>(c.answer));
        ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 10));
        // A refusal still ends the task normally and shows only in the bool given to the callback.
        // An exception faults the task, as the next test shows.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(results, std::vector<bool>{c.success});
        EXPECT_EQ(popups.shown, c.popups);
        ASSERT_EQ(wallet.notEnoughCurrency.size(), c.notEnoughCurrency);
        if (c.notEnoughCurrency > 0) {
            EXPECT_EQ(wallet.notEnoughCurrency[0], (std::pair<std::string, std::int64_t>{"coin", 0}));
        }
        EXPECT_EQ(currencyUpdaterEvents, c.currencyUpdates);
    }
    manager.ExitPopUp();
    // Sounds and exits are not cleared in the loop, so totals of 1 also show that no case above
    // raised either.
    EXPECT_EQ(popups.sounds, 1);
    EXPECT_EQ(popups.exits, 1);
}

TEST_F(Upgrades, AFailedRequestCountsAsAnAnswerAndCallsBackFalse) {
    Item("ace", 0, 10, 10);
    Item("bolt", 0, 10, 10);
    Item("jersey_001", 0, 0, 10);
    int completed = 0;
    ASSERT_TRUE(manager.UnlockAllLevelZeroItems([&] { ++completed; }));
    ASSERT_EQ(requests.pending.size(), 2u);
    requests.pending[0].SetResult(std::optional<Response>(Success()));
    // The exception is the second of two answers, so it completes the batch and brings the count
    // of ongoing upgrades back to 0.
    requests.pending[1].TrySetException(std::make_exception_ptr(Platform::TimeoutException()));
    Frames(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(manager.OngoingUpgrades(), 0);

    std::vector<bool> results;
    auto task = manager.UpgradeProduct("ace", [&](bool success) { results.push_back(success); });
    // The two bulk requests are still in the list, so this one is at index 2.
    requests.pending[2].TrySetException(std::make_exception_ptr(Platform::TimeoutException()));
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 10));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(results, std::vector<bool>{false});
    ExpectLoggedExceptions();
}

TEST_F(Upgrades, AnItemUpgradeRefreshesItsCalculatorBeforeTheCallback) {
    Item("jersey_001", 1, 10, 10);
    C::Equipment& jersey = *C::Equipments::GetEquipmentFromIdOrNull("jersey_001");
    EXPECT_EQ(jersey.GetEquipmentStatsCalculator().EquipmentLevel(), 1);
    // Stays at -1 if the callback never runs, which no real level would show.
    int levelSeen = -1;
    jersey.Upgrade([&](bool) { levelSeen = jersey.GetEquipmentStatsCalculator().EquipmentLevel(); });
    // The level is raised before the answer is set, so a calculator still holding level 1 inside
    // the callback would fail the test.
    wallet.Set("jersey_001", "level", 2);
    requests.pending[0].SetResult(std::optional<Response>(Success()));
    Frames(2);
    EXPECT_EQ(levelSeen, 2);
}

}  // namespace
}  // namespace CharactersTest
