// The A/B-test service and its configuration plug-in over a two-row fixture
// table ("ana" level 3, "ben" level 5) and the overlay file beside it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConfigFixture.h"
#include "accounts/abtest/ABTestService.h"
#include "accounts/abtest/DefaultABTestServiceImplementation.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/util/Exceptions.h"

namespace {

using namespace ConfigFixtures;
using Orvex::ABTest::ABTestService;
using Orvex::ABTest::DefaultABTestServiceImplementation;
using Orvex::ABTest::UserGroup;

// Named after the schema's table name, not its file name ("table_FixtureOwners").
const std::string OverlayFile = "table_+abtest+FixtureOwners.json";

// One test "t1" on ana's level: Control 10, B 20.
const std::string LevelTest =
    R"([{"test": "t1", "column": "level", "pk": {"name": "ana"}, "group_values": {"Control": 10, "B": 20}}])";

// Tests share one order: write the overlay file, call Register, then read through Level. The table
// is built on the first read after a cache clear, and the overlay is read with it, so a file
// written later has no effect until the next clear.
class ABTestOverlayTest : public ConfigTest {
protected:
    ABTestOverlayTest() { WriteFixtureContent(); }

    // The static service interface is unhooked first, so it never refers to a destroyed service,
    // and the configuration fixture underneath is taken down last.
    void TearDown() override {
        ABTestService::SetImplementation(nullptr);
        service.reset();
        ConfigTest::TearDown();
    }

    // Makes the service (segment from the preferences) and registers its plug-in.
    void Register() {
        // Assigning here destroys the service of an earlier Register. A test that registers in a
        // loop therefore uninstalls the old one first.
        service = std::make_unique<DefaultABTestServiceImplementation>();
        // Installing comes before the plug-in call, which takes no argument and works on whichever
        // service is installed.
        service->SetSelfAsImplementation();
        ABTestService::RegisterConfigurationABTestPlugin();
    }

    // Reading a level loads the table if it is not cached. A table that could not be had gives -1,
    // which no fixture row or overlay uses, so it cannot pass for a real cell.
    static std::int32_t Level(const std::string& name) {
        auto owners = ConfigurationService::Get<OwnerTable>();
        return owners == nullptr ? -1 : (*owners)[name].level();
    }
    // Counts the "modified" events the fixture's recording plug-in has seen since its last Clear,
    // so tests compare running totals: 2 after two rewrites, 3 after one more.
    int Modified() {
        int count = 0;
        for (const std::string& event : plugin->Events()) count += event == "modified" ? 1 : 0;
        return count;
    }

