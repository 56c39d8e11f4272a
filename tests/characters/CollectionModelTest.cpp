/*
 * Checks the character collection from table rows up to avatars: item states, registries, stat
 * calculation, bots, selection and tier ratings. The Collection fixture writes a small set of
 * tables, loads two characters and three pieces from them, and selects a hero, a jersey and shoes
 * in the settings. Tests then change the fake wallet, profile or settings and read the result
 * through the registries, CharacterManager or an avatar. Expected numbers follow from the
 * fixture's rows, so changing a row can change several tests. Calculators are cached per
 * character, so a test that changes a level afterwards must clear the cache before reading again.
 */
#include <gtest/gtest.h>

#include "CharactersTestSupport.h"
#include "characters/BotStatsGenerator.h"
#include "characters/CharacterManager.h"
#include "characters/CharactersStatsEnvironment.h"
#include "characters/CorvaAvatar.h"
#include "characters/StatsCalculators.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/util/Exceptions.h"
#include "simulation/abilities/AbilityState.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/state/MatchConstants.h"
#include "simulation/state/PlayerState.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "support/SimulationFakes.h"
#include "tables/GameTables.h"

namespace CharactersTest {
namespace {

using C::TabID;

// Two characters (one premium), three pieces (one in a tier opened at player
// level 5), two rarities, and the stat rows of a small upgrade order.
class Collection : public CollectionTest {
protected:
    Collection() {
        // The rows stand in the order 1, 0, 2, so the ordered tier list can only come out right by
        // sorting on "order". Only tier2 needs more than player level 1.
        Table("TierInfo", R"([
          {"id": "tier1", "order": 1, "levelUnlock": 1, "entryFee": "fee_tier1", "prizeDisplayAmount": 0, "botRecommendedRating": 100, "botFirstMatchRatingNerf": -0.25, "xpLoss": 0},
          {"id": "tier0", "order": 0, "levelUnlock": 1, "entryFee": "fee_tier0", "prizeDisplayAmount": 0, "botRecommendedRating": 50, "botFirstMatchRatingNerf": 0, "xpLoss": 0},
          {"id": "tier2", "order": 2, "levelUnlock": 5, "entryFee": "fee_tier2", "prizeDisplayAmount": 0, "botRecommendedRating": 300, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        // The streaks of tier1 run from 0 to 2 and are also out of order, so a lookup cannot lean
        // on row position. Streaks outside that range are tried by the rating test.
        Table("BotTierRatingAdjustment", R"([
          {"winStreak": 2, "tierId": "tier1", "ratingAdjustment": 0.5},
          {"winStreak": 0, "tierId": "tier1", "ratingAdjustment": 0},
          {"winStreak": 1, "tierId": "tier1", "ratingAdjustment": 0.25},
          {"winStreak": 0, "tierId": "tier2", "ratingAdjustment": 0}])");
        Table("CharacterInfo", R"([
          {"id": "hero", "productName": "hero", "unlockTier": "tier1"},
          {"id": "ghost", "productName": "ghost", "unlockTier": "tier1"}])");
        // jersey_late is the one item in tier2, which makes it the case for an owned piece that
        // the player's level still locks.
        Table("EquipmentsInfo", R"([
          {"id": "jersey_001", "productName": "jersey_001", "unlockTier": "tier1"},
          {"id": "jersey_late", "productName": "jersey_late", "unlockTier": "tier2"},
          {"id": "shoes_001", "productName": "shoes_001", "unlockTier": "tier1"}])");
        // ghost is the one premium product, and its "unlocked" wallet property decides whether it
        // is shown.
        Table("ProductsExtension", R"([
          {"product_name": "hero", "rarity": "Common", "premium": false},
          {"product_name": "ghost", "rarity": "Rare", "premium": true, "unlocked_property": "unlocked"},
          {"product_name": "jersey_001", "rarity": "Common", "premium": false},
          {"product_name": "jersey_late", "rarity": "Rare", "premium": false},
          {"product_name": "shoes_001", "rarity": "Common", "premium": false}])");
        // Each product stops at level 3, so wallet level 4 is the case above the maximum.
        Table("CharactersMaxUpgradeLevels", R"([
          {"product_name": "hero", "max_upgrade_level": 3}, {"product_name": "ghost", "max_upgrade_level": 3},
          {"product_name": "jersey_001", "max_upgrade_level": 3}, {"product_name": "jersey_late", "max_upgrade_level": 3},
          {"product_name": "shoes_001", "max_upgrade_level": 3}])");
        Table("CharacterStatsBaseValues",
              R"([{"id": 0, "speed": 5.0, "jump": 1, "stamina": 1, "clearSmashForce": 1,
          "dropSmashForce": 1, "clearSmashSkillPoints": 1, "dropSmashSkillPoints": 1, "jumpSmashSkillPoints": 1}])");
        Table("CharacterStatsStartLevels", R"([
          {"id": "hero", "force": 1, "speed": 1, "jump": 1, "stamina": 1, "skill": 1, "ability": 7, "ability_charges": 2},
          {"id": "ghost", "force": 1, "speed": 1, "jump": 1, "stamina": 1, "skill": 1, "ability": 3, "ability_charges": 1}])");
        // The stat columns give positions in the upgrade cycle. A Common character at level 4 has
        // had three level-ups, which reach positions 1, 2 and 3: force, speed and jump each rise
        // once, stamina and skill do not. Position 0, used for the equipment, never comes up.
        Table("UpgradesOrder", R"([
          {"tabId": "Characters", "rarity": "Common", "force": 1, "speed": 2, "jump": 3, "stamina": 4, "skill": 5, "upgradeCount": 1, "cycleValue": 5},
          {"tabId": "Characters", "rarity": "Rare", "force": 1, "speed": 2, "jump": 3, "stamina": 4, "skill": 5, "upgradeCount": 1, "cycleValue": 5},
          {"tabId": "Jersey", "rarity": "Common", "force": 0, "speed": 0, "jump": 0, "stamina": 0, "skill": 0, "upgradeCount": 1, "cycleValue": 5},
          {"tabId": "Jersey", "rarity": "Rare", "force": 0, "speed": 0, "jump": 0, "stamina": 0, "skill": 0, "upgradeCount": 1, "cycleValue": 5},
          {"tabId": "Shoes", "rarity": "Common", "force": 0, "speed": 0, "jump": 0, "stamina": 0, "skill": 0, "upgradeCount": 1, "cycleValue": 5}])");
        // Only stat level 2 has a delta, and only for speed, so speed goes from 5.0 to 5.5 while
        // the other stats keep their base value.
        Table("CharacterStatsDeltaValues",
              R"([{"statLevel": 2, "speed": 0.5, "jump": 0, "stamina": 0, "clearSmashForce": 0,
          "dropSmashForce": 0, "clearSmashSkillPoints": 0, "dropSmashSkillPoints": 0, "jumpSmashSkillPoints": 0}])");
        // At stat level 1 the five displayed values add up to 180, the power the bot tests start
        // from. Speed shows less at level 2 (30) than at level 1 (36), so a test can tell which
        // row was read.
        Table("CharacterStatsDisplayValues", R"([
          {"statLevel": 1, "speed": 36, "jump": 36, "stamina": 36, "force": 36, "skill": 36},
          {"statLevel": 2, "speed": 30, "jump": 40, "stamina": 40, "force": 40, "skill": 40}])");
        Table("EquipmentStatsLevels", R"([
          {"id": "jersey_001", "force": 3, "speed": 3, "jump": 3, "stamina": 3, "skill": 3},
          {"id": "jersey_late", "force": 3, "speed": 3, "jump": 3, "stamina": 3, "skill": 3},
          {"id": "shoes_001", "force": 3, "speed": 3, "jump": 3, "stamina": 3, "skill": 3}])");
        // The pieces sit at stat level 3, so each adds 0.25 to the real speed, and the visual
        // table below adds 3 to the displayed speed.
        Table("EquipmentsStatsValues",
              R"([{"statLevel": 3, "speed": 0.25, "jump": 0, "stamina": 0, "clearSmashForce": 0,
          "dropSmashForce": 0, "clearSmashSkillPoints": 0, "dropSmashSkillPoints": 0, "jumpSmashSkillPoints": 0}])");
        Table("EquipmentVisualStatsValues",
              R"([{"statLevel": 3, "force": 0, "speed": 3, "jump": 0, "stamina": 0, "skill": 0}])");
        // Installed once the table files above are written, so a table is complete whenever it
        // gets read.
        UseTables();
        // Filed under the identifier the rarity registry itself names, because no load with a
        // custom identifier follows for rarities as it does for characters and equipment.
        AddCollection(C::CharacterRarities::CollectionIdentifier, "CharacterRarities",
                      {{"CharacterRarity", "Common", "{}"}, {"CharacterRarity", "Rare", "{}"}});
        // The third entry repeats product "hero" with another gender, so a test can see which of
        // the two the registry kept.
        AddCollection("fixture-characters", "Characters",
                      {{"CharacterData", "hero", R"({"productId": "hero"})"},
                       {"CharacterData", "ghost", R"({"productId": "ghost", "Gender": 1})"},
                       {"CharacterData", "hero-again", R"({"productId": "hero", "Gender": 1})"}});
        AddCollection("fixture-equipment", "Equipments",
                      {{"Jersey", "jersey_001", R"({"TabID": 1})"},
                       {"Jersey", "jersey_late", R"({"TabID": 1})"},
                       {"Shoes", "shoes_001", R"({"TabID": 3})"}});
        // EXPECT is used because an ASSERT returns from the function, which does not compile in a
        // constructor.
        EXPECT_TRUE(C::Characters::Load("fixture-characters"));
        EXPECT_TRUE(C::Equipments::Load("fixture-equipment"));
        // Selects one item for each of three tabs; a test replaces or erases these entries to
        // change the selection.
        settings.settings = {
            {"character_id", "hero"}, {"jersey_id", "jersey_001"}, {"shoes_id", "shoes_001"}};
    }

    // Dereferences the lookup directly, so it holds only while the registry is loaded. Piece has
    // the same precondition and also needs a registered name.
    static C::CharacterData& Hero() { return *C::Characters::GetCharacterFromIdOrNull("hero"); }
    static C::Equipment& Piece(const std::string& name) {
        return *C::Equipments::GetEquipmentFromIdOrNull(name);
    }
};

