/*
 * Checks the card pack catalogue from two sides: the pack and visual set assets, and the table
 * rows joined to them by id. A pack leads to its GachaPack row, and that row leads to a type row,
 * a visual set and a loot group. Tests replace whole tables or asset collections before reading,
 * then check the values derived from them, the null results and the exact error texts. The last
 * test reads the same data through the static interface used by match results.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CardPacksFixture.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/util/Exceptions.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "tables/GameTables.h"

namespace CardPacksTest {
namespace {

using Orvex::Gacha::GachaPack;
using Orvex::Gacha::GachaPackContents;
using Orvex::Gacha::GachaPackPremium;
using Orvex::Gacha::GachaPacks;
using Orvex::Gacha::GachaPackVisual;
using Orvex::Gacha::GachaPackVisuals;
using MinMax = std::optional<std::pair<std::int32_t, std::int32_t>>;

// One GachaPackItemRules row of a pack.
std::string Rule(int id, const std::string& pack, const std::string& category, int min, int max,
                 int common = 0, int rare = 0, int epic = 0, int legendary = 0) {
    // The values go into the JSON text unescaped, so pack and category must not contain quotes or
    // backslashes.
    return R"({"id": )" + std::to_string(id) + R"(, "pack_id": ")" + pack + R"(", "item_category": ")" +
           category + R"(", "amount_min": )" + std::to_string(min) + R"(, "amount_max": )" +
           std::to_string(max) + R"(, "guaranteed_common_amount": )" + std::to_string(common) +
           R"(, "guaranteed_rare_amount": )" + std::to_string(rare) + R"(, "guaranteed_epic_amount": )" +
           std::to_string(epic) + R"(, "guaranteed_legendary_amount": )" + std::to_string(legendary) + "}";
}

// Joins row objects into one table document. An empty list still gives a valid empty array, and
// the comma goes before each row but the first because JSON allows no trailing comma.
std::string Rows(const std::vector<std::string>& rows) {
    std::string text = "[";
    for (std::size_t i = 0; i < rows.size(); ++i) text += (i > 0 ? ",\n" : "\n") + rows[i];
    return text + "\n]\n";
}

class GachaCatalogue : public CardPacksTest {
protected:
    // Only tier1 has a text among the tiers. The others show what happens without one: the key
    // itself, such as "tier2", comes back as the name.
    GachaCatalogue() {
        localization.texts = {{"gacha_premium_pack", "Premium"},
                              {"gacha_basic_pack", "Basic Pack"},
                              {"gacha_super_pack", "Super Pack"},
                              {"tier1", "Rookie Court"}};
    }

    // A pack collection document under the catalogue's fixed identifier (it
    // replaces the bundled one for this engine): items of (kind, name).
    static void ReplacePacks(const std::vector<std::pair<std::string, std::string>>& items) {
        std::string text = R"({"identifier": ")" + std::string(GachaPacks::CollectionIdentifier) +
                           R"(", "collectionType": "GachaPacks", "items": [)";
        // Identifiers are numbered p0, p1 and so on, so they stay unique even when two items share
        // a name. That lets a test cause a clash of names alone.
        for (std::size_t i = 0; i < items.size(); ++i) {
            text += (i > 0 ? "," : "") + std::string(R"({"identifier": "p)") + std::to_string(i) +
                    R"(", "name": ")" + items[i].second + R"(", "type": ")" + items[i].first +
                    R"(", "data": {}})";
        }
        // ASSERT_TRUE returns from this helper only, so a refused document is reported as a
        // failure but the calling test goes on.
        ASSERT_TRUE(Platform::Assets::DataAssetRegistry::AddCollectionText(text + "]}", "test packs"));
    }
    static void ReplaceVisuals(const std::vector<std::string>& visualIds) {
        std::string text =
            R"({"identifier": ")" + std::string(GachaPackVisuals::CollectionIdentifier) +
            R"(", "collectionType": "GachaPackVisuals", "itemType": "GachaPackVisual", "items": [)";
        // The asset names Set0, Set1 and so on always differ, while the id inside data comes from
        // the caller. A repeated id is therefore the only clash this can cause.
        for (std::size_t i = 0; i < visualIds.size(); ++i) {
            text += (i > 0 ? "," : "") + std::string(R"({"identifier": "v)") + std::to_string(i) +
                    R"(", "name": "Set)" + std::to_string(i) + R"(", "data": {"id": ")" + visualIds[i] +
                    R"("}})";
        }
        ASSERT_TRUE(Platform::Assets::DataAssetRegistry::AddCollectionText(text + "]}", "test visuals"));
    }

    // For ids the collection holds. Tests of unknown ids call GetGachaPackFromID directly, because
    // this helper returns a reference and cannot stand for "not found".
    static GachaPack& Pack(const std::string& id) {
        GachaPack* pack = GachaPacks::GetGachaPackFromID(id);
        EXPECT_NE(pack, nullptr) << id;
        return *pack;
    }
};

// Every fixed item is found in the bundled collections, under the asset
// name and of the kind the content gives it, and every pack of the
// collection has its row, its type row and its visual set.
TEST_F(GachaCatalogue, TheFixedItemsAreTheBundledPacksAndVisualSets) {
    struct Fixed {
        // Holds the accessor itself rather than its result, so each lookup runs inside the loop
        // under the trace that names the pack.
        std::function<GachaPack*()> item;
        const char* name;
    };
    const Fixed packs[] = {
        {GachaPack::PackBasicTier1, "pack_tier1_basic"},
        {GachaPack::PackBasicTier6, "pack_tier6_basic"},
        {GachaPack::PackSilverTier1, "pack_tier1_silver"},
        {GachaPack::PackSilverTier6, "pack_tier6_silver"},
        {GachaPack::PackGoldTier1, "pack_tier1_gold"},
        {GachaPack::PackGoldTier6, "pack_tier6_gold"},
        {GachaPack::PackPremiumSuper, "pack_premium_super"},
        {GachaPack::PackPremiumMegaSmall, "pack_premium_mega_small"},
        {GachaPack::PackPremiumUltraSmall, "pack_premium_ultra_small"},
        {GachaPack::PackFtue1, "pack_ftue_1"},
        {GachaPack::PackFtue10, "pack_ftue_10"},
        {GachaPack::PackCrown, "pack_crown"},
    };
    for (const Fixed& fixed : packs) {
        SCOPED_TRACE(fixed.name);
        GachaPack* pack = fixed.item();
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->Id(), fixed.name);
        // Compares pointers: the fixed accessor and the lookup by id must give the same object,
        // not two equal ones.
        EXPECT_EQ(GachaPacks::GetGachaPackFromID(fixed.name), pack);
    }
    const std::vector<GachaPack*> all = GachaPack::GetValues<GachaPack>();
    // This total and the premium one below follow the bundled content, so a change to that pack
    // collection has to be matched here.
    EXPECT_EQ(all.size(), 35u);
    for (GachaPack* pack : all) {
        SCOPED_TRACE(pack->Id());
        EXPECT_NE(pack->gachaPackEntity(), nullptr);
        EXPECT_NE(pack->gachaPackTypeEntity(), nullptr);
        EXPECT_NE(pack->GetGachaPackVisual(), nullptr);
    }
    // Asking for the derived type filters the collection by kind. Each result must also be premium
    // by its row, so the asset kind and the table have to agree.
    const std::vector<GachaPackPremium*> premium = GachaPack::GetValues<GachaPackPremium>();
    ASSERT_EQ(premium.size(), 7u);
    for (GachaPackPremium* pack : premium) {
        SCOPED_TRACE(pack->Id());
        EXPECT_TRUE(pack->IsPremium());
        // Ties the pack id to its transaction id: pack_premium_super must give
        // buy_pack_premium_super.
        EXPECT_EQ(pack->TransactionId(), "buy_" + pack->Id());
    }
    EXPECT_EQ(GachaPack::PackCrown(), GachaPacks::GetGachaPackFromID("pack_crown"));

    const std::vector<std::pair<std::function<GachaPackVisual*()>, const char*>> visuals = {
        {GachaPackVisual::Basic, "visual_basic"}, {GachaPackVisual::Silver, "visual_silver"},
        {GachaPackVisual::Gold, "visual_gold"},   {GachaPackVisual::Ultra, "visual_ultra"},
        {GachaPackVisual::Super, "visual_super"}, {GachaPackVisual::Mega, "visual_mega"},
        {GachaPackVisual::Free, "visual_free"},   {GachaPackVisual::Crown, "visual_crown"}};
    for (const auto& [item, id] : visuals) {
        SCOPED_TRACE(id);
        ASSERT_NE(item(), nullptr);
        EXPECT_EQ(item()->Id(), id);
        EXPECT_EQ(GachaPackVisuals::Get(id), item());
    }
    // The visual set is looked up by its `id` field, not by its asset name.
    EXPECT_EQ(GachaPackVisuals::Get("Gold"), nullptr);
    // Goes the long way, from a pack through its row to the visual set, and must end at the same
    // object as the fixed Gold accessor.
    const GachaPackVisual* gold = GachaPack::PackGoldTier3()->GetGachaPackVisual();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold, GachaPackVisual::Gold());
    EXPECT_TRUE(gold->TriggerGoldAnimation());
    EXPECT_EQ(gold->LocalizationTag(), "gacha_golden_pack");
    ASSERT_NE(gold->PackSprite(), nullptr);
    EXPECT_EQ(gold->PackSprite()->Name(), "Packs/gold_sprite");
    EXPECT_EQ(gold->OpenMenuTemplate(), "Packs/gold_open");
    EXPECT_EQ(gold->SlotTemplate(), "Packs/gold_slot");
}

// Unknown identifiers give nothing; a pack whose row is gone gives no rows,
// and its row readers fail with a clear message.
TEST_F(GachaCatalogue, UnknownPacksAndMissingRowsAreNothingOrAClearError) {
    EXPECT_EQ(GachaPacks::GetGachaPackFromID("pack_nobody"), nullptr);
    EXPECT_EQ(GachaPackVisuals::Get("visual_nobody"), nullptr);
    // Replaces the whole table with one row. The basic pack keeps its asset but loses its row,
    // while the silver pack has a row whose type and visual id match nothing. This separates a
    // break at the first join from a break at the second.
    Write(
        "table_GachaPack.json",
        Rows(
            {R"({"id": "pack_tier1_silver", "type": "nobody", "visual_id": "visual_nobody", "loot_group": "tier1"})"}));
    Write("table_GachaPackItemRules.json", "[]");
    GachaPack& basic = Pack("pack_tier1_basic");
    EXPECT_EQ(basic.gachaPackEntity(), nullptr);
    EXPECT_EQ(basic.gachaPackTypeEntity(), nullptr);
    try {
        static_cast<void>(basic.IsPremium());
        // FAIL ends the test when nothing is thrown. Without it, a reader that quietly returned a
        // default would pass.
        FAIL() << "no failure";
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The card pack 'pack_tier1_basic' has no GachaPack row.");
    }
    GachaPack& silver = Pack("pack_tier1_silver");
    EXPECT_NE(silver.gachaPackEntity(), nullptr);
    EXPECT_EQ(silver.gachaPackTypeEntity(), nullptr);
    // A missing visual set gives null instead of throwing, unlike the value readers, so callers
    // have to check for it.
    EXPECT_EQ(silver.GetGachaPackVisual(), nullptr);
    try {
        // The pack row exists here, so the message must name the GachaPackTypes table, the one
        // where the lookup really stopped.
        static_cast<void>(silver.UnlockTimeSeconds());
        FAIL() << "no failure";
    } catch (const Platform::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "The card pack 'pack_tier1_silver' has no GachaPackTypes row.");
    }
}

// The rows are read at every call: types, unlock times, multipliers, the
// premium group, the gold type and the premium price.
TEST_F(GachaCatalogue, TypeGroupAndPriceComeFromTheRows) {
    // The types "gold", "Gold" and "golden" differ only by case or ending, so they show that the
    // gold check needs an exact match. All three use visual_gold, so the visual set cannot be what
    // decides it.
    Write(
        "table_GachaPack.json",
        Rows(
            {R"({"id": "pack_tier1_basic", "type": "gold", "visual_id": "visual_gold", "loot_group": "tier1"})",
             R"({"id": "pack_tier2_basic", "type": "Gold", "visual_id": "visual_gold", "loot_group": "tier2"})",
             R"({"id": "pack_tier3_basic", "type": "golden", "visual_id": "visual_gold", "loot_group": "tier3"})",
             // Not premium, though its row names a transaction that costs gems.
             R"({"id": "pack_tier4_basic", "type": "silver", "visual_id": "visual_silver", "loot_group": "tier4", "transaction_id": "buy_pack_premium_super"})",
             R"({"id": "pack_premium_super", "type": "premium", "visual_id": "visual_super", "loot_group": "premium", "transaction_id": "buy_pack_premium_super"})",
             R"({"id": "pack_premium_mega", "type": "premium", "visual_id": "visual_mega", "loot_group": "premium"})"}));
    // The unlock times differ between types, so a wrong join shows at once: pack_tier2_basic must
    // read 7 seconds from "Gold", not 14400 from "gold".
    Write("table_GachaPackTypes.json",
          Rows({R"({"id": "gold", "unlock_time_sec": 14400, "break_unlock_minutes_multiplier": 4})",
                R"({"id": "Gold", "unlock_time_sec": 7, "break_unlock_minutes_multiplier": 2})",
                R"({"id": "golden", "unlock_time_sec": 1, "break_unlock_minutes_multiplier": 1})",
                R"({"id": "silver", "unlock_time_sec": 3600, "break_unlock_minutes_multiplier": 5})",
                R"({"id": "premium", "unlock_time_sec": 0, "break_unlock_minutes_multiplier": 0})"}));
    Write("table_GachaPackItemRules.json", "[]");
    struct Case {
        const char* pack;
        bool gold;
        bool premium;
        float unlockSeconds;
        std::int32_t multiplier;
        std::int64_t cost;
    };
    // The cost needs both a premium pack and a transaction. pack_tier4_basic has the transaction
    // but is not premium, and pack_premium_mega is premium without one, so both cost 0. This test
    // writes no transaction rows, so the 150 depends on data set elsewhere.
    const Case cases[] = {
        {"pack_tier1_basic", true, false, 14400, 4, 0},
        {"pack_tier2_basic", false, false, 7, 2, 0},
        {"pack_tier3_basic", false, false, 1, 1, 0},
        {"pack_tier4_basic", false, false, 3600, 5, 0},
        {"pack_premium_super", false, true, 0, 0, 150},
        // A premium row without a transaction costs nothing.
        {"pack_premium_mega", false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        GachaPack& pack = Pack(c.pack);
        EXPECT_EQ(pack.IsGoldPack(), c.gold);
        EXPECT_EQ(pack.IsPremium(), c.premium);
        EXPECT_EQ(pack.UnlockTimeSeconds(), c.unlockSeconds);
        EXPECT_EQ(pack.GetBreakUnlockMinutesMultiplier(), c.multiplier);
        EXPECT_EQ(pack.GetPremiumPackCost(), c.cost);
    }
}

// The contents sum the card rules; the coin and gem rules are found by a
// case-sensitive part of their category, coins first, a later rule
// replacing an earlier one.
TEST_F(GachaCatalogue, ContentsSumCardRulesAndTakeTheCoinAndGemRanges) {
    // For pack_tier1_basic the two card rules add up field by field: amount_max gives 3 + 2 = 5
    // cards, common 2 + 1 = 3, rare 1 + 0 = 1 and epic 0 + 1 = 1. The coin and gem rules add
    // nothing to the card count.
    Write("table_GachaPackItemRules.json",
          Rows({Rule(0, "pack_tier1_basic", "coin", 10, 50), Rule(1, "pack_tier1_basic", "gem", 1, 5),
                Rule(2, "pack_tier1_basic", "card", 0, 3, 2, 1, 0, 0),
                Rule(3, "pack_tier1_basic", "card", 0, 2, 1, 0, 1, 0),
                // A plural, a prefixed form and one naming both count as coins.
                Rule(4, "pack_tier2_basic", "coins", 1, 2), Rule(5, "pack_tier2_basic", "bonus_coin", 3, 4),
                Rule(6, "pack_tier3_basic", "gem_or_coin", 5, 6), Rule(7, "pack_tier3_basic", "Gem", 7, 8),
                // No coin or gem rule at all.
                Rule(8, "pack_tier4_basic", "card", 0, 4, 4, 0, 0, 0),
                Rule(9, "pack_premium_super", "card", 0, 20)}));
    struct Case {
        const char* pack;
        std::int32_t cards, common, rare, epic, legendary;
        // An empty optional means the pack has no such rule, which differs from a rule whose range
        // is 0 to 0.
        MinMax coins, gems;
        const char* packName;
        const char* tierName;
    };
    // In pack_tier2_basic both rules count as coins, so the later 3 to 4 replaces 1 to 2 and the
    // ranges are not added. In pack_tier3_basic "gem_or_coin" matches coins first and leaves gems
    // empty, while the 8 cards are the amount_max of the "Gem" rule.
    const Case cases[] = {
        {"pack_tier1_basic", 5, 3, 1, 1, 0, std::pair{10, 50}, std::pair{1, 5}, "Basic Pack", "Rookie Court"},
        {"pack_tier2_basic", 0, 0, 0, 0, 0, std::pair{3, 4}, std::nullopt, "Basic Pack", "tier2"},
        // "Gem" is not "gem": a card rule.
        {"pack_tier3_basic", 8, 0, 0, 0, 0, std::pair{5, 6}, std::nullopt, "Basic Pack", "tier3"},
        {"pack_tier4_basic", 4, 4, 0, 0, 0, std::nullopt, std::nullopt, "Basic Pack", "tier4"},
        {"pack_premium_super", 20, 0, 0, 0, 0, std::nullopt, std::nullopt, "Super Pack", "Premium"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        // The GachaPack table is not replaced in this test, so the pack and tier names come from
        // the rows already in place and the texts set by the fixture.
        const GachaPackContents contents = Pack(c.pack).GetGachaPackContents();
        EXPECT_EQ(contents.CardAmount, c.cards);
        EXPECT_EQ(contents.CommonCardAmount, c.common);
        EXPECT_EQ(contents.RareCardAmount, c.rare);
        EXPECT_EQ(contents.EpicCardAmount, c.epic);
        EXPECT_EQ(contents.LegendaryCardAmount, c.legendary);
        EXPECT_EQ(contents.MinMaxCoins, c.coins);
        EXPECT_EQ(contents.MinMaxGems, c.gems);
        EXPECT_EQ(contents.PackName, c.packName);
        EXPECT_EQ(contents.TierName, c.tierName);
    }
}

// A premium pack's tier name is the premium text whatever tier row is
// given; another pack takes its tier row's text, or none without one.
TEST_F(GachaCatalogue, TierNamesOfPremiumAndTierPacks) {
    Write(
        "table_GachaPack.json",
        Rows(
            {R"({"id": "pack_tier1_basic", "type": "basic", "visual_id": "visual_basic", "loot_group": "tier1"})",
             R"({"id": "pack_premium_super", "type": "premium", "visual_id": "visual_super", "loot_group": "premium"})",
             R"({"id": "pack_premium_mega", "type": "premium", "visual_id": "visual_mega", "loot_group": "premium"})"}));
    Write("table_GachaPackItemRules.json", "[]");
    // GetPackTierName is given a plain pointer to the row, so tier1 stays in scope across the
    // calls that use it.
    const auto tier1 = Corvalis::Configuration::ReadRow<Corvalis::Configuration::TierInfo>("tier1");
    EXPECT_EQ(Pack("pack_premium_super").GetPackTierName(tier1.get()), "Premium");
    EXPECT_EQ(Pack("pack_premium_mega").GetPackTierName(nullptr), "Premium");
    EXPECT_EQ(Pack("pack_tier1_basic").GetPackTierName(tier1.get()), "Rookie Court");
    // No tier row means an empty name. This is not the case of a row without a text, where the key
    // is shown.
    EXPECT_EQ(Pack("pack_tier1_basic").GetPackTierName(nullptr), "");
}

// A second pack under one asset name, or a second visual set under one
// id, fails the build of its map, every time, and nothing half built is kept.
TEST_F(GachaCatalogue, ADuplicateAssetNameOrVisualIdFailsTheLookup) {
    // pack_a stands on both sides of pack_b. The lookup below asks for pack_b, which is unique,
    // and must still fail because the whole map is built before any item is returned.
    ReplacePacks({{"GachaPack", "pack_a"}, {"GachaPackPremium", "pack_b"}, {"GachaPack", "pack_a"}});
    ReplaceVisuals({"visual_a", "visual_b", "visual_b"});
    // The second attempt matters: a map kept after the first failure would let the same lookup
    // succeed or return null instead of throwing again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        try {
            static_cast<void>(GachaPacks::GetGachaPackFromID("pack_b"));
            FAIL() << "no failure";
        } catch (const Platform::ArgumentException& error) {
            EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: pack_a");
        }
        EXPECT_FALSE(GachaPacks::HasInitialized());
        try {
            // Asks for the unique visual_a, yet the error must name visual_b, the repeated key
            // that stopped the build.
            static_cast<void>(GachaPackVisuals::Get("visual_a"));
            FAIL() << "no failure";
        } catch (const Platform::ArgumentException& error) {
            EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: visual_b");
        }
        EXPECT_FALSE(GachaPackVisuals::HasInitialized());
    }
}

// The seam of the match results: a pack's looks are its visual set's
// picture and opening template; a pack without its row or visual set has none.
TEST_F(GachaCatalogue, TheInstalledCatalogueGivesThePackLooks) {
    // One pack has a row with an unknown visual set, and one has a complete row. pack_tier2_basic
    // gets no row at all, though its asset is still there.
    Write(
        "table_GachaPack.json",
        Rows(
            {R"({"id": "pack_tier1_basic", "type": "basic", "visual_id": "visual_nobody", "loot_group": "tier1"})",
             R"({"id": "pack_tier1_gold", "type": "gold", "visual_id": "visual_gold", "loot_group": "tier1"})"}));
    Write("table_GachaPackItemRules.json", "[]");
    // Has to stay in scope to the end of the test, because the static GachaPackCatalogue calls
    // below are answered through it.
    Orvex::Gacha::InstalledGachaPackCatalogue catalogue;
    using Corvalis::Match::GachaPackCatalogue;
    EXPECT_TRUE(GachaPackCatalogue::HasGachaPack("pack_tier1_basic"));
    EXPECT_FALSE(GachaPackCatalogue::HasGachaPack("pack_nobody"));
    EXPECT_EQ(GachaPackCatalogue::GetGachaPackLooks("pack_tier1_basic"), std::nullopt);
    EXPECT_EQ(GachaPackCatalogue::GetGachaPackLooks("pack_nobody"), std::nullopt);
    // Existence depends on the asset and not on the row: pack_tier2_basic is found here, although
    // without a row it has no looks.
    EXPECT_TRUE(GachaPackCatalogue::HasGachaPack("pack_tier2_basic"));
    EXPECT_EQ(GachaPackCatalogue::GetGachaPackLooks("pack_tier2_basic"), std::nullopt);
    const auto looks = GachaPackCatalogue::GetGachaPackLooks("pack_tier1_gold");
    ASSERT_TRUE(looks.has_value());
    EXPECT_EQ(looks->PackSprite, GachaPackVisual::Gold()->PackSprite());
    EXPECT_EQ(looks->OpenMenuTemplate, "Packs/gold_open");
}

}  // namespace
}  // namespace CardPacksTest