    // Owned by the fixture rather than by the static interface, so a test can still ask it
    // questions after SetImplementation(nullptr).
    std::unique_ptr<DefaultABTestServiceImplementation> service;
};

TEST_F(ABTestOverlayTest, WithoutAnOverlayFileTheTableLoadsUnchangedAndTheFileNameUsesTheTableName) {
    Write("table_+abtest+table_FixtureOwners.json", LevelTest);
    Register();
    EXPECT_EQ(Level("ana"), 3);
    EXPECT_EQ(Level("ben"), 5);
    // The count of zero shows that the wrongly named file is not even opened, which the unchanged
    // levels alone would not prove.
    EXPECT_EQ(reader->Reads("table_+abtest+table_FixtureOwners.json"), 0);
    EXPECT_TRUE(service->AllTests().empty());
}

TEST_F(ABTestOverlayTest, AssignmentsBeforeTheLoadPickTheGroupValueOrKeepTheCell) {
    struct Case {
        const char* name;
        std::string overlay;
        std::vector<UserGroup> groups;
        std::int32_t ana;
    };
    // The same test as LevelTest without a "Control" value, for the case where there is nothing to
    // fall back on.
    const std::string noControl =
        R"([{"test": "t1", "column": "level", "pk": {"name": "ana"}, "group_values": {"B": 20}}])";
    // Ana's own cell is 3. Group "Z" has no value and does not fall back to Control's 10, so 3
    // stays; an assignment to "t9" leaves "t1" unassigned, which gives Control's 10. Ben is in no
    // entry and stays 5 throughout.
    const std::vector<Case> cases = {
        {"unassigned takes Control", LevelTest, {}, 10},
        {"assigned group", LevelTest, {{"t1", "B"}}, 20},
        {"group without a value", LevelTest, {{"t1", "Z"}}, 3},
        {"unassigned without Control", noControl, {}, 3},
        {"other test's assignment", LevelTest, {{"t9", "B"}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the clear, the table built for the previous case would be served again and this
        // case's overlay would never be read.
        ConfigurationService::ClearEntireCache();
        Write(OverlayFile, c.overlay);
        Register();
        // Set before the first Level call, so the value is chosen while the table loads and not by
        // a later rewrite.
        ABTestService::SetUserGroups(c.groups);
        EXPECT_EQ(Level("ana"), c.ana);
        EXPECT_EQ(Level("ben"), 5);
        // Each case gets a new service because groups must not carry over: SetUserGroups with an
        // empty list does not clear earlier ones.
        ABTestService::SetImplementation(nullptr);
    }
}

TEST_F(ABTestOverlayTest, OnlyTheFirstEntryOfARepeatedTestIdChangesTheTable) {
    // All three entries carry the id "t1", the last one nested under a segment. Were ids not
    // shared between the top level and nested tests, ben would become 11 or 12; he stays 5.
    Write(OverlayFile, R"([
      {"test": "t1", "column": "level", "pk": {"name": "ana"}, "group_values": {"Control": 10}},
      {"test": "t1", "column": "level", "pk": {"name": "ben"}, "group_values": {"Control": 11}},
      {"column": "level", "pk": {"name": "ben"}, "segment_values": {
         "X": {"test": "t1", "column": "level", "pk": {"name": "ben"}, "group_values": {"Control": 12}}}}
    ])");
    Register();
    EXPECT_EQ(Level("ana"), 10);
    EXPECT_EQ(Level("ben"), 5);
    ASSERT_EQ(service->AllTests().size(), 1u);
    EXPECT_EQ(service->AllTests()[0]->TestName(), "t1");
}

TEST_F(ABTestOverlayTest, LateAssignmentsRewriteTheCellWithOneNotificationEach) {
    Write(OverlayFile, R"([
      {"test": "t1", "column": "level", "pk": {"name": "ana"}, "group_values": {"Control": 10, "B": 20}},
      {"test": "t2", "column": "level", "pk": {"name": "ben"}, "group_values": {"Control": 30, "C": 40}}
    ])");
    Register();
    ASSERT_EQ(Level("ana"), 10);
    // Drops the events of the load itself, so that Modified counts just what the assignments below
    // cause.
    plugin->Clear();

    // Both cells already hold their Control values, 10 and 30, and move to 20 and 40. The two
    // tests sit in one table, yet two events are expected: one for each rewritten test, not one
    // for the table.
    ABTestService::SetUserGroups({{"t1", "B"}, {"t2", "C"}});
    EXPECT_EQ(Level("ana"), 20);
    EXPECT_EQ(Level("ben"), 40);
    EXPECT_EQ(Modified(), 2);
    EXPECT_EQ(service->ActiveTestNames(), (std::vector<std::string>{"t1", "t2"}));

    ABTestService::SetUserGroups({});
    EXPECT_EQ(Modified(), 2) << "an empty array changes nothing";

    // Leaving a test puts its Control value back into the loaded table, 20 to 10 for ana, and
    // counts as one more modification. "t2" is untouched and remains the one active test.
    service->RemoveUserFromTests({"t1"});
    EXPECT_EQ(ABTestService::GetActiveUserGroup("t1"), "Control");
    EXPECT_EQ(Level("ana"), 10);
    EXPECT_EQ(Modified(), 3);
    EXPECT_EQ(service->ActiveTestNames(), std::vector<std::string>{"t2"});
}

// ben's level by segment; under segment "A" a nested test on ana's level.
const std::string SegmentOverlay = R"([
  {"column": "level", "pk": {"name": "ben"}, "segment_values": {
     "A": {"test": "t3", "column": "level", "pk": {"name": "ana"}, "group_values": {"Control": 7, "G": 8}},
     "B": 50,
     "default": 40}}
])";

