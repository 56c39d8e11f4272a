/*
 * Checks how a language code is chosen for the device and how a language's text is parsed. The
 * choice uses the wanted code, the device's language and either the bundled table or, when given,
 * a builder's own list. Parsing is separate: it returns a result holding a language or a failure
 * without one.
 */
#include <gtest/gtest.h>

#include "TablesFixture.h"
#include "app/services/CorvaLocalization.h"
#include "core/util/DeviceInfo.h"

using namespace Corvalis::Services;

namespace {

class LanguageChoice : public TablesTest::TablesTest {
protected:
    LanguageChoice() { Frames(1); }
    // The device language is a process-wide override, so it is taken back before the next test.
    void TearDown() override {
        Orvex::Core::DeviceInfo::SetSystemLanguage("");
        TablesTest::TearDown();
    }
};

// The bundled "Languages" table has en, fr, de, es, it, pt_br and ja.
TEST_F(LanguageChoice, LocalizedCodeOrRegionSuffixAsTable) {
    struct Case {
        std::optional<std::string> language;
        const char* device;
        bool withBuilder;
        std::optional<std::string> expected;
    };
    CorvaLanguageBuilder builder;
    builder.LocalizedLanguages = std::vector<std::string>{"en", "pt"};
    // A listed code is returned as it is; otherwise the device's region is added in lower case.
    // "pt" on pt-BR gives "pt_br" from the table but stays "pt" with the builder, which lists it.
    // The builder's list replaces the table, so "fr" on en-US becomes "fr_us". With no region,
    // "ko" keeps a bare underscore.
    const std::vector<Case> cases = {
        {std::nullopt, "pt-BR", false, std::nullopt},
        {"fr", "pt-BR", false, "fr"},
        {"pt", "pt-BR", false, "pt_br"},
        {"pt", "pt-BR", true, "pt"},
        {"ko", "ko", false, "ko_"},
        {"fr", "en-US", true, "fr_us"},
    };
    for (const Case& c : cases) {
        Orvex::Core::DeviceInfo::SetSystemLanguage(c.device);
        EXPECT_EQ(CorvaLocalization::GetLocalizedLanguage(c.language, c.withBuilder ? &builder : nullptr),
                  c.expected)
            << c.language.value_or("none") << " on " << c.device;
    }
    CorvaLanguageBuilder unset;
    EXPECT_FALSE(unset.IsLanguageLocalized("en")) << "no list set";
    EXPECT_FALSE(builder.IsLanguageLocalized("EN")) << "exact match";
}

TEST(LanguageText, ObjectsBuildAndEverythingElseFails) {
    EXPECT_EQ(CorvaLanguageBuilder::AssetKey("en"), "en_text");
    auto result = CorvaLanguageBuilder::ParseLanguage("fr", R"({"play":"Jouer","count":3,"none":null})");
    ASSERT_TRUE(result.IsSuccessful());
    EXPECT_EQ(result.Language()->code, "fr");
    ASSERT_NE(result.Language()->Find("play"), nullptr);
    EXPECT_EQ(*result.Language()->Find("play"), "Jouer");
    EXPECT_EQ(result.Language()->Find("count"), nullptr) << "a number gives no text";
    // An array, a number and a string are valid JSON but still fail, because only an object can
    // map keys to texts.
    for (const char* bad : {"[\"a\"]", "3", "\"text\"", "{broken", ""}) {
        auto failed = CorvaLanguageBuilder::ParseLanguage("fr", bad);
        EXPECT_FALSE(failed.IsSuccessful()) << bad;
        EXPECT_EQ(failed.Language(), nullptr) << bad;
    }
}

}  // namespace
