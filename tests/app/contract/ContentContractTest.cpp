// The bundled content against what the code asks of it: every wallet
// transaction, table row, text key, tutorial and data asset that the code
// composes or names exists in content/. The names come from the code's own
// constants and tables; what exists is read straight from the files the
// programs ship, independent of the loaders under test.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/notifications/CorvaNotificationsManager.h"
#include "app/states/startup/StartupSeams.h"
#include "app/views/PromoLayoutTemplates.h"
#include "characters/CollectionCatalogues.h"
#include "characters/UpgradeManager.h"
#include "characters/ui/CardsBar.h"
#include "characters/ui/InfoCards.h"
#include "commerce/ads/AdsRewardCalculator.h"
#include "commerce/ads/ProgressiveAdsIcons.h"
#include "commerce/promo/PrizeRoadUIController.h"
#include "devtools/replay/ReplayWindowTemplates.h"
#include "match/bots/BotMatcher.h"
#include "match/driver/GameMode.h"
#include "match/hud/AbilityPresenters.h"
#include "match/hud/HUDSpeechBubble.h"
#include "match/hud/InGameMessage.h"
#include "match/hud/InfoBoard.h"
#include "match/results/ConsumableService.h"
#include "platform/assets/AssetTypes.h"
#include "platform/assets/Providers.h"
#include "platform/assets/ResourceLocation.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/gacha/GachaPackVisual.h"
#include "rewards/rewardcards/RewardCardDisplay.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "services/WinStreakUpdater.h"
#include "services/game/CorvaSocialLoginErrorResolver.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/abilities/AbilityData.h"
#include "tables/DataAssets.h"
#include "tables/Feature.h"
#include "tutorial/TutorialConstants.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/match/TierSelectorTemplates.h"
#include "windows/menus/AccountWindowTemplates.h"
#include "windows/menus/LanguagePopup.h"
#include "windows/menus/MenuWindowTemplates.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/SettingsPopup.h"
#include "windows/profile/ProfileWindow.h"
#include "windows/profile/ProfileWindowTemplates.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/LocalizationKeys.h"
#include "windowscore/ProductLocalizationUtils.h"
#include "windowscore/Window.h"

namespace {

using nlohmann::json;

// The files of content/, read as plain JSON.
class BundledContent {
public:
    // The instance is built on first use and shared by the tests of the process, so a file is read
    // and parsed once however many tests ask for it.
    static const BundledContent& Get() {
        static const BundledContent content;
        return content;
    }

    // The rows of Configurations/table_<name>.json.
    [[nodiscard]] const json& Table(const std::string& name) const {
        // A missing or malformed file comes back as JSON null, which iterates as an empty list. A
        // loop over such a table runs zero times and checks nothing, so tests that loop need a
        // separate check that something was found.
        return Cached("Configurations/table_" + name + ".json");
    }
    // The document of DataAssets/<name>.json.
    [[nodiscard]] const json& DataAsset(const std::string& name) const {
        // For a missing file the returned value is null, and at() on null throws. Callers that
        // want a readable failure check is_object() first.
        return Cached("DataAssets/" + name + ".json");
    }
    [[nodiscard]] const json& Resource(const std::string& name) const {
        return Cached("Resources/" + name + ".json");
    }
    // Every bundled language's texts by code (the codes of the Languages table).
    [[nodiscard]] std::map<std::string, const json*> Languages() const {
        // The pointers lead into the cache of this object and stay valid for the rest of the
        // process. A missing text file gives a pointer to a JSON null and not a null pointer, so
        // callers test the document and not the pointer. A code listed twice appears once.
        std::map<std::string, const json*> texts;
        for (const json& row : Table("Languages")) {
            const std::string code = row.at("language_code").get<std::string>();
            // The file name is composed from the code: a row with the code "en" is looked up as
            // Localization/en_text.json.
            texts[code] = &Cached("Localization/" + code + "_text.json");
        }
        return texts;
    }

    // The first row of `table` whose `column` is `value`; null when none is.
    [[nodiscard]] const json* Row(const std::string& table, const std::string& column,
                                  const std::string& value) const {
        // Scans from the top, so with duplicate rows the first one wins. Rows without the column,
        // or with something other than a string in it, are passed over; a numeric id is never
        // matched. The returned pointer refers to the cached table and must not be freed.
        for (const json& row : Table(table)) {
            if (row.contains(column) && row.at(column).is_string() &&
                row.at(column).get<std::string>() == value) {
                return &row;
            }
        }
        return nullptr;
    }
    // The (product, property) -> value rows of a bundle or a cost.
    [[nodiscard]] std::map<std::pair<std::string, std::string>, std::int64_t> Values(
        const std::string& table, const std::string& column, const std::string& name) const {
        // A row with product "coin", property "amount" and value 100 becomes the entry {coin,
        // amount} -> 100. The map is empty both when the name is unknown and when it has no rows,
        // so an empty result alone does not prove that the bundle or cost exists.
        std::map<std::pair<std::string, std::string>, std::int64_t> values;
        for (const json& row : Table(table)) {
            // Unlike Row, this reads the column with at(), so a row lacking it throws and fails
            // the test.
            if (row.at(column).get<std::string>() != name) continue;
            // Two rows for the same product and property collapse into one entry holding the later
            // value. The size of the map therefore counts distinct pairs and not rows.
            values[{row.at("product_name").get<std::string>(), row.at("property_name").get<std::string>()}] =
                row.at("value").get<std::int64_t>();
        }
        return values;
    }

private:
    BundledContent() = default;

    // Const for its callers, though it fills the mutable cache on a first request. Nothing locks
    // the cache, so calls belong on one thread.
    const json& Cached(const std::string& relative) const {
        auto it = files_.find(relative);
        if (it != files_.end()) return it->second;
        std::ifstream stream(std::filesystem::path(CORVA_CONTENT_DIR) / relative);
        // With exceptions switched off, a syntax error yields a discarded value instead of a
        // throw. It is turned into null on the next line, so that a broken file and an absent one
        // look the same to callers.
        json parsed = stream ? json::parse(stream, nullptr, false) : json();
        if (parsed.is_discarded()) parsed = json();
        // Failures are stored too, so a missing file is not looked for again. The reference points
        // at the stored element and not at the local value, which has been moved from.
        return files_.emplace(relative, std::move(parsed)).first->second;
    }