// Each row sets the wallet and the player level for one item and lists the state expected from
// every query. Ownership, premium visibility, tier and maximum level are separate conditions, so
// jersey_late at level 2 is locked at player level 1 and free at player level 5.
TEST_F(Collection, ItemStatesFollowTheWalletTheTiersAndThePlayerLevel) {
    struct Case {
        const char* item;
        std::int64_t level, cards, unlocked;
        std::uint32_t playerLevel;
        bool locked, tierLocked, hidden, canUnlock, atMax;
        int overMaxEvents;  // per IsAtMaxLevel call
    };
    const Case cases[] = {
        {"hero", 0, 10, 0, 1, true, false, false, true, false, 0},
        {"hero", 0, 9, 0, 1, true, false, false, false, false, 0},
        {"hero", 1, 10, 0, 1, false, false, false, false, false, 0},  // owned: no unlock with enough cards
        {"hero", 3, 0, 0, 1, false, false, false, false, true, 0},
        {"hero", 4, 0, 0, 1, false, false, false, false, false,
         0},  // a character above its maximum is not at it
        {"ghost", 1, 0, 0, 1, false, false, true, false, false, 0},
        {"ghost", 1, 0, 1, 1, false, false, false, false, false, 0},
        {"jersey_late", 2, 0, 0, 1, true, true, false, false, false, 0},
        {"jersey_late", 2, 0, 0, 5, false, false, false, false, false, 0},
        {"jersey_001", 0, 10, 0, 1, true, false, false, true, false, 0},
        {"jersey_001", 3, 0, 0, 1, false, false, false, false, true, 0},
        {"jersey_001", 4, 0, 0, 1, false, false, false, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " at level " + std::to_string(c.level));
        // Wallet values from the previous row would otherwise carry over into an item's level,
        // cards or unlocked property.
        wallet.values.clear();
        wallet.Set(c.item, "level", c.level);
        wallet.Set(c.item, "cards", c.cards);
        wallet.Set(c.item, "unlocked", c.unlocked);
        // The price belongs to the next level: an item at level 0 is priced under the transaction
        // for level 1. Ten cards are needed, so 10 cards can unlock the hero and 9 cannot.
        wallet.prices[C::UpgradeManager::GetTransactionID(c.item, static_cast<std::int32_t>(c.level) + 1)] = {
            10, 50};
        profile.level = c.playerLevel;
        C::IAvatarItem* item = C::CharacterManager::Instance().GetCollectionItemOrNull(c.item);
        ASSERT_NE(item, nullptr);
        // The tier and visibility queries are reached through CollectionItem. A reference cast
        // throws on a wrong type, so the test fails instead of reading through a null pointer.
        auto& collectionItem = dynamic_cast<C::CollectionItem&>(*item);
        int events = 0;
        // Counts the events raised when a piece stands above its maximum. In these rows that is
        // jersey_001 at level 4 of 3; the hero at level 4 raises none and does not count as at its
        // maximum.
        auto subscription = Orvex::Core::GlobalEventDispatcher::Subscribe<C::EquipmentOverMaxLevelEvent>(
            [&](const C::EquipmentOverMaxLevelEvent& event) {
                EXPECT_EQ(event.ProductId, c.item);
                EXPECT_EQ(event.Level, c.level);
                EXPECT_EQ(event.MaxLevel, 3);
                ++events;
            });
        EXPECT_EQ(item->IsLocked(), c.locked);
        EXPECT_EQ(collectionItem.IsTierLocked(), c.tierLocked);
        EXPECT_EQ(collectionItem.IsHiddenOnUI(), c.hidden);
        EXPECT_EQ(item->CanUnlock(), c.canUnlock);
        EXPECT_EQ(item->IsAtMaxLevel(), c.atMax);
        // Asked a second time on purpose of the count below: the event comes with each call, so
        // one event per call makes two in total.
        EXPECT_EQ(item->IsAtMaxLevel(), c.atMax);
        EXPECT_EQ(events, 2 * c.overMaxEvents);
        const C::SlotInfo slot = item->GetSlotInfo();
        EXPECT_EQ(slot.Level(), c.level);
        EXPECT_EQ(slot.SlotLockInfo().IsLocked, c.locked);
        // The 10 comes from the price set above, which shows that the slot reads the transaction
        // of the next level.
        EXPECT_EQ(slot.GetUpgradeInfo().RequiredAmount, 10);
    }
}