TEST_F(ABTestOverlayTest, SegmentsApplyByTheStoredSegmentAndNestedTestsWhateverTheSegment) {
    struct Case {
        std::optional<std::string> stored;
        std::vector<UserGroup> groups;
        std::int32_t ana;
        std::int32_t ben;
    };
    // The "default" value serves just the segment of that name, which is active when none is
    // stored. Segments "A" and "Z" do not fall back to its 40, so ben keeps 5 in both.
    const std::vector<Case> cases = {
        {std::nullopt, {}, 7, 40},   // "default" when none is stored
        {"B", {}, 7, 50},            // the nested test still applies
        {"A", {{"t3", "G"}}, 8, 5},  // segment A's value is the nested test's
        {"Z", {}, 7, 5},             // a segment without a value keeps the cell
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("none"));
        ConfigurationService::ClearEntireCache();
        // The service takes its segment from the preferences when Register makes it, so they are
        // emptied and filled before that. The emptying is what makes the case without a stored
        // segment real.
        Platform::PlayerPrefs::DeleteAll();
        if (c.stored) Platform::PlayerPrefs::SetString("activeSegmentPrefsKey", *c.stored);
        Write(OverlayFile, SegmentOverlay);
        Register();
        EXPECT_EQ(ABTestService::ActiveSegment(), c.stored.value_or("default"));
        ABTestService::SetUserGroups(c.groups);
        EXPECT_EQ(Level("ana"), c.ana);
        EXPECT_EQ(Level("ben"), c.ben);
        ABTestService::SetImplementation(nullptr);
    }
}

TEST_F(ABTestOverlayTest, ATestWinsOverASegmentOnTheSameCellAndASegmentChangeRewritesTheTables) {
    // "t1" has no Control value here, so while it is unassigned the segment's 60 shows on ana's
    // cell; group "B" then puts 20 over it.
    Write(OverlayFile, R"([
      {"column": "level", "pk": {"name": "ana"}, "segment_values": {"default": 60, "B": 61}},
      {"test": "t1", "column": "level", "pk": {"name": "ana"}, "group_values": {"B": 20}},
      {"column": "level", "pk": {"name": "ben"}, "segment_values": {"default": 62, "B": 63}}
    ])");
    Register();
    EXPECT_EQ(Level("ana"), 60);
    ABTestService::SetUserGroups({{"t1", "B"}});
    EXPECT_EQ(Level("ana"), 20);

    // The change is stored in the preferences as well as applied. Ben goes from 62 to 63, and
    // ana's 20 from the test is overwritten by the segment's 61.
    service->SetActiveSegment("B");
    EXPECT_EQ(Platform::PlayerPrefs::GetString("activeSegmentPrefsKey"), "B");
    EXPECT_EQ(Level("ben"), 63);
    EXPECT_EQ(Level("ana"), 61) << "a segment change re-applies segments only";
}

TEST_F(ABTestOverlayTest, AfterACacheClearTheReloadReadsTheOverlayAgainAndAppliesIt) {
    Write(OverlayFile, R"([
      {"test": "t1", "column": "level", "pk": {"name": "ana"}, "group_values": {"Control": 10, "B": 20}},
      {"column": "level", "pk": {"name": "ben"}, "segment_values": {"default": 40}}
    ])");
    Register();
    ABTestService::SetUserGroups({{"t1", "B"}});
    ASSERT_EQ(Level("ana"), 20);
    // One read covers both the load and the late assignment, which works from the entries already
    // parsed.
    EXPECT_EQ(reader->Reads(OverlayFile), 1);
    (void)ConfigurationService::Get<OwnerTable>();
    EXPECT_EQ(reader->Reads(OverlayFile), 1) << "kept while cached";

    ConfigurationService::ClearEntireCache();
    // Clearing the cache drops the parsed tests but not the user's groups: after the reload ana is
    // 20 for group "B", not Control's 10.
    EXPECT_TRUE(service->AllTests().empty());
    EXPECT_EQ(Level("ana"), 20);
    EXPECT_EQ(Level("ben"), 40);
    EXPECT_EQ(reader->Reads(OverlayFile), 2);

    // A preload on the workers applies it too.
    ConfigurationService::ClearEntireCache();
    Platform::Task<void> preload = ConfigurationService::PreloadAllAsync();
    // The preload is finished before Level is called, so the levels below come from the table it
    // built.
    preload.Wait();
    preload.GetResult();
    EXPECT_EQ(Level("ana"), 20);
    EXPECT_EQ(Level("ben"), 40);
}

TEST_F(ABTestOverlayTest, ANewLoaderOverOtherContentReadsItsOwnOverlay) {
    Write(OverlayFile, LevelTest);
    Register();
    ASSERT_EQ(Level("ana"), 10);

    // The second folder has the same plain table but an overlay on ben alone, so each row tells
    // which overlay was used.
    const std::filesystem::path other = dataDir.Path() / "other";
    std::filesystem::create_directories(other);
    std::filesystem::copy_file(Folder() / "table_FixtureOwners.json", other / "table_FixtureOwners.json");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the new loader reads it.
    std::ofstream(other / OverlayFile, std::ios::binary)
        << R"([{"test": "t1", "column": "level", "pk": {"name": "ben"}, "group_values": {"Control": 90}}])";
    ConfigurationService::Setup(
        std::make_shared<JsonConfigurationLoader>(std::make_shared<ScriptedReader>(other)));
    // Ana is back to 3, so nothing of the first overlay is left. Both overlays use the id "t1",
    // and the rule that the first entry wins does not reach across loaders.
    EXPECT_EQ(Level("ana"), 3);
    EXPECT_EQ(Level("ben"), 90);
}