    // A std::map keeps its elements in place when others are added. The references and pointers
    // handed out by Table, Row and Languages rely on that; a container that moves its elements
    // would leave them dangling.
    mutable std::map<std::string, json> files_;
};

const BundledContent& Content() { return BundledContent::Get(); }

// What a player would see for `key`: the languages whose text is missing or empty.
std::vector<std::string> LanguagesWithout(const std::string& key) {
    std::vector<std::string> without;
    // With no languages at all the loop does not run and every key seems complete. The test of the
    // Languages table is what catches that case.
    for (const auto& [code, texts] : Content().Languages()) {
        // The order matters: contains and at are reached only for a real object, so a language
        // whose file is missing counts as lacking the text instead of throwing.
        if (!texts->is_object() || !texts->contains(key) || !texts->at(key).is_string() ||
            texts->at(key).get<std::string>().empty()) {
            without.push_back(code);
        }
    }
    return without;
}

// Puts the separator only in front of later parts: {"en", "fr"} gives "en, fr", and an empty list
// gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

// A macro and not a function, so a failure is reported at the line of the test that used it. The
// key expression is evaluated once into a local, and the do/while makes the whole a single
// statement that can follow an if without braces. The check is non-fatal, so a loop goes on to the
// remaining keys.
#define EXPECT_TEXT_IN_EVERY_LANGUAGE(key)                                                              \
    do {                                                                                                \
        const std::string contractKey = (key);                                                          \
        const std::vector<std::string> without = LanguagesWithout(contractKey);                         \
        EXPECT_TRUE(without.empty()) << "\"" << contractKey << "\" has no text in " << Joined(without); \
    } while (false)

// The key of the game's key table that the table gives the constant `name`.
std::string KeyNamed(std::string_view name) {
    using Corvalis::UI::LocalizationKeys;
    // Names() and All() run in parallel: the name at index i belongs to the key at index i. What
    // is returned is the text key, not the constant's name. An unknown name gives an empty string,
    // which callers have to check before looking up a text.
    for (std::size_t i = 0; i < LocalizationKeys::Count; ++i) {
        if (LocalizationKeys::Names()[i] == name) return LocalizationKeys::All()[i].Key();
    }
    return {};
}

TEST(ContentContract, TheLanguagesTableNamesTheBundledLanguages) {
    const auto languages = Content().Languages();
    // Without this, an absent or empty Languages table would let this test, and the text checks
    // built on Languages(), pass without looking at anything.
    ASSERT_FALSE(languages.empty());
    for (const auto& [code, texts] : languages) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(texts->is_object() && !texts->empty()) << code << "_text.json is missing or empty";
    }
}

// ---- wallet transactions -------------------------------------------------------

TEST(ContentContract, EachSetBreakConsumableCanBeBoughtAndUsed) {
    using Corvalis::Match::ConsumableService;
    using Corvalis::Match::CorvaProduct;
    // Each id is followed through the tables: the product, the transaction that buys it, the
    // bundle and cost that transaction names, then the same for using it.
    for (const char* id : {ConsumableService::SetBreakDrinkId, ConsumableService::SetBreakSnackId}) {
        SCOPED_TRACE(id);
        const CorvaProduct product{id};
        const json* item = Content().Row("qbx.products", "name", id);
        ASSERT_NE(item, nullptr) << "no wallet product " << id;
        EXPECT_EQ(item->at("type"), "consumable");

        const std::string buy = ConsumableService::GetPurchaseConsumableTransactionId(product);
        // A transaction holds no amounts itself. It names a bundle, which is what the player gets,
        // and a cost, which is what the player pays; the figures are found under those two names.
        const json* purchase = Content().Row("qbx.transactions", "name", buy);
        ASSERT_NE(purchase, nullptr) << "no transaction " << buy;
        const auto gives =
            Content().Values("qbx.bundle_products", "bundle_name", purchase->at("bundle_name"));
        // Comparing the whole map also rules out extras: a second product in the bundle, or two
        // units instead of one, would fail.
        EXPECT_EQ(gives, (std::map<std::pair<std::string, std::string>, std::int64_t>{{{id, "amount"}, 1}}))
            << buy << " gives one unit";
        const auto price = Content().Values("qbx.products_costs", "cost_name", purchase->at("cost_name"));
        // Fatal, because the lines below dereference begin(), which is valid only when there is an
        // entry.
        ASSERT_EQ(price.size(), 1u) << buy << " costs one currency";
        EXPECT_TRUE(price.begin()->first.first == "coin" || price.begin()->first.first == "gem");
        EXPECT_GT(price.begin()->second, 0);

        const std::string use = ConsumableService::GetUseConsumableTransactionId(product);
        const json* spend = Content().Row("qbx.transactions", "name", use);
        ASSERT_NE(spend, nullptr) << "no transaction " << use;
        // Using is buying turned round: the cost is one unit of the consumable itself, and the
        // bundle gives nothing back.
        EXPECT_EQ(Content().Values("qbx.products_costs", "cost_name", spend->at("cost_name")),
                  (std::map<std::pair<std::string, std::string>, std::int64_t>{{{id, "amount"}, 1}}))
            << use << " takes one unit";
        EXPECT_TRUE(Content().Values("qbx.bundle_products", "bundle_name", spend->at("bundle_name")).empty());

        const json* effect = Content().Row("ConsumablesInfo", "product_name", id);
        ASSERT_NE(effect, nullptr) << "no ConsumablesInfo row";
        // An effect of zero would let the player spend the item for nothing.
        EXPECT_GT(effect->at("effect_amount").get<double>(), 0);
        EXPECT_TEXT_IN_EVERY_LANGUAGE(id);
    }
}