// A repeated product id keeps the first entry: two characters remain of three, and the hero is
// still Male. An unknown id gives the first item through the plain lookup and null through the
// OrNull one.
TEST_F(Collection, RegistriesKeepTheFirstItemOfAKeyAndFallBackToTheFirstItem) {
    EXPECT_EQ(C::Characters::Values().size(), 2u);
    EXPECT_EQ(Hero().Gender(), C::CharacterGender::Male);
    EXPECT_EQ(C::Characters::GetCharacterFromID("nobody"), &Hero());
    EXPECT_EQ(C::Characters::GetCharacterFromIdOrNull("nobody"), nullptr);
    EXPECT_EQ(C::Equipments::GetEquipmentFromID("nothing"), &Piece("jersey_001"));
    EXPECT_TRUE(Hero().IsRarityEqualsTo(C::CharacterRarities::GetItem("Common")));
    EXPECT_FALSE(Hero().IsRarityEqualsTo(C::CharacterRarities::GetItem("Rare")));
    // Rarity names are matched by case, so "common" does not find "Common".
    EXPECT_EQ(C::CharacterRarities::GetItem("common"), nullptr);
}

TEST_F(Collection, ABadGenderIsRefusedByName) {
    auto& jersey = dynamic_cast<C::Jersey&>(Piece("jersey_001"));
    try {
        // The cast makes a value beyond the two genders in use. The error text must contain the
        // argument's name, not merely have the right type.
        static_cast<void>(jersey.GetTextureMergeSettings(static_cast<C::CharacterGender>(2)));
        FAIL() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_NE(std::string(error.what()).find("characterGender"), std::string::npos) << error.what();
    }
    EXPECT_THROW(static_cast<void>(jersey.GetTexture(static_cast<C::CharacterGender>(-1))),
                 Platform::ArgumentOutOfRangeException);
}

