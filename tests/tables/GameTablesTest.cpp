/*
 * Checks the game's configuration tables from registration to use: how rows and keys are read, how
 * references lead from one table to another, and whether the bundled content agrees with itself.
 * Reads go through ConfigurationService, which loads a table when it is first asked for and keeps
 * it afterwards. A test that replaces a table's file with Write therefore has to do so before the
 * first read of that table. Tables that a test does not replace come from the bundled content, so
 * many of the expected values are rows of that content and change with it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TablesFixture.h"
#include "core/config/ConfigurationExceptions.h"
#include "core/config/TableRuntimeInfo.h"
#include "tables/GameTables.h"

using namespace Corvalis::Configuration;
using Orvex::Configuration::ConfigurationService;
using Orvex::Configuration::KeyNotFoundException;
using Orvex::Configuration::TableLoadingException;
using Orvex::Configuration::TableRuntimeInfo;
using Orvex::Core::Json::Map;
using Orvex::Core::Json::Value;

namespace {

class GameTablesTest : public TablesTest::TablesTest {
protected:
    // The failure of loading table T from the content root, or none.
    template <class T>
    std::optional<TableLoadingException> LoadFailure() {
        // Only a table loading failure becomes a return value; another exception leaves this
        // method and fails the test. A table that loads stays with the service, so the caller can
        // fetch it afterwards and look at its rows.
        try {
            (void)ConfigurationService::Get<T>();
        } catch (const TableLoadingException& failure) {
            // The failure is copied into the result, because the caught object does not outlive
            // the handler.
            return failure;
        }
        return std::nullopt;
    }
};

TEST_F(GameTablesTest, TheRegistryHoldsTheSixtyTablesWithTheSharedSchemaScheme) {
    std::vector<TableRuntimeInfo> registered = TableRuntimeInfo::AllTablesRuntimeInfo();
    // The constant and the registry are checked apart: this line notices a changed count, the next
    // one a table that is counted but not registered.
    ASSERT_EQ(GameTableCount, 60u);
    ASSERT_EQ(registered.size(), GameTableCount);
    std::set<std::string> names;
    for (const TableRuntimeInfo& info : registered) {
        SCOPED_TRACE(info.Schema.TableName);
        // A set drops repeated names, so its size of 60 at the end shows that no two tables share
        // a name.
        names.insert(info.Schema.TableName);
        // For example, GameplayPhysics has the file name table_GameplayPhysics; the tests below
        // add .json when they write such a file.
        EXPECT_EQ(info.Schema.FileName, "table_" + info.Schema.TableName);
        EXPECT_EQ(info.Schema.SchemaVersion, Orvex::Configuration::Version::Parse(GameTableSchemaVersion));
        EXPECT_EQ(info.Schema.DataType, Orvex::Configuration::TableSchemaAttribute::DataSourceType::Legacy);
        EXPECT_EQ("Corvalis.Configuration." + info.Schema.TableName, info.TableType.FullName());
    }
    EXPECT_EQ(names.size(), 60u);
    // The first and the last entry pin the registration order at both ends, so a table added at
    // either end has to be entered here.
    EXPECT_EQ(registered.front().Schema.TableName, "GameplayPhysics");
    EXPECT_EQ(registered.back().Schema.TableName, "FeaturesSettings");
}

TEST_F(GameTablesTest, TheBundledContentPreloadsEveryTableWithoutFailure) {
    // The programs' own path: the loader over the repository's content folder.
    if (std::getenv(GameContent::RootVariable) == nullptr) {
        // With the variable set, the root may be another folder, so the default is compared only
        // when it is absent.
        EXPECT_EQ(GameContent::DefaultRoot(), ::TablesTest::BundledContent());
    }
    // The loader is kept in the fixture's member so that the loop below can ask it directly which
    // tables the preload brought in, without a read through the service that could load a table
    // itself.
    loader = GameContent::InstallConfiguration(::TablesTest::BundledContent());
    Platform::Task<void> preload = ConfigurationService::PreloadAllAsync();
    preload.Wait();
    // GetResult throws the failure of a failed task. The loop below means something only when the
    // whole preload went through, so the test stops here otherwise.
    ASSERT_NO_THROW(preload.GetResult());

    for (const TableRuntimeInfo& info : TableRuntimeInfo::AllTablesRuntimeInfo()) {
        SCOPED_TRACE(info.Schema.TableName);
        EXPECT_TRUE(loader->IsLoaded(info.TableType));
        std::shared_ptr<Orvex::Configuration::ITable> table = loader->Get(info.TableType);
        ASSERT_NE(table, nullptr);
        // These two tables may be empty. They are excused from the row count only and still have
        // to be loaded and not null.
        const bool unreadByDesign =
            info.Schema.TableName == "PowersInfo" || info.Schema.TableName == "PowerSlotsInfo";
        if (!unreadByDesign) EXPECT_GT(table->Count(), 0u);
    }
    // Content that loads but leaves a log record on the way fails here as well.
    EXPECT_TRUE(log.Records().empty());
}

// Every row the game reads under a fixed key is in the bundled content.
TEST_F(GameTablesTest, TheBundledContentHoldsEveryFixedRow) {
    // The reads are stored as functions so that each one runs inside the loop's exception check. A
    // missing row is then reported under its own name, and the remaining rows are still tried.
    struct Case {
        const char* table;
        std::function<bool()> read;
    };
    const std::vector<Case> cases = {
        {"GameplayPhysics", [] { return GameplayPhysics::Default()->Id() == 0; }},
        {"TierSelectorConstants", [] { return TierSelectorConstants::Default() != nullptr; }},
        {"BotGeneralSettings", [] { return BotGeneralSettings::Default() != nullptr; }},
        {"SetBreakBotSettings", [] { return SetBreakBotSettings::Default() != nullptr; }},
        {"CharacterStatsBaseValues", [] { return CharacterStatsBaseValues::Default() != nullptr; }},
        {"GachaAdsAccelerationSettings", [] { return GachaAdsAccelerationSettings::Default() != nullptr; }},
        {"InterstitialsSettings", [] { return InterstitialsSettings::Default() != nullptr; }},
        {"PrizeRoadSettings", [] { return PrizeRoadSettings::Default() != nullptr; }},
        {"RewardedAdsExtraCardSettings", [] { return RewardedAdsExtraCardSettings::Default() != nullptr; }},
        {"RewardTokenClaimSettings constant",
         [] {
             return *RewardTokenClaimSettings::MatchRewardConstantRequest()->Id() ==
                    "matchRewardConstantRequest";
         }},
        {"RewardTokenClaimSettings exponential",
         [] { return RewardTokenClaimSettings::MatchRewardExponentialRequest() != nullptr; }},
        {"RewardTokenClaimSettings ads",
         [] { return RewardTokenClaimSettings::ProgressiveAdsExponentialRequest() != nullptr; }},
        {"AccountDeletionSettings", [] { return AccountDeletionSettings::Default() != nullptr; }},
        {"ANRSupervisor", [] { return *ANRSupervisor::Default()->Field() == "default"; }},
        {"MinClientVersions", [] { return *MinClientVersions::Android()->Platform() == "ANDROID"; }},
        {"RatePopUpParameters", [] { return RatePopUpParameters::Default() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // This stays false when the read throws, so the row then fails both expectations below.
        bool found = false;
        EXPECT_NO_THROW(found = c.read());
        EXPECT_TRUE(found);
    }
}

TEST_F(GameTablesTest, AFixedRowMissingFromTheContentFailsAtTheReader) {
    // The row has the id 1, while Default reads the row with the id 0. The file is therefore a
    // valid table that loads, and it is the lookup of the row that fails.
    Write("table_GameplayPhysics.json", R"([{"id": 1, "dampeningEffect": 0.5}])");
    EXPECT_THROW((void)GameplayPhysics::Default(), KeyNotFoundException);
}

TEST_F(GameTablesTest, RowsReadTheirColumnsByTheContentsNamesAndDefaultWhatIsLeftOut) {
    // The first table spells its columns in snake case and the second in camel case, and each is
    // read as its content spells it. The unknown column must not fail the load.
    Write(
        "table_GameplayTierSettings.json",
        R"([{"id": "tier1", "points_to_win_set": 11, "set_break_duration": 20, "unknown_column": "ignored"}])");
    Write("table_TierInfo.json", R"([{"id": "tier1", "levelUnlock": 3, "botFirstMatchRatingNerf": -0.5}])");

    std::shared_ptr<GameplayTierSetting> rules = ReadRow<GameplayTierSettings>("tier1");
    EXPECT_EQ(rules->PointsToWinSet(), 11);
    EXPECT_EQ(rules->SetBreakDuration(), 20);
    // A number column that is left out reads as 0, whereas the entry fee below is optional and
    // reads as no value at all.
    EXPECT_EQ(rules->SetsToWin(), 0);
    std::shared_ptr<TierInfoEntity> tier = ReadRow<TierInfo>("tier1");
    EXPECT_EQ(tier->LevelUnlock(), 3);
    EXPECT_FLOAT_EQ(tier->BotFirstMatchRatingNerf(), -0.5f);
    EXPECT_EQ(tier->EntryFee(), std::nullopt);
}

// Rows are keyed by their key columns; a second row with a key already
// present fails the whole table, for composite keys when both parts are equal.
TEST_F(GameTablesTest, ADuplicatePrizeRoadStepFailsItsTable) {
    struct Case {
        const char* name;
        const char* rows;
        const char* failure;  // null: loads
    };
    // The key is the pair of prize_road_id and tier_id. In the first case both rows give
    // (daily_wins, 1), and the different needed_points do not tell them apart. In the other two
    // cases one part differs, as in (daily_wins, 1) and (daily_wins, 2), so both rows are kept.
    const std::vector<Case> cases = {
        {"same road and step",
         R"([{"prize_road_id": "daily_wins", "tier_id": 1, "needed_points": 1},
             {"prize_road_id": "daily_wins", "tier_id": 1, "needed_points": 3}])",
         "ArgumentException: An item with the same key has already been added. Key: (daily_wins, 1)"},
        {"same road, another step",
         R"([{"prize_road_id": "daily_wins", "tier_id": 1}, {"prize_road_id": "daily_wins", "tier_id": 2}])",
         nullptr},
        {"same step, another road",
         R"([{"prize_road_id": "daily_wins", "tier_id": 1}, {"prize_road_id": "weekly_wins", "tier_id": 1}])",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the service would go on giving the table loaded for an earlier case and
        // the new file would not be read.
        ConfigurationService::ClearEntireCache();
        Write("table_PrizeRoadTiers.json", c.rows);
        std::optional<TableLoadingException> failure = LoadFailure<PrizeRoadTiers>();
        if (c.failure == nullptr) {
            // The streamed text is evaluated only when the expectation fails, which is when there
            // is a failure to read, so the access to the optional is valid.
            EXPECT_FALSE(failure.has_value()) << failure->what();
            EXPECT_EQ(ConfigurationService::Get<PrizeRoadTiers>()->Count(), 2u);
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->TableName(), "PrizeRoadTiers");
            EXPECT_EQ(failure->Reason(), c.failure);
        }
    }
}

TEST_F(GameTablesTest, CompositeKeysFindTheirRowByBothParts) {
    auto tiers = ConfigurationService::Get<PrizeRoadTiers>();
    ASSERT_NE(tiers, nullptr);
    const PrizeRoadTier& third = (*tiers)[PrizeRoadTiers::Key("daily_wins", 3)];
    EXPECT_EQ(third.TierId(), 3);
    // The step 3 exists for daily_wins, as read above. A lookup that went by the step alone would
    // find a row here, and Find gives null for the miss instead of throwing.
    EXPECT_EQ(tiers->Find(PrizeRoadTiers::Key("weekly_wins", 3)), nullptr);

    auto streaks = ConfigurationService::Get<BotTierWinStreaks>();
    ASSERT_NE(streaks, nullptr);
    EXPECT_EQ((*streaks)[BotTierWinStreaks::Key("tier1", "normal")].WinStreakUpperLimit(), 2);
}

// The key object of a cell replacement: one entry of any name for a single
// key, the two named key columns for a composite key.
TEST_F(GameTablesTest, KeyObjectsAddressRowsOfSingleAndCompositeKeyTables) {
    // The ids 0 and 3 leave a gap so that a key cannot be mistaken for a position: the row with
    // the id 3 is the second in the file.
    Write("table_RewardedAdsExtraCardSettings.json",
          R"([{"id": 0, "min_level": 5}, {"id": 3, "min_level": 7}])");
    auto extraCards = ConfigurationService::Get<RewardedAdsExtraCardSettings>();
    ASSERT_NE(extraCards, nullptr);
    const std::any rowThree = extraCards->ParsePrimaryKey(Map{{"whatever", Value(3)}});
    ConfigurationService::ReplaceValueInTable(Orvex::Configuration::Type::Of<RewardedAdsExtraCardSettings>(),
                                              rowThree, "min_level", Value(9));
    // The table was fetched before the replacement, so the 9 seen through it shows that the table
    // in use was changed and not a fresh copy. Row 0 keeps its 5, so only the addressed row was
    // touched.
    EXPECT_EQ((*extraCards)[3].MinLevel(), 9);
    EXPECT_EQ((*extraCards)[0].MinLevel(), 5);

    auto tiers = ConfigurationService::Get<PrizeRoadTiers>();
    ASSERT_NE(tiers, nullptr);
    // The columns are given in the opposite order to the key's constructor, which takes the road
    // first. They have to be matched by name.
    const std::any stepTwo =
        tiers->ParsePrimaryKey(Map{{"tier_id", Value(2)}, {"prize_road_id", Value("daily_wins")}});
    // The pointer form of any_cast gives null for another type, where the value form on the next
    // line would throw. Checking it first gives a plain test failure.
    ASSERT_NE(std::any_cast<PrizeRoadTiers::Key>(&stepTwo), nullptr);
    EXPECT_EQ(std::any_cast<PrizeRoadTiers::Key>(stepTwo), PrizeRoadTiers::Key("daily_wins", 2));
    ConfigurationService::ReplaceValueInTable(Orvex::Configuration::Type::Of<PrizeRoadTiers>(), stepTwo,
                                              "needed_points", Value(42));
    EXPECT_EQ((*tiers)[PrizeRoadTiers::Key("daily_wins", 2)].NeededPoints(), 42);

    // The exception is caught here rather than only expected, because its text has to name both
    // the table and the missing column.
    try {
        (void)tiers->ParsePrimaryKey(Map{{"prize_road_id", Value("daily_wins")}});
        FAIL() << "a key object without tier_id was taken";
    } catch (const Platform::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "A key of PrizeRoadTiers needs the column tier_id.");
    }
}

TEST_F(GameTablesTest, ReferenceColumnsResolveToTheirRows) {
    auto characters = ConfigurationService::Get<CharacterInfo>();
    ASSERT_NE(characters, nullptr);
    const CharacterInfoEntity& luna = (*characters)["character_luna"];
    // A reference carries the cell's value as its key, and Val follows that key to the row in the
    // other table.
    EXPECT_EQ(luna.UnlockTierRef().Key(), luna.UnlockTier());
    const TierInfoEntity& tier = luna.UnlockTierRef().Val();
    EXPECT_EQ(tier.Id(), "tier2");
    // Addresses are compared: the reference leads to the row object that a direct read gives, not
    // to a copy of it.
    EXPECT_EQ(&tier, ReadRow<TierInfo>("tier2").get());
    // The wallet's product table, seen through its names.
    EXPECT_EQ(luna.ProductNameRef().Val().Name(), "character_luna");

    auto rules = ConfigurationService::Get<GachaPackItemRules>();
    ASSERT_NE(rules, nullptr);
    const GachaPackItemRule& first = (*rules)[0];
    EXPECT_EQ(first.PackIdRef().Val().Id(), first.PackId());
    // Two references are followed in a row: from the rule to its pack, and from the pack to the
    // loot group with the id tier1.
    EXPECT_EQ(first.PackIdRef().Val().LootGroupRef().Val().Id(), "tier1");

    auto notifications = ConfigurationService::Get<NotificationsList>();
    ASSERT_NE(notifications, nullptr);
    // The rows are walked instead of picked, so one notification with an unresolved channel, group
    // or category is enough to fail, and the trace names its message.
    for (const auto& entry : *notifications) {
        SCOPED_TRACE(*entry.Row->MessageId());
        EXPECT_EQ(entry.Row->AndroidChannelIdRef().Val().Id(), entry.Row->AndroidChannelId());
        EXPECT_EQ(entry.Row->AndroidGroupNameRef().Val().GroupName(), entry.Row->AndroidGroupName());
        EXPECT_EQ(entry.Row->IosCategoryRef().Val().Id(), entry.Row->IosCategory());
    }
    auto levels = ConfigurationService::Get<LevelProgression>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ((*levels)[2].RewardRef().Val().Name(), "level_reward_2");
}

TEST_F(GameTablesTest, AReferenceToAMissingRowLoadsAndFailsAtFirstUse) {
    // Neither the tier nor the product named here has a row. The table still has to load, since a
    // reference is looked up when Val is called and not while the rows are read.
    Write("table_CharacterInfo.json",
          R"([{"id": "character_ghost", "productName": "character_ghost", "unlockTier": "tier9"}])");
    auto characters = ConfigurationService::Get<CharacterInfo>();
    ASSERT_NE(characters, nullptr);
    const CharacterInfoEntity& ghost = (*characters)["character_ghost"];
    EXPECT_THROW((void)ghost.UnlockTierRef().Val(), KeyNotFoundException);
    EXPECT_THROW((void)ghost.ProductNameRef().Val(), KeyNotFoundException);
}

// The tables a table's references name load with it through the
// asynchronous read.
TEST_F(GameTablesTest, AnAsynchronousReadLoadsTheReferencedTablesFirst) {
    std::shared_ptr<EquipmentsInfo> equipment = Await(ConfigurationService::GetAsync<EquipmentsInfo>());
    ASSERT_NE(equipment, nullptr);
    // These checks come before any read of the two tables in this test, so they can only have been
    // loaded along with the equipment.
    EXPECT_TRUE(ConfigurationService::IsLoaded<TierInfo>());
    EXPECT_TRUE(ConfigurationService::IsLoaded<WalletProductNames>());
    // Loading follows references in one direction. CharacterInfo refers to tiers and products too,
    // but the equipment does not lead to it, so it stays unloaded.
    EXPECT_FALSE(ConfigurationService::IsLoaded<CharacterInfo>());
}

TEST_F(GameTablesTest, OptionalColumnsMayBeLeftOut) {
    auto packs = ConfigurationService::Get<GachaPack>();
    ASSERT_NE(packs, nullptr);
    // Both sides of the optional column are checked: a column left out gives no value, and a
    // filled one compares equal to its text.
    EXPECT_EQ((*packs)["pack_tier1_silver"].TransactionId(), std::nullopt);
    EXPECT_EQ((*packs)["pack_premium_super"].TransactionId(), "buy_pack_premium_super");
    auto extension = ConfigurationService::Get<ProductsExtension>();
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ((*extension)["character_nova"].UnlockedProperty(), "unlocked");
    EXPECT_EQ((*extension)["character_ace"].UnlockedProperty(), std::nullopt);
}

// The developer tools change the bot play-style row in use; the change is
// the table's row itself, so later readers of that row see it.
TEST_F(GameTablesTest, BotPlayStyleChangesReachTheTablesRow) {
    // The pointer from this first read is gone at the end of the statement. The second read can
    // see 0.9 only if the change went into the row that the table holds.
    ReadRow<BotsSettings>(0)->SetMissChance(0.9f);
    EXPECT_FLOAT_EQ(ReadRow<BotsSettings>(0)->MissChance(), 0.9f);
}

// The bundled content agrees with itself: names one table gives are rows of
// the tables that define them.
TEST_F(GameTablesTest, TheBundledContentsNamesResolve) {
    auto tierInfo = ConfigurationService::Get<TierInfo>();
    auto transactions = ConfigurationService::Get<WalletTransactionNames>();
    auto products = ConfigurationService::Get<WalletProductNames>();
    // The three tables are used through their pointers in the loops below, so a null one has to
    // stop the test here.
    ASSERT_TRUE(tierInfo && transactions && products);
    for (const auto& entry : *ConfigurationService::Get<GameplayTierSettings>()) {
        EXPECT_TRUE(tierInfo->ContainsKey(*entry.Row->Id())) << *entry.Row->Id();
    }
    for (const auto& entry : *tierInfo) {
        EXPECT_TRUE(transactions->ContainsKey(*entry.Row->EntryFee())) << *entry.Row->EntryFee();
        // A tier needs a row under its own id in both bot tables, so a tier added to the content
        // has to be added to them too.
        EXPECT_TRUE(ConfigurationService::Get<BotTierSettings>()->ContainsKey(*entry.Row->Id()));
        EXPECT_TRUE(ConfigurationService::Get<BotTierAvatarChances>()->ContainsKey(*entry.Row->Id()));
    }
    for (const auto& entry : *ConfigurationService::Get<Upgrades>()) {
        EXPECT_TRUE(transactions->ContainsKey(*entry.Row->Transaction())) << *entry.Row->Transaction();
    }
    for (const auto& entry : *ConfigurationService::Get<PrizeRoadTiers>()) {
        EXPECT_TRUE(transactions->ContainsKey(*entry.Row->RewardTransaction()));
    }
    for (const auto& entry : *ConfigurationService::Get<ProductsExtension>()) {
        EXPECT_TRUE(products->ContainsKey(*entry.Row->ProductName())) << *entry.Row->ProductName();
    }
    // Every difficulty a tier's streak bands give has play-style rows.
    std::set<std::string> difficulties;
    // The rows of BotsSettings are found by number, not by difficulty, so ContainsKey cannot
    // answer this question. The difficulties are gathered into a set first and the streak bands
    // are then checked against it.
    for (const auto& entry : *ConfigurationService::Get<BotsSettings>())
        difficulties.insert(*entry.Row->Difficulty());
    for (const auto& entry : *ConfigurationService::Get<BotTierWinStreaks>()) {
        EXPECT_TRUE(difficulties.contains(*entry.Row->Difficulty())) << *entry.Row->Difficulty();
    }
    // Every card-pack slot has its speed-up row (slots are numbered from 1).
    for (int slot = 1; slot <= 4; ++slot) {
        EXPECT_TRUE(ConfigurationService::Get<RewardedAdsAcceleration>()->ContainsKey(
            "gacha_acceleration_slot_" + std::to_string(slot)));
    }
}

}  // namespace