TEST(ContentContract, EachTierHasItsRulesAndAnEntryFeeInCoins) {
    const json& tiers = Content().Table("CorvaTierInfo");
    // An empty table would make the loop, and with it the whole test, pass without a check.
    ASSERT_FALSE(tiers.empty());
    for (const json& tier : tiers) {
        const std::string id = tier.at("id");
        SCOPED_TRACE(id);
        const json* info = Content().Row("TierInfo", "id", id);
        ASSERT_NE(info, nullptr) << "no TierInfo row";
        EXPECT_NE(Content().Row("GameplayTierSettings", "id", id), nullptr) << "no GameplayTierSettings row";
        // The entry fee is the name of a transaction and not a number, so the amount has to be
        // followed through that transaction's cost.
        const std::string fee = info->at("entryFee");
        const json* transaction = Content().Row("qbx.transactions", "name", fee);
        ASSERT_NE(transaction, nullptr) << "no entry-fee transaction " << fee;
        const auto price = Content().Values("qbx.products_costs", "cost_name", transaction->at("cost_name"));
        ASSERT_EQ(price.size(), 1u);
        // The pair is compared whole, so a fee in gems, or in another property of coins, fails
        // even if the amount is right.
        EXPECT_EQ(price.begin()->first, (std::pair<std::string, std::string>{"coin", "amount"}));
        EXPECT_GT(price.begin()->second, 0);

        // The win-streak records, the tier's name and its highest-tier caption.
        using Corvalis::Services::WinStreakUpdater;
        // The settings keys are composed from the tier id and a fixed suffix. A new tier therefore
        // needs its own two rows in UserSettings, besides its three texts.
        EXPECT_NE(Content().Row("UserSettings", "key", id + WinStreakUpdater::StreakSuffix), nullptr);
        EXPECT_NE(Content().Row("UserSettings", "key", id + WinStreakUpdater::PlayedSuffix), nullptr);
        EXPECT_TEXT_IN_EVERY_LANGUAGE(id);
        EXPECT_TEXT_IN_EVERY_LANGUAGE(Corvalis::UI::PlayerProfileStatsPanel::HighestTierKeyPrefix + id);
        EXPECT_TEXT_IN_EVERY_LANGUAGE(Corvalis::Characters::UI::CardsBar::TierLockKeyPrefix + id);
    }
    // These two keys are shared by all tiers and carry no tier id, so they are checked once,
    // outside the loop.
    for (const char* key : {Corvalis::Services::WinStreakUpdater::CurrentDailyDecreaseKey,
                            Corvalis::Services::WinStreakUpdater::LastUpdateTimeKey}) {
        EXPECT_NE(Content().Row("UserSettings", "key", key), nullptr) << key;
    }
}

// Every character and piece of equipment levels up through the transaction
// of each level up to its maximum (the first one unlocks it).
TEST(ContentContract, EachCollectionItemHasAnUpgradeTransactionForEveryLevelUpToItsMaximum) {
    using Corvalis::Characters::UpgradeManager;
    std::vector<std::string> items;
    // Characters and equipment sit in two tables but are upgraded through the same kind of
    // transaction, so their names go into one list.
    for (const char* table : {"CharacterInfo", "EquipmentsInfo"}) {
        for (const json& row : Content().Table(table))
            items.push_back(row.at("productName").get<std::string>());
    }
    ASSERT_FALSE(items.empty());
    for (const std::string& item : items) {
        SCOPED_TRACE(item);
        // Fatal, because the maximum is read through this pointer. The first item without a row
        // ends the test, and later items are not looked at.
        const json* maximum = Content().Row("CharactersMaxUpgradeLevels", "product_name", item);
        ASSERT_NE(maximum, nullptr) << "no maximum level for " << item;
        const int levels = maximum->at("max_upgrade_level").get<int>();
        EXPECT_GT(levels, 0);
        // Counts from 1 and includes the maximum: an item with a maximum of 3 needs the
        // transactions for levels 1, 2 and 3. The check inside is non-fatal, so one run lists the
        // gaps of an item together.
        for (int level = 1; level <= levels; ++level) {
            const std::string id = UpgradeManager::GetTransactionID(item, level);
            const json* transaction = Content().Row("qbx.transactions", "name", id);
            EXPECT_NE(transaction, nullptr) << "no transaction " << id;
        }
    }
}

// ---- table rows looked up by key ---------------------------------------------

