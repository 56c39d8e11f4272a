/*
 * Checks the player's saved record: its JSON form, loading, resetting and the changes that save
 * themselves. A SaveData object holds the values in memory, and the persistence service keeps one
 * text per signed-in user. The tests write or read that text directly to compare it with the
 * object. Loading first checks the stored environment and user marks, and a record that fails is
 * reset and the user signed out, so signing in comes before any further save.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/services/SaveData.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "support/CoreFixture.h"

using namespace Corvalis::Services;
using nlohmann::json;
using Orvex::Core::BuildEnvironment;

namespace {

class SavedRecord : public CorvaTest::CoreTest {
protected:
    SavedRecord() {
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        SignIn("user-1");
    }
    // The persistence service holds a pointer to the storage member, so it is released here,
    // before the member is destroyed. The environment source is global as well and would otherwise
    // decide compatibility in later tests.
    void TearDown() override {
        SaveData::SetEnvironmentSource(nullptr);
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        CoreTest::TearDown();
    }
    static void SignIn(const std::string& id) {
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = id;
        Orvex::User::UserService::SetUserData(user);
    }
    // Writes the text past SaveData, so a test can plant broken or foreign records. The key, scope
    // and user must match those SaveData uses for user-1.
    static void Store(const std::string& text) {
        Orvex::Persistence::PersistenceService::Set<std::string>(
            "SaveData", text, "", Orvex::Persistence::PersistenceScope::User, "user-1");
    }
    // Parses what is really stored, not what the object holds. json::parse throws on text that is
    // not JSON, so use it only once a valid record has been saved.
    static json Stored() {
        return json::parse(Orvex::Persistence::PersistenceService::Get<std::string>(
            "SaveData", "", Orvex::Persistence::PersistenceScope::User, "user-1"));
    }
    static bool SignedIn() { return Orvex::User::UserService::GetUserData() != nullptr; }

    Orvex::Persistence::VolatilePersistenceService storage;
};

TEST_F(SavedRecord, FreshRecordTextHoldsAllTwentyMembersWithDefaults) {
    SaveData record;
    const std::string text = record.ToJsonText();
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "compact";
    const json j = json::parse(text);
    // Counts the top-level members only. A member that is added or dropped changes the stored
    // format and fails here.
    EXPECT_EQ(j.size(), 20u);
    EXPECT_EQ(j["languageData"]["selectedLanguage"], "en");
    EXPECT_EQ(j["playerAvatarData"], json::object());
    EXPECT_EQ(j["metricsData"], json::object());
    // Lists that were never filled are written as null, while empty maps are written as an empty
    // object. Readers of the record have to accept both.
    EXPECT_TRUE(j["notificationData"]["triggeredNotifications"].is_null());
    EXPECT_EQ(j["notificationData"]["scheduleDate"], "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(j["saveCompatibilityData"]["lastUsedBuildEnvironment"], "Development");
    EXPECT_EQ(j["playerProfileDisplayData"]["lastDisplayedLevel"], 1);
    EXPECT_TRUE(j["appData"]["lastAppVersion"].is_null());
    EXPECT_TRUE(j["inGameNotificationsAlreadyShowedData"]["inGameLocalNotifications"].is_null());
    EXPECT_EQ(j["appsflyerData"]["loginEventData"]["isSent"], false);
    EXPECT_EQ(j["userSettingsData"]["UserSettings"], json::object());
}

TEST_F(SavedRecord, CompatibleRecordWithUnknownAndMissingMembersLoads) {
    SaveData::SetEnvironmentSource([] { return BuildEnvironment::Production; });
    // The record is compatible because its environment equals the current one and existingUser is
    // true. The unknown members "extra" and "futureRecord" are passed over without an error.
    Store(R"({"saveCompatibilityData":{"lastUsedBuildEnvironment":"Production","existingUser":true},)"
          R"("languageData":{"selectedLanguage":"fr","extra":1},"futureRecord":{"a":2},)"
          R"("userSettingsData":{"UserSettings":{"character_id":"c9"}}})");
    SaveData record;
    record.LoadIfCompatible();
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Save compatible: loading the save data"));
    // Staying signed in is what sets this path apart from a reset, which signs the user out.
    EXPECT_TRUE(SignedIn());
    EXPECT_EQ(record.languageData.selectedLanguage, "fr");
    EXPECT_EQ(record.userSettingsData->UserSettings.at("character_id"), "c9");
    EXPECT_TRUE(record.audioSettingsData.musicEnabled) << "a missing member keeps its default";
    EXPECT_TRUE(record.Initialized());
}

TEST_F(SavedRecord, IncompatibleRecordsResetAsTable) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"other environment",
         R"({"saveCompatibilityData":{"lastUsedBuildEnvironment":"Staging","existingUser":true},"languageData":{"selectedLanguage":"fr"}})"},
        {"no marks", R"({"languageData":{"selectedLanguage":"fr"}})"},
        {"not json", "{not json"},
        {"not an object", "[1,2]"},
    };
    SaveData::SetEnvironmentSource([] { return BuildEnvironment::Production; });
    for (const auto& [name, text] : cases) {
        // The reset in the previous round signed the user out, so each round signs in again before
        // it loads.
        SignIn("user-1");
        Store(text);
        log.Clear();
        SaveData record;
        record.LoadIfCompatible();
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Incompatible Save: resetting the save data"))
            << name;
        EXPECT_FALSE(SignedIn()) << name;
        // The first two texts parse and hold "fr", yet nothing of them is kept: one failed mark
        // discards the whole record.
        EXPECT_EQ(record.languageData.selectedLanguage, "en") << name;
        // The fresh record carries the current environment and the existing user mark, so once
        // saved it meets the conditions for the next load.
        EXPECT_EQ(record.saveCompatibilityData.lastUsedBuildEnvironment, BuildEnvironment::Production)
            << name;
        EXPECT_TRUE(record.saveCompatibilityData.existingUser) << name;
        // Save stores nothing without a user id, so the user signs in again first.
        SignIn("user-1");
        if (std::string(name) == "not json") {
            // Left stored until the next save replaces it.
            EXPECT_EQ(Orvex::Persistence::PersistenceService::Get<std::string>(
                          "SaveData", "", Orvex::Persistence::PersistenceScope::User, "user-1"),
                      text);
        }
        record.Save();
        EXPECT_EQ(Stored()["saveCompatibilityData"]["existingUser"], true) << name;
        EXPECT_EQ(Stored()["saveCompatibilityData"]["lastUsedBuildEnvironment"], "Production") << name;
    }
}

TEST_F(SavedRecord, AppVersionOverRuns) {
    SaveData record;
    // Each pair is the version that starts and the previous version expected after it. The first
    // run has no earlier version and names itself. A repeated version changes nothing, so the
    // second 1.1 still gives 1.0, and 1.2 then gives 1.1.
    const std::vector<std::array<const char*, 2>> runs = {
        {"1.0", "1.0"}, {"1.0", "1.0"}, {"1.1", "1.0"}, {"1.1", "1.0"}, {"1.2", "1.1"}};
    for (const auto& [version, previous] : runs) {
        record.SetAppVersion(version);
        EXPECT_EQ(record.appData.previousAppVersion, previous) << version;
        EXPECT_EQ(record.appData.lastAppVersion, version);
        EXPECT_EQ(Stored()["appData"]["lastAppVersion"], version) << "saved";
    }
    record.ClearCachedInfo();
    EXPECT_EQ(record.appData.lastAppVersion, "1.2") << "kept over a logout";
}

TEST_F(SavedRecord, TokensArriveOnceAndIncompleteOnesAreDropped) {
    SaveData record;
    record.HandleBotMatchTokenReceived("tok\x01");
    // The same token again must not add a second entry. Tokens are raw bytes and are kept as
    // Base64 text, so the four bytes here become eight characters with padding.
    record.HandleBotMatchTokenReceived("tok\x01");
    ASSERT_EQ(record.rewardTokenOutcomes.size(), 1u);
    EXPECT_EQ(record.rewardTokenOutcomes[0].RewardToken, "dG9rAQ==");
    // A new token counts as a match the player left until stats arrive, so a match that is broken
    // off already has an outcome.
    EXPECT_EQ(record.rewardTokenOutcomes[0].Outcome, BotMatchOutcome::PlayerLeft);
    EXPECT_EQ(record.rewardTokenOutcomes[0].PlayerRating, 0);

    OutcomeData stats;
    stats.CharacterID = "c1";
    stats.Outcome = BotMatchOutcome::Win;
    // The stats go to the last token but must not replace its text, or the token could no longer
    // be claimed.
    stats.RewardToken = "ignored";
    stats.ConsumableUsages[{1, "drink"}] = {1, "drink", "rare", 1, 10, 20};
    // Both usages have the same name and differ in the number of the key, so a map keyed by name
    // alone would lose one of them.
    stats.ConsumableUsages[{2, "drink"}] = {2, "drink", "rare", 1, 20, 30};
    record.SaveMatchAnalyticsToLastToken(stats);
    EXPECT_EQ(record.rewardTokenOutcomes[0].RewardToken, "dG9rAQ==");
    record.HandleBotMatchTokenReceived("second");
    record.HandleBotMatchTokenReceived("third");
    // Blanks the stored text, so the single entry found below proves that GetNextStoredToken saved
    // the record itself. It returns the first token and drops the second and third, which never
    // received stats.
    Store("{}");
    auto next = record.GetNextStoredToken();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->RewardToken, "dG9rAQ==");
    EXPECT_EQ(record.rewardTokenOutcomes.size(), 1u);
    EXPECT_EQ(Stored()["rewardTokenClaimAttemptData"]["rewardTokenOutcomes"].size(), 1u) << "saved";

    const json pairs = Stored()["rewardTokenClaimAttemptData"]["rewardTokenOutcomes"][0]["ConsumableUsages"];
    ASSERT_EQ(pairs.size(), 2u);
    // The key is written as an empty object, so the stored keys cannot tell the two pairs apart.
    // Loading still has to give two entries, which leaves the values to distinguish them.
    EXPECT_EQ(pairs[0]["Key"], json::object());
    SaveData reloaded;
    reloaded.Load();
    ASSERT_EQ(reloaded.rewardTokenOutcomes.size(), 1u);
    EXPECT_EQ(reloaded.rewardTokenOutcomes[0].ConsumableUsages.size(), 2u) << "both pairs stay distinct";
    EXPECT_EQ(reloaded.rewardTokenOutcomes[0].Outcome, BotMatchOutcome::Win);

    // Deletion takes the Base64 form, the same text that GetNextStoredToken handed out.
    record.DeleteToken("dG9rAQ==");
    EXPECT_FALSE(record.HasTokenToClaim());
    SaveData empty;
    // With no token to attach to, the stats are dropped and no entry is made for them.
    empty.SaveMatchAnalyticsToLastToken(stats);
    EXPECT_TRUE(empty.rewardTokenOutcomes.empty());
}

TEST_F(SavedRecord, NoUserIdMeansNothingIsStoredAndLocalSettingsSave) {
    SaveData record;
    // Setting a value saves the whole record at once, so the stored text now also holds the
    // language "en" that is checked below.
    record.userSettingsData->SetUserSetting("has_used_consumables", "1", false);
    EXPECT_EQ(Stored()["userSettingsData"]["UserSettings"]["has_used_consumables"], "1");
    Orvex::User::UserService::SetUserData(nullptr);
    // The language changes in memory, but with no user signed in there is no one to store it for,
    // so the stored record keeps "en".
    record.SetLanguage("de");
    SignIn("user-1");
    EXPECT_EQ(Stored()["languageData"]["selectedLanguage"], "en");
    EXPECT_EQ(record.ToJsonText().find("tok"), std::string::npos);
}

}  // namespace
