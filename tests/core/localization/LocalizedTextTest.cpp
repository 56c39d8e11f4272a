/*
 * Checks the step from a localization key to the text on a label: formatting with arguments,
 * following language changes, and the components that bind a key to a text component. The fixture
 * installs a service with English before each test, and SwitchTo then changes the language through
 * the static facade. Labels are read back directly after a switch, so updates must reach them
 * during the change itself. The last test covers the formatter alone and needs no service.
 */
#include <gtest/gtest.h>

#include "core/localization/DefaultLocalizationService.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizedKey.h"
#include "core/localization/LocalizedText.h"
#include "core/localization/TextFormat.h"
#include "platform/engine/GameObject.h"
#include "support/CoreFixture.h"

using namespace Orvex::Localization;

namespace {

// Two languages that can be switched between; every switch succeeds.
class TwoLanguages final : public DefaultLocalizationService::ILanguageBuilder {
public:
    Platform::Task<LanguageChangeResult> BuildLanguageAsync(std::string languageCode) override {
        auto language = std::make_shared<Language>();
        language->code = languageCode;
        // Any code but "en" gets the French texts. "broken" and "score" exist just in English, so
        // their tests stay in that language.
        if (languageCode == "en") {
            language->texts = {
                {"title", "Play"}, {"level", "Level {0}"}, {"broken", "Level {0"}, {"score", "{0} to {1}"}};
        } else {
            language->texts = {{"title", "Jouer"}, {"level", "Niveau {0}"}};
        }
        return Platform::Task<LanguageChangeResult>::FromResult(LanguageChangeResult{language, true});
    }
    [[nodiscard]] bool IsLanguageLocalized(const std::string& code) const override {
        return code == "en" || code == "fr";
    }
};

class LocalizedTexts : public CorvaTest::CoreTest {
protected:
    void SetUp() override {
        // English is both fallback and selection.
        auto install = DefaultLocalizationService::BuildAndSetAsImplementationAsync(
            std::make_shared<TwoLanguages>(), "en", "en");
        ASSERT_TRUE(install.IsCompletedSuccessfully());
    }
    void SwitchTo(const std::string& code) {
        auto change = LocalizationService::ChangeLanguageAsync(code);
        ASSERT_TRUE(change.IsCompletedSuccessfully());
    }
    Platform::GameObject* Node() { return Platform::GameObject::Create("Label"); }
};

TEST_F(LocalizedTexts, KeyFormatsWithItsProviderAndFollowsLanguageChanges) {
    Platform::GameObject* node = Node();
    auto* label = node->AddComponent<Platform::RichText>();
    LocalizedKey key("level");
    // Setup writes the text right away: the label already reads "Level 5" before any switch.
    key.Setup(label, [] { return FormatArgument(5); });
    EXPECT_EQ(label->GetText(), "Level 5");
    SwitchTo("fr");
    EXPECT_EQ(label->GetText(), "Niveau 5");

    // Copies follow on their own; an unbound key no longer writes.
    LocalizedKey copy = key;
    // Unbinds just the original. The label still changes below, which shows that the copy holds
    // its own binding and subscription.
    key.SetTextComponent(nullptr);
    SwitchTo("en");
    EXPECT_EQ(label->GetText(), "Level 5");
    EXPECT_EQ(copy.Localize(), "Level 5");

    // Once the component is gone nothing is written and nothing fails.
    Platform::Object::Destroy(node);
    Frames(1);
    SwitchTo("fr");
    // The key reports null once its component is destroyed, instead of handing out a dangling
    // pointer.
    EXPECT_EQ(copy.TextComponent(), nullptr);
}

TEST_F(LocalizedTexts, TextThatDoesNotFormatComesBackRaw) {
    LocalizedKey broken("broken");
    const FormatArgument five[] = {5};
    EXPECT_EQ(broken.FormatLocalized(five), "Level {0");
    // The position counts from zero: "Level " takes 0 to 5, so the open brace is at 6.
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "[LocalizedKey] The text of broken does not format: an unclosed placeholder at 6"));
    LocalizedKey score("score");
    // With one argument {1} has no value, so the whole raw text comes back and not a half-filled
    // "5 to {1}".
    EXPECT_EQ(score.FormatLocalized(five), "{0} to {1}");
    const FormatArgument two[] = {3, "7"};
    EXPECT_EQ(score.FormatLocalized(two), "3 to 7");
}