TEST(ContentContract, EveryVideoOfTheRewardedCyclePaysAtEveryLevelAndHasItsIcon) {
    using Corvalis::Ads::AdsRewardCalculator;
    const std::string action = AdsRewardCalculator::CyclicVideoAdsActionId;
    // Collects the video numbers from the three reward tables together, since a video may be paid
    // from any of them. The set is ordered, so its last element is the highest number.
    std::set<std::int64_t> indices;
    for (const char* table :
         {"ProgressiveAdsProductRewards", "ProgressiveAdsGachaRewards", "ProgressiveAdsCardsRewards"}) {
        for (const json& row : Content().Table(table)) {
            if (row.at("action_id") == action) indices.insert(row.at("video_index").get<std::int64_t>());
        }
    }
    // Also guards the loop below, which dereferences rbegin() and needs at least one element.
    ASSERT_FALSE(indices.empty()) << "no rewarded video of " << action;
    std::set<std::string> icons;
    // Icons are matched by the product id inside the item's data, not by the item's identifier.
    for (const json& item : Content().DataAsset(Corvalis::Ads::ProgressiveAdsIcons::TypeName).at("items")) {
        icons.insert(item.at("data").at("productId").get<std::string>());
    }
    const json& levels = Content().Table("LevelProgression");
    ASSERT_FALSE(levels.empty());
    // The cycle runs its videos from index 0 without a gap.
    for (std::int64_t index = 0; index <= *indices.rbegin(); ++index) {
        SCOPED_TRACE("video " + std::to_string(index));
        std::set<std::string> keys;
        // Pack and card rows are read without a level range, so a single one of them covers the
        // video for every level. Product rows have to be matched level by level.
        bool packOrCards = false;
        for (const json& row : Content().Table("ProgressiveAdsGachaRewards")) {
            if (row.at("action_id") == action && row.at("video_index") == index) {
                packOrCards = true;
                // A pack is shown with the icon of its own type, while card rewards share the one
                // icon "cards" whatever cards they give.
                keys.insert(row.at("pack_type").get<std::string>());
            }
        }
        for (const json& row : Content().Table("ProgressiveAdsCardsRewards")) {
            if (row.at("action_id") == action && row.at("video_index") == index) {
                packOrCards = true;
                keys.insert("cards");
            }
        }
        // Takes the levels from the progression table, so a level added there must be covered by
        // the reward ranges too.
        for (const json& level : levels) {
            const std::int64_t number = level.at("level").get<std::int64_t>();
            bool product = false;
            for (const json& row : Content().Table("ProgressiveAdsProductRewards")) {
                if (row.at("action_id") != action || row.at("video_index") != index) continue;
                // Both ends of the range are included: a row from 1 to 10 pays at level 10 and not
                // at 11. Two neighbouring rows that end at 10 and start at 12 would leave level 11
                // unpaid.
                if (row.at("level_min").get<std::int64_t>() > number ||
                    number > row.at("level_max").get<std::int64_t>()) {
                    continue;
                }
                product = true;
                const std::string paid = row.at("product");
                EXPECT_NE(Content().Row("qbx.products", "name", paid), nullptr) << paid;
                // Coins have a separate icon for each video, so coins paid by video 1 need the
                // icon "coin1". Other products use their plain name for any video.
                keys.insert(paid == "coin" ? paid + std::to_string(index) : paid);
            }
            EXPECT_TRUE(product || packOrCards) << "nothing paid at level " << number;
        }
        // The keys were gathered in a set across all levels, so a missing icon is reported once
        // for the video and not once for each level.
        for (const std::string& key : keys) EXPECT_TRUE(icons.count(key)) << "no reward icon " << key;
    }
}

TEST(ContentContract, TheRowsTheServicesReadByIdExist) {
    // Each case names a table, the column that holds its key, and the id. The column differs
    // between tables, so it has to be given with each case.
    const struct {
        const char* table;
        const char* column;
        std::string id;
    } cases[] = {
        {"RewardTokenClaimSettings", "id", Corvalis::Services::RewardTokenClaimConstantTimeCounter::RowId},
        {"RewardTokenClaimSettings", "id", Corvalis::Services::RewardTokenClaimExponentialTimeCounter::RowId},
        {"BotTierSettings", "tierId", Corvalis::Match::BotMatcher::FtueSettingsKey},
        {"NotificationsList", "messageId",
         Orvex::Notifications::CorvaNotificationsManager::NotificationPackIdPrefix},
        {"NotificationsList", "messageId",
         Orvex::Notifications::CorvaNotificationsManager::NotificationForgotToUnlockPack},
        {"NotificationsList", "messageId",
         Orvex::Notifications::CorvaNotificationsManager::NotificationFreeCoinsReady},
        {"NotificationsList", "messageId",
         Orvex::Notifications::CorvaNotificationsManager::NotificationFreeCoinsIdForgot},
        {"NotificationsList", "messageId",
         Orvex::Notifications::CorvaNotificationsManager::NotificationPromotionsTemplateId},
        {"UserSettings", "key", Corvalis::Services::RewardTokenClaimManager::CharacterIdSetting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.id);
        const json* row = Content().Row(c.table, c.column, c.id);
        ASSERT_NE(row, nullptr) << "no row " << c.id << " in " << c.table;
        // Notification rows hold text keys, not texts, in these three columns. The other tables in
        // the list have no such columns, and reading them there would throw.
        if (std::string_view(c.table) == "NotificationsList") {
            for (const char* column : {"text", "androidTitle", "androidSummaryText"}) {
                EXPECT_TEXT_IN_EVERY_LANGUAGE(row->at(column).get<std::string>());
            }
        }
    }
    // Retention notifications are known to the code by a prefix only, so there is no full id to
    // look up; one row starting with the prefix is enough.
    bool retention = false;
    for (const json& row : Content().Table("NotificationsList")) {
        // rfind with position 0 can match only at the very start, which makes the comparison with
        // 0 a test for the prefix. The comparison binds tighter than |=, so the flag takes in its
        // result and stays true once set.
        retention |=
            row.at("messageId")
                .get<std::string>()
                .rfind(Orvex::Notifications::CorvaNotificationsManager::NotificationRetentionIdPrefix, 0) ==
            0;
    }
    EXPECT_TRUE(retention) << "no retention notification";
}

TEST(ContentContract, EachCardPackSlotHasItsSpeedUpVideo) {
    using Orvex::Gacha::CorvaGachaService;
    // Slots count from 1; the card-pack screen shows SlotViewCount of them.
    for (std::int32_t slot = 1; slot <= Corvalis::UI::CardPackScreenTemplates::SlotViewCount; ++slot) {
        std::string action = CorvaGachaService::AccelerationActionIdFormat;
        // Swaps the three characters "{0}" for the slot number, so a format such as "slot_{0}"
        // becomes "slot_1". If the format lost its placeholder, find would return npos and replace
        // would throw, which fails the test.
        action.replace(action.find("{0}"), 3, std::to_string(slot));
        SCOPED_TRACE(action);
        const json* row = Content().Row("RewardedAdsAcceleration", "action_id", action);
        ASSERT_NE(row, nullptr);
        // The number in the row must agree with the one in the action id; a copied row with only
        // its id changed is caught here.
        EXPECT_EQ(row->at("slot_index").get<std::int32_t>(), slot);
        EXPECT_GT(row->at("acceleration_secs").get<double>(), 0);
    }
}

// ---- window and popup texts --------------------------------------------------