// The meaning of the count for one or two upgrades per level-up, walked
// level-up by level-up: each level-up upgrades the next k positions of the
// cycle 1..c, wrapping, and the count is how often position i came up.
std::int32_t CountByWalkingTheCycle(std::int32_t i, std::int32_t k, std::int32_t n, std::int32_t c) {
    std::int32_t count = 0;
    std::int32_t position = 0;  // the last position upgraded, 0 before the first
    for (std::int32_t levelUp = 0; levelUp < n; ++levelUp) {
        for (std::int32_t upgrade = 0; upgrade < k; ++upgrade) {
            // With i=2, k=2, n=4, c=5 the positions are 1 2, 3 4, 5 1, 2 3, so position 2 comes up
            // twice.
            position = position == c ? 1 : position + 1;
            if (position == i) ++count;
        }
    }
    return count;
}

TEST(StatsUpgradeCount, SpreadsLevelUpsOverTheCycle) {
    // Position 2 of a cycle of 5 at item levels 1..8 (level-ups 0..7).
    const std::int32_t oneAtATime[] = {0, 0, 1, 1, 1, 1, 1, 2};
    // With two upgrades per level-up, position 2 is reached by level-ups 1, 4 and 6, which is
    // where the count steps up.
    const std::int32_t twoAtATime[] = {0, 1, 1, 1, 2, 2, 3, 3};
    // n counts level-ups, one less than the item level, so n=7 stands for level 8.
    for (std::int32_t n = 0; n < 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(2, 1, n, 5), oneAtATime[n]);
        EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(2, 2, n, 5), twoAtATime[n]);
        EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(0, 2, n, 5), 0);
    }
    // The content's orders upgrade one or two positions per level-up (cycles
    // of 2 and 5); over such orders the count is the walk's.
    for (std::int32_t c = 1; c <= 6; ++c) {
        // Stops at 2 because the rule and the walk part from three upgrades per level-up, as the
        // cases further down show.
        for (std::int32_t k = 1; k <= 2; ++k) {
            for (std::int32_t i = 0; i <= c; ++i) {  // position 0 never comes up
                for (std::int32_t n = 0; n <= 12; ++n) {
                    // ASSERT ends the test at the first mismatch, so one wrong rule does not print
                    // hundreds of failures.
                    ASSERT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(i, k, n, c),
                              CountByWalkingTheCycle(i, k, n, c))
                        << "i=" << i << " k=" << k << " n=" << n << " c=" << c;
                }
            }
        }
    }
    // From three upgrades per level-up the rule's passes (q = n / c and
    // r = n - q × c; with k >= 2 the count of (i, k - 1, r × k) plus q × k;
    // with k = 1, q plus 1 when r >= i) count more than the walk does; by
    // those steps, by hand:
    struct ByTheSteps {
        std::int32_t i, k, n, c, count;
    };
    const ByTheSteps cases[] = {
        // (1,3,1,5): q 0, r 1 -> (1,2,3,5): q 0, r 3 -> (1,1,6,5): q 1, r 1 -> 1 + 1 = 2 (the walk: 1).
        {1, 3, 1, 5, 2},
        // (4,3,2,5): q 0, r 2 -> (4,2,6,5): q 1, r 1 -> (4,1,2,5) + 2: q 0, r 2 < 4 -> 0; 2 (the walk: 1).
        {4, 3, 2, 5, 2},
        // (2,3,5,4): q 1, r 1 -> (2,2,3,4) + 3: q 0, r 3 -> (2,1,6,4): q 1, r 2 -> 2; 5 (the walk: 4).
        {2, 3, 5, 4, 5},
        // (3,4,1,6): q 0, r 1 -> (3,3,4,6): q 0, r 4 -> (3,2,12,6): q 2, r 0 -> (3,1,0,6) + 4 = 4.
        {3, 4, 1, 6, 4},
    };
    for (const ByTheSteps& c : cases) {
        EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(c.i, c.k, c.n, c.c), c.count)
            << "i=" << c.i << " k=" << c.k << " n=" << c.n << " c=" << c.c;
    }
    // A cycle of 0 read literally: no full cycle, one upgrade once the position is reached.
    EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(3, 1, 2, 0), 0);
    EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(3, 1, 7, 0), 1);
    // With two upgrades, the rule passes the remainder on as (3, 1, 14, 0) and adds 0 full cycles.
    // Since 14 reaches position 3, the count is again 1.
    EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(3, 2, 7, 0), 1);
    // A downloaded upgrade count of millions runs as a loop, wrapping in 32
    // bits: (1,5000000,3,5): q 0, r 3 -> n 15000000: q 3000000, r 0 -> 3000000
    // * 4999999 = 14999997000000, which is 1971202368 modulo 2^32. The lowest
    // count over a cycle of -1 wraps instead of trapping: q is INT32_MIN
    // again, r 0, and 3 * INT32_MIN wraps to INT32_MIN.
    EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(1, 5000000, 3, 5), 1971202368);
    EXPECT_EQ(C::AStatsCalculator::GetStatsUpgradeCount(1, 3, INT32_MIN, -1), INT32_MIN);
}