TEST_F(LocalizedTexts, EmptyKeyDisablesAndKeepsTheLastText) {
    Platform::GameObject* node = Node();
    auto* ui = node->AddComponent<Platform::UiText>();
    // A second text component on the same node. It must keep its text, because the UiText is the
    // one that gets written.
    auto* rich = node->AddComponent<Platform::RichText>("untouched");
    auto* text = node->AddComponent<LocalizedText>("title");
    std::vector<std::string> shown;
    auto subscription = text->SubscribeTextUpdated([&](const std::string& t) { shown.push_back(t); });
    Frames(1);  // Start shows the text
    EXPECT_EQ(ui->GetText(), "Play");
    EXPECT_EQ(rich->GetText(), "untouched");
    EXPECT_EQ(text->Text(), "Play");

    // An empty key disables the component and does not clear the label, so "Play" stays even
    // through the switch to French.
    text->SetLocalizationKey("");
    EXPECT_FALSE(text->IsEnabled());
    SwitchTo("fr");
    EXPECT_EQ(ui->GetText(), "Play");

    // Setting a key enables the component again and shows the text in the language that is current
    // now, without waiting for a frame.
    text->SetLocalizationKey("title");
    EXPECT_TRUE(text->IsEnabled());
    EXPECT_EQ(ui->GetText(), "Jouer");
    // Just the first and last updates are checked, which leaves the number of updates in between
    // open.
    EXPECT_EQ(shown.front(), "Play");
    EXPECT_EQ(shown.back(), "Jouer");

    // A text set by hand drops the key and disables the component, so a later language change does
    // not overwrite it.
    text->SetText("Custom");
    EXPECT_FALSE(text->IsEnabled());
    EXPECT_EQ(text->LocalizationKey(), "");
    EXPECT_EQ(ui->GetText(), "Custom");
}

TEST_F(LocalizedTexts, ComponentWithoutKeyStartsDisabledAndUsesThePackageTextAlone) {
    Platform::GameObject* node = Node();
    auto* rich = node->AddComponent<Platform::RichText>();
    auto* empty = node->AddComponent<LocalizedText>();
    EXPECT_FALSE(empty->IsEnabled());

    Platform::GameObject* other = Node();
    auto* otherRich = other->AddComponent<Platform::RichText>();
    other->AddComponent<LocalizedText>("title");
    Frames(1);
    EXPECT_EQ(otherRich->GetText(), "Play");
    SwitchTo("fr");
    EXPECT_EQ(otherRich->GetText(), "Jouer");
    // Zero writes, even after a frame and a language change: without a key the label is left
    // alone, not set to an empty text.
    EXPECT_EQ(rich->WriteCount(), 0);
}

TEST_F(LocalizedTexts, TextLocalizedKeyBindsItsPackageText) {
    Platform::GameObject* node = Node();
    auto* rich = node->AddComponent<Platform::RichText>();
    auto* bound = node->AddComponent<Text_LocalizedKey>("title");
    // No frame runs before these checks, so the component is bound and has its text as soon as it
    // is added.
    EXPECT_EQ(bound->TextComponent(), rich);
    EXPECT_EQ(bound->Text(), "Play");
    SwitchTo("fr");
    EXPECT_EQ(rich->GetText(), "Jouer");
}

TEST(TextFormat, CompositeFormats) {
    struct Case {
        const char* format;
        std::vector<FormatArgument> args;
        // No value means that the format must be rejected.
        std::optional<std::string> expected;
    };
    // Doubled braces give literal ones. An alignment of 4 pads 7 on the left to "   7", and -4
    // pads it on the right. Numbers are rounded to the given digits, so 2.26 with F1 becomes
    // "2.3". Null gives an empty text, and a string ignores its format. The rejected cases are
    // unbalanced braces, a missing or absent index, an unknown specifier, D on a fraction and an
    // excessive width.
    const Case cases[] = {
        {"Level {0}", {5}, "Level 5"},
        {"{1} {0}", {"a", "b"}, "b a"},
        {"{{0}} {0}", {1}, "{0} 1"},
        {"[{0,4}][{0,-4}]", {7}, "[   7][7   ]"},
        {"{0:F1}", {2.26}, "2.3"},
        {"{0:F2}", {3}, "3.00"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N1}", {-1234.56}, "-1,234.6"},
        {"{0:D3}", {7}, "007"},
        {"{0:P0}", {0.5}, "50 %"},
        {"{0}", {0.1}, "0.1"},
        {"{0} {1}", {true, nullptr}, "True "},
        {"{0:X9}", {"text ignores its format"}, "text ignores its format"},
        {"{0", {1}, std::nullopt},
        {"0}", {1}, std::nullopt},
        {"{1}", {1}, std::nullopt},
        {"{}", {1}, std::nullopt},
        {"{0:Q}", {1}, std::nullopt},
        {"{0:D}", {1.5}, std::nullopt},
        {"{0,100000}", {1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        FormatResult result = TextFormat::Format(c.format, c.args);
        EXPECT_EQ(result.text, c.expected);
        // Text and error exclude each other: an error is present exactly when no text is.
        EXPECT_EQ(result.error.empty(), c.expected.has_value());
    }
}

}  // namespace