TEST(ContentContract, TheStandardPopupsHaveTheirTextsInEveryLanguage) {
    using Corvalis::States::StandardPopup;
    for (StandardPopup popup :
         {StandardPopup::ConnectionError, StandardPopup::Reconnect, StandardPopup::LoggedInElsewhere,
          StandardPopup::ForceUpgrade, StandardPopup::UserInDeletion}) {
        // The popup gives the names of constants in the key table, not the text keys themselves.
        // KeyNamed makes the step from one to the other before the languages are searched.
        const auto text = Corvalis::States::StandardPopupTextOf(popup);
        for (std::string_view name : {text.Title, text.Body, text.Button}) {
            SCOPED_TRACE(std::string(name));
            const std::string key = KeyNamed(name);
            // An empty key would only produce a confusing report of missing texts, so an unknown
            // name stops the test here with its own message.
            ASSERT_FALSE(key.empty()) << "the key table has no " << name;
            EXPECT_TEXT_IN_EVERY_LANGUAGE(key);
        }
    }
}

// Two lists are checked in the same way. The first takes entries from the shared key table; the
// second takes keys that individual windows, presenters and services hold as constants of their
// own. A caption that should be covered goes into the list that matches where its key is defined.
TEST(ContentContract, TheKeysTheWindowsShowHaveTextsInEveryLanguage) {
    using Keys = Corvalis::UI::LocalizationKeys;
    // The generic popups' keys (GenericPopupUtils) and the windows' captions.
    const Orvex::Localization::LocalizedKey* keys[] = {
        &Keys::GACHA_ERROR_TITLE(),
        &Keys::GACHA_ERROR_BODY(),
        &Keys::FREE_COINS_ERROR_TITLE(),
        &Keys::FREE_COINS_ERROR_BODY(),
        &Keys::NOT_ENOUGH_FUNDS(),
        &Keys::NOT_ENOUGH_COINS_TITLE(),
        &Keys::NOT_ENOUGH_GEMS_TITLE(),
        &Keys::SOFT_UPGRADE_BODY(),
        &Keys::AD_NOT_FOUND(),
        &Keys::AD_UNAVAILABLE_TRY_AGAIN(),
        &Keys::EXIT(),
        &Keys::EXIT_CONFIRMATION(),
        &Keys::LEAVE_GAME_CONFIRMATION(),
        &Keys::YES(),
        &Keys::NO(),
        &Keys::CLAIM_LABEL(),
        &Keys::GACHA_PREMIUM_PACK(),
        &Keys::GACHA_UNLOCKING_TAKES(),
        &Keys::GACHA_UNLOCK_IN(),
        &Keys::GEMS(),
        &Keys::LEVELUP_REACHED(),
        &Keys::LEVEL_LABEL(),
        &Keys::LOADING_LABEL(),
        &Keys::MATCH_RESULT_WINNER(),
        &Keys::MATCH_STARTS_IN(),
        &Keys::PRODUCT_TYPE_CHARACTER(),
        &Keys::PRODUCT_TYPE_COINS(),
        &Keys::PRODUCT_TYPE_EQUIPMENT(),
        &Keys::PRODUCT_TYPE_POWER(),
        &Keys::TIER_CARD_FRONT_RULE(),
        &Keys::TIER_CARD_LEVEL(),
        &Keys::WAITING_OPPONENT_LABEL(),
    };
    // The list holds pointers to the entries the accessors return by reference, so the entries
    // themselves are not copied.
    for (const auto* key : keys) {
        SCOPED_TRACE(key->Key());
        EXPECT_TEXT_IN_EVERY_LANGUAGE(key->Key());
    }
    using Corvalis::UI::SettingsPopup;
    const std::string named[] = {
        SettingsPopup::TitleKey,
        SettingsPopup::CreditsTitleKey,
        SettingsPopup::SystemLanguageKey,
        SettingsPopup::LogoutKey,
        SettingsPopup::ConnectFacebookKey,
        SettingsPopup::SignOutAppleKey,
        SettingsPopup::SignInAppleKey,
        Corvalis::UI::LanguagePopup::SystemLanguageKey,
        Corvalis::Services::CorvaSocialLoginErrorResolver::LoginCancelKey,
        Corvalis::Services::CorvaSocialLoginErrorResolver::LoginFailKey,
        Corvalis::Services::CorvaSocialLoginErrorResolver::LoginAlreadyLinkedKey,
        Corvalis::Match::BotMatcher::GuestNameKey,
        Corvalis::Match::HUDSpeechBubble::TieBreakInfoKey,
        Corvalis::Match::EndMatchBanner::YouWinKey,
        Corvalis::Match::EndMatchBanner::OpponentWinsKey,
        Corvalis::Match::AbilityBarPresenter::NoChargesKey,
        Corvalis::Characters::UI::CardsBar::MaxLevelKey,
        Corvalis::Characters::UI::InfoCardWiring::ReachTierKey,
        Corvalis::Commerce::PrizeRoadUIController::CollectedKey,
        Corvalis::Commerce::PrizeRoadUIController::StartsInKey,
        Corvalis::Commerce::PrizeRoadUIController::CollectNowKey,
        Corvalis::Commerce::PrizeRoadUIController::EndsInKey,
    };
    for (const std::string& key : named) {
        SCOPED_TRACE(key);
        EXPECT_TEXT_IN_EVERY_LANGUAGE(key);
    }
}

// A reward card shows a product by its wallet name, and coins and gems in
// other amounts than one by that name and the plural suffix.
TEST(ContentContract, EveryProductABundleGivesHasItsRewardCardName) {
    // Many bundles give the same product; the set leaves each name to be checked once.
    std::set<std::string> given;
    for (const json& row : Content().Table("qbx.bundle_products")) {
        given.insert(row.at("product_name").get<std::string>());
    }
    ASSERT_FALSE(given.empty());
    for (const std::string& product : given) {
        SCOPED_TRACE(product);
        EXPECT_TEXT_IN_EVERY_LANGUAGE(product);
        // Only these two products have a plural form here. Another product shown under a plural
        // name would need adding to this condition as well as a text.
        if (product == "coin" || product == "gem") {
            EXPECT_TEXT_IN_EVERY_LANGUAGE(product +
                                          Orvex::Corvalis::RewardCard::RewardCardDisplayBase::PluralSuffix);
        }
    }
}

