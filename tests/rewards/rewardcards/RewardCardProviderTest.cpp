#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CardPacksFixture.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/di/DiContainer.h"
#include "platform/util/Exceptions.h"
#include "rewards/rewardcards/LevelProgressionHelper.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "tables/GameTables.h"

namespace CardPacksTest {
namespace {

using Orvex::Corvalis::RewardCard::LevelProgressionHelper;
using Orvex::Corvalis::RewardCard::RewardCardData;
using Orvex::Corvalis::RewardCard::RewardCardProvider;
using Orvex::Qbx::IProductPropertyValueChange;
using Orvex::Qbx::ValueCollection;
using Orvex::Qbx::ValuePtr;

// Each card as "<product> <prefix><amount>".
std::vector<std::string> Describe(const std::vector<RewardCardData>& cards) {
    std::vector<std::string> shown;
    for (const RewardCardData& card : cards) {
        shown.push_back(card.ProductName + " " + card.AmountPrefix + std::to_string(card.Amount));
    }
    return shown;
}

class RewardCards : public CardPacksTest {
protected:
    RewardCards() {
        localization.texts = {{"product_type_coins", "Coins"}, {"product_type_character", "Character"}};
        LoadRegistries();
    }
    void TearDown() override {
        RewardCardProvider::UseContainer(nullptr);
        CardPacksTest::TearDown();
    }

