/*
 * Checks how tutorial content in JSON becomes sequences, steps and conditions, and what message a
 * faulty document raises. The fixture fills a registry that maps class names to factories, and the
 * loader gets that registry with the text or file path. Each factory then pulls its values through
 * TutorialContentFields, which is how an error can carry the path of the value that caused it. The
 * last two tests leave that registry aside and load the content as an engine resource, where a
 * fault ends in a log entry and a null result instead of an exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/engine/Resources.h"
#include "support/EngineFixture.h"
#include "tutorial/TutorialContentLoader.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialSequences.h"

using Corvalis::Tutorial::ATutorialCondition;
using Corvalis::Tutorial::TutorialConstants;
using Corvalis::Tutorial::TutorialContent;
using Corvalis::Tutorial::TutorialContentException;
using Corvalis::Tutorial::TutorialContentFields;
using Corvalis::Tutorial::TutorialContentLoader;
using Corvalis::Tutorial::TutorialContentRegistry;
using Corvalis::Tutorial::TutorialSequences;
using Corvalis::Tutorial::TutorialStepInfo;
using Corvalis::Tutorial::TutorialStepOf;
using Id = TutorialConstants::TutorialId;

namespace {

const std::filesystem::path Fixtures = CORVA_TUTORIAL_FIXTURES_DIR;

// Has no fields, so it is registered by type alone, without a factory. Its name also serves the
// tests that use a condition where a step is expected.
class AlwaysCondition final : public ATutorialCondition {
public:
    bool IsValid() override { return true; }
};

// One field for each kind of typed read its factory makes. The expected 0.25 and 3 differ from the
// defaults here, so finding them shows that the values came from the file.
class ProgressCondition final : public ATutorialCondition {
public:
    bool IsValid() override { return false; }
    Id tutorialId = Id::Control;
    float threshold = 0;
    std::uint32_t matches = 0;
};

class PointingStep final : public TutorialStepOf<TutorialStepInfo> {
public:
    // The lone co_return is what makes this a coroutine; it ends without yielding. The tests here
    // only load the step and never run it.
    Platform::Enumerator CustomExecuteRoutine() override { co_return; }
    std::int32_t frames = 0;
};

// The classes the fixture files name.
class TutorialContentTest : public ::testing::Test {
protected:
    // googletest constructs the fixture anew for each test, so names registered in one test are
    // not yet taken in the next.
    TutorialContentTest() {
        registry.RegisterCondition<AlwaysCondition>("AlwaysCondition");
        // An absent field has to be accepted by these reads: the case with only "matches": -1
        // expects the error for matches, which is read last, so the two reads before it must pass
        // without their keys.
        registry.RegisterCondition("ProgressCondition", [](TutorialContentFields& fields) {
            auto condition = std::make_unique<ProgressCondition>();
            condition->tutorialId = fields.TutorialId("tutorialId");
            condition->threshold = fields.Float("threshold");
            condition->matches = fields.UInt32("matches");
            return condition;
        });
        registry.RegisterStep("PointingStep", [](TutorialContentFields& fields) {
            auto step = std::make_unique<PointingStep>();
            step->frames = fields.Int32("frames");
            // The callback runs only when the object is present. Creating the info inside it is
            // what leaves step->info null for a step without a description, and nested reads get
            // "info." in their error path.
            fields.Object("info", [&](TutorialContentFields& info) {
                step->info = std::make_unique<TutorialStepInfo>();
                step->info->actionButtonTag = info.String("actionButtonTag");
            });
            return step;
        });
    }

    // The message of the load error `text` raises; empty when it loads.
    std::string ErrorOf(const std::string& text) {
        // Only the loader's own exception is turned into text. Anything else thrown passes through
        // and fails the running test.
        try {
            (void)TutorialContentLoader::Parse(text, registry);
        } catch (const TutorialContentException& error) {
            return error.what();
        }
        return "";
    }

    TutorialContentRegistry registry;
};

TEST_F(TutorialContentTest, LoadsSequencesStepsConditionsAndTheirFields) {
    TutorialContent content = TutorialContentLoader::Load(Fixtures / "Sequences.json", registry);
    EXPECT_EQ(content.tutorialMatchScene, "TutorialMatchScene");
    // Asserted, not just expected, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_EQ(content.tutorials.size(), 2u);

    const auto& serve = *content.tutorials[0];
    EXPECT_EQ(serve.tutorialId, Id::Serve);
    EXPECT_EQ(serve.TutorialId(), "serve_ftue");
    EXPECT_FALSE(serve.triggerCompletionEvent);
    ASSERT_EQ(serve.TutorialConditions.size(), 2u);
    // Conditions are held by base pointer, so the cast shows which factory ran. The test also
    // fixes their order: progress first, always second.
    auto* progress = dynamic_cast<ProgressCondition*>(serve.TutorialConditions[0].get());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->tutorialId, Id::Control);
    EXPECT_FLOAT_EQ(progress->threshold, 0.25f);
    EXPECT_EQ(progress->matches, 3u);
    EXPECT_NE(dynamic_cast<AlwaysCondition*>(serve.TutorialConditions[1].get()), nullptr);

    ASSERT_EQ(serve.Steps.size(), 2u);
    auto* pointing = dynamic_cast<PointingStep*>(serve.Steps[0].get());
    ASSERT_NE(pointing, nullptr);
    EXPECT_EQ(pointing->frames, 2);
    ASSERT_NE(pointing->info, nullptr);
    EXPECT_EQ(pointing->info->ActionButtonTag(), "ServeButton");
    EXPECT_NE(dynamic_cast<AlwaysCondition*>(pointing->Condition.get()), nullptr);
    auto* bare = dynamic_cast<PointingStep*>(serve.Steps[1].get());
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->info, nullptr) << "no description given";
    EXPECT_EQ(bare->Condition, nullptr);

    EXPECT_EQ(content.tutorials[1]->tutorialId, Id::CharacterEquip);
    EXPECT_TRUE(content.tutorials[1]->triggerCompletionEvent) << "chains by default";
}

TEST_F(TutorialContentTest, AnUnknownClassNameIsALoadErrorNamingIt) {
    try {
        (void)TutorialContentLoader::Load(Fixtures / "UnknownClass.json", registry);
        // Without this a load that raises nothing would skip the catch block and the test would
        // pass.
        ADD_FAILURE() << "loaded";
    } catch (const TutorialContentException& error) {
        // Load puts the bare file name, without its folder, in front of the message. Parse has no
        // file to name, so the messages expected in the table further down start at the path
        // itself.
        EXPECT_STREQ(error.what(),
                     "UnknownClass.json: tutorials[0].Steps[0].Condition: unknown condition class "
                     "\"IsPlayerHappyCondition\"");
    }
}

TEST_F(TutorialContentTest, AFieldOfTheWrongTypeIsALoadErrorNamingIt) {
    try {
        (void)TutorialContentLoader::Load(Fixtures / "WrongFieldType.json", registry);
        ADD_FAILURE() << "loaded";
    } catch (const TutorialContentException& error) {
        // A text is reported by its kind only, while a wrong integer is reported with its value,
        // as in "found an integer (7)".
        EXPECT_STREQ(
            error.what(),
            "WrongFieldType.json: tutorials[0].TutorialConditions[0].matches: expected an unsigned 32-bit "
            "integer, found a text");
    }
}

TEST_F(TutorialContentTest, OtherFaultsAreLoadErrorsNamingTheirPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each row has one fault and the exact message for it. "AlwaysCondition" is registered, but as
    // a condition, so as a step class it is unknown. "frame" is a key the step's factory never
    // reads; it raises an error, so a misspelt key cannot quietly leave frames at 0.
    const Case cases[] = {
        {R"({"tutorials": [{"tutorialId": "Control", "Steps": [{"class": "AlwaysCondition"}]}]})",
         "tutorials[0].Steps[0]: unknown step class \"AlwaysCondition\""},
        {R"({"tutorials": [{"tutorialId": "Control", "Steps": [{"frames": 1}]}]})",
         "tutorials[0].Steps[0]: the object names no class (a text field \"class\")"},
        {R"({"tutorials": [{"tutorialId": "Control", "Steps": [{"class": "PointingStep", "frame": 1}]}]})",
         "tutorials[0].Steps[0].frame: unknown field"},
        {R"({"tutorials": [{"tutorialId": "Control", "Steps": [{"class": "PointingStep",
             "info": {"actionButtonTag": 7}}]}]})",
         "tutorials[0].Steps[0].info.actionButtonTag: expected a text, found an integer (7)"},
        {R"({"tutorials": [{"tutorialId": "Tutorial17"}]})",
         "tutorials[0].tutorialId: unknown tutorial id \"Tutorial17\""},
        {R"({"tutorials": [{"Steps": []}]})", "tutorials[0].tutorialId: missing"},
        {R"({"tutorials": [{"tutorialId": "Control", "triggerCompletionEvent": 1}]})",
         "tutorials[0].triggerCompletionEvent: expected a boolean, found an integer (1)"},
        {R"({"tutorials": [{"tutorialId": "Control", "TutorialConditions": {"class": "AlwaysCondition"}}]})",
         "tutorials[0].TutorialConditions: expected an array, found an object"},
        {R"({"tutorials": [{"tutorialId": "Control", "TutorialConditions": [{"class": "ProgressCondition",
             "matches": -1}]}]})",
         "tutorials[0].TutorialConditions[0].matches: expected an unsigned 32-bit integer, found an integer "
         "(-1)"},
        {R"({"tutorials": [], "sequences": []})", "sequences: unknown field"},
        {R"([])", "The tutorial content: expected an object, found an array"},
        {R"({"tutorials": [)", "The tutorial content is not valid JSON"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;

    // The brackets balance, so the text is valid JSON. The object plus 40 arrays makes 41 levels
    // against a limit of 32, and the depth is what gets reported even though an array is no valid
    // sequence either.
    std::string deep = R"({"tutorials": )" + std::string(40, '[') + std::string(40, ']') + "}";
    EXPECT_EQ(ErrorOf(deep), "The tutorial content is nested deeper than 32 levels");
    EXPECT_EQ(ErrorOf(R"({"tutorials": null})"), "") << "null reads as absent";
}

TEST_F(TutorialContentTest, ARegisteredNameCannotBeRegisteredAgain) {
    // Steps and conditions share one set of names for registration, although lookups keep the two
    // kinds apart. The refused call leaves no step behind, as the two checks after it show.
    EXPECT_THROW(registry.RegisterStep("AlwaysCondition", [](TutorialContentFields&) { return nullptr; }),
                 std::logic_error);
    EXPECT_TRUE(registry.HasCondition("AlwaysCondition"));
    EXPECT_FALSE(registry.HasStep("AlwaysCondition"));
}

class TutorialBundledContent : public CorvaTest::EngineTest {};

TEST_F(TutorialBundledContent, TheGamesContentIsAResourceLoadingWithTheGamesClasses) {
    // The resource type is registered before the folder is added and the content is requested.
    TutorialSequences::RegisterResourceType();
    Platform::Resources::AddDataFolder(std::filesystem::path(CORVA_CONTENT_DIR) / "Resources");
    TutorialSequences* bundled = TutorialSequences::Bundled();
    ASSERT_NE(bundled, nullptr);
    for (const auto& sequence : bundled->Content.tutorials) EXPECT_FALSE(sequence->TutorialId().empty());
}

TEST_F(TutorialBundledContent, AResourceThatDoesNotLoadIsLoggedAndYieldsNothing) {
    TutorialSequences::RegisterResourceType();
    const std::filesystem::path file = dataDir.Path() / "BrokenSequences.json";
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the folder is added. The wrapper's "type" selects the resource type and
    // "data" holds the content; the logged path starts inside "data".
    std::ofstream(file)
        << R"({"type": "TutorialSequences", "data": {"tutorials": [{"tutorialId": "Nope"}]}})";
    Platform::Resources::AddDataFolder(dataDir.Path());
    EXPECT_EQ(Platform::Resources::Load<TutorialSequences>("BrokenSequences"), nullptr);
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "[TutorialSequences] The tutorial content does not load: tutorials[0].tutorialId: "
                     "unknown tutorial id \"Nope\""));
    // Takes the name out again so that it does not outlive this test's data folder.
    Platform::Resources::Unregister("BrokenSequences");
}

}  // namespace