TEST(ContentContract, EachGenericPopupSkinHasItsTexts) {
    using Corvalis::UI::GenericPopupSkin;
    const json& skins = Content().DataAsset(Corvalis::UI::GenericPopupSkins::TypeName);
    for (const char* id : {GenericPopupSkin::AskPermissionIdentifier, GenericPopupSkin::RevokeIdentifier,
                           GenericPopupSkin::GenericErrorIdentifier, GenericPopupSkin::PreReviewIdentifier}) {
        SCOPED_TRACE(id);
        const json* skin = nullptr;
        // Remembers the address of the matching item inside the cached document, which stays valid
        // after the loop. If an identifier occurred twice, the last item would be the one checked.
        for (const json& item : skins.at("items")) {
            if (item.at("identifier") == id) skin = &item;
        }
        ASSERT_NE(skin, nullptr);
        for (const char* field : {"TitleText", "BodyText", "ConfirmButtonText", "CancelButtonText"}) {
            // A field that is absent reads as an empty string. A skin may leave out a text, for
            // instance a cancel button it does not show, so an empty key is passed over and only a
            // key that is given must have its texts.
            const std::string key = skin->at("data").value(field, std::string());
            if (!key.empty()) EXPECT_TEXT_IN_EVERY_LANGUAGE(key);
        }
    }
}

// A card names its rarity under the rarity's text: each rarity the reward
// cards carry and each one a product is given.
TEST(ContentContract, EachRarityACardShowsHasItsTextInEveryLanguage) {
    // Both sources are needed: a rarity may be defined for the reward cards without any product
    // using it, and a product row may name one that the cards do not define.
    std::set<std::string> rarities;
    for (const json& item : Content().DataAsset("RewardCardRarities").at("items"))
        rarities.insert(item.at("name").get<std::string>());
    for (const json& row : Content().Table("ProductsExtension")) {
        // The rarity is optional in this table, so rows without one, or with null in its place,
        // are left out.
        if (row.contains("rarity") && row.at("rarity").is_string())
            rarities.insert(row.at("rarity").get<std::string>());
    }
    ASSERT_FALSE(rarities.empty());
    for (const std::string& rarity : rarities) {
        SCOPED_TRACE(rarity);
        // The text key is derived by the same function the game uses, so a change to how it
        // composes the key is followed here without touching the test.
        EXPECT_TEXT_IN_EVERY_LANGUAGE(Corvalis::UI::ProductLocalizationUtils::RarityKey(rarity));
    }
}

// ---- tutorials ---------------------------------------------------------------

TEST(ContentContract, EachBundledTutorialIsOneTheCodeKnowsWithItsCompletionSetting) {
    using Corvalis::Tutorial::TutorialConstants;
    // If the resource is missing, at() throws on the null document and the test fails here.
    const json& sequences = Content().Resource("TutorialSequences").at("data").at("tutorials");
    std::set<std::string> bundled;
    for (const json& sequence : sequences) {
        const std::string name = sequence.at("tutorialId");
        SCOPED_TRACE(name);
        // Only whether the name parses matters; the id is an output the call needs and is not
        // looked at afterwards.
        TutorialConstants::TutorialId id{};
        EXPECT_TRUE(TutorialConstants::TryParse(name, id)) << "no tutorial id " << name;
        // insert reports false in its second member when the name was already there, which is how
        // a duplicate shows.
        EXPECT_TRUE(bundled.insert(name).second) << name << " is bundled twice";
    }
    // The tutorial match plays the controls and serve lessons.
    for (const char* name : {"Control", "Serve"}) EXPECT_TRUE(bundled.count(name)) << name;
    // Goes the other way, from the code to the content: every tutorial the code knows needs its
    // setting, even one that has no bundled sequence.
    for (const auto& row : TutorialConstants::tutorials()) {
        SCOPED_TRACE(row.GetTutorialId());
        const json* setting = Content().Row("UserSettings", "key", row.GetTutorialId());
        ASSERT_NE(setting, nullptr) << "no completion setting";
        // The default is stored as text, so a row holding the number 0 would not be equal to "0"
        // and would fail.
        EXPECT_EQ(setting->at("default_value"), "0");
    }
}

// ---- data assets by identifier -----------------------------------------------

