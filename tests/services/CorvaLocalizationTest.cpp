/*
 * Follows a language from a JSON text asset to the text returned for a key. An in-memory provider,
 * registered with the asset system, answers the builder's requests; the builder turns a text into
 * a language or a failure, and the localization component installs the result at start-up. Further
 * tests cover how a language code is matched to the table or to the builder's own list, and how a
 * text is parsed without any assets. The system language is global, so the fixtures that change it
 * reset it on teardown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TablesFixture.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/localization/LocalizationService.h"
#include "core/runtime/RoutineRunner.h"
#include "core/util/DeviceInfo.h"
#include "platform/assets/AssetSystem.h"
#include "platform/assets/ResourceLocation.h"
#include "platform/assets/ResourceManager.h"
#include "services/CorvaLocalization.h"
#include "services/SaveData.h"
#include "tables/GameTables.h"

using namespace Corvalis::Services;

namespace {

// Serves text assets from memory; keys marked stalled are never answered
// (until the test ends).
class MemoryTextProvider final : public Platform::Assets::IResourceProvider {
public:
    static constexpr const char* Id = "Tests.LanguageTextProvider";
    [[nodiscard]] std::string ProviderId() const override { return Id; }
    // Answers at once unless the key is stalled, in which case the handle is kept and the request
    // stays open. `texts.at` throws for an unknown key, so a location may only be added together
    // with its text, as Serve does.
    void Provide(const Platform::Assets::ProvideHandle& handle) override {
        const std::string& key = handle.Location().InternalId();
        if (stalled.contains(key)) {
            pending.push_back(handle);
            return;
        }
        handle.Complete(std::make_shared<Platform::Assets::TextAsset>(texts.at(key)), true);
    }
    std::map<std::string, std::string> texts;
    std::set<std::string> stalled;
    std::vector<Platform::Assets::ProvideHandle> pending;
};

// Language assets served through the asset-addressing system.
class LanguageAssets : public TablesTest::TablesTest {
protected:
    LanguageAssets() {
        Frames(1);
        auto& system = Orvex::AddressedAssets::ZQAddressedAssets::System();
        // Two registrations are needed: the locator leads from a key to a location, and the
        // location's provider id leads to this provider.
        system.Manager().AddProvider(provider);
        system.AddResourceLocator(locations);
    }
    void TearDown() override {
        // Stalled requests are answered as failed before the rest is torn down, so none stays open
        // beyond its test.
        for (const auto& handle : provider->pending) handle.Complete(nullptr, false);
        provider->pending.clear();
        SaveData::Instance().ClearCachedInfo();
        Orvex::Core::DeviceInfo::SetSystemLanguage("");
        TablesTest::TearDown();
    }
    // Puts the text into the provider and a location with the same key into the map; the
    // location's internal id is what the provider looks up. To serve the language "zz" the key has
    // to be "zz_text", the form AssetKey gives.
    void Serve(const std::string& key, std::string text, bool stalled = false) {
        provider->texts[key] = std::move(text);
        if (stalled) provider->stalled.insert(key);
        locations->Add(key, std::make_shared<Platform::Assets::ResourceLocation>(
                                key, key, MemoryTextProvider::Id, Platform::Assets::TextAsset::TypeName));
    }
    // Every bundled language text, under its asset key.
    void ServeBundledLanguages() {
        for (const auto& entry :
             std::filesystem::directory_iterator(::TablesTest::BundledContent() / "Localization")) {
            // Binary mode hands the bytes on unchanged. The file name without its extension
            // becomes the asset key, so a language file must be named after its key.
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            Serve(entry.path().stem().string(), text.str());
        }
    }

    std::shared_ptr<MemoryTextProvider> provider = std::make_shared<MemoryTextProvider>();
    std::shared_ptr<Platform::Assets::ResourceLocationMap> locations =
        std::make_shared<Platform::Assets::ResourceLocationMap>("language-tests");
};

TEST_F(LanguageAssets, EveryLanguageOfTheTableHasItsBundledTexts) {
    ServeBundledLanguages();
    auto table = Orvex::Configuration::ConfigurationService::Get<Corvalis::Configuration::Languages>();
    ASSERT_NE(table, nullptr);
    std::size_t keys = 0;
    for (const auto& entry : *table) {
        const std::string code = entry.Row->LanguageCode().value_or("");
        CorvaLanguageBuilder builder;
        auto result = Await(builder.BuildLanguageAsync(code));
        ASSERT_TRUE(result.IsSuccessful()) << code;
        EXPECT_EQ(result.Language()->code, code);
        // The first row sets the reference count and later rows must match it. Only the number of
        // keys is compared, not their names, which is why a few keys are also looked up by name
        // below.
        if (keys == 0) keys = result.Language()->texts.size();
        EXPECT_EQ(result.Language()->texts.size(), keys) << code << ": every language has every key";
        for (const char* key : {"tier1", "rarity_epic", "stat_speed", "notif_pack_ready_body", "ok_button"}) {
            const std::string* text = result.Language()->Find(key);
            ASSERT_NE(text, nullptr) << code << " " << key;
            EXPECT_FALSE(text->empty()) << code << " " << key;
        }
    }
    // Catches an empty table, for which the loop above would check nothing.
    EXPECT_GT(keys, 0u);
}

TEST_F(LanguageAssets, BuildFailsOnTimeOutMissingAssetOrNonObject) {
    Serve("xx_text", "{}", true);
    Serve("yy_text", "[\"not\", \"an object\"]");
    Serve("zz_text", R"({"play":"Spielen","count":3})");
    CorvaLanguageBuilder builder;

    // The text of "xx" would parse, but it is never delivered, so only the time limit can end this
    // build. 49 frames of 0.1 s make 4.9 s and two more make 5.1 s, one total on each side of the
    // limit of 5 s.
    auto late = builder.BuildLanguageAsync("xx");
    Frames(49, 0.1);
    EXPECT_FALSE(late.IsCompleted()) << "4.9 s: still waiting";
    Frames(2, 0.1);
    ASSERT_TRUE(late.IsCompleted()) << "past 5 s";
    EXPECT_FALSE(late.GetResult().IsSuccessful());
    EXPECT_EQ(late.GetResult().Language(), nullptr);

    // "yy" is delivered but fails in parsing, being an array; "missing" has no location at all.
    // Both must end with a null language and not with an empty one.
    for (const char* code : {"yy", "missing"}) {
        auto result = Await(builder.BuildLanguageAsync(code));
        EXPECT_FALSE(result.IsSuccessful()) << code;
        EXPECT_EQ(result.Language(), nullptr) << code;
    }
    auto partial = Await(builder.BuildLanguageAsync("zz"));
    ASSERT_TRUE(partial.IsSuccessful());
    ASSERT_NE(partial.Language()->Find("play"), nullptr);
    EXPECT_EQ(partial.Language()->Find("count"), nullptr) << "a number gives no text";
}

TEST_F(LanguageAssets, StartUpInstallsTheSavedOrDeviceLanguageOverEnglish) {
    ServeBundledLanguages();
    struct Case {
        const char* saved;
        const char* device;
        const char* selected;  // the service's current language
        const char* tier1;     // the text of "tier1"
    };
    // A saved language wins over the device, as "fr" does on a German one. With none saved, the
    // device tag is matched to the table: "ja-JP" is found by its language part, "pt-BR" only
    // together with its region.
    const std::vector<Case> cases = {
        {"fr", "de-DE", "fr", "Court Débutant"},
        {"", "pt-BR", "pt_br", "Quadra Novato"},
        {"", "ja-JP", "ja", "ルーキーコート"},
        // ko_kr has no texts: its build fails and the English fallback answers.
        {"", "ko-KR", "void-language", "Rookie Court"},
    };
    for (const Case& c : cases) {
        // Both inputs have to be in place before the routine starts, because it picks the language
        // from them.
        Orvex::Core::DeviceInfo::SetSystemLanguage(c.device);
        SaveData::Instance().languageData.selectedLanguage = c.saved;
        Platform::GameObject* node = Platform::GameObject::Create("Localization");
        CorvaLocalization* localization = node->AddComponent<CorvaLocalization>();
        auto routine =
            Orvex::Framework::Routines::RoutineRunner::StartRoutine(localization->InitializeEnumerator());
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return routine->IsCompleted(); }))
            << c.device;
        auto& service = Orvex::Localization::LocalizationService::Implementation();
        EXPECT_EQ(service.CurrentLanguage(), c.selected) << c.saved << " on " << c.device;
        EXPECT_EQ(Orvex::Localization::LocalizationService::GetLocalizedText("tier1"), c.tier1) << c.device;
        // An unknown key comes back as its own text, also when only the fallback is installed.
        EXPECT_EQ(Orvex::Localization::LocalizationService::GetLocalizedText("no_such_key"), "no_such_key");
        // The next case creates its own component, so this one has to be gone first.
        Platform::Object::Destroy(node);
        Frames(1);
    }
}

class LanguageChoice : public TablesTest::TablesTest {
protected:
    LanguageChoice() { Frames(1); }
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
        // Whether the builder's own list decides what counts as localized, in place of the table.
        bool withBuilder;
        std::optional<std::string> expected;
    };
    CorvaLanguageBuilder builder;
    // "pt" is in this list but not in the table, so the same input gives "pt" with the builder and
    // "pt_br" without it.
    builder.LocalizedLanguages = std::vector<std::string>{"en", "pt"};
    // A code that the table, or the builder's list if one is passed, knows is returned as it is.
    // Otherwise the device's region is added in lower case after an underscore: "fr" is not in the
    // builder's list, so "en-US" makes it "fr_us". A device tag without a region leaves "ko_". The
    // result is not checked again, so callers can get a code that has no texts.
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

// No fixture is needed, since the key and the parser are reached through static functions that
// work on plain strings.
TEST(LanguageText, ObjectsBuildAndEverythingElseFails) {
    EXPECT_EQ(CorvaLanguageBuilder::AssetKey("en"), "en_text");
    auto result = CorvaLanguageBuilder::ParseLanguage("fr", R"({"play":"Jouer","count":3,"none":null})");
    ASSERT_TRUE(result.IsSuccessful());
    EXPECT_EQ(result.Language()->code, "fr");
    ASSERT_NE(result.Language()->Find("play"), nullptr);
    EXPECT_EQ(*result.Language()->Find("play"), "Jouer");
    EXPECT_EQ(result.Language()->Find("count"), nullptr) << "a number gives no text";
    // An array, a number, a string, broken JSON and an empty text all come back as a failed result
    // with a null language, and none of them throws.
    for (const char* bad : {"[\"a\"]", "3", "\"text\"", "{broken", ""}) {
        auto failed = CorvaLanguageBuilder::ParseLanguage("fr", bad);
        EXPECT_FALSE(failed.IsSuccessful()) << bad;
        EXPECT_EQ(failed.Language(), nullptr) << bad;
    }
}

}  // namespace