// Follows the hero at level 4 from table rows to numbers. Three level-ups reach speed (position 2)
// once but not stamina (position 4), so speed is at stat level 2 and stamina stays at 1.
TEST_F(Collection, ACharacterAndItsAvatarAtRawValues) {
    wallet.Set("hero", "level", 4);
    wallet.Set("shoes_001", "level", 1);
    auto& calculator = Hero().PlayerCharacterStatsCalculator();
    auto speed = calculator.SpeedStats();
    EXPECT_EQ(speed->StatsLevel(), 2);
    // The move speed is 5.0 + 0.5 = 5.5, and one unit is 16384 in raw form: 5.5 × 16384 = 90112.
    EXPECT_EQ(speed->MoveSpeed().RawValue, 90112);
    EXPECT_EQ(speed->VisualStats(), 30.0F);
    EXPECT_EQ(calculator.StaminaStats()->StatsLevel(), 1);

    // The avatar adds its pieces to the character. The shoes bring 0.25 to the move speed (5.75)
    // and 3 to the displayed value (30 + 3 = 33).
    C::CorvaAvatar avatar(&Hero(), {&Piece("shoes_001")});
    EXPECT_EQ(avatar.SpeedStats().MoveSpeed(), C::CorvaStats::ZRFloat::FromNumber(5.75F));
    EXPECT_EQ(avatar.SpeedStats().VisualStats(), 33.0F);
    EXPECT_EQ(avatar.AbilityId(), 7);
    EXPECT_EQ(avatar.AbilityCharges(), 2);
    EXPECT_EQ(avatar.GetAvatarItemForTabId(TabID::Characters), &Hero());
    // The avatar wears shoes only. A tab without a piece gives null, although the settings select
    // a jersey.
    EXPECT_EQ(avatar.GetAvatarItemForTabId(TabID::Jersey), nullptr);

    // The cached calculator keeps its level until an upgrade answer or a clear.
    wallet.Set("hero", "level", 1);
    // The wallet now says level 1, yet the stat level is still 2, because a wallet change alone
    // does not renew the calculator.
    EXPECT_EQ(Hero().PlayerCharacterStatsCalculator().SpeedStats()->StatsLevel(), 2);
    Hero().ClearCachedInfo();
    EXPECT_EQ(Hero().PlayerCharacterStatsCalculator().SpeedStats()->StatsLevel(), 1);
}

TEST_F(Collection, APlayerStateStartsFromTheAvatarsStats) {
    CorvaTest::FakeGameplayConfiguration configuration;
    // Constants and tuning are reset before the sources are installed, so values left by another
    // test cannot reach this player.
    Corvalis::Simulation::ResetMatchConstants();
    Orvex::Corvalis::Debug::ResetTuning();
    Corvalis::Simulation::IMatchConstantsSource::Install(
        &Orvex::Corvalis::Debug::TuningMatchConstantsSource::Instance());
    Orvex::Corvalis::Debug::IGameplayConfiguration::Install(&configuration);
    C::CharactersStatsEnvironment environment([] { return 0.5F; });
    // The installed environment is a local of this test, as is the gameplay configuration, so both
    // must be uninstalled before the test returns.
    C::CorvaStats::IStatsEnvironment::Install(&environment);

    wallet.Set("hero", "level", 4);
    wallet.Set("shoes_001", "level", 1);
    auto avatar = std::make_shared<C::CorvaAvatar>(&Hero(), std::vector<C::Equipment*>{&Piece("shoes_001")});
    PlayerState player;
    player.Initialize(0, avatar);
    EXPECT_EQ(player.Speed.Value(), C::CorvaStats::ZRFloat::FromNumber(5.75F));
    // Backward movement starts at half the forward speed: 5.75 × 0.5 = 2.875.
    EXPECT_EQ(player.BackwardsSpeed.Value(),
              C::CorvaStats::ZRFloat::FromNumber(5.75F) * C::CorvaStats::ZRFloat::FromNumber(0.5F));
    // Force is raised once by level 4, but its delta and the shoes' share are both 0, so the base
    // value of 1 remains.
    EXPECT_EQ(player.ClearSmashForce.Value(), C::CorvaStats::ZRFloat::FromNumber(1));
    EXPECT_EQ(player.AbilityState()->AbilityId, 7);
    EXPECT_EQ(player.AbilityState()->NumberOfCharges, 2);
    // The environment keeps the display rows it handed out last. 30 is the speed shown at stat
    // level 2 and 3 is the shoes' visual speed.
    EXPECT_EQ(environment.LastCharacterStatsDisplayValue()->speed, 30);
    EXPECT_EQ(environment.LastEquipmentVisualStatsValue()->speed, 3);

    // Empties the slots that point to locals of this test. The checks above are all EXPECT, so a
    // failed one still lets these lines run.
    C::CorvaStats::IStatsEnvironment::Install(nullptr);
    Orvex::Corvalis::Debug::IGameplayConfiguration::Install(nullptr);
    Corvalis::Simulation::IMatchConstantsSource::Install(nullptr);
    Corvalis::Simulation::ResetMatchConstants();
    Orvex::Corvalis::Debug::ResetTuning();
}

