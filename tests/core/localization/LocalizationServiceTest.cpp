/*
 * Checks how a localization service is installed, how it looks up texts and how it changes
 * language, along with the helpers that parse language tags. Tests drive the static
 * LocalizationService facade, which forwards to the installed implementation, while a fake builder
 * supplies the tables and records which codes it was asked for. Most builder tasks are complete on
 * return, so results can be read without running frames; one test uses a builder that answers
 * later. Install must come before any change that is meant to succeed.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "core/localization/DefaultLocalizationService.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizationUtils.h"
#include "core/util/DeviceInfo.h"
#include "support/CoreFixture.h"

using namespace Orvex::Localization;

namespace {

using Texts = std::map<std::string, std::optional<std::string>>;

// Builds languages from fixed tables; codes without a table fail to build,
// and `faulting` codes fault the build task.
class FakeLanguageBuilder final : public DefaultLocalizationService::ILanguageBuilder {
public:
    // Texts by language code. An optional without a value stands for a key that the language knows
    // but has no text for.
    std::map<std::string, Texts> tables;
    // Answers IsLanguageLocalized independently of the tables, so a test can have a code that
    // passes that check and still fails to build.
    std::set<std::string> localized;
    std::set<std::string> faulting;
    std::vector<std::string> built;

    Platform::Task<LanguageChangeResult> BuildLanguageAsync(std::string languageCode) override {
        // Recorded before any outcome is chosen, so builds that fault or find no table are listed
        // too.
        built.push_back(languageCode);
        if (faulting.contains(languageCode)) {
            return Platform::Task<LanguageChangeResult>::FromException(
                std::make_exception_ptr(std::runtime_error("table unreadable")));
        }
        auto it = tables.find(languageCode);
        if (it == tables.end()) {
            // A missing table is an ordinary, completed result that reports failure, unlike the
            // faulted task above, whose exception reaches whoever reads the result.
            return Platform::Task<LanguageChangeResult>::FromResult(LanguageChangeResult{});
        }
        auto language = std::make_shared<Language>();
        language->code = languageCode;
        for (const auto& [key, text] : it->second) language->texts[key] = text;
        return Platform::Task<LanguageChangeResult>::FromResult(LanguageChangeResult{language, true});
    }
    [[nodiscard]] bool IsLanguageLocalized(const std::string& languageCode) const override {
        return localized.contains(languageCode);
    }
};

class Localization : public CorvaTest::CoreTest {
protected:
    Localization() : builder(std::make_shared<FakeLanguageBuilder>()) {
        builder->tables["en"] = {{"a", "A0"}, {"b", "B0"}, {"hello", "Hello"}};
        // French knows "b" without a text, which separates "key present" from "text present" in
        // the lookup test.
        builder->tables["fr"] = {{"a", "A1"}, {"b", std::nullopt}, {"hello", "Bonjour"}};
        builder->localized = {"en", "fr"};
    }

    // Builds and installs a service in one step. It relies on the builder finishing at once, and
    // on neither code being in `faulting`, since GetResult would then throw.
    std::shared_ptr<DefaultLocalizationService> Install(const std::string& fallback,
                                                        std::optional<std::string> selected) {
        auto task = DefaultLocalizationService::BuildAndSetAsImplementationAsync(builder, fallback,
                                                                                 std::move(selected));
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return task.GetResult();
    }

    // Asks just for completion, not success, because a failed build is also a completed task.
    // Tests of faulting codes call the facade directly, as GetResult would rethrow here.
    LanguageChangeResult Change(const std::string& code) {
        auto task = LocalizationService::ChangeLanguageAsync(code);
        EXPECT_TRUE(task.IsCompleted());
        return task.GetResult();
    }

    std::shared_ptr<FakeLanguageBuilder> builder;
};

// Without an installed service a placeholder answers: it returns keys unchanged, and changing its
// language fails without an exception.
TEST_F(Localization, BeforeInstallEveryKeyAnswersItself) {
    EXPECT_EQ(LocalizationService::GetLocalizedText("menu.play"), "menu.play");
    EXPECT_EQ(LocalizationService::Implementation().CurrentLanguage(), "void-language");
    LanguageChangeResult result = Change("fr");
    EXPECT_FALSE(result.IsSuccessful());
    EXPECT_EQ(result.Language(), nullptr);
}

TEST_F(Localization, LookupFallsBackFromSelectedToFallbackToKey) {
    auto service = Install("en", "fr");
    // The fallback is built first, then the selected language.
    EXPECT_EQ(builder->built, (std::vector<std::string>{"en", "fr"}));
    EXPECT_EQ(service->CurrentLanguage(), "fr");
    EXPECT_EQ(service->FallbackLanguage(), "en");
    EXPECT_EQ(&LocalizationService::Implementation(), service.get());
    EXPECT_EQ(LocalizationService::GetLocalizedText("a"), "A1");
    // A key the selected language holds without a text falls back too.
    EXPECT_EQ(LocalizationService::GetLocalizedText("b"), "B0");
    // Neither table has "c", so the lookup ends at the key itself.
    EXPECT_EQ(LocalizationService::GetLocalizedText("c"), "c");
}

TEST_F(Localization, SameFallbackAndSelectedCodeBuildsOnceAndSelectsNothing) {
    int updates = 0;
    auto subscription = LocalizationService::SubscribeLanguageUpdated([&](const std::string&) { ++updates; });
    auto service = Install("en", "en");
    EXPECT_EQ(builder->built, std::vector<std::string>{"en"});
    // With equal codes no language gets selected. Texts still come out, because lookups pass
    // through the void language to the English fallback, and no update is announced.
    EXPECT_EQ(service->CurrentLanguage(), "void-language");
    EXPECT_EQ(LocalizationService::GetLocalizedText("hello"), "Hello");
    EXPECT_EQ(updates, 0);
}

TEST_F(Localization, FailedBuildsLeaveVoidLanguagesAndFaultsInstallNothing) {
    // Neither code has a table, so both builds report failure, yet the service is installed with
    // void languages and answers with keys.
    auto service = Install("de", "it");
    EXPECT_EQ(service->FallbackLanguage(), "void-language");
    EXPECT_EQ(service->CurrentLanguage(), "void-language");
    EXPECT_EQ(LocalizationService::GetLocalizedText("a"), "a");

    // Now English would build but French faults. The whole install has to fail with that
    // exception.
    builder->faulting = {"fr"};
    auto task = DefaultLocalizationService::BuildAndSetAsImplementationAsync(builder, "en", "fr");
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), std::runtime_error);
    // The service from the first install must still be in place after the faulted one.
    EXPECT_EQ(&LocalizationService::Implementation(), service.get());
}

TEST_F(Localization, DeviceLanguageResolvesToLanguageThenRegionThenEnglish) {
    struct Case {
        const char* device;
        std::set<std::string> localized;
        const char* expected;
    };
    // For "fr-CA" the plain language "fr" wins, then language and region as "fr_ca", then "en".
    // The separator may be a dash or an underscore, and further parts such as "#Hans" play no
    // role. "pt" has no region, so its second candidate is "pt_" with nothing after the
    // underscore.
    const Case cases[] = {
        {"fr-CA", {"en", "fr", "fr_ca"}, "fr"},
        {"fr-CA", {"en", "fr_ca"}, "fr_ca"},
        {"fr-CA", {"en"}, "en"},
        {"fr_CA", {"en", "fr_ca"}, "fr_ca"},
        {"zh-CN-#Hans", {"en", "zh_cn"}, "zh_cn"},
        {"pt", {"en", "pt_"}, "pt_"},
    };
    Install("en", std::nullopt);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " -> " + c.expected);
        Orvex::Core::DeviceInfo::SetSystemLanguage(c.device);
        // Replaced for each case, since this set decides which candidate is taken.
        builder->localized = c.localized;
        // The text names its language, so the lookup below proves which table is in use.
        builder->tables[c.expected] = {{"hello", std::string("hello in ") + c.expected}};
        // Drops the builds of Install and of earlier cases, so the check sees just this change.
        builder->built.clear();
        // An empty code asks for the device's language.
        LanguageChangeResult result = Change("");
        EXPECT_TRUE(result.IsSuccessful());
        EXPECT_EQ(builder->built, std::vector<std::string>{c.expected});
        EXPECT_EQ(LocalizationService::Implementation().CurrentLanguage(), c.expected);
        EXPECT_EQ(LocalizationService::GetLocalizedText("hello"), std::string("hello in ") + c.expected);
    }
}

TEST_F(Localization, CodeThatIsNotLocalizedBuildsEnglish) {
    Install("en", "fr");
    builder->built.clear();
    LanguageChangeResult result = Change("xx");
    // The unknown code is replaced before building: the builder is asked for "en" and never sees
    // "xx".
    EXPECT_EQ(builder->built, std::vector<std::string>{"en"});
    ASSERT_TRUE(result.IsSuccessful());
    EXPECT_EQ(result.Language()->code, "en");
    EXPECT_EQ(LocalizationService::GetLocalizedText("hello"), "Hello");
}

TEST_F(Localization, LanguageUpdatedOnlyAfterSuccessfulChange) {
    Install("en", "fr");
    // Subscribes after Install, so the list holds just what the changes below cause.
    std::vector<std::string> updates;
    auto subscription = LocalizationService::SubscribeLanguageUpdated(
        [&](const std::string& code) { updates.push_back(code); });

    builder->localized.insert("de");  // localized but its table fails to build
    LanguageChangeResult failed = Change("de");
    EXPECT_FALSE(failed.IsSuccessful());
    // A failed build leaves the former language selected and announces nothing.
    EXPECT_EQ(LocalizationService::Implementation().CurrentLanguage(), "fr");
    EXPECT_TRUE(updates.empty());

    LanguageChangeResult changed = Change("en");
    EXPECT_TRUE(changed.IsSuccessful());
    EXPECT_EQ(updates, std::vector<std::string>{"en"});

    builder->faulting = {"fr"};
    auto faulted = LocalizationService::ChangeLanguageAsync("fr");
    // The fault stays in the task instead of being thrown from the call. Language and update count
    // must be as they were after the change to "en".
    EXPECT_TRUE(faulted.IsFaulted());
    (void)faulted.Exception();
    EXPECT_EQ(LocalizationService::Implementation().CurrentLanguage(), "en");
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(Localization, LanguageChangeCompletingLaterKeepsTheServiceAlive) {
    // A builder whose tables arrive later, as from a worker.
    class LateBuilder final : public DefaultLocalizationService::ILanguageBuilder {
    public:
        // Completed by the test by hand, which keeps the change open for as long as needed.
        Platform::TaskCompletionSource<LanguageChangeResult> pending;
        Platform::Task<LanguageChangeResult> BuildLanguageAsync(std::string) override {
            return pending.GetTask();
        }
        [[nodiscard]] bool IsLanguageLocalized(const std::string&) const override { return true; }
    };
    auto late = std::make_shared<LateBuilder>();
    std::weak_ptr<DefaultLocalizationService> watched;
    // Declared outside the block so that the task outlives the local service pointer.
    Platform::Task<LanguageChangeResult> change;
    {
        auto service = std::make_shared<DefaultLocalizationService>(late);
        watched = service;
        service->SetSelfAsImplementation();
        change = LocalizationService::ChangeLanguageAsync("fr");
        // Takes away the facade's hold on the service. Once the block ends, just the unfinished
        // change can keep it alive.
        LocalizationService::SetImplementation(nullptr);
    }
    // If the pending change did not own the service, it would be gone here and the continuation
    // would run on a destroyed object.
    EXPECT_FALSE(watched.expired());
    auto language = std::make_shared<Language>();
    language->code = "fr";
    late->pending.SetResult(LanguageChangeResult{language, true});
    // The rest of the change may need frames to run after the result is set, so up to 5 are
    // allowed.
    ASSERT_TRUE(FramesUntil([&] { return change.IsCompleted(); }, 5));
    EXPECT_TRUE(change.GetResult().IsSuccessful());
    // The finished change must let go of the service, even though `change` itself still exists;
    // otherwise it would leak.
    EXPECT_TRUE(watched.expired());
}

TEST(LocalizationUtils, LanguageCodesFollowTheEngineValues) {
    // The position is the engine's numeric value, so the order matters: 0 is "af", 10 is "en" and
    // 41 is "zh-Hant".
    const char* expected[] = {"af", "ar", "eu", "be", "bg", "ca", "zh", "cs",      "da",     "nl", "en",
                              "et", "fo", "fi", "fr", "de", "el", "he", "hu",      "is",     "id", "it",
                              "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",      "ru",     "sh", "sk",
                              "sl", "es", "sv", "th", "tr", "uk", "vi", "zh-Hans", "zh-Hant"};
    for (int value = 0; value < 42; ++value) {
        SCOPED_TRACE(value);
        EXPECT_EQ(LocalizationUtils::GetLanguageCode(static_cast<Platform::SystemLanguage>(value)),
                  expected[value]);
    }
    // The first value past the table, the next one and a negative one must give no code instead of
    // reading outside the table.
    for (int value : {42, 43, -1}) {
        EXPECT_EQ(LocalizationUtils::GetLanguageCode(static_cast<Platform::SystemLanguage>(value)),
                  std::nullopt);
    }
}

TEST(LocalizationUtils, LocaleTagsMapToEngineValues) {
    struct Case {
        const char* locale;
        Platform::SystemLanguage language;
    };
    // Region and letter case do not matter for most tags, so "fr-CA" is French and "EN" English.
    // For Chinese the script part picks the variant, and bare "zh" stays general. "nb" counts as
    // Norwegian; unknown and empty tags give Unknown.
    const Case cases[] = {
        {"fr-CA", Platform::SystemLanguage::French},
        {"pt_BR", Platform::SystemLanguage::Portuguese},
        {"zh-CN-#Hans", Platform::SystemLanguage::ChineseSimplified},
        {"zh-Hant-TW", Platform::SystemLanguage::ChineseTraditional},
        {"zh", Platform::SystemLanguage::Chinese},
        {"nb-NO", Platform::SystemLanguage::Norwegian},
        {"EN", Platform::SystemLanguage::English},
        {"tlh", Platform::SystemLanguage::Unknown},
        {"", Platform::SystemLanguage::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Platform::SystemLanguageOfLocale(c.locale), c.language);
    }
}

TEST(LocalizationUtils, LanguageTagSplitsIntoLowerCaseParts) {
    auto chinese = LocalizationUtils::SplitLanguageTag("zh-CN-#Hans");
    EXPECT_EQ(chinese.LanguageCode, "zh");
    EXPECT_EQ(chinese.RegionCode, "cn");
    // Id keeps the tag exactly as given, while the two codes are lower-cased.
    EXPECT_EQ(chinese.Id, "zh-CN-#Hans");
    auto plain = LocalizationUtils::SplitLanguageTag("EN");
    EXPECT_EQ(plain.LanguageCode, "en");
    EXPECT_EQ(plain.RegionCode, "");
    // A try block instead of EXPECT_THROW, because the message is checked as well.
    try {
        (void)LocalizationUtils::SplitLanguageTag("");
        FAIL() << "an empty tag splits into no part";
    } catch (const Platform::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid LanguageComponents");
    }
}

}  // namespace
