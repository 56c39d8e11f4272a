/*
 * Exercises the debug console's options, pages and commands, and the recording of debug shapes.
 * The fixture's properties read and write its own fields through lambdas and count the setter
 * calls, so a test can tell an edit that was refused from one that reached its target. Adding
 * controls or commands hands back a Subscription, and resetting it takes them away again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug/Clipboard.h"
#include "platform/debug/DebugConsole.h"
#include "platform/debug/DebugDraw.h"
#include "platform/util/Exceptions.h"
#include "support/EngineFixture.h"

using Platform::Debug::ActionDefinition;
using Platform::Debug::CommandDefinition;
using Platform::Debug::ConsolePage;
using Platform::Debug::DebugConsole;
using Platform::Debug::NumberRange;
using Platform::Debug::PropertyDefinition;
using Platform::Debug::PropertyType;
using Platform::Debug::PropertyValue;

namespace {

// A console with one float and one int property over plain fields.
class DebugConsoleTest : public CorvaTest::EngineTest {
protected:
    // Every property made here works on the one speed field, whatever its name, so several of them
    // in a layout test share a value. Without a range an edit is not clamped.
    PropertyDefinition Float(std::string name, std::string category, std::int32_t priority,
                             std::optional<NumberRange> range = std::nullopt) {
        return {std::move(name),
                std::move(category),
                PropertyType::Float,
                priority,
                range,
                [this]() -> PropertyValue { return speed; },
                [this](const PropertyValue& v) {
                    // std::get throws when the variant holds another kind, so the setter depends
                    // on the console checking the kind of an edit first.
                    speed = std::get<float>(v);
                    ++sets;
                }};
    }
    PropertyDefinition Int(std::string name, std::string category, std::int32_t priority,
                           std::optional<NumberRange> range = std::nullopt) {
        return {std::move(name),
                std::move(category),
                PropertyType::Int,
                priority,
                range,
                [this]() -> PropertyValue { return count; },
                [this](const PropertyValue& v) {
                    count = std::get<std::int32_t>(v);
                    ++sets;
                }};
    }
    // Flattens the layout into "category/name" strings, so that one comparison covers grouping,
    // order and completeness.
    static std::vector<std::string> Names(const DebugConsole& console) {
        std::vector<std::string> names;
        for (const auto& entry : console.OptionsLayout()) names.push_back(entry.Category + "/" + entry.Name);
        return names;
    }

    // Belongs to the engine of this fixture. Once a test has ended that engine, it must ask
    // Current() again instead of using this reference.
    DebugConsole& console = DebugConsole::Current();
    float speed = 1.5f;
    std::int32_t count = 2;
    int sets = 0;
};

}  // namespace

TEST_F(DebugConsoleTest, LaysOutByFirstCategoryThenPriorityThenOrderOfAdding) {
    Platform::Subscription first = console.AddProperties(
        {Float("a", "Ball", 0), Int("b", "General", 0), Float("c", "Ball", -10), Int("d", "Ball", 0)});
    Platform::Subscription button = console.AddAction({"save", "General", -1, [] {}});
    // Ball leads because "a" was added first. Within it c goes ahead with priority -10, while a
    // and d, both 0, keep their order. In General, save at -1 passes b at 0 although it came in a
    // later call.
    EXPECT_EQ(Names(console),
              (std::vector<std::string>{"Ball/c", "Ball/a", "Ball/d", "General/save", "General/b"}));

    // A token removes its own controls, and a category left empty goes with them.
    first.Reset();
    EXPECT_EQ(Names(console), (std::vector<std::string>{"General/save"}));
}

TEST_F(DebugConsoleTest, RefusesABadGroupWhole) {
    Platform::Subscription kept = console.AddProperties({Float("speed", "Ball", 0)});
    PropertyDefinition noSetter = Int("n", "General", 0);
    // A property without a setter is refused.
    noSetter.Set = nullptr;
    PropertyDefinition rangedBool{"flag",
                                  "General",
                                  PropertyType::Bool,
                                  0,
                                  NumberRange{0, 1},
                                  []() -> PropertyValue { return true; },
                                  [](const PropertyValue&) {}};
    // Declared as an int, but its getter returns a float. This can only be refused on adding if
    // the console reads the value at that point.
    PropertyDefinition readsWrongKind = Int("w", "General", 0);
    readsWrongKind.Get = []() -> PropertyValue { return 1.0f; };
    for (PropertyDefinition& bad :
         std::vector<PropertyDefinition>{Float("speed", "Ball", 0), noSetter, rangedBool, readsWrongKind}) {
        SCOPED_TRACE(bad.Name);
        // A valid property stands before the bad one in each group. If controls were added one by
        // one until the first refusal, "fresh" would stay behind. The bad "speed" is refused only
        // because its name is already taken.
        EXPECT_THROW((void)console.AddProperties({Int("fresh", "General", 0), bad}),
                     Platform::ArgumentException);
        EXPECT_FALSE(console.HasProperty("fresh"));
    }
    EXPECT_EQ(Names(console), (std::vector<std::string>{"Ball/speed"}));
}

TEST_F(DebugConsoleTest, AnEditChecksTheKindClampsToTheRangeAndReadsBack) {
    Platform::Subscription token =
        console.AddProperties({Float("speed", "Ball", 0, NumberRange{0, 2}), Int("count", "General", 0)});
    // The range ends at 2, so the setter receives 2 instead of 5, and the control then shows the
    // value read back.
    console.Edit("speed", 5.0f);
    EXPECT_EQ(speed, 2.0f);
    EXPECT_EQ(console.Shown("speed"), PropertyValue(2.0f));
    console.Edit("count", std::int32_t{-7});  // no range: as typed
    EXPECT_EQ(count, -7);

    EXPECT_THROW(console.Edit("count", 1.0f), Platform::ArgumentException);
    EXPECT_THROW(console.Edit("missing", 1.0f), Platform::ArgumentException);
    // Two edits went through, speed and count. The wrong kind and the unknown name were refused
    // before a setter ran.
    EXPECT_EQ(sets, 2);
}

TEST_F(DebugConsoleTest, AControlShowsWhatItReadUntilItIsRefreshed) {
    Platform::Subscription token = console.AddProperties({Float("speed", "Ball", 0)});
    // Changes the field behind the console's back; the control goes on showing the 1.5 it read
    // when it was added.
    speed = 9.0f;
    EXPECT_EQ(console.Shown("speed"), PropertyValue(1.5f));
    console.RefreshProperty("speed");
    // Refreshing a name that nobody added is ignored, whereas editing one throws.
    console.RefreshProperty("unknown");
    EXPECT_EQ(console.Shown("speed"), PropertyValue(9.0f));
    // The reading done when the property was added does not count as a refresh.
    EXPECT_EQ(console.RefreshCount("speed"), 1u);
}

TEST_F(DebugConsoleTest, ASwitchedOffPageCannotBeUsed) {
    Platform::Subscription token = console.AddProperties({Float("speed", "Ball", 0)});
    Platform::Subscription command = console.AddCommand({"ping", "answers", [this](const auto&) { ++sets; }});
    console.SetPageEnabled(ConsolePage::Options, false);
    console.SetPageEnabled(ConsolePage::Console, false);
    EXPECT_EQ(console.EnabledPages(),
              (std::vector<ConsolePage>{ConsolePage::SystemInformation, ConsolePage::Profiler,
                                        ConsolePage::ProblemReport}));
    EXPECT_THROW(console.Edit("speed", 1.0f), Platform::InvalidOperationException);
    // A page that is off throws, unlike an unknown or failing command, for which Execute returns
    // false.
    EXPECT_THROW((void)console.Execute("ping"), Platform::InvalidOperationException);
    EXPECT_EQ(sets, 0);
}

TEST_F(DebugConsoleTest, CommandsTakeTheirWordsAndReportUnknownOrFailingOnes) {
    std::vector<std::string> got;
    Platform::Subscription add = console.AddCommand(
        {"add", "adds a product", [&](const std::vector<std::string>& words) { got = words; }});
    Platform::Subscription fail =
        console.AddCommand({"fail", "throws", [](const auto&) { throw std::runtime_error("no endpoint"); }});
    // A command name can be taken only once while its first owner still holds it.
    EXPECT_THROW((void)console.AddCommand({"add", "again", [](const auto&) {}}), Platform::ArgumentException);

    // Runs of blanks and tabs separate the words, and the ends are trimmed: the first word picks
    // the command, and the handler gets only "coins" and "250".
    EXPECT_TRUE(console.Execute("  add   coins\t250 "));
    EXPECT_EQ(got, (std::vector<std::string>{"coins", "250"}));
    EXPECT_FALSE(console.Execute("nope x"));
    EXPECT_FALSE(console.Execute("fail"));
    EXPECT_TRUE(console.Execute("help"));
    // The successful add leaves no line of its own. An exception from a handler does not leave
    // Execute; its text goes into the line instead. The help command adds one line for each of the
    // two commands.
    EXPECT_EQ(console.Lines(), (std::vector<std::string>{"Unknown command: nope", "fail failed: no endpoint",
                                                         "add: adds a product", "fail: throws"}));
    add.Reset();
    EXPECT_FALSE(console.Execute("add x"));
}

TEST_F(DebugConsoleTest, TheConsoleDrawingAndClipboardStartAfreshWithEveryEngine) {
    Platform::Subscription outlives = console.AddProperties({Float("speed", "Ball", 0)});
    console.SetPageEnabled(ConsolePage::Profiler, false);
    Platform::Debug::DebugDraw::Current().SetEnabled(false);
    Platform::Debug::Clipboard::SetText("user");
    // Called by hand to end the first engine before another is made. The framework calls it once
    // more after the test, so it must stand a second call.
    TearDown();
    // The token of a console that went removes nothing and does not crash.
    outlives.Reset();
    // Each setting changed above has to be back at its default under the new engine: no controls,
    // the profiler page on, drawing on and an empty clipboard.
    Platform::Engine engine;
    EXPECT_TRUE(DebugConsole::Current().OptionsLayout().empty());
    EXPECT_TRUE(DebugConsole::Current().IsPageEnabled(ConsolePage::Profiler));
    EXPECT_TRUE(Platform::Debug::DebugDraw::Current().IsEnabled());
    EXPECT_TRUE(Platform::Debug::Clipboard::Text().empty());
}

TEST(DebugDraw, RecordsOnlyWhileDrawingIsOn) {
    // An object of its own, without an engine, so it shares no state with DebugDraw::Current().
    Platform::Debug::DebugDraw draw;
    EXPECT_TRUE(draw.FrustumCulling());
    draw.SetFrustumCulling(false);
    const Platform::Graphics::Color red{1, 0, 0, 1};
    draw.DrawSphere({1, 2, 1}, 0.5f, red);
    draw.SetEnabled(false);
    // Drawn while recording is off, so it is dropped and not kept for later: only the equal line
    // drawn afterwards appears in the result.
    draw.DrawLine({0, 0, 1}, {1, 1, 1}, red);
    draw.SetEnabled(true);
    draw.DrawLine({0, 0, 1}, {1, 1, 1}, red);
    using Shape = Platform::Debug::DebugShape;
    EXPECT_EQ(draw.Recorded(), (std::vector<Shape>{{Shape::Kind::Sphere, {1, 2, 1}, {}, 0.5f, red},
                                                   {Shape::Kind::Line, {0, 0, 1}, {1, 1, 1}, 0.0f, red}}));
    // Switching drawing off and on does not reset the culling choice.
    EXPECT_FALSE(draw.FrustumCulling());
}
