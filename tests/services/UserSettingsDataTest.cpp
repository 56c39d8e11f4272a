/*
 * Exercises UserSettingsData against a fake request sink: how a read falls back to the table
 * default, when a change is saved locally, when it waits for the server, and how the server's own
 * values are merged in. The save callback counts in `saves` while the fake keeps each sent list in
 * `requests.sent`, so a test can tell the two routes apart. A set with `true` raises
 * needToSendToServer, and StoreSettingsOnServer sends the queued pairs, then leaves the flag and
 * the list cleared.
 */
#include <gtest/gtest.h>

#include "RecordsFakes.h"
#include "TablesFixture.h"
#include "platform/util/Exceptions.h"
#include "services/UserSettingsData.h"

using namespace Corvalis::Services;
using RecordsTest::FakeSettingsRequests;
using Pairs = FakeSettingsRequests::Pairs;

namespace {

class Settings : public TablesTest::TablesTest {
protected:
    Settings() { Frames(1); }
    FakeSettingsRequests requests;
    int saves = 0;
    // The callback writes to `saves`, so `saves` is declared first and is already initialised when
    // `settings` is built.
    UserSettingsData settings{&requests, [this] { ++saves; }};
};

TEST_F(Settings, DefaultReadIsAddedButNeitherSavedNorSent) {
    EXPECT_EQ(settings.GetUserSetting("character_id"), "character_ace");
    EXPECT_EQ(settings.UserSettings.at("character_id"), "character_ace");
    EXPECT_EQ(settings.GetUserSetting("character_id"), "character_ace");
    EXPECT_FALSE(settings.GetUserSettingsAsBoolean("controls_ftue"));
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(settings.needToSendToServer);
    settings.StoreSettingsOnServer();
    EXPECT_TRUE(requests.sent.empty()) << "a clear flag sends nothing";
    EXPECT_THROW((void)settings.GetUserSetting("no_such_setting"), std::exception);
    // Storing does not check the text; only the Boolean read parses it, so "yes" fails there and
    // not here.
    settings.SetUserSetting("controls_ftue", "yes", false);
    EXPECT_THROW((void)settings.GetUserSettingsAsBoolean("controls_ftue"), Platform::FormatException);
}

TEST_F(Settings, ServerSyncedThenLocalOnlyAndOneIdSetTwice) {
    settings.SetUserSetting("tier1_streak", "1", true);
    // The second set replaces the queued value: one pair with "2" goes out, not "1" followed by
    // "2".
    settings.SetUserSetting("tier1_streak", "2", true);
    EXPECT_EQ(saves, 0);
    settings.SetUserSetting("has_used_consumables", "1", false);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(settings.needToSendToServer);
    settings.StoreSettingsOnServer();
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent[0], (Pairs{{"tier1_streak", "2"}}));
    EXPECT_FALSE(settings.needToSendToServer);
    EXPECT_TRUE(settings.Changes().empty());
    settings.StoreSettingsOnServer();
    EXPECT_EQ(requests.sent.size(), 1u);
}

TEST_F(Settings, StoredFlagWithEmptyListSendsAnEmptyRequest) {
    settings.needToSendToServer = true;  // as after a restart
    // The flag alone decides whether a request goes out; the length of the change list does not
    // matter.
    settings.StoreSettingsOnServer();
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_TRUE(requests.sent[0].empty());
}

TEST_F(Settings, UpdateSettingsQueuesBackOnlyWhileAChangeIsPending) {
    const std::map<std::string, std::string> server = {{"character_id", "c2"}, {"tier2_streak", "4"}};
    settings.UpdateSettings(server);
    EXPECT_EQ(saves, 2) << "one save per value";
    EXPECT_FALSE(settings.needToSendToServer);
    EXPECT_EQ(settings.GetUserSetting("character_id"), "c2");

    settings.SetUserSetting("tier1_played", "1", true);
    // With tier1_played still queued, the server's two values join the queue instead of being
    // saved: `saves` stays at 2 and the next send carries three pairs.
    settings.UpdateSettings({{"character_id", "c3"}, {"tier2_streak", "5"}});
    EXPECT_EQ(saves, 2);
    settings.StoreSettingsOnServer();
    EXPECT_EQ(requests.sent.at(0),
              (Pairs{{"character_id", "c3"}, {"tier1_played", "1"}, {"tier2_streak", "5"}}));
}

TEST_F(Settings, TierLevelsAndPlayedTiersForTheCollection) {
    Corvalis::Characters::IUserSettings& seam = settings;
    EXPECT_EQ(seam.LastUnlockedItemTierLevel(Corvalis::Characters::TabID::Shoes), 0u);
    settings.SetUserSetting("last_unlocked_racket_frame_tier_level", "3", true);
    EXPECT_EQ(seam.LastUnlockedItemTierLevel(Corvalis::Characters::TabID::RacketFrame), 3u);
    // A tab with no level setting is refused, not read as level 0.
    EXPECT_THROW((void)seam.LastUnlockedItemTierLevel(static_cast<Corvalis::Characters::TabID>(9)),
                 Platform::ArgumentException);
    EXPECT_FALSE(seam.HasTierBeenPlayed("tier1"));
    settings.SetUserSetting("tier1_played", "1", true);
    EXPECT_TRUE(seam.HasTierBeenPlayed("tier1"));
}

}  // namespace