TEST(ContentContract, EveryDataAssetTheCodeNamesByIdentifierIsBundled) {
    namespace Cfg = Corvalis::Configuration;
    namespace Ch = Corvalis::Characters;
    // The pairs are written out one by one, because the identifiers are separate constants with
    // nothing to iterate over. A new constant is covered only once it is added here.
    const struct {
        const char* collection;
        const char* identifier;
    } cases[] = {
        {Cfg::KillSwitches::TypeName, Cfg::Feature::GdprIdentifier},
        {Cfg::KillSwitches::TypeName, Cfg::Feature::GachaIdentifier},
        {Cfg::KillSwitches::TypeName, Cfg::Feature::ProgressiveAdsIdentifier},
        {Cfg::KillSwitches::TypeName, Cfg::Feature::InterstitialsIdentifier},
        {Cfg::KillSwitches::TypeName, Cfg::Feature::LocalisationIdentifier},
        {Cfg::AssetLocator::TypeName, Cfg::LocatedObject::RewardCardDisplayTemplateIdentifier},
        {Cfg::AssetLocator::TypeName, Cfg::LocatedObject::BuildNumberIdentifier},
        {Cfg::ScriptableStrings::TypeName, Cfg::ScriptableString::ProfilePicIdentifier},
        {Cfg::ScriptableStrings::TypeName, Cfg::ScriptableString::RatePopUpAppleUrlIdentifier},
        {Cfg::DailyDealsIconPresets::TypeName, Cfg::DailyDealsIconPreset::EquipmentIdentifier},
        {Cfg::DailyDealsIconPresets::TypeName, Cfg::DailyDealsIconPreset::CharacterIdentifier},
        {Cfg::DailyDealsIconPresets::TypeName, Cfg::DailyDealsIconPreset::PowerIdentifier},
        {Cfg::DailyDealsIconPresets::TypeName, Cfg::DailyDealsIconPreset::CurrencyIdentifier},
        {Ch::CharacterRarities::TypeName, Ch::CharacterRarity::CommonIdentifier},
        {Ch::CharacterRarities::TypeName, Ch::CharacterRarity::RareIdentifier},
        {Ch::CharacterRarities::TypeName, Ch::CharacterRarity::EpicIdentifier},
        {Ch::CharacterRarities::TypeName, Ch::CharacterRarity::LegendaryIdentifier},
        {Ch::RewardCardRarities::TypeName, Ch::RewardCardRarity::CommonIdentifier},
        {Ch::RewardCardRarities::TypeName, Ch::RewardCardRarity::RareIdentifier},
        {Ch::RewardCardRarities::TypeName, Ch::RewardCardRarity::EpicIdentifier},
        {Ch::RewardCardRarities::TypeName, Ch::RewardCardRarity::LegendaryIdentifier},
        {Ch::CharactersStatsCollection::TypeName, Ch::CharacterStats::SpeedStatsIdentifier},
        {Ch::CharactersStatsCollection::TypeName, Ch::CharacterStats::JumpStatsIdentifier},
        {Ch::CharactersStatsCollection::TypeName, Ch::CharacterStats::ForceStatsIdentifier},
        {Ch::CharactersStatsCollection::TypeName, Ch::CharacterStats::SkillStatsIdentifier},
        {Ch::CharactersStatsCollection::TypeName, Ch::CharacterStats::StaminaStatsIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::BasicIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::SilverIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::GoldIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::UltraIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::SuperIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::MegaIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::FreeIdentifier},
        {Orvex::Gacha::GachaPackVisuals::TypeName, Orvex::Gacha::GachaPackVisual::CrownIdentifier},
        {Orvex::Gacha::GachaPacks::TypeName, Orvex::Gacha::GachaPack::PackPremiumSuperIdentifier},
        {Orvex::Gacha::GachaPacks::TypeName, Orvex::Gacha::GachaPack::PackPremiumMegaIdentifier},
        {Orvex::Gacha::GachaPacks::TypeName, Orvex::Gacha::GachaPack::PackPremiumUltraIdentifier},
        {Orvex::Gacha::GachaPacks::TypeName, Orvex::Gacha::GachaPack::PackPremiumSuperSmallIdentifier},
        {Orvex::Gacha::GachaPacks::TypeName, Orvex::Gacha::GachaPack::PackPremiumMegaSmallIdentifier},
        {Orvex::Gacha::GachaPacks::TypeName, Orvex::Gacha::GachaPack::PackPremiumUltraSmallIdentifier},
        {Orvex::Gacha::GachaPacks::TypeName, Orvex::Gacha::GachaPack::PackCrownIdentifier},
        {Corvalis::Ads::ProgressiveAdsIcons::TypeName, Corvalis::Ads::ProgressiveAdsIcon::Coin0Identifier},
        {Corvalis::Ads::ProgressiveAdsIcons::TypeName, Corvalis::Ads::ProgressiveAdsIcon::Coin1Identifier},
        {Corvalis::Ads::ProgressiveAdsIcons::TypeName, Corvalis::Ads::ProgressiveAdsIcon::GemIdentifier},
        {Corvalis::Ads::ProgressiveAdsIcons::TypeName, Corvalis::Ads::ProgressiveAdsIcon::BasicIdentifier},
        {Corvalis::Ads::ProgressiveAdsIcons::TypeName, Corvalis::Ads::ProgressiveAdsIcon::SuperIdentifier},
        {Corvalis::Ads::ProgressiveAdsIcons::TypeName, Corvalis::Ads::ProgressiveAdsIcon::GoldIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName, Corvalis::Match::InGameMessage::FoulIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName,
         Corvalis::Match::InGameMessage::SetPointIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName,
         Corvalis::Match::InGameMessage::MatchPointIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName,
         Corvalis::Match::InGameMessage::SetBreakIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName, Corvalis::Match::InGameMessage::SetNIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName,
         Corvalis::Match::InGameMessage::MatchRuleIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName,
         Corvalis::Match::InGameMessage::OpponentWinsIdentifier},
        {Corvalis::Match::InGameMessageCollection::TypeName,
         Corvalis::Match::InGameMessage::YouWinIdentifier},
        {Corvalis::Match::GameModes::TypeName, Corvalis::Match::GameMode::NormalModeIdentifier},
        {Corvalis::Match::GameModes::TypeName, Corvalis::Match::GameMode::TutorialIdentifier},
        {Corvalis::Match::GameModes::TypeName, Corvalis::Match::GameMode::SinglePlayerIdentifier},
        {Corvalis::Match::GameModes::TypeName, Corvalis::Match::GameMode::SingleplayerModeTutorialIdentifier},
        {Corvalis::Match::GameModes::TypeName, Corvalis::Match::GameMode::MirrorSinglePlayerIdentifier},
        {Corvalis::Match::GameModes::TypeName, Corvalis::Match::GameMode::MultiPlayerIdentifier},
        {Corvalis::Match::GameModes::TypeName, Corvalis::Match::GameMode::SingleDeviceIdentifier},
        {Corvalis::UI::GenericPopupSkins::TypeName, Corvalis::UI::GenericPopupSkin::AskPermissionIdentifier},
        {Corvalis::UI::GenericPopupSkins::TypeName, Corvalis::UI::GenericPopupSkin::RevokeIdentifier},
        {Corvalis::UI::GenericPopupSkins::TypeName, Corvalis::UI::GenericPopupSkin::GenericErrorIdentifier},
        {Corvalis::UI::GenericPopupSkins::TypeName, Corvalis::UI::GenericPopupSkin::PreReviewIdentifier},
        {AbilitySystem::AbilityDataCollection::TypeName, AbilitySystem::AbilityData::SpeedAbilityIdentifier},
        {AbilitySystem::AbilityDataCollection::TypeName, AbilitySystem::AbilityData::SmashAbilityIdentifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.collection) + " " + c.identifier);
        const json& document = Content().DataAsset(c.collection);
        // Fatal, since the next lookup would throw on a null document. A missing collection
        // therefore ends the test, while a missing item below is only noted and the remaining
        // cases still run.
        ASSERT_TRUE(document.is_object()) << "no data asset " << c.collection;
        bool found = false;
        // The flag gathers over all items; an identifier present more than once passes just as one
        // present once.
        for (const json& item : document.at("items")) found |= item.at("identifier") == c.identifier;
        EXPECT_TRUE(found) << "no item " << c.identifier;
    }
}