TEST_F(ABTestOverlayTest, InvalidPairsAreNamedAfterTheValidOnesAreApplied) {
    Write(OverlayFile, LevelTest);
    Register();
    ASSERT_EQ(Level("ana"), 10);
    try {
        // One valid pair stands among four faulty ones: a null group, an empty group, a null name
        // and an empty name. The valid one is second, so work must go on past the first fault.
        ABTestService::SetUserGroups(
            {{"t2", std::nullopt}, {"t1", "B"}, {"t3", ""}, {std::nullopt, "G"}, {"", "H"}});
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentNullException& error) {
        // Faulty pairs are listed in the order given. A null prints as "null" and an empty text as
        // nothing, which keeps the two apart in the message.
        EXPECT_STREQ(
            error.what(),
            "Value cannot be null. (Parameter 'ABTest user groups cannot contain null!: "
            "Test name:t2 Group:null Test name:t3 Group: Test name:null Group:G Test name: Group:H ')");
    }
    EXPECT_EQ(Level("ana"), 20) << "the valid pair was applied";
    EXPECT_EQ(service->ActiveTestNames(), std::vector<std::string>{"t1"});
}

TEST_F(ABTestOverlayTest, AMalformedEntryFailsTheTablesProcessingAndANonArrayIsIgnored) {
    struct Case {
        const char* name;
        std::string overlay;
        bool fails;
    };
    // An entry of the wrong shape inside an array makes the load throw. Text that is no array is
    // ignored as a whole, and a well-formed entry whose row or column does not exist is passed
    // over, so ana stays 3.
    const std::vector<Case> cases = {
        {"not an object", R"([3])", true},
        {"test without column", R"([{"test": "t1", "pk": {"name": "ana"}, "group_values": {}}])", true},
        {"test name not a text", R"([{"test": 1, "column": "level", "pk": {}, "group_values": {}}])", true},
        {"segment values not an object",
         R"([{"column": "level", "pk": {"name": "ana"}, "segment_values": 1}])", true},
        {"segment without pk", R"([{"column": "level", "segment_values": {}}])", true},
        {"pk not an object",
         R"([{"test": "t1", "column": "level", "pk": "ana", "group_values": {"Control": 1}}])", true},
        {"group values not an object", R"([{"test": "t1", "column": "level", "pk": {"name": "ana"},
           "group_values": 4}])",
         true},
        {"top level object", R"({"test": "t1"})", false},
        {"not JSON", "[{", false},
        {"unknown row and column", R"([{"test": "t1", "column": "nope", "pk": {"name": "zed"},
           "group_values": {"Control": 1}}])",
         false},
    };
    // One service is used for every case, so the last three also show that earlier failed loads do
    // not spoil later ones.
    Register();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the next Get process the table again with this case's overlay.
        ConfigurationService::ClearEntireCache();
        Write(OverlayFile, c.overlay);
        if (c.fails) {
            EXPECT_ANY_THROW((void)ConfigurationService::Get<OwnerTable>());
        } else {
            EXPECT_EQ(Level("ana"), 3);
        }
    }
}

TEST_F(ABTestOverlayTest, ReplacingTheImplementationRemovesThePluginAndRegisteringTwiceAddsItOnce) {
    Register();
    ABTestService::RegisterConfigurationABTestPlugin();
    // Counts registrations by comparing each plug-in with the service's own, so other registered
    // plug-ins do not disturb the result.
    auto count = [&] {
        int n = 0;
        for (const auto& registered : ConfigurationService::Plugins())
            n += registered == service->Plugin() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(count(), 1);
    ABTestService::SetImplementation(nullptr);
    // Uninstalling the service also takes its plug-in out of the configuration service, so later
    // loads are not changed by a service no longer in use.
    EXPECT_EQ(count(), 0);
    EXPECT_NE(service->Plugin(), nullptr) << "the service keeps its plug-in";
}

}  // namespace
