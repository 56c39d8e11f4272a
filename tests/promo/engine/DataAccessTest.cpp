/*
 * Checks how data-access trees turn into values and how those values reach config properties. A
 * node with entries calls the function named by its MethodId, compares the result with the check
 * of its entries and continues in the one that accepts, or else in its default. A persistence key
 * freezes the function result until a reset event arrives on the bus. The fixture supplies
 * scripted random draws, the function table and the persistence manager, either passed directly to
 * a resolve or installed as the shared context before a config is processed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "PromoTestSupport.h"
#include "core/util/DeviceInfo.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "promo/engine/DataAccess.h"
#include "promo/engine/DataAccessDelegate.h"
#include "promo/engine/DataAccessPersistenceManager.h"
#include "promo/engine/DataNode.h"
#include "promo/engine/UserPropertyInfo.h"
#include "promo/engine/triggers/TriggerOnEvent.h"
#include "support/EngineFixture.h"
#include "support/ScriptedIntegerRandom.h"

namespace {

using namespace Orvex::PromoSystem;
using Orvex::Core::DateTime;
using Orvex::Core::DateTimeKind;
using Platform::LogLevel;

using ScriptedRandom = CorvaTest::ScriptedIntegerRandom;

// A node with a value and nothing else resolves to that value, so it serves as the end of a
// branch.
DataNode Leaf(DataAccessValue value) {
    DataNode node;
    node.Value = std::move(value);
    return node;
}

// The check type is deduced, so the heap copy keeps its concrete class behind the node's base
// pointer. The parent tests this check against its function result; the value is what the branch
// yields when it accepts.
template <class Check>
DataNode Entry(Check check, DataAccessValue value) {
    DataNode node = Leaf(std::move(value));
    node.UserPropertyInfo = std::make_unique<Check>(std::move(check));
    return node;
}

StringUserPropertyInfo Text(std::string expected) {
    StringUserPropertyInfo check;
    check.Expected = std::move(expected);
    return check;
}

// Both bounds belong to the range: Ints(0, 10) accepts 0 and 10, and Ints(5, 5) accepts 5 alone.
IntUserPropertyInfo Ints(std::int32_t min, std::int32_t max) {
    IntUserPropertyInfo check;
    check.Min = min;
    check.Max = max;
    return check;
}

// A tree on function 100 (the platform): Android, iOS and OSX branches and a default.
DataNode PlatformTree() {
    DataNode root;
    root.MethodId = 100;
    root.Entries.push_back(Entry(Text("Android"), "android-offer"));
    root.Entries.push_back(Entry(Text("iOS"), "ios-offer"));
    root.Entries.push_back(Entry(Text("OSX"), "desktop-offer"));
    // Taken when the platform text equals none of the three expected texts.
    root.Default = std::make_unique<DataNode>(Leaf("default-offer"));
    return root;
}

// A random split frozen under a key until "ResetSplit": draws 0 or 1 and picks "A" or "B".
DataNode FrozenSplit() {
    DataNode root;
    root.MethodId = 210;
    // The parameters are the lowest and highest result, both possible. The two entries below cover
    // exactly 0 and 1, which matters because this tree has no default to fall back on.
    root.Parameters = {std::int32_t{0}, std::int32_t{1}};
    root.PersistenceKey = "split";
    root.PersistenceResetEvents = {"", "ResetSplit"};
    root.Entries.push_back(Entry(Ints(0, 0), "A"));
    root.Entries.push_back(Entry(Ints(1, 1), "B"));
    return root;
}

// Keeps the process-wide state in order around a test: the event bus, the engine's random source
// and the device's platform name. The members are declared here so that the engine and the
// data-access context can point at them while the test body runs.
class DataAccessTest : public CorvaTest::EngineTest {
protected:
    DataAccessTest() {
        PromoTest::ResetBus();
        // The engine receives the address of the member, so RandomInt takes its numbers from
        // random.draws and leaves the requested bounds in random.ranges.
        GetEngine().SetRandomSource(&random);
    }
    ~DataAccessTest() override {
        PromoTest::ResetBus();
        // The platform name is static and would otherwise carry over into the next test, where it
        // would take precedence over the engine's runtime platform.
        Orvex::Core::DeviceInfo::SetPlatformName("");
    }
    void TearDown() override {
        // Frozen values are dropped before the base class tears the engine down. Google Test calls
        // TearDown before the fixture's destructor, so the manager still exists at this point.
        persistence.ClearPersistenceKeys();
        EngineTest::TearDown();
    }

    // Hands the context in directly, so tests of a bare tree do not depend on the shared one that
    // ConfigWith installs.
    DataAccessValue Resolve(const DataNode& node) {
        return node.Resolve(DataAccessContext{&functions, &persistence});
    }

    // A config whose data access under `propertyName` resolves `root`.
    std::shared_ptr<TriggerOnEventConfig> ConfigWith(const std::string& propertyName, DataNode root) {
        auto config = std::make_shared<TriggerOnEventConfig>();
        DataAccess access;
        access.PropertyName = propertyName;
        access.RootNode = std::make_unique<DataNode>(std::move(root));
        config->DataAccessDictionary.Add(propertyName, std::move(access));
        // ProcessDataAccesses takes no context argument, so the shared one must be set before a
        // config is processed. It points at members of the running fixture, which is why it is set
        // again here with every config.
        DataAccess::SetContext(DataAccessContext{&functions, &persistence});
        return config;
    }
    static void Process(TriggerConfig& config, std::string_view propertyName) {
        // The processing call takes a list of names; an array of one limits it to the property
        // under test.
        const std::string_view names[] = {propertyName};
        config.ProcessDataAccesses(names);
    }

    ScriptedRandom random;
    DataAccessDelegate functions;
    DataAccessPersistenceManager persistence;
};

// The function behind id 100 translates runtime names before the entries see them: "IPhonePlayer"
// becomes "iOS", and both "OSXEditor" and "OSXPlayer" become "OSX". The tree has no persistence
// key, so one const tree can be resolved again and again and follows each new platform name.
TEST_F(DataAccessTest, PlatformBranchesPickTheMatchingEntryOrTheDefault) {
    struct Case {
        const char* platformName;
        const char* expected;
    };
    const Case cases[] = {
        {"Android", "android-offer"},   {"IPhonePlayer", "ios-offer"},    {"OSXEditor", "desktop-offer"},
        {"OSXPlayer", "desktop-offer"}, {"LinuxPlayer", "default-offer"}, {"WindowsPlayer", "default-offer"},
    };
    const DataNode tree = PlatformTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platformName);
        Orvex::Core::DeviceInfo::SetPlatformName(c.platformName);
        EXPECT_EQ(Resolve(tree), DataAccessValue(c.expected));
    }
    // Without a set name the engine's runtime platform counts.
    Orvex::Core::DeviceInfo::SetPlatformName("");
    Platform::Application::SetPlatform(Platform::RuntimePlatform::Android);
    EXPECT_EQ(Resolve(tree), DataAccessValue("android-offer"));
}

TEST_F(DataAccessTest, ChecksAcceptTheirEdgesAndRejectJustOutside) {
    FloatUserPropertyInfo floats;
    // Bounds are rounded like the values. 1.005 rounds to 1.00, so 1.0 is accepted and 0.99 is
    // not; at the upper end 2.004 becomes 2.00 and passes, while 2.01 does not.
    floats.Min = 1.005f;
    floats.Max = 2.0f;
    IntUserPropertyInfo five = Ints(5, 5);
    DateTimeUserPropertyInfo second;
    // Start and end are the same second. A value half a second later still matches, so the check
    // compares whole seconds and drops the fraction; one full second to either side is outside.
    second.StartDate = second.EndDate = PromoTest::At(2027, 6, 1, 12);
    BoolUserPropertyInfo yes;
    yes.Expected = true;
    const StringUserPropertyInfo android = Text("Android");
    // Turns seconds since the Unix epoch into DateTime ticks. The extra ticks add a part of a
    // second, such as TicksPerSecond / 2 for half of one.
    const auto date = [](std::int64_t seconds, std::int64_t extraTicks = 0) {
        return DataAccessValue(DateTime{
            DateTime::UnixEpochTicks + seconds * DateTime::TicksPerSecond + extraTicks, DateTimeKind::Local});
    };
    const std::int64_t noon = second.StartDate;

    struct Case {
        const char* name;
        // A reference keeps the concrete check, which a copy into the base type would lose. The
        // checks above must therefore outlive this table.
        const UserPropertyInfo& check;
        DataAccessValue value;
        bool expected;
    };
    const Case cases[] = {
        {"1.00 rounds like 1.005", floats, 1.0f, true},
        {"0.99 below", floats, 0.99f, false},
        {"2.004 rounds to 2.00", floats, 2.004f, true},
        {"2.01 above", floats, 2.01f, false},
        {"int 5", five, std::int32_t{5}, true},
        {"int 4", five, std::int32_t{4}, false},
        {"int 6", five, std::int32_t{6}, false},
        {"that second", second, date(noon), true},
        {"that second and a half", second, date(noon, DateTime::TicksPerSecond / 2), true},
        {"a second earlier", second, date(noon - 1), false},
        {"a second later", second, date(noon + 1), false},
        {"bool", yes, true, true},
        {"bool false", yes, false, false},
        {"exact text", android, "Android", true},
        {"text differing in case", android, "android", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.check.Check(c.value), c.expected);
    }
    // A value of the wrong kind is also rejected, but with an error in the log. No errors here
    // means the false results come from the comparisons themselves.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// In hundredths the ties are 12.5, 13.5, 16.5 and 17.5, and they go to 12, 14, 16 and 18. Rounding
// halves up would give 0.13 and 0.17 for the first and third. The negative case mirrors the
// positive one: -12.5 goes to -12.
TEST_F(DataAccessTest, RoundingToTwoDecimalsSendsTiesToTheEvenNeighbour) {
    const std::pair<float, float> cases[] = {
        {0.125f, 0.12f}, {0.135f, 0.14f}, {0.165f, 0.16f}, {0.175f, 0.18f}, {1.005f, 1.0f}, {-0.125f, -0.12f},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FloatUserPropertyInfo::RoundToTwoDecimals(value), expected);
    }
}

// A wrong kind is treated like a failed check, not like a failed resolve: the error is logged and
// the search goes on to the default.
TEST_F(DataAccessTest, AValueOfTheWrongKindForACheckIsLoggedAndDoesNotMatch) {
    DataNode root;
    root.MethodId = 100;  // the platform: a text
    root.Entries.push_back(Entry(Ints(0, 10), "never"));
    root.Default = std::make_unique<DataNode>(Leaf("fallback"));
    Orvex::Core::DeviceInfo::SetPlatformName("Android");
    EXPECT_EQ(Resolve(root), DataAccessValue("fallback"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "IntUserPropertyInfo: a value of kind String cannot be checked"));
}

// With no entries there is nothing to compare a result with, so the function is skipped even
// though an id and parameters are set. The default takes precedence over the node's own value: 3
// is returned until a default exists, then 4.
TEST_F(DataAccessTest, NodesWithoutEntriesNeverCallTheirFunction) {
    DataNode root = Leaf(std::int32_t{3});
    root.MethodId = 210;
    root.Parameters = {std::int32_t{0}, std::int32_t{9}};
    EXPECT_EQ(Resolve(root), DataAccessValue(std::int32_t{3}));
    root.Default = std::make_unique<DataNode>(Leaf(std::int32_t{4}));
    EXPECT_EQ(Resolve(root), DataAccessValue(std::int32_t{4}));
    // A call to RandomInt would have recorded its bounds, so an empty list shows that neither
    // resolve reached the function.
    EXPECT_TRUE(random.ranges.empty());
    // An unknown function id falls through to the default too.
    root.MethodId = 999;
    root.Entries.push_back(Entry(Ints(0, 100), std::int32_t{5}));
    EXPECT_EQ(Resolve(root), DataAccessValue(std::int32_t{4}));
}

TEST_F(DataAccessTest, AFrozenRandomSplitHoldsUntilItsResetEvent) {
    // The first draw, 1, selects "B" and is reused for the later resolves, so one range is
    // recorded. After the reset the second draw, 0, selects "A". The third draw is spare;
    // consuming it would show up as a third range.
    random.draws = {1, 0, 0};
    const DataNode split = FrozenSplit();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Resolve(split), DataAccessValue("B"));
    ASSERT_EQ(random.ranges.size(), 1u);
    // The engine's upper bound is exclusive, so the inclusive parameters 0 and 1 are requested as
    // 0 and 2.
    EXPECT_EQ(random.ranges[0], (std::pair<std::int32_t, std::int32_t>{0, 2}));  // both ends included
    ASSERT_NE(persistence.TryToGetPersistenceInfo("split"), nullptr);

    PromoTest::Publish("SomethingElse");
    EXPECT_EQ(Resolve(split), DataAccessValue("B"));
    PromoTest::Publish("ResetSplit");
    EXPECT_EQ(persistence.TryToGetPersistenceInfo("split"), nullptr);
    EXPECT_EQ(Resolve(split), DataAccessValue("A"));
    EXPECT_EQ(Resolve(split), DataAccessValue("A"));
    EXPECT_EQ(random.ranges.size(), 2u);
}

// What gets frozen is the function's result, not the value the tree finally yields: the tree
// returns "none yet", while the stored value is none. A stored none still occupies its key, so a
// null pointer means nothing is frozen and a none value means the function gave nothing.
TEST_F(DataAccessTest, AFunctionWithoutResultIsFrozenAsNone) {
    DataNode root = FrozenSplit();
    root.MethodId = 999;
    root.Default = std::make_unique<DataNode>(Leaf("none yet"));
    EXPECT_EQ(Resolve(root), DataAccessValue("none yet"));
    const PersistenceInfo* frozen = persistence.TryToGetPersistenceInfo("split");
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->GetValue().IsNone());
    // A key is not overwritten while it holds a value, even if that value is none. The store call
    // returns false and logs the key.
    EXPECT_FALSE(persistence.StoreDataAccessPersistenceInfo("split", {}, std::int32_t{1}));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "DataAccessPersistenceManager: a value is already frozen under split"));
}

// The first element fixes the kind for the whole array, and here two texts become a list of
// strings. An array without elements has no kind to take, which is why it is handled as none.
TEST_F(DataAccessTest, ArrayResultsAreTypedByTheirFirstElement) {
    auto config =
        ConfigWith("OnActivateEvents",
                   Leaf(DataAccessValue::Array{DataAccessValue("Shown"), DataAccessValue("Counted")}));
    Process(*config, "OnActivateEvents");
    EXPECT_EQ(config->onActivateEvents, (std::vector<std::string>{"Shown", "Counted"}));

    // An empty array writes none: the list becomes empty.
    auto emptied = ConfigWith("OnActivateEvents", Leaf(DataAccessValue::Array{}));
    emptied->onActivateEvents = {"old"};
    Process(*emptied, "OnActivateEvents");
    EXPECT_TRUE(emptied->onActivateEvents.empty());

    // Mixed kinds write nothing.
    auto mixed =
        ConfigWith("OnActivateEvents",
                   Leaf(DataAccessValue::Array{DataAccessValue("a"), DataAccessValue(std::int32_t{1})}));
    // The old content makes a partial write visible: if elements were written one by one, "a"
    // would have replaced "kept" before the integer was noticed.
    mixed->onActivateEvents = {"kept"};
    Process(*mixed, "OnActivateEvents");
    EXPECT_EQ(mixed->onActivateEvents, std::vector<std::string>{"kept"});
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "DataAccess: OnActivateEvents resolved to an array of mixed kinds; nothing written"));
}

// Two gates stand before a write. The name must be in the config's property table, otherwise a
// warning is logged, even for a field that exists in code such as MaxActivations. Then the kind
// must fit, otherwise an error is logged. In both cases the field keeps its value.
TEST_F(DataAccessTest, OnlyListedPropertiesCanBeWrittenAndOnlyWithTheirKind) {
    auto unknown = ConfigWith("MaxActivations", Leaf(std::int32_t{9}));
    Process(*unknown, "MaxActivations");
    EXPECT_EQ(unknown->MaxActivations, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "DataAccess: PropertyInfo not defined"));

    auto wrongKind = ConfigWith("WillActivate", Leaf("yes"));
    Process(*wrongKind, "WillActivate");
    EXPECT_TRUE(wrongKind->willActivate);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "DataAccess: WillActivate cannot take a value of kind String"));

    // A tree that yields none leaves a scalar as it is; a kind's own property is listed too.
    auto none = ConfigWith("WillActivate", DataNode{});
    Process(*none, "WillActivate");
    EXPECT_TRUE(none->willActivate);
    auto count = ConfigWith("MaxCount", Leaf(std::int32_t{4}));
    Process(*count, "MaxCount");
    EXPECT_EQ(count->maxCount, 4);
}

// The tree mixes text, float and integer checks, an array value, parameters, a persistence key and
// a nested split, so the text form has to carry them all.
TEST_F(DataAccessTest, TreesRoundTripThroughTheirJsonText) {
    DataNode tree = PlatformTree();
    FloatUserPropertyInfo floats;
    floats.Min = 0.5f;
    floats.Max = 2.0f;
    tree.Entries.push_back(Entry(floats, DataAccessValue::Array{DataAccessValue("x")}));
    DataNode split = FrozenSplit();
    tree.Default->Entries.push_back(std::move(split));

    DataAccess access;
    access.RootNode = std::make_unique<DataNode>(tree);
    // Bytes of the older form are put in beforehand to show that saving clears them and leaves the
    // JSON text as the single stored form.
    access.serializedData = {1, 2, 3};
    access.OnBeforeSerialize();
    EXPECT_TRUE(access.serializedData.empty());
    const std::string text = access.jsonSerializedData;
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // It pins the field order and the "Type" name that tells the reader which check to create.
    EXPECT_EQ(
        text.rfind(
            R"({"Entries":[{"Entries":null,"Default":null,"Value":"android-offer",)"
            R"("UserPropertyInfo":{"Type":"StringUserPropertyInfo","Expected":"Android"},"MethodId":0,)",
            0),
        0u);

    DataAccess loaded;
    loaded.jsonSerializedData = text;
    loaded.OnAfterDeserialize();
    ASSERT_NE(loaded.RootNode, nullptr);
    // Writing the loaded tree out again and comparing the texts checks its whole content without
    // an equality operator for nodes.
    EXPECT_EQ(loaded.RootNode->ToJsonText(), text);
    Orvex::Core::DeviceInfo::SetPlatformName("IPhonePlayer");
    EXPECT_EQ(Resolve(*loaded.RootNode), DataAccessValue("ios-offer"));
}

// Reading is strict and yields either a complete tree or null. Entries must be a list, the check
// type must be a known name, a bound must be a number and not a text, a method id must be whole
// and the root must be an object. Empty text is refused too.
TEST_F(DataAccessTest, MalformedTreeTextsGiveNoTree) {
    const char* texts[] = {
        R"({"Entries":5})",
        R"({"UserPropertyInfo":{"Type":"System.Diagnostics.Process"}})",
        R"({"UserPropertyInfo":{"Type":"IntUserPropertyInfo","Min":"0","Max":1}})",
        R"({"MethodId":1.5})",
        R"([1,2])",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Cleared per text, so the count of one below belongs to this text alone.
        log.Clear();
        EXPECT_EQ(DataNode::FromJsonText(text), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    }
    log.Clear();
    // With no JSON text and some bytes present, loading turns to the reader for the older form.
    // Its failure also leaves RootNode null and logs a single error.
    DataAccess legacy;
    legacy.PropertyName = "IsVisible";
    legacy.serializedData = {'<', 'x', '/', '>'};
    legacy.OnAfterDeserialize();
    EXPECT_EQ(legacy.RootNode, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "the older form's reader refuses a record that is no tree";
}

// Ids 40, 50 and 60 return the first, second and third part of the application version as texts,
// not numbers. With "3.14" there is no third part, so id 60 logs an error and gives none.
TEST_F(DataAccessTest, TheBaseFunctions) {
    Platform::Application::SetVersion("3.14.159");
    EXPECT_EQ(functions.Execute(40, {}), DataAccessValue("3"));
    EXPECT_EQ(functions.Execute(50, {}), DataAccessValue("14"));
    EXPECT_EQ(functions.Execute(60, {}), DataAccessValue("159"));
    Platform::Application::SetVersion("3.14");
    EXPECT_TRUE(functions.Execute(60, {}).IsNone());
    EXPECT_TRUE(log.Contains(
        LogLevel::Error,
        "DataAccessDelegate: the application version \"3.14\" has fewer than three dot-separated parts"));

    // RandomInt: both ends included, also at the top of the range; parameters must be integers.
    constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // For -3 to 7 the request is -3 to 8, with the upper bound exclusive. With a highest value of
    // max, max + 1 would overflow, so the request is shifted down to max - 2 and max, and one is
    // added to the draw: max - 1 becomes max.
    random.draws = {7, max - 1};
    EXPECT_EQ(functions.Execute(210, {std::int32_t{-3}, std::int32_t{7}}), DataAccessValue(std::int32_t{7}));
    EXPECT_EQ(functions.Execute(210, {std::int32_t{max - 1}, max}), DataAccessValue(max));
    EXPECT_EQ(random.ranges, (std::vector<std::pair<std::int32_t, std::int32_t>>{{-3, 8}, {max - 2, max}}));
    EXPECT_TRUE(functions.Execute(210, {"0", std::int32_t{1}}).IsNone());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "DataAccessDelegate: RandomInt needs two 32-bit integer parameters"));
    EXPECT_TRUE(functions.Execute(7, {}).IsNone());
}

TEST_F(DataAccessTest, AGameHookAddsIdsAndCannotRegisterOneTwice) {
    class GameFunctions final : public DataAccessDelegate {
    protected:
        // Runs the base registration first, so id 210 already belongs to RandomInt when the game
        // offers its own. The earlier registration stays and the later one is logged and ignored.
        // Because a base constructor cannot reach an override, this hook has to be called after
        // the object is built.
        void Register() override {
            DataAccessDelegate::Register();
            RegisterMethod(
                300, [](const std::vector<DataAccessValue>&) { return DataAccessValue(std::int32_t{12}); },
                "PlayerLevel");
            RegisterMethod(
                210, [](const std::vector<DataAccessValue>&) { return DataAccessValue("taken"); },
                "MyRandom");
            RegisterMethod(
                301,
                [](const std::vector<DataAccessValue>&) -> DataAccessValue {
                    // Execute does not let the exception out: it is logged and the result is none,
                    // as for an unknown id.
                    throw std::runtime_error("level service down");
                },
                "Broken");
        }
    } game;
    EXPECT_EQ(game.Execute(300, {}), DataAccessValue(std::int32_t{12}));
    random.draws = {1};
    EXPECT_EQ(game.Execute(210, {std::int32_t{0}, std::int32_t{1}}), DataAccessValue(std::int32_t{1}));
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "DataAccessDelegate: method id 210 (MyRandom) is already registered as RandomInt"));
    EXPECT_TRUE(game.Execute(301, {}).IsNone());
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "level service down"));
    ExpectLoggedExceptions();
}

}  // namespace