// Level 0 means not owned, yet its stats equal those of level 1, so a locked character can be
// displayed with real numbers instead of values below the base.
TEST_F(Collection, ALockedItemReadsAsLevelOne) {
    for (std::int64_t level : {0, 1}) {
        wallet.Set("hero", "level", level);
        // Without the clear, the second pass would read the calculator cached at level 0 and prove
        // nothing.
        Hero().ClearCachedInfo();
        EXPECT_EQ(Hero().PlayerCharacterStatsCalculator().SpeedStats()->MoveSpeed(),
                  C::CorvaStats::ZRFloat(5.0F));
    }
    // The total is five stats of 36 each, 180, compared in raw form with 16384 to the unit.
    EXPECT_EQ(
        C::StatsCalculatorExtensions::GetTotalVisualValue(Hero().PlayerCharacterStatsCalculator()).RawValue,
        180 * 16384);
}

// Separates what a bot shows from how it plays. Faking raises the visual total from 180 to at
// least the rating in both cases, to 205 for 200 and to exactly 230 for 230, while TotalPower
// stays at 180.
TEST_F(Collection, BotDisplayedStatsRiseToTheRatingWhileItsPlayStaysTheSame) {
    struct Case {
        float rating, power;
    };
    for (const Case c : {Case{200, 205}, Case{230, 230}}) {
        auto* bot = GetEngine().CreateAsset<C::CharacterBotData>("bot");
        bot->InitWithCharacterData(Hero());
        C::BotCorvaAvatar avatar(bot, {});
        EXPECT_EQ(avatar.TotalPower(), 180.0F);
        avatar.NeedsToFakeStats(c.rating);
        EXPECT_EQ(avatar.TotalVisualPower(), c.power);
        EXPECT_EQ(avatar.TotalPower(), 180.0F);
        // Read through the ordinary stats, force still displays 36; the raised figure appears only
        // in the visual total.
        EXPECT_EQ(avatar.ForceStats().VisualStats(), 36.0F);
        bot->UpgradeBotCharacter();
        EXPECT_EQ(bot->Level(), 2);
        bot->DowngradeBotCharacter();
        // The bot goes from level 1 to 2 and back; this second downgrade shows that the level does
        // not fall below 1.
        bot->DowngradeBotCharacter();
        EXPECT_EQ(bot->Level(), 1);
    }
}

// Piece stats do not depend on the bot's level, so one set of records can serve every level. Each
// level is computed once with the records and once without, and the two must agree.
TEST_F(Collection, BotStatsOverPieceRecordsComputedOnceReadAsFreshReadsAtEveryLevel) {
    auto* bot = GetEngine().CreateAsset<C::CharacterBotData>("bot");
    bot->InitWithCharacterData(Hero());
    C::BotCorvaAvatar avatar(bot, {&Piece("shoes_001")});
    // Taken while the bot is at level 1 and then reused unchanged at levels 2 and 3.
    const C::CorvaAvatar::PieceStats pieces = avatar.CalculatePieceStats();
    const auto expectSame = [](const C::BotCorvaAvatar::ComputedStats& read,
                               const C::BotCorvaAvatar::ComputedStats& fresh) {
        // Values are compared for exact equality, since the shared records must not introduce even
        // a rounding difference.
        EXPECT_EQ(read.TotalPower(), fresh.TotalPower());
        EXPECT_EQ(read.Force->ClearSmashForce(), fresh.Force->ClearSmashForce());
        EXPECT_EQ(read.Force->DropSmashForce(), fresh.Force->DropSmashForce());
        EXPECT_EQ(read.Skill->ClearSmashSkill(), fresh.Skill->ClearSmashSkill());
        EXPECT_EQ(read.Skill->DropSmashSkill(), fresh.Skill->DropSmashSkill());
        EXPECT_EQ(read.Skill->JumpSmashSkill(), fresh.Skill->JumpSmashSkill());
        EXPECT_EQ(read.Speed->ActualAttribute().Value(), fresh.Speed->ActualAttribute().Value());
        EXPECT_EQ(read.Jump->ActualAttribute().Value(), fresh.Jump->ActualAttribute().Value());
        EXPECT_EQ(read.Stamina->ActualAttribute().Value(), fresh.Stamina->ActualAttribute().Value());
    };
    // The piece counts: the bot alone reads 180.
    EXPECT_GT(avatar.CalculateStats().TotalPower(), 180.0F);
    for (std::int32_t level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(bot->Level(), level);
        expectSame(avatar.CalculateStats(pieces), avatar.CalculateStats());
        // Raises the level after the comparison, so the next pass starts at the level its own
        // check expects.
        bot->UpgradeBotCharacter();
    }
    // Records that are not those of the pieces worn: read afresh.
    expectSame(avatar.CalculateStats(C::CorvaAvatar::PieceStats{}), avatar.CalculateStats());
}