TEST(ContentContract, EveryWindowTemplateTheCodeOpensHasItsRegistryEntry) {
    using namespace Corvalis::UI;
    // These are the ids the code opens windows by. They are compared with the template ids in the
    // registry's data, not with the identifiers of its items.
    const std::string ids[] = {
        GameWindowTemplates::GenericPopupId,
        GameWindowTemplates::GenericPopupWithScrollId,
        GameWindowTemplates::CriticalPopupId,
        GameWindowTemplates::ConnectionLostId,
        GameWindowTemplates::LoadingWindowId,
        GameWindowTemplates::LoadingConfigId,
        GameWindowTemplates::FadeId,
        MenuWindowTemplates::SplashId,
        MenuWindowTemplates::EnvironmentSelectorId,
        MenuWindowTemplates::LanguagePopupId,
        MenuWindowTemplates::SettingsId,
        MenusShopTemplates::ShopId,
        MenusShopTemplates::PromoPopupId,
        MenusShopTemplates::PurchaseCompleteId,
        MenusShopTemplates::PurchasePendingPopupId,
        AccountWindowTemplates::LoginWindowId,
        AccountWindowTemplates::LoginConflictPopupId,
        AccountWindowTemplates::AuthenticationPopupId,
        AccountWindowTemplates::AccountDeletionPopupId,
        ProfileWindowTemplates::LevelUpId,
        ProfileWindowTemplates::ProfileId,
        MatchWindowTemplates::SetBreakId,
        MatchWindowTemplates::MatchMakingId,
        MatchWindowTemplates::MatchId,
        MatchWindowTemplates::MatchBackgroundId,
        MatchWindowTemplates::TutorialMatchId,
        MenuAndResultTemplates::MainMenuId,
        MenuAndResultTemplates::MatchResultId,
        TierSelectorTemplates::WindowId,
        CardPackScreenTemplates::VictoryPackPopupId,
        CardPackScreenTemplates::PremiumPackPopupId,
        CardPackScreenTemplates::PopupNoButtonsId,
        CardPackScreenTemplates::OpenPackId,
        Corvalis::DevTools::ReplayWindowTemplates::ReplayId,
    };
    std::set<std::string> registered;
    const json& windows = Content().DataAsset(Windows::TypeName);
    ASSERT_TRUE(windows.is_object());
    // The document carries an identifier of its own beside those of its items, and it has to be
    // the one the code uses for the collection.
    EXPECT_EQ(windows.at("identifier"), Window::CollectionIdentifier);
    for (const json& item : windows.at("items"))
        registered.insert(item.at("data").at("templateGuid").get<std::string>());
    // Checked in one direction only: registry entries that are not in the list above are accepted.
    // The check is non-fatal, so one run names all the missing windows.
    for (const std::string& id : ids) EXPECT_TRUE(registered.count(id)) << "no window entry for " << id;
}

// ---- promotion layouts -----------------------------------------------------------

TEST(ContentContract, EveryLayoutTheBundledCampaignsAddressResolvesToACodeBuiltLayout) {
    namespace fs = std::filesystem;
    using Platform::Assets::NodeTemplate;
    // The locator is made from the catalogue of layouts built in code, so the addresses in the
    // campaign files are checked against what the program can really build.
    const auto locator = Corvalis::Views::PromoLayoutTemplates::Catalog()->CreateLocator();
    // Offers can share a layout; the set has each address resolved once.
    std::set<std::string> addressed;
    for (const auto& campaign : fs::directory_iterator(fs::path(CORVA_CONTENT_DIR) / "Campaigns")) {
        // Loose files beside the campaign folders are ignored. Inside a folder, though, each entry
        // is taken to be an offer, so a stray file there fails the check below.
        if (!campaign.is_directory()) continue;
        for (const auto& file : fs::directory_iterator(campaign.path())) {
            std::ifstream stream(file.path());
            // A syntax error, or a file that cannot be opened, gives a discarded value. That is
            // not an object, so the assertion reports the path instead of letting an exception end
            // the test.
            const json offer = json::parse(stream, nullptr, false);
            ASSERT_TRUE(offer.is_object()) << file.path();
            for (const json& display : offer.at("displayConfigs"))
                addressed.insert(display.at("AssetPath").get<std::string>());
        }
    }
    // Without any address the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(addressed.empty());
    for (const std::string& address : addressed) {
        SCOPED_TRACE(address);
        std::vector<Platform::Assets::LocationPtr> found;
        ASSERT_TRUE(locator->Locate(address, NodeTemplate::TypeName, found)) << "no layout at " << address;
        // Exactly one location is expected: a second one would make it unclear which layout an
        // address means. It also makes found[0] valid for the checks below.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->ProviderId(), Platform::Assets::NodeTemplateProvider::Id);
        // Finding a location shows only that the address is listed. This last step looks up the
        // template behind its internal id, so an entry that leads to no template is caught as
        // well.
        EXPECT_TRUE(Platform::Assets::NodeTemplates::Find(found[0]->InternalId()) != nullptr)
            << "no object template " << found[0]->InternalId();
    }
}

}  // namespace
