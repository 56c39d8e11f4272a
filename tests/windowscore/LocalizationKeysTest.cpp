/*
 * Checks the table of localization keys against the list file it mirrors, then the lookups built
 * on it. The first tests need no services: they compare order, names and identity of the
 * constants, with NameOf as a second opinion on the naming. The LocalizedKeys tests put a fake set
 * of texts behind the keys and check lookup, formatting, and the product type and rarity helpers.
 * A missing text comes back as its key, whereas a product type that no rule covers comes back as
 * no value.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/CoreFixture.h"
#include "support/FakeHudServices.h"
#include "wallet/IBaseEntity.h"
#include "windowscore/LocalizationKeys.h"
#include "windowscore/ProductLocalizationUtils.h"

namespace {

using Corvalis::UI::LocalizationKeys;
using Corvalis::UI::ProductLocalizationUtils;

// The naming rule, written again independently of the generator.
std::string NameOf(const std::string& key) {
    // Each byte gives exactly one character, so a name is as long as its key: "Super Pack" becomes
    // SUPER_PACK and "gacha_popup_speedUp" becomes GACHA_POPUP_SPEEDUP.
    std::string name;
    for (char c : key) {
        // Spelled-out ASCII ranges do not depend on the locale as isalnum would. Bytes outside
        // them, including those of a multi-byte character, become underscores.
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name.push_back(keep ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_');
    }
    return name;
}

TEST(LocalizationKeys, HoldsTheListsKeysInOrderEachOnceUnderTheNamingRule) {
    std::ifstream list(CORVA_KEYS_LIST);
    // Stops here if the list cannot be opened, which would otherwise look like an empty list.
    ASSERT_TRUE(list.good());
    std::vector<std::string> listed;
    for (std::string line; std::getline(list, line);) {
        // Blank lines and lines starting with # are not keys and do not count towards the order.
        if (!line.empty() && line[0] != '#') listed.push_back(line);
    }
    // Both counts must hold before the loop, because it uses one index for the list and for the
    // table. A new key in the list means changing 501 throughout this test.
    ASSERT_EQ(listed.size(), 501u);
    ASSERT_EQ(LocalizationKeys::Count, 501u);

    std::set<std::string> keys;
    // Unique keys do not guarantee unique names, since "Super Pack" and "super_pack" would both
    // give SUPER_PACK. That is why names get a set of their own.
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < LocalizationKeys::Count; ++i) {
        const auto& key = LocalizationKeys::All()[i];
        SCOPED_TRACE(key.Key());
        EXPECT_EQ(key.Key(), listed[i]) << "list order";
        EXPECT_EQ(LocalizationKeys::Names()[i], NameOf(key.Key()));
        EXPECT_EQ(key.TextComponent(), nullptr) << "constants hold only their key";
        keys.insert(key.Key());
        names.insert(LocalizationKeys::Names()[i]);
    }
    EXPECT_EQ(keys.size(), 501u);
    EXPECT_EQ(names.size(), 501u);
    EXPECT_EQ(LocalizationKeys::All().front().Key(), "BunchOfCoins");
    EXPECT_EQ(LocalizationKeys::All().back().Key(), "your_stamina_is_low_ftue_text");
}

TEST(LocalizationKeys, NamesFollowTheRuleOnTheExamples) {
    struct Case {
        const LocalizationKeys::Key& constant;
        const char* key;
    };
    // The compiler already checks that each accessor exists under its name, so the rows need only
    // check which key it holds.
    const Case cases[] = {
        {LocalizationKeys::DELETE_ACCOUNT(), "Delete Account"},
        {LocalizationKeys::BUNCHOFCOINS(), "BunchOfCoins"},
        {LocalizationKeys::GACHA_POPUP_SPEEDUP(), "gacha_popup_speedUp"},
        {LocalizationKeys::TORNEL_BUNDLE_ROME_A_P(), "tornel_bundle_rome_A_P"},
        {LocalizationKeys::SUPER_PACK(), "Super Pack"},
        {LocalizationKeys::LOADING_LABEL(), "loading_label"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.constant.Key(), c.key);
}

TEST(LocalizationKeys, IsBuiltOnceAndEveryUseGivesTheSameConstant) {
    const auto* table = &LocalizationKeys::All();
    EXPECT_EQ(&LocalizationKeys::LOADING_LABEL(), &LocalizationKeys::LOADING_LABEL());
    EXPECT_EQ(table, &LocalizationKeys::All());
    // YES is the third constant from the end, at index 498 of 501. Comparing addresses shows that
    // an accessor refers into the table and does not return a copy.
    EXPECT_EQ(&LocalizationKeys::YES(), &table->back() - 2);
}

// A suite of its own, because googletest does not let TEST and TEST_F share a suite name. The base
// fixture supplies the log that the formatting test counts warnings in.
class LocalizedKeys : public CorvaTest::CoreTest {};

TEST_F(LocalizedKeys, LocalizeReadsTheServiceAndAMissingTextShowsTheKey) {
    // The object is not used again by name: constructing it is what puts these texts behind the
    // keys.
    CorvaTest::FakeLocalization texts({{"loading_label", "Loading..."}, {"level_label", "Level {0} of {1}"}});
    EXPECT_EQ(LocalizationKeys::LOADING_LABEL().Localize(), "Loading...");
    EXPECT_EQ(LocalizationKeys::PLAY_BUTTON().Localize(), "play_button");
    // Placeholders pick arguments by position and the types may be mixed: {0} takes the number 3
    // and {1} the text "ten".
    const Orvex::Localization::FormatArgument args[] = {3, "ten"};
    EXPECT_EQ(LocalizationKeys::LEVEL_LABEL().FormatLocalized(args), "Level 3 of ten");
}

TEST_F(LocalizedKeys, ADownloadedTextThatDoesNotFormatIsShownAsItIs) {
    // Texts are downloaded: a placeholder beyond the arguments, or stray
    // format specifiers, must neither crash nor read past the arguments.
    CorvaTest::FakeLocalization texts({{"level_label", "Level {0} of {3}"}, {"ends_in", "%s%n %x {0"}});
    // With one argument only {0} is valid, so {3} in the first text is out of range.
    const Orvex::Localization::FormatArgument args[] = {3};
    EXPECT_EQ(LocalizationKeys::LEVEL_LABEL().FormatLocalized(args), "Level {0} of {3}");
    EXPECT_EQ(LocalizationKeys::ENDS_IN().FormatLocalized(args), "%s%n %x {0");
    // One warning for each of the two texts that failed to format.
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 2u);
}

// A wallet product of a name and a type.
class Product final : public Orvex::Qbx::IProduct {
public:
    Product(std::string name, Orvex::Qbx::Text type) : name(std::move(name)), type(std::move(type)) {}
    [[nodiscard]] const std::string& Name() const override { return name; }
    [[nodiscard]] const Orvex::Qbx::Text& Type() const override { return type; }
    // The interface returns references, so a product without these values needs a member, none, to
    // refer to.
    [[nodiscard]] const Orvex::Qbx::Text& ExternalId() const override { return none; }
    [[nodiscard]] const Orvex::Qbx::Text& AnalyticsTag() const override { return none; }
    [[nodiscard]] bool Equals(const Orvex::Qbx::IBaseEntity* other) const override {
        // Equality looks at the name alone and so does the hash below, which keeps equal products
        // on equal hashes. A null product is unequal to any other.
        return other != nullptr && other->Name() == name;
    }
    [[nodiscard]] std::size_t GetHashCode() const override { return std::hash<std::string>()(name); }

private:
    std::string name;
    Orvex::Qbx::Text type;
    Orvex::Qbx::Text none;
};

TEST_F(LocalizedKeys, ProductTypeTakesTheFirstRuleThatHolds) {
    CorvaTest::FakeLocalization texts({{"product_type_coins", "Coins"},
                                       {"gems", "Gems"},
                                       {"product_type_character", "Character"},
                                       {"product_type_equipment", "Equipment"},
                                       {"product_type_power", "Power-up"}});
    struct Case {
        const char* name;
        std::optional<std::string> type;
        // No value means that no rule matched, which differs from a missing text, where the key
        // would be shown.
        std::optional<std::string> text;
    };
    // Name rules are tried before type rules: "gem" with type "character" gives "Gems", and "coin"
    // needs no type. "character_01" matches no name rule and falls through to its type.
    const Case cases[] = {
        {"coin", "currency", "Coins"},
        {"gem", "character", "Gems"},  // the name test comes first
        {"coin", std::nullopt, "Coins"},
        {"character_01", "character", "Character"},
        {"jersey_001", "equipment", "Equipment"},
        {"RareStaminaDrink", "power", "Power-up"},
        {"gacha_basic_pack", "gacha", std::nullopt},
        {"mystery", std::nullopt, std::nullopt},
        {"Coin", "Character", std::nullopt},  // names and types are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProductLocalizationUtils::GetLocalizedProductType(Product(c.name, c.type)), c.text);
    }
}

TEST_F(LocalizedKeys, RarityLooksUpTheLowerCasedRarityKey) {
    CorvaTest::FakeLocalization texts({{"rarity_legendary", "Legendary!"}, {"rarity_epic", "Epic"}});
    EXPECT_EQ(ProductLocalizationUtils::GetLocalizedRarity("Legendary"), "Legendary!");
    EXPECT_EQ(ProductLocalizationUtils::GetLocalizedRarity("epic"), "Epic");
    // "RARE" is lower-cased and prefixed to rarity_rare, which the texts above lack, so the key
    // itself comes back.
    EXPECT_EQ(ProductLocalizationUtils::GetLocalizedRarity("RARE"), "rarity_rare");
}

}  // namespace