TEST_F(Collection, SelectionListsAndDefaults) {
    auto& manager = C::CharacterManager::Instance();
    // An unknown piece id leaves its tab empty: there is no fallback, and the avatar wears the
    // shoes alone.
    settings.settings["jersey_id"] = "jersey_unknown";
    EXPECT_EQ(manager.GetSelectedEquipments(), std::vector<C::Equipment*>{&Piece("shoes_001")});
    EXPECT_EQ(manager.GetSelectedEquipment(TabID::Jersey), nullptr);
    EXPECT_EQ(manager.GetSelectedCharacterAvatar()->Equipments().size(), 1u);
    // An unknown character id does fall back to the first registered character, because an avatar
    // cannot do without one.
    settings.settings["character_id"] = "nobody";
    EXPECT_EQ(manager.GetSelectedCharacter(), &Hero());

    auto* ghost = C::Characters::GetCharacterFromIdOrNull("ghost");
    EXPECT_EQ(manager.GetAllItemsForTab(TabID::Characters).size(), 2u);
    // ghost is premium and not unlocked, so it is hidden here, although the list for the whole tab
    // still counts both characters.
    EXPECT_EQ(C::CharacterHandler::GetAllVisibleCharacters(), std::vector<C::CharacterData*>{&Hero()});
    EXPECT_EQ(C::CharacterHandler::GetCharactersByTier("tier1", false),
              std::vector<C::CharacterData*>{&Hero()});
    // Passing true includes the hidden ghost. The hero is listed either way, even though the
    // wallet holds no level for it.
    EXPECT_EQ(C::CharacterHandler::GetCharactersByTier("tier1", true),
              (std::vector<C::CharacterData*>{&Hero(), ghost}));
    EXPECT_EQ(
        C::CharacterHandler::GetCharactersByTier("tier1", true, {C::CharacterRarities::GetItem("Rare")}),
        std::vector<C::CharacterData*>{ghost});

    EXPECT_EQ(manager.GetEquipmentsByTier(TabID::Jersey, "tier2", false),
              std::vector<C::Equipment*>{&Piece("jersey_late")});
    // The rarity list works as a choice of either, and the pieces must still match both tab and
    // tier, so only jersey_001 remains.
    EXPECT_EQ(manager.GetEquipmentsByTier(
                  TabID::Jersey, "tier1", true,
                  {C::CharacterRarities::GetItem("Rare"), C::CharacterRarities::GetItem("Common")}),
              std::vector<C::Equipment*>{&Piece("jersey_001")});
    EXPECT_TRUE(manager.GetEquipmentsByTier(TabID::Shoes, "tier2", true).empty());

    wallet.Set("jersey_001", "level", 1);
    // Both jerseys are owned now, but the player is at level 1 and tier2 opens at 5, so
    // jersey_late cannot be equipped.
    wallet.Set("jersey_late", "level", 1);
    EXPECT_EQ(manager.GetAllEquipableItems(TabID::Jersey),
              std::vector<C::IAvatarItem*>{&Piece("jersey_001")});

    // No Wrists piece is registered, so its place is taken by the first registered piece,
    // jersey_001. The result therefore holds one entry per requested tab, but not necessarily a
    // piece of that tab.
    EXPECT_EQ(manager.GetDefaultEquipmentForTabs({TabID::Shoes, TabID::Wrists}),
              (std::vector<C::Equipment*>{&Piece("shoes_001"), &Piece("jersey_001")}));
    try {
        // Characters is not an equipment tab, so the whole call throws, although a default for
        // Jersey exists.
        static_cast<void>(manager.GetDefaultEquipmentForTabs({TabID::Jersey, TabID::Characters}));
        FAIL() << "no error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Default equipment for tab: Characters not found");
    }
    try {
        // The cast makes a tab without a data key, which must end in an error and not in an empty
        // key.
        static_cast<void>(C::CharacterManager::ConvertTabIDToDataKey(static_cast<TabID>(6)));
        FAIL() << "no error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Data key not found");
    }
}

