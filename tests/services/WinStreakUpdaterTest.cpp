/*
 * Checks how a tier's streak grows with a win, shrinks with a loss and decays with the days that
 * pass on a manually set wall clock. All state sits in the settings as text: a streak and a played
 * flag per tier, the last update time, and the decrease already applied since the last counted
 * match. Reading a played tier's streak applies the decay due and writes the results back without
 * sending them. A counted match changes the streak, sets the applied decrease back to 0 and sends
 * the settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RecordsFakes.h"
#include "TablesFixture.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/util/WallClock.h"
#include "services/WinStreakUpdater.h"

using namespace Corvalis::Services;
using namespace std::chrono;
using RecordsTest::FakeSettingsRequests;

namespace {

// Bundled tuning: a win +1, a loss -1, 1 a day, at most 3 between counted matches.
class Streaks : public TablesTest::TablesTest {
protected:
    Streaks() {
        Frames(1);
        // The clock is set in UTC: 10:00 plus the two-hour offset makes local time 12:00, the
        // "03/10/2024 12:00:00" that the cases expect to be written.
        clock.Set(sys_days{2024y / 3 / 10} + 10h);
        clock.SetLocalUtcOffset(hours(2));
        Platform::WallClock::SetCurrent(&clock);
        Corvalis::Characters::CharacterServices services;
        services.UserSettings = &settings;
        Corvalis::Characters::CharacterServices::Install(services);
        // Fetched once the clock and the settings are installed, as the updater works on both.
        updater = WinStreakUpdater::Instance();
    }
    // The installed clock and settings are members of this fixture, so they are withdrawn here,
    // before the fixture is destroyed.
    void TearDown() override {
        Corvalis::Characters::CharacterServices::Reset();
        Platform::WallClock::SetCurrent(nullptr);
        TablesTest::TearDown();
    }
    // Writes straight into the map, past SetUserSetting, so preparing a case queues nothing for
    // the server and the counts of sent requests show only the updater's work.
    void Set(const std::string& id, const std::string& value) { settings.UserSettings[id] = value; }
    const std::string& Get(const std::string& id) { return settings.UserSettings.at(id); }

    Platform::ManualWallClock clock;
    FakeSettingsRequests requests;
    UserSettingsData settings{&requests};
    WinStreakUpdater* updater = nullptr;
};

TEST_F(Streaks, TimeFormatRoundTripsAndRejectsOtherTexts) {
    const sys_seconds t = sys_days{2024y / 1 / 31} + 18h + 5min + 9s;
    EXPECT_EQ(WinStreakUpdater::FormatLocalTime(t), "01/31/2024 18:05:09");
    EXPECT_EQ(WinStreakUpdater::ParseLocalTime("01/31/2024 18:05:09"), t);
    // "02/30/2024" has the right shape but names no real day, and the trailing "x" shows that the
    // whole text must match, not just its beginning.
    for (const char* bad : {"", "empty", "2024-01-31 18:05:09", "13/01/2024 00:00:00", "01/31/2024 18:05:09x",
                            "02/30/2024 00:00:00"}) {
        EXPECT_FALSE(WinStreakUpdater::ParseLocalTime(bad)) << bad;
    }
}

TEST_F(Streaks, DecayOnTheWallClock) {
    // Days are counted by calendar date: 23:30 yesterday to 12:00 today is one day, so 5 becomes
    // 4. Five idle days are cut to the cap of 3, giving 2; with 2 of the cap already applied only
    // 1 is left, giving 4. An applied count of 5, above the cap, takes nothing and is not lowered,
    // and a last update in the future counts as no days.
    struct Case {
        const char* name;
        std::optional<std::string> lastUpdate;  // local time text; none: the table default
        std::string applied;                    // "current_streak_daily_decrease"
        std::int32_t expected;                  // tier1 streak (played, from 5)
        std::string appliedAfter;
    };
    // Local now is 03/10/2024 12:00:00.
    const std::vector<Case> cases = {
        {"never set", "empty", "0", 5, "0"},
        {"same day", "03/10/2024 10:00:00", "0", 5, "0"},
        {"across midnight", "03/09/2024 23:30:00", "0", 4, "1"},
        {"idle beyond the cap", "03/05/2024 12:00:00", "0", 2, "3"},
        {"cap partly used", "03/05/2024 12:00:00", "2", 4, "3"},
        {"lowered cap", "03/05/2024 12:00:00", "5", 5, "5"},
        {"clock set back", "03/12/2024 12:00:00", "0", 5, "0"},
        // The bundled default is a date long past, not "empty": a full cap.
        {"bundled default", std::nullopt, "0", 2, "3"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty map, which the last one depends on: with no stored update
        // time, the read falls back to the table default.
        settings.UserSettings.clear();
        if (c.lastUpdate) Set("last_streak_update_time", *c.lastUpdate);
        Set("current_streak_daily_decrease", c.applied);
        Set("tier1_streak", "5");
        Set("tier1_played", "1");
        Set("tier2_streak", "5");
        EXPECT_EQ(updater->GetDegradedStreakForTier("tier1"), c.expected) << c.name;
        EXPECT_EQ(Get("tier2_streak"), "5") << c.name << ": an unplayed tier keeps its streak";
        EXPECT_EQ(Get("current_streak_daily_decrease"), c.appliedAfter) << c.name;
        EXPECT_EQ(Get("last_streak_update_time"), "03/10/2024 12:00:00") << c.name;
    }
    EXPECT_TRUE(requests.sent.empty()) << "decreases go with the next send";
}

TEST_F(Streaks, DailyReadsNeverExceedTheCapAndAMatchResetsIt) {
    Set("tier1_streak", "5");
    Set("tier1_played", "1");
    std::vector<std::int32_t> read{updater->GetDegradedStreakForTier("tier1")};
    for (int day = 0; day < 5; ++day) {
        clock.Advance(hours(24));
        read.push_back(updater->GetDegradedStreakForTier("tier1"));
    }
    // The content's default last update (the year 2000) makes the first read
    // take the whole cap of 3; the days after take nothing more.
    EXPECT_EQ(read, (std::vector<std::int32_t>{2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(Get("tier1_streak"), "2");
    // The match reaches the updater through the dispatcher here, not by a direct call. The win
    // takes the streak from 2 to 3 and frees the cap again, so one day later the read can drop it
    // to 2.
    Orvex::Core::GlobalEventDispatcher::Publish(
        Orvex::Corvalis::Events::UserSettings::WinStreakUpdate("tier1", true));
    EXPECT_EQ(Get("tier1_streak"), "3");
    EXPECT_EQ(Get("current_streak_daily_decrease"), "0");
    ASSERT_EQ(requests.sent.size(), 1u) << "a counted match sends the settings";
    clock.Advance(hours(24));
    EXPECT_EQ(updater->GetDegradedStreakForTier("tier1"), 2);
}

TEST_F(Streaks, WinMarksTheTierPlayedAndSends) {
    Set("tier3_streak", "2");
    EXPECT_FALSE(updater->HasTierBeenPlayed("tier3"));
    updater->OnWinStreakUpdate("tier3", true);
    EXPECT_EQ(Get("tier3_streak"), "3");
    EXPECT_TRUE(updater->HasTierBeenPlayed("tier3"));
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent[0].size(), 3u);
    // No day has passed, so the loss alone accounts for the step from 3 to 2.
    updater->OnWinStreakUpdate("tier3", false);
    EXPECT_EQ(Get("tier3_streak"), "2");
}

TEST_F(Streaks, MalformedValuesReadAsZeroAndAreReplaced) {
    Set("last_streak_update_time", "yesterday");
    Set("current_streak_daily_decrease", "x");
    Set("tier1_streak", "high");
    Set("tier1_played", "1");
    // The unreadable time counts as no days passed, and the unreadable streak reads as 0.
    EXPECT_EQ(updater->GetDegradedStreakForTier("tier1"), 0);
    EXPECT_EQ(Get("last_streak_update_time"), "03/10/2024 12:00:00") << "the next write replaces it";
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
    updater->OnWinStreakUpdate("tier1", true);
    EXPECT_EQ(Get("tier1_streak"), "1");
    clock.Advance(hours(24));
    // The day that has passed takes 1 from the streak of 1, and the applied decrease, once "x",
    // now holds a proper count.
    EXPECT_EQ(updater->GetDegradedStreakForTier("tier1"), 0);
    EXPECT_EQ(Get("current_streak_daily_decrease"), "1");
}

}  // namespace
