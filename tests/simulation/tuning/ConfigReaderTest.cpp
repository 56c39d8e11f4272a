/*
 * Follows gameplay parameters from their sources to their users. Text lines and configuration rows
 * are parsed into typed parameters grouped by category, a parse selects option set 1, and later
 * parameter changes are written into that set. Most tests use fake configuration rows and a
 * captured log from the shared fixture; the last ones install the bundled content and read real
 * rows. Parameters are reached through static accessors, so a test changes the same objects the
 * code under test reads. A label showing the last bot strategy and the bot's key delays are
 * checked as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/config/ConfigurationService.h"
#include "core/events/GlobalEventDispatcher.h"
#include "options/DebugMenuOptions.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "simulation/bots/IBotStrategy.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/InputKey.h"
#include "simulation/tuning/ConfigReader.h"
#include "simulation/tuning/DebugCategory.h"
#include "simulation/tuning/GameplayConfigurationTables.h"
#include "simulation/tuning/MissShotPresenter.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"
#include "tables/GameContent.h"
#include "tables/GameTables.h"

using Corvalis::DevTools::DebugMenuOptions;
using Corvalis::DevTools::OptionValue;
using Platform::LogLevel;
using namespace Orvex::Corvalis::Debug;

namespace {

class ConfigReaderTest : public CorvaTest::SimulationTest {};

}  // namespace

TEST(ConfigReaderGetBetween, FindsTheRestOfTheTaggedLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string tag;
        std::string entry;
    };
    // The search is plain text, not split into names: "peed" finds the Speed line, and "Speed"
    // stops inside "MaxSpeed" and returns 9. An entry also needs a line feed after it, so a last
    // line without one yields an empty text even when earlier lines end properly.
    const Case cases[] = {
        {"second line", "Speed,1.5\nJump,2\n", "Jump", "2"},
        {"first line", "Speed,1.5\nJump,2\n", "Speed", "1.5"},
        {"a tag matches the end of a longer name", "Speed,1.5\nJump,2\n", "peed", "1.5"},
        {"the first occurrence wins", "MaxSpeed,9\nSpeed,1.5\n", "Speed", "9"},
        {"no line feed at all", "Speed,1.5", "Speed", ""},
        {"no line feed after the tag", "Jump,2\nSpeed,1.5", "Speed", ""},
        {"commas stay, carriage returns go", "x,a,b\r\n", "x", "a,b"},
        {"missing tag", "Speed,1.5\n", "Jump", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ConfigReader::GetBetween(c.text, c.tag), c.entry);
    }
}

TEST_F(ConfigReaderTest, EntriesParseByKindAndFailuresKeepTheDefault) {
    // Holds the parameter by reference, so each case parses through the real parameter with its
    // own name, kind and default.
    struct Case {
        const char* name;
        DebugParameter& parameter;
        std::string entry;
        OptionValue expected;
        std::string error;
    };
    const std::string tail = " -- Using default value instead.";
    // Each kind has its own rules. A float accepts a comma as decimal sign, and parentheses make
    // it negative, so " (2.5) " is -2.5. An int refuses "3.0" and falls back to 5. A bool looks
    // for upper-case words anywhere in the entry, and FALSE wins when both occur. A text is taken
    // whole, comma included.
    const Case cases[] = {
        {"float with a comma", BallParameters::BallDrag(), "1,5", OptionValue(1.5f), ""},
        {"float in parentheses", BallParameters::BallDrag(), " (2.5) ", OptionValue(-2.5f), ""},
        {"float of letters", BallParameters::BallDrag(), "abc", OptionValue(0.9f),
         "Failed to parse 'abc' as float of BallDrag" + tail},
        {"int", GeneralParameters::MaxScore(), "3", OptionValue(std::int32_t{3}), ""},
        {"int with a fraction", GeneralParameters::MaxScore(), "3.0", OptionValue(std::int32_t{5}),
         "Failed to parse '3.0' as int of MaxScore" + tail},
        {"bool with both words", GeneralParameters::IsDebugMode(), "TRUE FALSE", OptionValue(false), ""},
        {"bool word inside letters", GeneralParameters::IsDebugMode(), "xxTRUExx", OptionValue(true), ""},
        {"bool in lower case", GeneralParameters::RatePopupEnabled(), "false", OptionValue(true),
         "Failed to parse 'false' as bool of RatePopupEnabled" + tail},
        {"text", GeneralParameters::GameMode(), "timer,x", OptionValue(std::string("timer,x")), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log collects across cases, so without clearing, an error from one case would be
        // counted in the next.
        log.Clear();
        const auto value = c.parameter.TryGetValueFromCSV(c.parameter.Name() + "," + c.entry + "\n");
        // A failed parse still returns a value, namely the default, together with one logged
        // error. Having no value at all is kept for an empty entry, as the check after the loop
        // shows.
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
        // Cases that parse expect an empty list, so a needless error message also fails the test.
        const std::vector<std::string> expectedErrors =
            c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error};
        EXPECT_EQ(log.Texts(LogLevel::Error), expectedErrors);
    }
    EXPECT_FALSE(BallParameters::BallDrag().TryGetValueFromCSV("BallDrag,\n").has_value())
        << "an empty entry";
}

TEST_F(ConfigReaderTest, TheParseTakesConfigurationRowsAndDefaultsAndSelectsSetOne) {
    // Row keys begin with a lower-case letter while the parameter is named BallGravity; the reader
    // has to bridge the two spellings.
    configuration.gameplaySettings["ballGravity"] = -12.0f;
    // Rows hold floats even for int parameters. 2.9 becomes 2 and -2.9 becomes -2; rounding down
    // would turn the second into -3.
    configuration.gameplaySettings["maxScore"] = 2.9f;
    configuration.gameplaySettings["currentBotId"] = -2.9f;
    std::vector<float> dragChanges;
    // Subscribed before the parse in order to catch the event for a parameter that has no row.
    // Listeners therefore hear the starting value even when it is the plain default.
    auto dragSubscription = BallParameters::BallDrag().OnChangedEvent.Subscribe(
        [&](const float& value) { dragChanges.push_back(value); });
    int parsed = 0;
    auto parsedSubscription = ConfigReader::ParsedDataEvent().Subscribe([&] { ++parsed; });

    ConfigReader::ParseDataFromConfig();

    EXPECT_EQ(parsed, 1);
    EXPECT_EQ(BallParameters::BallGravity().Value(), -12.0f);
    // The row replaces the built-in default as well as the value. The second parse below depends
    // on it: with the rows gone it falls back to -12, not to the -9.81 in the code.
    EXPECT_EQ(BallParameters::BallGravity().DefaultValue(), -12.0f) << "a row becomes the default";
    EXPECT_EQ(GeneralParameters::MaxScore().Value(), 2) << "toward zero";
    EXPECT_EQ(BotParameters::CurrentBotId().Value(), -2);
    EXPECT_EQ(BallParameters::BallDrag().Value(), 0.9f) << "no row: the default";
    EXPECT_EQ(dragChanges, std::vector<float>{0.9f}) << "its change event fires once all the same";
    const DebugMenuOptions& options = DebugMenuOptions::Current();
    EXPECT_EQ(options.CurrentSet(), 1);
    // The selected set is keyed by the parameter's own name, not by the spelling of the row.
    EXPECT_EQ(options.Set(1).at("BallGravity"), OptionValue(-12.0f));
    ASSERT_EQ(ConfigReader::SharedSlotList().size(), 1u);

    // A later parse without the row keeps the value the first one made the default.
    configuration.gameplaySettings.clear();
    ConfigReader::ParseDataFromConfig();
    EXPECT_EQ(BallParameters::BallGravity().Value(), -12.0f);
    EXPECT_EQ(parsed, 2);
}

TEST_F(ConfigReaderTest, RowsForSwitchesAndTextsAreIgnoredWithAWarning) {
    configuration.gameplaySettings["isDebugMode"] = 1.0f;
    ConfigReader::ParseDataFromConfig();
    // The row's 1 is not read as true. A number for a bool parameter is skipped with a warning and
    // the parse goes on.
    EXPECT_FALSE(GeneralParameters::IsDebugMode().Value());
    EXPECT_EQ(
        log.Texts(LogLevel::Warning),
        std::vector<std::string>{"[ConfigReader] The GameplaySettings row of IsDebugMode holds a number, "
                                 "which a bool parameter cannot take; it keeps its value."});
}

TEST_F(ConfigReaderTest, AFailingConfigurationStopsTheParse) {
    // Makes the fake configuration fail when it is read. The exception must reach the caller, and
    // ParsedDataEvent must stay silent so that listeners do not act on a half-finished parse.
    configuration.failure = "Configuration accessed during a load.";
    int parsed = 0;
    auto subscription = ConfigReader::ParsedDataEvent().Subscribe([&] { ++parsed; });
    EXPECT_THROW(ConfigReader::ParseDataFromConfig(), Platform::InvalidOperationException);
    EXPECT_EQ(parsed, 0);
}

TEST_F(ConfigReaderTest, ATextComesBeforeTheRowWhichComesBeforeTheDefault) {
    configuration.gameplaySettings["ballDrag"] = 0.4f;
    configuration.gameplaySettings["ballGravity"] = -11.0f;

    // Three parameters cover the three levels. BallGravity has a text and a row, and the text's
    // -20 beats -11; BallDrag has only a row and gets 0.4; MinimumVelocity has neither and gets
    // its default 0.5.
    const auto set = ConfigReader::GetConfigSet("BallGravity,-20\n", false);

    EXPECT_EQ(set.at("BallGravity"), OptionValue(-20.0f));
    EXPECT_EQ(set.at("BallDrag"), OptionValue(0.4f));
    EXPECT_EQ(set.at("MinimumVelocity"), OptionValue(0.5f));
    // The second argument, false, makes this a pure query: neither -20 nor -11 becomes the new
    // default, unlike in a full parse.
    EXPECT_EQ(BallParameters::BallGravity().DefaultValue(), -9.81f) << "without persist the defaults stay";
}

TEST_F(ConfigReaderTest, ElevenCategoriesHoldEveryParameterUnderAUniqueName) {
    const auto& categories = DebugCategory::Values().Items();
    std::vector<std::string> categoryNames;
    std::set<std::string> names;
    std::size_t count = 0;
    for (const DebugCategory* category : categories) {
        categoryNames.push_back(category->Name());
        for (const DebugParameter* parameter : category->DebugParameters().Items()) {
            names.insert(parameter->Name());
            ++count;
        }
    }
    EXPECT_EQ(categoryNames, (std::vector<std::string>{"General", "Movement", "Ball", "Bot", "Wallet",
                                                       "Action", "JumpShotParameters", "Ability",
                                                       "StaminaParameters", "PromoParameters", "Gameplay"}));
    // Option sets are looked up by name, so two parameters with one name would share an entry.
    // Equal sizes of the name set and the count rule that out.
    EXPECT_EQ(names.size(), count);
    // Exact totals: adding or removing a parameter means changing this number, and the action or
    // bot count below if it belongs to one of those groups.
    EXPECT_EQ(count, 149u);
    // Compares addresses: the category must expose the same collection the parameter group owns,
    // not a copy of it.
    EXPECT_EQ(&DebugCategory::Ball().DebugParameters(), &BallParameters::Values());
    EXPECT_EQ(ActionParameters::Values().Items().size(), 62u);
    EXPECT_EQ(BotParameters::Values().Items().size(), 19u);
}

TEST_F(ConfigReaderTest, AChangedParameterIsWrittenIntoTheSelectedSet) {
    // The parse comes first because it selects set 1, the set the change is then expected in.
    ConfigReader::ParseDataFromConfig();
    BallParameters::BallGravity().SetValue(OptionValue(-3.0f));
    EXPECT_EQ(DebugMenuOptions::Current().Set(1).at("BallGravity"), OptionValue(-3.0f));
    // An int is not converted for a float parameter, even though 3 would fit. The value's kind
    // must match exactly.
    EXPECT_THROW(BallParameters::BallGravity().SetValue(OptionValue(std::int32_t{3})),
                 Platform::ArgumentException);
}

// A strategy of the test's own under the game's strategy's name (the presenter
// shows the last part of the type's name); a namespace of its own keeps it
// apart from the game's class.
namespace FakeStrategies {
// Only the type's name matters here; the overrides return the simplest results needed to make the
// class concrete.
class ChaseBallStrategy final : public Corvalis::Simulation::IBotStrategy {
public:
    float GetCalculatedMissChance() override { return 0; }
    Corvalis::Simulation::PredictionResult Evaluate(std::int32_t,
                                                    const Corvalis::Configuration::BotsSetting&) override {
        return Corvalis::Simulation::PredictionResult::Break;
    }
    Corvalis::Simulation::BotInputList GenerateInput(std::int32_t,
                                                     Corvalis::Simulation::StatesManager&) override {
        return {};
    }
};
}  // namespace FakeStrategies

TEST_F(ConfigReaderTest, TheMissShotLabelShowsTheLastStrategy) {
    auto* presenter = Platform::GameObject::Create("debug")->AddComponent<MissShotPresenter>();
    Frames(1);
    // The label stays empty after a frame, until a strategy has been published.
    EXPECT_EQ(presenter->Text(), "");

    // The event's flag picks the second line: false shows OK and true shows Miss. The first line
    // is the type's name without its namespaces.
    Orvex::Core::GlobalEventDispatcher::Publish(Events::Global::GlobalEvents::BotStrategySelected{
        std::make_shared<FakeStrategies::ChaseBallStrategy>(), false});
    EXPECT_EQ(presenter->Text(), "ChaseBallStrategy\nOK");
    Orvex::Core::GlobalEventDispatcher::Publish(Events::Global::GlobalEvents::BotStrategySelected{
        std::make_shared<FakeStrategies::ChaseBallStrategy>(), true});
    EXPECT_EQ(presenter->Text(), "ChaseBallStrategy\nMiss");
}

namespace {

// The game's own sources over the bundled configuration content.
class ConfigReaderOnGameTables : public CorvaTest::SimulationTest {
protected:
    // The base fixture is fully constructed before this body runs, so the game's sources are
    // installed after whatever the base set up.
    ConfigReaderOnGameTables() {
        Corvalis::Configuration::GameContent::RegisterTypes();
        Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
        InstallGameTuningSources();
    }
    void TearDown() override {
        // Takes the configuration out of the static service before the base cleans up, so that the
        // bundled tables do not stay active for a later test.
        Orvex::Configuration::ConfigurationService::Setup(nullptr);
        SimulationTest::TearDown();
    }
};

}  // namespace

TEST_F(ConfigReaderOnGameTables, TheParseReadsTheGameplaySettingsTable) {
    ConfigReader::ParseDataFromConfig();

    // These expectations are values from the bundled content, so editing those rows means editing
    // the numbers here too.
    EXPECT_EQ(GeneralParameters::CourtBackLimit().Value(), 6.0f);
    EXPECT_EQ(GeneralParameters::MaximumDurationOfMatchForDraw().Value(), 10.0f);
    EXPECT_EQ(GameplayParameters::TotalMatchesToSkipSetBreak().Value(), 3) << "an int row";
    // Checks the default instead of the value, since a row is meant to replace both.
    EXPECT_EQ(BallParameters::FeatherRadius().DefaultValue(), 0.53f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(ConfigReaderOnGameTables, TheBallSettingsReadTheGameplayPhysicsRow) {
    Corvalis::Simulation::GameSettings::BallSettings.LoadFromConfig();
    // Both sides go through a conversion to fixed point; the expected 0.35 has no exact binary
    // form, so it is built with FromNumber for an exact comparison.
    EXPECT_EQ(Corvalis::Simulation::GameSettings::BallSettings.NetCollisionDampeningEffect,
              Orvex::Tornel::Physics::ZRFloat::FromNumber(0.35f));
}

TEST_F(ConfigReaderOnGameTables, TheBotsMissDelaysComeFromItsSettingsRow) {
    const auto row = Corvalis::Configuration::ReadRow<Corvalis::Configuration::BotsSettings>(2);
    // The key starts at frame 100, and the delays are added on top of that.
    InputKey key(1, 100);
    // The expected sum is for a key that both moves and shoots, so both flags are set before the
    // delays are applied.
    key.Right = true;
    key.ClearShot = true;
    key.AddStartDelay(*row);
    key.AddPositionOffset(*row);
    key.AddActionDelay(*row);
    EXPECT_EQ(key.keyFrame,
              100 + row->StartReactionFrameDelay() + row->StopMoveFrameDelay() + row->StartShotFrameDelay());
    // Pins the actual row: 100 + 8 + 7 + 6 = 121. The check above alone would also pass if every
    // delay were read as zero.
    EXPECT_EQ(key.keyFrame, 100 + 8 + 7 + 6);
}