    struct Move {
        const char* product;
        std::int64_t from;
        std::int64_t to;
    };
    [[nodiscard]] ValueCollection<IProductPropertyValueChange> Changes(const std::vector<Move>& moves) {
        std::vector<ValuePtr<IProductPropertyValueChange>> list;
        for (const Move& move : moves) list.push_back(Change(move.product, move.from, move.to));
        return ValueCollection<IProductPropertyValueChange>::Of(list);
    }
};

// The ordering rule: the coin card, the gem card, then the rest in change
// order; the gem card counts the gems gained without the price paid; packs,
// pack cards, tokens and changes of 0 give no card.
TEST_F(RewardCards, CardsFollowTheOrderingRuleAndTheGemCost) {
    struct Case {
        const char* name;
        std::vector<Move> moves;
        std::int64_t gemCost;
        std::vector<std::string> cards;
    };
    const std::vector<Case> cases = {
        {"character, gem, coin",
         {{"character_luna", 0, 3}, {"gem", 10, 15}, {"coin", 100, 350}},
         0,
         {"coin +250", "gem +5", "character_luna x3"}},
        {"coin, character, gem",
         {{"coin", 0, 250}, {"character_luna", 0, 3}, {"gem", 0, 5}},
         0,
         {"coin +250", "gem +5", "character_luna x3"}},
        {"no coin: the gem card first",
         {{"jersey_flash", 1, 3}, {"character_luna", 0, 3}, {"gem", 0, 5}},
         0,
         {"gem +5", "jersey_flash x2", "character_luna x3"}},
        {"a break-lock that paid 18 gems and gave 5",
         {{"gem", 100, 87}, {"coin", 0, 40}},
         18,
         {"coin +40", "gem +5"}},
        {"a break-lock that gave no gems", {{"gem", 100, 82}, {"coin", 0, 40}}, 18, {"coin +40"}},
        {"packs, pack cards, tokens and nothing",
         {{"pack_tier1_gold", 0, 1},
          {"card_of_pack", 0, 2},
          {"event_token", 0, 1},
          {"coin", 40, 40},
          {"character_luna", 3, 3}},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(RewardCardProvider::GetRewardCardsFromProductsEarned(Changes(c.moves), c.gemCost)),
                  c.cards);
    }
}

// A card counts in 32 bits: a wallet movement beyond that range shows the
// nearest count the card holds, and the cut is logged, never silent.
TEST_F(RewardCards, AMovementBeyondTheCardsCountIsClampedAndLogged) {
    const struct {
        const char* name;
        Move move;
        std::int64_t gemCost;
        std::vector<std::string> cards;
        std::vector<std::string> warnings;
    } cases[] = {
        {"the largest count", {"coin", 0, 2'147'483'647}, 0, {"coin +2147483647"}, {}},
        {"two to the 32nd",
         {"coin", 0, 4'294'967'296},
         0,
         {"coin +2147483647"},
         {"[RewardCardProvider] The card of coin cannot count 4294967296; it shows 2147483647."}},
        {"a loss below the range",
         {"character_luna", 5'000'000'000, 0},
         0,
         {"character_luna x-2147483648"},
         {"[RewardCardProvider] The card of character_luna cannot count -5000000000; it shows -2147483648."}},
        {"gems and their price together",
         {"gem", 0, 2'000'000'000},
         1'000'000'000,
         {"gem +2147483647"},
         {"[RewardCardProvider] The card of gem cannot count 3000000000; it shows 2147483647."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        EXPECT_EQ(
            Describe(RewardCardProvider::GetRewardCardsFromProductsEarned(Changes({c.move}), c.gemCost)),
            c.cards);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), c.warnings);
    }
}

// A card carries the product's localized kind, its rarity item, the marks
// and refund given, and for a character the new and ready marks of the
// amount received.
TEST_F(RewardCards, ACardFromAChangeCarriesKindRarityAndMarks) {
    // character_luna is rare: unlocking it takes 6 cards and no coins.
    collectionWallet.prices["character_luna_upgrade_level_1"] = {6, 0};
    collectionWallet.Set("character_luna", "cards", 6);
    const auto luna = Change("character_luna", 0, 6);
    const RewardCardData card = RewardCardProvider::GetRewardCard(*luna, "Rare", 0, true, 75);
    EXPECT_EQ(card.ProductName, "character_luna");
    EXPECT_EQ(card.LocalizedProductType, "Character");
    EXPECT_EQ(card.Amount, 6);
    EXPECT_EQ(card.AmountPrefix, "x");
    EXPECT_EQ(card.RewardCardRarity.Get(), Corvalis::Characters::RewardCardRarity::Rare());
    EXPECT_TRUE(card.IsDuplicate);
    EXPECT_EQ(card.CoinsRefund, 75);
    EXPECT_TRUE(card.IsNew);
    EXPECT_TRUE(card.IsReady);
    // With fewer cards than an unlock takes it is new, not ready.
    collectionWallet.Set("character_luna", "cards", 2);
    const RewardCardData few =
        RewardCardProvider::GetRewardCard(*Change("character_luna", 0, 2), "Rare", 0, false, 0);
    EXPECT_TRUE(few.IsNew);
    EXPECT_FALSE(few.IsReady);

    const std::vector<RewardCardData> coins =
        RewardCardProvider::GetRewardCardsFromProductsEarned(Changes({{"coin", 0, 30}}), 0);
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0].LocalizedProductType, "Coins");
    EXPECT_EQ(coins[0].RewardCardRarity.Get(), Corvalis::Characters::RewardCardRarity::Common());
    EXPECT_FALSE(coins[0].IsNew || coins[0].IsReady || coins[0].IsDuplicate);
}

// Pictures: a stack product shows its stack picture from 2 on; racket
// frames are turned by their UI rotation; a product without an asset has
// no picture.
TEST_F(RewardCards, PicturesOfStacksRacketFramesAndProductsWithoutAsset) {
    products.Add("coin", true);
    products.Add("racket_carbon", false);
    products.Add("jersey_flash", false);
    struct Case {
        const char* product;
        std::int64_t amount;
        const char* icon;  // null: none
        float zDegrees;
    };
    const Case cases[] = {
        {"coin", 1, "coin_single", 0},
        {"coin", 2, "coin_stack", 0},
        {"racket_carbon", 1, "racket_carbon_single", -26},
        {"jersey_flash", 3, "jersey_flash_single", 0},
        {"character_luna", 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " x" + std::to_string(c.amount));
        const std::vector<RewardCardData> cards =
            RewardCardProvider::GetRewardCardsFromProductsEarned(Changes({{c.product, 0, c.amount}}), 0);
        ASSERT_EQ(cards.size(), 1u);
        if (c.icon == nullptr) {
            EXPECT_EQ(cards[0].Icon, nullptr);
        } else {
            ASSERT_NE(cards[0].Icon, nullptr);
            EXPECT_EQ(cards[0].Icon->Name(), c.icon);
        }
        const Platform::Quaternion expected = Platform::Quaternion::Euler({0, 0, c.zDegrees});
        EXPECT_NEAR(cards[0].IconRotation.z, expected.z, 1e-5);
        EXPECT_NEAR(cards[0].IconRotation.w, expected.w, 1e-5);
    }
}

// The empty card of the extra card: no prefix for a currency, "x"
// otherwise; no picture.
TEST_F(RewardCards, TheEmptyCardOfACurrencyHasNoPrefix) {
    products.Add("coin", true);
    const RewardCardData coin = RewardCardProvider::GetEmptyRewardCard("coin", 120);
    EXPECT_EQ(Describe({coin}), (std::vector<std::string>{"coin 120"}));
    EXPECT_EQ(coin.Icon, nullptr);
    EXPECT_EQ(coin.LocalizedProductType, "Coins");
    const RewardCardData luna = RewardCardProvider::GetEmptyRewardCard("character_luna", 4);
    EXPECT_EQ(Describe({luna}), (std::vector<std::string>{"character_luna x4"}));
    EXPECT_EQ(luna.RewardCardRarity.Get(), Corvalis::Characters::RewardCardRarity::Rare());
}

// A single product's card counts the last `amount` in the wallet; an amount
// of 0 (which the ordering rule gives no card for) is a clear error, as is
// a product that never gives a card.
TEST_F(RewardCards, ASingleProductCardNeedsANonZeroAmount) {
    Hold({{"coin", 300}});
    const RewardCardData coins = RewardCardProvider::GetRewardCardDataForCoins(50);
    EXPECT_EQ(Describe({coins}), (std::vector<std::string>{"coin +50"}));
    const RewardCardData luna = RewardCardProvider::GetRewardCardDataForProduct("character_luna", "cards", 2);
    EXPECT_EQ(Describe({luna}), (std::vector<std::string>{"character_luna x2"}));
    struct Failure {
        const char* product;
        const char* property;
        std::int32_t amount;
        const char* message;
    };
    const Failure failures[] = {
        {"coin", "amount", 0, "A reward card needs a non-zero amount."},
        {"event_token", "amount", 1, "The product 'event_token' gives no reward card."},
        {"nothing", "amount", 1, "No wallet product is named 'nothing'."},
        {"coin", "weight", 1, "No wallet property is named 'weight'."},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.message);
        try {
            static_cast<void>(
                RewardCardProvider::GetRewardCardDataForProduct(f.product, f.property, f.amount));
            FAIL() << "no failure";
        } catch (const Platform::ArgumentException& error) {
            EXPECT_STREQ(error.what(), f.message);
        }
    }
}

// A transaction's cards follow its bundle rows in table order, with no
// localized kind; a level's cards are its reward transaction's, a level
// beyond the table's last row taking the last row's, a level without a
// reward none.
TEST_F(RewardCards, TransactionAndLevelCards) {
    products.Add("coin", true);
    const std::vector<RewardCardData> cards =
        RewardCardProvider::GetRewardsCardsPerTransaction("level_reward_15");
    EXPECT_EQ(Describe(cards), (std::vector<std::string>{"coin +1500", "gem +30", "pack_tier4_gold x1"}));
    EXPECT_EQ(cards[0].LocalizedProductType, "");
    EXPECT_EQ(cards[0].Icon->Name(), "coin_stack");
    EXPECT_THROW(static_cast<void>(RewardCardProvider::GetRewardsCardsPerTransaction("nothing")),
                 Orvex::Configuration::KeyNotFoundException);

    try {
        static_cast<void>(RewardCardProvider::GetRewardsForLevel(2));
        FAIL() << "no failure";
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "No dependency container is set for the reward cards.");
    }
    Platform::DiContainer container;
    container.Bind<LevelProgressionHelper>().To<LevelProgressionHelper>().AsSingle();
    RewardCardProvider::UseContainer(&container);
    EXPECT_EQ(Describe(RewardCardProvider::GetRewardsForLevel(15)), Describe(cards));
    EXPECT_EQ(Describe(RewardCardProvider::GetRewardsForLevel(500)),
              Describe(RewardCardProvider::GetRewardsCardsPerTransaction("level_reward_30")));
    EXPECT_TRUE(RewardCardProvider::GetRewardsForLevel(1).empty());
}

// The helper keeps the table it read until a configuration load.
TEST_F(RewardCards, TheLevelHelperClampsToTheLastRowAndRereadsAfterALoad) {
    LevelProgressionHelper helper;
    EXPECT_EQ(helper.GetLevel(7), 7);
    EXPECT_EQ(helper.GetLevel(31), 30);
    EXPECT_EQ(helper.GetProgressionByLevel(99)->Level(), 30);
    Write(
        "table_LevelProgression.json",
        R"([{"level": 1, "required_xp": 0}, {"level": 2, "required_xp": 100, "reward": "level_reward_2"}])");
    Orvex::Configuration::ConfigurationService::ClearEntireCache();
    EXPECT_EQ(helper.GetLevel(31), 30);
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::Configuration::ConfigurationLoadedEvent{});
    EXPECT_EQ(helper.GetLevel(31), 2);
    EXPECT_EQ(helper.GetProgressionByLevel(5)->Reward(), "level_reward_2");
}

}  // namespace
}  // namespace CardPacksTest
