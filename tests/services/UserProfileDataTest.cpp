/*
 * Feeds hand-built lists of namespace, key and value fields to the profile parser and checks which
 * groups appear and what they hold. Small builders make the fields, and the parser takes either a
 * whole profile or the answer to a settings update. Further tests cover the short form of a bot's
 * name and a local profile that is changed here only by published events, so the order of those
 * events decides each expected value.
 */
#include <gtest/gtest.h>

#include "core/events/GlobalEventDispatcher.h"
#include "services/UserProfileData.h"
#include "support/CoreFixture.h"

using namespace Corvalis::Services;
using namespace Orvex::Corvalis::Events;
using vorlink::user_proto::KV;

namespace {

KV Text(const std::string& ns, const std::string& key, const std::string& value) {
    KV kv;
    kv.set_ns(ns);
    kv.set_key(key);
    kv.set_string(value);
    return kv;
}

// Takes 64 bits so that a test can pass a value wider than the 32 bits the parsed fields keep.
KV Int(const std::string& ns, const std::string& key, std::uint64_t value) {
    KV kv;
    kv.set_ns(ns);
    kv.set_key(key);
    kv.set_int_(value);
    return kv;
}

UserProfileData Parse(std::initializer_list<KV> fields) {
    vorlink::user_proto::UserProfile profile;
    // Keeps order and repeats, so the parser sees the list just as the test wrote it.
    for (const KV& kv : fields) *profile.add_fields() = kv;
    return UserProfileData(profile);
}

class ProfileParse : public CorvaTest::CoreTest {};

TEST_F(ProfileParse, EmptyListHasOnlyZeroedDelta) {
    UserProfileData data = Parse({});
    // The groups can be absent, while ProgressionDelta is read with no presence check and so has
    // to start at zero.
    EXPECT_FALSE(data.Progression || data.Stats || data.User || data.Settings || data.GeoLocation);
    EXPECT_EQ(data.ProgressionDelta.DeltaXp, 0u);
}

TEST_F(ProfileParse, TypedGroupsCutIntegersAndTakeOnlyTheirCase) {
    // The xp value is 2^32 + 5, so cutting it to 32 bits leaves 5, whereas clamping would give
    // 4294967295. The list also mixes in fields of the wrong value kind, an unknown key and an
    // unknown namespace, none of which may disturb the fields around them.
    UserProfileData data = Parse({Int("progression", "xp", 0x1'0000'0005ull), Int("progression", "level", 7),
                                  Int("progression_delta", "xp", 30), Int("stats", "highest_tier", 4),
                                  Text("stats", "total_wins", "9"), Int("stats", "total_matches", 12),
                                  Text("user", "name", "Ann"), Text("geo_location", "country", "PT"),
                                  Text("geo_location", "unknown", "x"), Text("other", "xp", "1")});
    ASSERT_TRUE(data.Progression);
    EXPECT_EQ(data.Progression->FinalXp, 5u) << "low 32 bits";
    EXPECT_EQ(data.Progression->FinalLevel, 7u);
    EXPECT_EQ(data.ProgressionDelta.DeltaXp, 30u);
    ASSERT_TRUE(data.Stats);
    EXPECT_EQ(data.Stats->HighestTier, "") << "an integer under a text key reads empty";
    EXPECT_EQ(data.Stats->TotalWins, 0u) << "a text under an integer key reads 0";
    EXPECT_EQ(data.Stats->TotalMatches, 12u);
    EXPECT_EQ(data.User->Name, "Ann");
    EXPECT_EQ(data.GeoLocation->CountryCode, "PT");
    EXPECT_FALSE(data.Settings);
}

// Settings rows: bad and duplicate slot keys are skipped, the rest kept.
TEST_F(ProfileParse, SettingsAndPowerSlotsAsTable) {
    // slots is compared only when hasSlots is true; warns stands for exactly one logged warning.
    struct Row {
        std::vector<KV> fields;
        std::map<std::int32_t, std::string> slots;
        bool hasSlots;
        bool warns;
    };
    // A slot key counts only if all that follows the prefix is a number, so an empty suffix, a
    // letter or a trailing space is refused. For a repeated slot the first value wins: slot 3
    // keeps "a", not "b". When no slot is accepted the map is absent rather than empty.
    const std::vector<Row> rows = {
        {{Text("settings", "power_slot_1", "b"), Text("settings", "power_slot_0", "a")},
         {{0, "a"}, {1, "b"}},
         true,
         false},
        {{Text("settings", "power_slot_x", "a"), Text("settings", "power_slot_2", "c")},
         {{2, "c"}},
         true,
         true},
        {{Text("settings", "power_slot_", "a")}, {}, false, true},
        {{Text("settings", "power_slot_1 ", "a")}, {}, false, true},
        {{Text("settings", "power_slot_3", "a"), Text("settings", "power_slot_3", "b")},
         {{3, "a"}},
         true,
         true},
        {{Text("settings", "character_id", "c1")}, {}, false, false},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The log outlives a single row, so without this a warning from one row would be counted
        // in the next.
        log.Clear();
        vorlink::user_proto::UserProfile profile;
        for (const KV& kv : rows[i].fields) *profile.add_fields() = kv;
        // Added after the row's own fields, which ensures a Settings group in every row and shows
        // that parsing goes on past a refused slot. The last row thus holds this key twice,
        // without a warning.
        profile.add_fields()->CopyFrom(Text("settings", "character_id", "c1"));
        UserProfileData data(profile);
        ASSERT_TRUE(data.Settings) << i;
        EXPECT_EQ(data.Settings->UserSettingsNs.at("character_id"), "c1") << i;
        EXPECT_EQ(data.Settings->SlotIndexToProductId.has_value(), rows[i].hasSlots) << i;
        // Dereferenced only when a map is expected, since reading an empty optional is undefined.
        if (rows[i].hasSlots) EXPECT_EQ(*data.Settings->SlotIndexToProductId, rows[i].slots) << i;
        EXPECT_EQ(log.Count(Platform::LogLevel::Warning) == 1, rows[i].warns) << i;
    }
}

TEST_F(ProfileParse, SettingsAnswerReadsEveryEntryAsSettingsAndAppendBuildsThem) {
    vorlink::user_proto::UpdateUserSettingsResponse response;
    UserProfileData::AppendUserSettingsData("t1_streak", "3", *response.mutable_updated_settings());
    // Slot keys come from the position in the list, so "p0" gets power_slot_0 and "p1" gets
    // power_slot_1. Both calls append to the same list, which puts the streak at index 0 and the
    // slots at 1 and 2.
    UserProfileData::AppendPowerSlots({"p0", "p1"}, *response.mutable_updated_settings());
    *response.add_updated_settings() = Text("stats", "total_wins", "x");
    ASSERT_EQ(response.updated_settings(1).key(), "power_slot_0");
    EXPECT_EQ(response.updated_settings(0).ns(), "settings");
    // Built from a settings answer, the parser ignores the namespace: the "stats" entry lands
    // among the settings and no Stats group is made.
    UserProfileData data(response);
    EXPECT_EQ(data.Settings->UserSettingsNs.at("t1_streak"), "3");
    EXPECT_EQ(data.Settings->UserSettingsNs.at("total_wins"), "x");
    EXPECT_EQ(data.Settings->SlotIndexToProductId->at(1), "p1");
    EXPECT_FALSE(data.Stats);
}

TEST(ProfileNames, ShortNameEndsBeforeTheFirstHash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Ann#1234", "Ann"}, {"Ann", "Ann"}, {"#12", ""}, {"a#b#c", "a"}, {"", ""}};
    // The cut is at the first hash, so "a#b#c" gives "a", a leading hash gives an empty name, and
    // a name without one is returned whole. The full name must stay as it was set.
    for (const auto& [full, shortName] : cases) {
        BotProfileData bot;
        bot.SetFullUsername(full);
        EXPECT_EQ(bot.ShortUsername(), shortName) << full;
        EXPECT_EQ(bot.FullUsername(), full);
    }
}

TEST_F(ProfileParse, LocalProfileFollowsEventsAndDirtyFlag) {
    // Has to exist before the first Publish, as it learns of everything below through the
    // dispatcher alone.
    LocalPlayerProfileData local;
    EXPECT_TRUE(local.IsDirty());
    using Orvex::Core::GlobalEventDispatcher;
    GlobalEventDispatcher::Publish(Network::OnMatchRewardCollectedEvent{});
    EXPECT_FALSE(local.Stats) << "nothing counted before statistics are known";
    GlobalEventDispatcher::Publish(Network::OnSessionCreated("u-1"));
    EXPECT_EQ(local.UserID, "u-1");

    // One shared, const profile serves all three updates, so its total of 5 matches must survive
    // whatever the local copy counts.
    auto profile = std::make_shared<const UserProfileData>(Parse(
        {Int("progression", "xp", 40), Int("progression", "level", 3), Int("stats", "total_matches", 5)}));
    // The flag in the event decides the dirty state: false clears it and true sets it.
    GlobalEventDispatcher::Publish(Network::OnUserProfileUpdateEvent(profile, false));
    EXPECT_FALSE(local.IsDirty());
    EXPECT_EQ(local.XP, 40u);
    EXPECT_EQ(local.Level, 3u);
    GlobalEventDispatcher::Publish(Network::OnMatchRewardCollectedEvent{});
    // The reward adds one to the local copy, 5 + 1 = 6. The next update replaces that copy, which
    // brings the total back to 5.
    EXPECT_EQ(local.TotalMatches(), 6u);
    GlobalEventDispatcher::Publish(Network::OnUserProfileUpdateEvent(profile, true));
    EXPECT_TRUE(local.IsDirty());
    EXPECT_EQ(local.TotalMatches(), 5u) << "a new copy of the statistics";
    GlobalEventDispatcher::Publish(Network::OnUserProfileUpdateEvent(profile, false));
    EXPECT_FALSE(local.IsDirty());
}

}  // namespace