// SetEquipments swaps a piece only where the provider already holds one for that tab. A piece for
// an empty tab is dropped without an error.
TEST_F(Collection, SetEquipmentsReplacesByTabAndNeverAdds) {
    C::LocalPlayerAvatarProvider* provider = nullptr;
    auto* node = GetEngine().CreateGameObject("view");
    provider = node->AddComponent<C::LocalPlayerAvatarProvider>();
    ASSERT_EQ(provider->Equipments()->size(), 2u);
    // The late jersey takes the place of the selected one, even though its tier is still closed at
    // this player level.
    provider->SetEquipments({&Piece("jersey_late")});
    EXPECT_EQ(provider->GetEquipmentForTab(TabID::Jersey), &Piece("jersey_late"));
    const std::vector<C::Equipment*> before = *provider->Equipments();
    settings.settings.erase("shoes_id");
    // The reset makes the provider read the settings again. With the shoes entry erased it holds
    // just the jersey, so the shoes offered next have no place to go.
    provider->Reset();
    provider->SetEquipments({&Piece("shoes_001")});
    EXPECT_EQ(provider->Equipments()->size(), 1u);
    EXPECT_EQ(provider->GetEquipmentForTab(TabID::Shoes), nullptr);
    static_cast<void>(before);
}

TEST_F(Collection, AnOpponentViewShowsTheBotAvatarAskedForItsPiecesFirst) {
    struct BotAvatars final : C::IBotAvatarSource {
        std::shared_ptr<C::BotCorvaAvatar> avatar;
        // Counts how often the provider asks, which is how the test sees that the avatar is kept
        // after the first request.
        int asked = 0;
        std::shared_ptr<C::BotCorvaAvatar> CurrentBotAvatar() override {
            ++asked;
            return avatar;
        }
    } bots;
    // Starts from a copy of the installed services and changes one pointer, so the fixture's fakes
    // stay in place.
    C::CharacterServices services = C::CharacterServices::Current();
    services.BotAvatars = &bots;
    C::CharacterServices::Install(services);
    auto* bot = GetEngine().CreateAsset<C::CharacterBotData>("bot");
    bot->InitWithCharacterData(Hero());
    bots.avatar = std::make_shared<C::BotCorvaAvatar>(bot, std::vector<C::Equipment*>{&Piece("shoes_001")});

    auto* provider =
        GetEngine().CreateGameObject("opponent")->AddComponent<C::OpponentPlayerAvatarProvider>();
    // The pieces are asked for first, before anything else has made the provider fetch its avatar.
    ASSERT_NE(provider->Equipments(), nullptr);
    EXPECT_EQ(provider->GetEquipmentForTab(TabID::Shoes), &Piece("shoes_001"));
    EXPECT_EQ(provider->CharacterData(), bot);
    // Three reads, one request: later reads use the avatar already fetched.
    EXPECT_EQ(bots.asked, 1);
}

TEST_F(Collection, BotRatingsFollowTheStreakOrTheFirstMatch) {
    // The rating is the recommended 100 times one plus the streak's adjustment: 125 for a streak
    // of 1. Streaks outside the rows take the nearest end, so -3 reads as 0 (100) and 7 as 2
    // (150).
    for (auto [streak, rating] : {std::pair{-3, 100.0F}, {1, 125.0F}, {7, 150.0F}}) {
        EXPECT_EQ(C::BotStatsGenerator::GetRatingForTierWithWinStreak("tier1", streak), rating) << streak;
    }
    bool isLowerLimit = false;
    // The tier has not been played, so the first-match reduction applies and the streak is
    // ignored: 100 × (1 - 0.25) = 75, flagged as a lower limit.
    EXPECT_EQ(C::BotStatsGenerator::GetRatingForBot("tier1", 1, isLowerLimit), 75.0F);
    EXPECT_TRUE(isLowerLimit);
    settings.settings["tier1_played"] = "1";
    // Once the tier counts as played, the same streak of 1 gives 125 and the flag is set back to
    // false, so a caller can reuse the variable.
    EXPECT_EQ(C::BotStatsGenerator::GetRatingForBot("tier1", 1, isLowerLimit), 125.0F);
    EXPECT_FALSE(isLowerLimit);

    std::vector<std::string> order;
    for (const auto& tier : C::TierUtils::GetOrderedTiersInfo()) order.push_back(*tier->Id());
    // The order follows the "order" column, not the order of the rows, which begin with tier1.
    EXPECT_EQ(order, (std::vector<std::string>{"tier0", "tier1", "tier2"}));

    // The cost is filed under the tier's entryFee, the transaction checked against the wallet. The
    // match is refused at 49 coins and allowed at exactly 50.
    wallet.coinCosts["fee_tier1"] = 50;
    auto tier1 = C::TierUtils::GetOrderedTiersInfo()[1];
    wallet.Set("coin", "amount", 49);
    EXPECT_FALSE(C::TierUtils::HasEnoughCurrencyForMatch(*tier1));
    wallet.Set("coin", "amount", 50);
    EXPECT_TRUE(C::TierUtils::HasEnoughCurrencyForMatch(*tier1));
    // The key is the lower-case text with a space; at() throws if it is absent, so a renamed key
    // fails the test.
    EXPECT_EQ(C::BotExtensions::Difficulties.at("very hard"), C::BotExtensions::Difficulty::VeryHard);
}

}  // namespace
}  // namespace CharactersTest
