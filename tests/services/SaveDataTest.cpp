/*
 * Exercises the player's saved record against storage held in memory: defaults, loading, damaged
 * and refused content, resets, setters, and the exchange of settings with the server. The fixture
 * installs the storage and signs in "user-1"; Store plants a raw text where the record is kept,
 * and Stored parses what lies there, so tests can compare memory with storage. LoadIfCompatible
 * needs frames and decides between reading, resetting and starting afresh, while Load reads at
 * once. Storage, user, clock, environment source and system language are global, so they are put
 * back after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "RecordsFakes.h"
#include "TablesFixture.h"
#include "core/audio/AudioManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/localization/LocalizationService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/util/DeviceInfo.h"
#include "platform/util/Exceptions.h"
#include "platform/util/WallClock.h"
#include "services/SaveData.h"

using namespace Corvalis::Services;
using Corvalis::Characters::TabID;
using nlohmann::json;
using Orvex::Core::BuildEnvironment;

namespace {

class SavedRecord : public TablesTest::TablesTest {
protected:
    SavedRecord() {
        Frames(1);
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        SignIn("user-1");
    }
    // Takes back the globals a test may have replaced. The storage is a member installed by
    // address, so it must not stay installed once the fixture is gone.
    void TearDown() override {
        SaveData::SetEnvironmentSource(nullptr);
        SaveData::Instance().userSettingsData->SetRequests(nullptr);
        SaveData::Instance().ClearCachedInfo();
        Platform::WallClock::SetCurrent(nullptr);
        Orvex::Core::DeviceInfo::SetSystemLanguage("");
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        TablesTest::TearDown();
    }
    // Installs a new user object that has nothing but an id set. Tests also call it in mid-course,
    // because a reset drops the user and nothing is stored without one.
    static void SignIn(const std::string& id) {
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = id;
        Orvex::User::UserService::SetUserData(user);
    }
    // Writes the text past the record, so that broken or partial content can be planted. Key,
    // empty domain, scope and user id have to match those the record itself uses, or a load would
    // not find the text.
    static void Store(const std::string& text) {
        Orvex::Persistence::PersistenceService::Set<std::string>(
            "SaveData", text, "", Orvex::Persistence::PersistenceScope::User, "user-1");
    }
    // Reads storage anew on each call, so a result taken earlier does not follow later saves.
    // Parsing throws if the text there is not JSON.
    static json Stored() {
        return json::parse(Orvex::Persistence::PersistenceService::Get<std::string>(
            "SaveData", "", Orvex::Persistence::PersistenceScope::User, "user-1"));
    }
    static bool SignedIn() { return Orvex::User::UserService::GetUserData() != nullptr; }
    // Steps frames until `task` has ended; it must have succeeded.
    void Settle(const Platform::Task<void>& task) {
        // Five frames are the limit, so a task that never ends fails the test instead of hanging
        // it. A failed ASSERT leaves only this helper; the calling test goes on.
        for (int frame = 0; frame < 5 && !task.IsCompleted(); ++frame) Frames(1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
    }
    // Muting is asked for by sample, so a throwaway sample with just its pool type set stands for
    // the whole pool.
    static bool Muted(Orvex::Audio::AudioSourcePoolType pool) {
        Orvex::Audio::AudioSample sample;
        sample.poolType = pool;
        return Orvex::Audio::AudioManager::Instance()->IsMuted(&sample);
    }

    Orvex::Persistence::VolatilePersistenceService storage;
};

TEST_F(SavedRecord, FreshRecordTextHoldsAllTwentyMembersWithDefaults) {
    SaveData record;
    const std::string text = record.ToJsonText();
    // Searching the whole text works because no default value contains a space or a line break.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos) << "compact";
    const json j = json::parse(text);
    EXPECT_EQ(j.size(), 20u);
    EXPECT_EQ(j["languageData"]["selectedLanguage"], "en");
    EXPECT_EQ(j["playerAvatarData"], json::object());
    EXPECT_EQ(j["metricsData"], json::object());
    // A list that was never set is written as null, not as an empty array, so a reader can tell
    // the two apart.
    EXPECT_TRUE(j["notificationData"]["triggeredNotifications"].is_null());
    // The unset date is the first instant of year 1 and is written without an offset, whereas
    // dates taken from the clock carry one.
    EXPECT_EQ(j["notificationData"]["scheduleDate"], "0001-01-01T00:00:00.0000000");
    EXPECT_EQ(j["saveCompatibilityData"]["lastUsedBuildEnvironment"], "Development");
    EXPECT_EQ(j["playerProfileDisplayData"]["lastDisplayedLevel"], 1);
    EXPECT_TRUE(j["appData"]["lastAppVersion"].is_null());
    EXPECT_TRUE(j["inGameNotificationsAlreadyShowedData"]["inGameLocalNotifications"].is_null());
    EXPECT_EQ(j["appsflyerData"]["loginEventData"]["isSent"], false);
    EXPECT_EQ(j["userSettingsData"]["UserSettings"], json::object());
}

TEST_F(SavedRecord, CompatibleRecordWithUnknownAndMissingMembersLoads) {
    // The source names the environment the program takes itself to run in. It has to equal the
    // stored mark, or the record would be reset instead of read.
    SaveData::SetEnvironmentSource([] { return BuildEnvironment::Production; });
    // Unknown members stand at the top level and inside languageData, and audioSettingsData is
    // left out. Neither may stop the load, so records written with more or fewer members stay
    // readable.
    Store(R"({"saveCompatibilityData":{"lastUsedBuildEnvironment":"Production","existingUser":true},)"
          R"("languageData":{"selectedLanguage":"fr","extra":1},"futureRecord":{"a":2},)"
          R"("userSettingsData":{"UserSettings":{"character_id":"c9"}}})");
    SaveData record;
    Settle(record.LoadIfCompatible());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Save compatible: loading the save data"));
    EXPECT_TRUE(SignedIn());
    EXPECT_EQ(record.languageData.selectedLanguage, "fr");
    EXPECT_EQ(record.userSettingsData->UserSettings.at("character_id"), "c9");
    EXPECT_TRUE(record.audioSettingsData.musicEnabled) << "a missing member keeps its default";
    EXPECT_TRUE(record.Initialized());
}

TEST_F(SavedRecord, IncompatibleRecordsResetAsTable) {
    // The first record was written in another environment. The second has no marks, so the
    // defaults count, Development and no existing user, and these do not fit Production either.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"other environment",
         R"({"saveCompatibilityData":{"lastUsedBuildEnvironment":"Staging","existingUser":true},"languageData":{"selectedLanguage":"fr"}})"},
        {"no marks", R"({"languageData":{"selectedLanguage":"fr"}})"},
    };
    SaveData::SetEnvironmentSource([] { return BuildEnvironment::Production; });
    for (const auto& [name, text] : cases) {
        // The reset in the previous case dropped the user, so each case has to sign in again
        // before it stores its text.
        SignIn("user-1");
        Store(text);
        log.Clear();
        SaveData record;
        Settle(record.LoadIfCompatible());
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Incompatible Save: resetting the save data"))
            << name;
        // The reset drops the user, and without a user nothing is read. The stored "fr" therefore
        // never reaches the record, which keeps its defaults and gets marks for the current
        // environment.
        EXPECT_FALSE(SignedIn()) << name;
        EXPECT_EQ(record.languageData.selectedLanguage, "en") << name;
        EXPECT_EQ(record.saveCompatibilityData.lastUsedBuildEnvironment, BuildEnvironment::Production)
            << name;
        EXPECT_TRUE(record.saveCompatibilityData.existingUser) << name;
        // Saving needs a user id, so the test signs in again before it can see the new marks in
        // storage. With them the next load would find the record compatible.
        SignIn("user-1");
        record.Save();
        EXPECT_EQ(Stored()["saveCompatibilityData"]["existingUser"], true) << name;
        EXPECT_EQ(Stored()["saveCompatibilityData"]["lastUsedBuildEnvironment"], "Production") << name;
    }
}

// Storage that found the file of the record damaged and set it aside: it
// holds nothing for it.
class SetAsideStorage final : public Orvex::Persistence::IPersistenceService {
public:
    explicit SetAsideStorage(Orvex::Persistence::IPersistenceService& inner) : inner(inner) {}
    void StartBulkSave() override { inner.StartBulkSave(); }
    void StopBulkSave() override { inner.StopBulkSave(); }
    void Delete(const std::string& key, const std::string& domain, Orvex::Persistence::PersistenceScope scope,
                const std::string& userId) override {
        inner.Delete(key, domain, scope, userId);
    }
    void DeleteDomain(const std::string& domain, Orvex::Persistence::PersistenceScope scope,
                      const std::string& userId) override {
        inner.DeleteDomain(domain, scope, userId);
    }
    Orvex::Persistence::PersistedReadStatus GetValue(const std::string& key, const std::string& domain,
                                                     Orvex::Persistence::PersistenceScope scope,
                                                     const std::string& userId,
                                                     Orvex::Persistence::IValueReader& reader) override {
        return inner.GetValue(key, domain, scope, userId, reader);
    }
    void SetValue(const std::string& key, std::shared_ptr<const Orvex::Persistence::PersistedValue> value,
                  const std::string& domain, Orvex::Persistence::PersistenceScope scope,
                  const std::string& userId) override {
        inner.SetValue(key, std::move(value), domain, scope, userId);
    }
    // Answers yes only for the empty domain, the user scope and "user-1", the place where Store
    // puts the record. The other calls pass straight through to the inner storage.
    bool WasSetAside(const std::string& domain, Orvex::Persistence::PersistenceScope scope,
                     const std::string& userId) override {
        return domain.empty() && scope == Orvex::Persistence::PersistenceScope::User && userId == "user-1";
    }

private:
    // Held by reference and not owned, so the inner storage has to outlive this wrapper.
    Orvex::Persistence::IPersistenceService& inner;
};

// Only the device held the record: damaged, it starts afresh, and the
// player keeps the account (the server's) instead of becoming a new guest.
TEST_F(SavedRecord, DamagedRecordStartsAfreshAndKeepsThePlayerSignedIn) {
    SetAsideStorage setAside(storage);
    // Goes before setAside does, also when a check throws.
    struct UseStorage {
        Orvex::Persistence::IPersistenceService* storage;
        ~UseStorage() { Orvex::Persistence::PersistenceService::SetImplementation(storage); }
    } restore{&storage};
    struct Case {
        const char* name;
        std::optional<std::string> stored;  // none: the file was set aside
    };
    // None of these can be read as a record. The second is not JSON; the third is valid JSON but
    // an array; the last holds bytes that are not UTF-8, a raw control character and one closing
    // brace too few. The first has no text and depends on WasSetAside alone.
    const Case cases[] = {
        {"file set aside", std::nullopt},
        {"not json", "{not json"},
        {"not an object", "[1,2]"},
        {"bytes a damaged file left", "{\"languageData\":{\"selectedLanguage\":\"\xff\xfe\x01\"}"},
    };
    SaveData::SetEnvironmentSource([] { return BuildEnvironment::Production; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the case without a text runs through the wrapper. The record is deleted from the
        // inner storage as well, so the load sees no value together with the report that the file
        // was set aside.
        Orvex::Persistence::PersistenceService::SetImplementation(
            c.stored ? &storage : static_cast<Orvex::Persistence::IPersistenceService*>(&setAside));
        SignIn("user-1");
        if (c.stored) {
            Store(*c.stored);
        } else {
            storage.Delete("SaveData", "", Orvex::Persistence::PersistenceScope::User, "user-1");
        }
        log.Clear();
        SaveData record;
        Settle(record.LoadIfCompatible());
        // Damage and incompatibility take different paths: here a warning is logged and the user
        // stays, whereas an incompatible record logs an info line and signs the player out. Both
        // end with default values and current marks.
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, SaveData::DamagedSaveMessage));
        EXPECT_FALSE(log.Contains(Platform::LogLevel::Info, "Incompatible Save: resetting the save data"));
        EXPECT_TRUE(SignedIn());
        EXPECT_EQ(record.languageData.selectedLanguage, "en");
        EXPECT_EQ(record.saveCompatibilityData.lastUsedBuildEnvironment, BuildEnvironment::Production);
        EXPECT_TRUE(record.saveCompatibilityData.existingUser);
        EXPECT_TRUE(record.Initialized());
        // Messages of a parser may quote their input, so each character must be printable ASCII,
        // 0x20 to 0x7e. The byte 0xff fails either way: where char is signed it is negative and
        // below 0x20, where it is unsigned it is 255 and above the upper bound.
        for (const std::string& text : log.Texts(Platform::LogLevel::Error)) {
            EXPECT_TRUE(
                std::all_of(text.begin(), text.end(), [](char ch) { return ch >= 0x20 && ch < 0x7f; }))
                << "a log line quotes the stored bytes unescaped: " << text;
        }
        // The test calls no Save, so LoadIfCompatible must have stored the fresh record itself.
        EXPECT_EQ(Stored()["saveCompatibilityData"]["existingUser"], true) << "the fresh record is stored";
    }
}

// A compatible stored record (production marks) holding one claimable
// token, with `patch` merged over it.
std::string CompatibleRecordWith(const json& patch) {
    // Most values differ from the defaults, for example "fr" for "en" and level 4 for 1, so a test
    // can tell a member that was read from one that was skipped. The marks fit only an environment
    // source that returns Production.
    json record = {
        {"saveCompatibilityData", {{"lastUsedBuildEnvironment", "Production"}, {"existingUser", true}}},
        {"languageData", {{"selectedLanguage", "fr"}}},
        {"ratePopupData", {{"currentVersion", "1.3"}, {"numberOfTriesInVersion", 2}}},
        {"playerProfileDisplayData", {{"lastDisplayedLevel", 4}, {"lastDisplayedXP", 30}}},
        {"sessionData", {{"totalSessionInSeconds", 600}}},
        {"selectedPowersData", {{"selectedPowers", {"p1", "p2"}}}},
        {"userSettingsData", {{"UserSettings", {{"character_id", "c9"}, {"controls_ftue", "1"}}}}},
        {"inGameNotificationsAlreadyShowedData",
         {{"inGameLocalNotifications", {{{"Id", "n1"}, {"GroupTag", "shop"}, {"IsAlreadySeen", true}}}}}},
        {"interstitialData", {{"dateTime", "2024-03-05T18:04:09.1234560+01:00"}, {"amountShowedToday", 1}}},
        {"rewardTokenClaimAttemptData",
         {{"rewardTokenOutcomes",
           {{{"RewardToken", "dG9r"},
             {"Outcome", "Draw"},
             {"CharacterID", "c9"},
             {"PlayerRating", 70},
             {"UsedAbilities", {{{"Performer", "Bot"}, {"ProductID", "smash"}, {"TimesUsed", 2}}}},
             {"BotDetails", {{{"BotId", 3}, {"BotDifficulty", "easy"}}}}}}}}},
    };
    // A merge patch works member by member in objects, but replaces an array as a whole. Patching
    // just lastDisplayedLevel therefore leaves lastDisplayedXP at 30, while patching
    // rewardTokenOutcomes would drop the token shown above.
    record.merge_patch(patch);
    return record.dump();
}

TEST_F(SavedRecord, ANullTextMemberReadsAsAbsentAndTheRestOfTheRecordLoads) {
    // merge_patch takes null as "remove": each case's null goes in by pointer.
    struct Case {
        const char* member;  // JSON pointer of the member stored as null
        std::function<void(const SaveData&)> expect;
    };
    // What null turns into depends on the member. The language keeps its default "en", other texts
    // become empty, and a date becomes the minimum date. A setting is left out of its map, but a
    // power slot becomes "" and stays, because the position in that list is the slot number.
    const std::vector<Case> cases = {
        {"/languageData/selectedLanguage",
         [](const SaveData& r) { EXPECT_EQ(r.languageData.selectedLanguage, "en") << "the default"; }},
        {"/ratePopupData/currentVersion",
         [](const SaveData& r) { EXPECT_EQ(r.ratePopupData.currentVersion, ""); }},
        {"/interstitialData/dateTime",
         [](const SaveData& r) { EXPECT_EQ(r.interstitialData.dateTime, MinDateTime); }},
        {"/rewardTokenClaimAttemptData/rewardTokenOutcomes/0/UsedAbilities/0/ProductID",
         [](const SaveData& r) {
             ASSERT_EQ(r.rewardTokenOutcomes.at(0).UsedAbilities.size(), 1u);
             EXPECT_EQ(r.rewardTokenOutcomes[0].UsedAbilities[0].ProductID, "");
             EXPECT_EQ(r.rewardTokenOutcomes[0].UsedAbilities[0].TimesUsed, 2);
         }},
        {"/rewardTokenClaimAttemptData/rewardTokenOutcomes/0/BotDetails/0/BotDifficulty",
         [](const SaveData& r) { EXPECT_EQ(r.rewardTokenOutcomes.at(0).BotDetails.at(0).BotId, 3); }},
        {"/inGameNotificationsAlreadyShowedData/inGameLocalNotifications/0/GroupTag",
         [](const SaveData& r) {
             ASSERT_TRUE(r.inGameLocalNotifications.has_value());
             EXPECT_EQ(r.inGameLocalNotifications->at(0).GroupTag, "");
             EXPECT_TRUE(r.inGameLocalNotifications->at(0).IsAlreadySeen);
         }},
        {"/userSettingsData/UserSettings/controls_ftue",
         [](const SaveData& r) {
             EXPECT_EQ(r.userSettingsData->UserSettings.count("controls_ftue"), 0u) << "an absent setting";
             EXPECT_EQ(r.userSettingsData->UserSettings.at("character_id"), "c9");
         }},
        {"/selectedPowersData/selectedPowers/0",
         [](const SaveData& r) {
             EXPECT_EQ(r.selectedPowersData.selectedPowers, (std::vector<std::string>{"", "p2"}))
                 << "the slot after it keeps its place";
         }},
    };
    SaveData::SetEnvironmentSource([] { return BuildEnvironment::Production; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        SignIn("user-1");
        json stored = json::parse(CompatibleRecordWith(json::object()));
        // `at` throws if the pointer leads nowhere, so a misspelt member breaks the test instead
        // of adding a new member that no one reads.
        stored.at(json::json_pointer(c.member)) = nullptr;
        Store(stored.dump());
        log.Clear();
        SaveData record;
        Settle(record.LoadIfCompatible());
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "Save compatible: loading the save data"));
        // Null counts as ordinary absence, so no error is logged; a value that does not fit its
        // type is logged as one.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
        EXPECT_TRUE(SignedIn()) << "the player stays signed in";
        // The token is the costliest thing to lose here, so the test checks that one null, even
        // inside the token's own entry, does not drop it.
        ASSERT_EQ(record.rewardTokenOutcomes.size(), 1u) << "the unclaimed token is kept";
        EXPECT_EQ(record.rewardTokenOutcomes[0].RewardToken, "dG9r");
        EXPECT_EQ(record.rewardTokenOutcomes[0].Outcome, BotMatchOutcome::Draw);
        EXPECT_EQ(record.ratePopupData.numberOfTriesInVersion, 2) << "the rest is read";
        c.expect(record);
    }
}

TEST_F(SavedRecord, AnIntegerOutsideItsTypeIsRefusedWithAnErrorAndKeepsTheDefault) {
    struct Case {
        const char* member;  // JSON pointer
        json stored;
        // The complete log line. It writes the path with dots and [0], where `member` has the
        // slashes of a JSON pointer.
        const char* logged;
        std::function<void(const SaveData&)> expect;
    };
    // The numbers lie just or far outside the type: 4294967296 is one more than 32 unsigned bits
    // hold, 2147483648 one more than a signed 32-bit integer holds. 2.5 is refused as well and not
    // cut to 2. An unknown performer name is handled alike, with a message of its own.
    // PlayerRating falls back to -1 when read, although a newly received token starts with 0.
    const std::vector<Case> cases = {
        {"/playerProfileDisplayData/lastDisplayedLevel", -1,
         "[SaveData] Refused the stored member playerProfileDisplayData.lastDisplayedLevel: -1 is out of "
         "range.",
         [](const SaveData& r) { EXPECT_EQ(r.playerProfileDisplayData.lastDisplayedLevel, 1u); }},
        {"/playerProfileDisplayData/lastDisplayedXP", 4294967296LL,
         "[SaveData] Refused the stored member playerProfileDisplayData.lastDisplayedXP: 4294967296 is out "
         "of "
         "range.",
         [](const SaveData& r) { EXPECT_EQ(r.playerProfileDisplayData.lastDisplayedXP, 0u); }},
        {"/playerProfileDisplayData/lastDisplayedXP", 2.5,
         "[SaveData] Refused the stored member playerProfileDisplayData.lastDisplayedXP: 2.5 is out of "
         "range.",
         [](const SaveData& r) { EXPECT_EQ(r.playerProfileDisplayData.lastDisplayedXP, 0u); }},
        {"/sessionData/totalSessionInSeconds", 2147483648LL,
         "[SaveData] Refused the stored member sessionData.totalSessionInSeconds: 2147483648 is out of "
         "range.",
         [](const SaveData& r) { EXPECT_EQ(r.sessionData.totalSessionInSeconds, 0); }},
        {"/rewardTokenClaimAttemptData/rewardTokenOutcomes/0/PlayerRating", -3000000000LL,
         "[SaveData] Refused the stored member "
         "rewardTokenClaimAttemptData.rewardTokenOutcomes[0].PlayerRating: "
         "-3000000000 is out of range.",
         [](const SaveData& r) { EXPECT_EQ(r.rewardTokenOutcomes.at(0).PlayerRating, -1); }},
        {"/rewardTokenClaimAttemptData/rewardTokenOutcomes/0/UsedAbilities/0/Performer", "Alien",
         "[SaveData] Refused the stored member "
         "rewardTokenClaimAttemptData.rewardTokenOutcomes[0].UsedAbilities[0].Performer: \"Alien\" is not a "
         "PerformerType.",
         [](const SaveData& r) {
             EXPECT_EQ(r.rewardTokenOutcomes.at(0).UsedAbilities.at(0).Performer, PerformerType::User);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        json stored = json::parse(CompatibleRecordWith(json::object()));
        stored.at(json::json_pointer(c.member)) = c.stored;
        Store(stored.dump());
        log.Clear();
        SaveData record;
        // Load reads straight away, with no environment source set and no frames stepped.
        record.Load();
        // Exactly one error: the refused member is reported once, and no other member suffers from
        // it.
        EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, c.logged));
        EXPECT_EQ(record.languageData.selectedLanguage, "fr") << "the rest is read";
        EXPECT_EQ(record.rewardTokenOutcomes.size(), 1u);
        c.expect(record);
    }
    // The edges of each type are values, not faults.
    Store(CompatibleRecordWith({{"playerProfileDisplayData", {{"lastDisplayedLevel", 4294967295LL}}},
                                {"sessionData", {{"totalSessionInSeconds", -2147483648LL}}}}));
    log.Clear();
    SaveData edges;
    edges.Load();
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    // These values are the last that fit: 4294967295 loads where 4294967296 was refused above, and
    // -2147483648 is the lowest signed total. A range check that is off by one would fail here.
    EXPECT_EQ(edges.playerProfileDisplayData.lastDisplayedLevel, 4294967295u);
    EXPECT_EQ(edges.sessionData.totalSessionInSeconds, std::numeric_limits<std::int32_t>::min());
}

TEST_F(SavedRecord, AnUnknownStoredOutcomeIsNoOutcomeAndLogged) {
    // Names are compared exactly, so "win" is not Win, and the number 0 is not taken for an enum
    // value.
    const std::vector<json> unknown = {"Triumph", "win", 0};
    for (const json& name : unknown) {
        SCOPED_TRACE(name.dump());
        json stored = json::parse(CompatibleRecordWith(json::object()));
        stored["rewardTokenClaimAttemptData"]["rewardTokenOutcomes"][0]["Outcome"] = name;
        Store(stored.dump());
        log.Clear();
        SaveData record;
        record.Load();
        ASSERT_EQ(record.rewardTokenOutcomes.size(), 1u);
        // The entry is kept although its outcome cannot be read, so the fallback matters: it is
        // the value a newly received token has, and an unreadable name cannot turn into a win.
        EXPECT_NE(record.rewardTokenOutcomes[0].Outcome, BotMatchOutcome::Win);
        EXPECT_EQ(record.rewardTokenOutcomes[0].Outcome, BotMatchOutcome::PlayerLeft)
            << "what a token holds before its match's outcome is recorded";
        EXPECT_TRUE(log.Contains(
            Platform::LogLevel::Error,
            "[SaveData] The stored member rewardTokenClaimAttemptData.rewardTokenOutcomes[0]."
            "Outcome " +
                name.dump() + " is not a BotMatchOutcome: the token is held without a recorded outcome."));
        EXPECT_EQ(record.rewardTokenOutcomes[0].CharacterID, "c9") << "the rest of the entry is read";
    }
}

TEST_F(SavedRecord, AFilledRecordReadsBackToTheSameText) {
    Store(CompatibleRecordWith(json::object()));
    SaveData record;
    record.Load();
    // The stored text leaves these lists empty, so they are filled here; otherwise the round trip
    // would not show whether their entries survive.
    OutcomeData stats = record.rewardTokenOutcomes.at(0);
    stats.SetResults = {{5, 3}};
    stats.EquipmentsInfo = {{"racket_2", "RacketFrame"}};
    stats.JumpShotTrackers = {{PerformerType::Bot, 1, 2, 3, 4, 5}};
    stats.ConsumableUsages[{1, "drink"}] = {1, "drink", "rare", 1, 10, 20};
    // Also stores the record: `reloaded` finds the new statistics below although the test never
    // calls Save.
    record.SaveMatchAnalyticsToLastToken(stats);
    const std::string text = record.ToJsonText();
    SaveData reloaded;
    reloaded.Load();
    // Comparing the texts covers every member that is written, so one that is written but not read
    // back shows up as a difference.
    EXPECT_EQ(reloaded.ToJsonText(), text);
    EXPECT_EQ(
        json::parse(text)["rewardTokenClaimAttemptData"]["rewardTokenOutcomes"][0]["JumpShotTrackers"][0],
        json({{"playerType", "Bot"},
              {"JumpShotCount", 1},
              {"JumpSmashCount", 2},
              {"SuccessfulJumpSmash", 3},
              {"UnsuccessfulJumpSmash", 4},
              {"ReturnedJumpSmashes", 5}}));
}

TEST_F(SavedRecord, AppVersionOverRuns) {
    SaveData record;
    // Each pair holds the version of a run and the previous version expected after it. The
    // previous version moves only when the version changes: the second run of 1.1 still gives 1.0,
    // and 1.2 then gives 1.1. On the first run there is no earlier version, so both are 1.0.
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
    // A token arrives as raw bytes and is kept in Base64: "tok" gives "dG9r" and the byte 0x01
    // gives "AQ==". The second call brings the same bytes, so no second entry is added.
    record.HandleBotMatchTokenReceived("tok\x01");
    record.HandleBotMatchTokenReceived("tok\x01");
    ASSERT_EQ(record.rewardTokenOutcomes.size(), 1u);
    EXPECT_EQ(record.rewardTokenOutcomes[0].RewardToken, "dG9rAQ==");
    EXPECT_EQ(record.rewardTokenOutcomes[0].Outcome, BotMatchOutcome::PlayerLeft);
    EXPECT_EQ(record.rewardTokenOutcomes[0].PlayerRating, 0);

    OutcomeData stats;
    stats.CharacterID = "c1";
    stats.Outcome = BotMatchOutcome::Win;
    // Not taken over: the last entry keeps the token it was received with, and only the match's
    // statistics are copied into it.
    stats.RewardToken = "ignored";
    // Added out of key order (break 2 before break 1): kept in that order.
    stats.ConsumableUsages[{2, "drink"}] = {2, "drink", "rare", 1, 20, 30};
    stats.ConsumableUsages[{1, "drink"}] = {1, "drink", "rare", 1, 10, 20};
    record.SaveMatchAnalyticsToLastToken(stats);
    EXPECT_EQ(record.rewardTokenOutcomes[0].RewardToken, "dG9rAQ==");
    // These two never get statistics. GetNextStoredToken drops them and returns the completed
    // first one, although it is the oldest.
    record.HandleBotMatchTokenReceived("second");
    record.HandleBotMatchTokenReceived("third");
    // Storage is overwritten so that what is found there afterwards must have been written by
    // GetNextStoredToken.
    Store("{}");
    auto next = record.GetNextStoredToken();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->RewardToken, "dG9rAQ==");
    EXPECT_EQ(record.rewardTokenOutcomes.size(), 1u);
    EXPECT_EQ(Stored()["rewardTokenClaimAttemptData"]["rewardTokenOutcomes"].size(), 1u) << "saved";

    const json pairs = Stored()["rewardTokenClaimAttemptData"]["rewardTokenOutcomes"][0]["ConsumableUsages"];
    ASSERT_EQ(pairs.size(), 2u);
    // The stored Key is an empty object and says nothing about the key, so reading has to rebuild
    // it from the rest of the pair. Otherwise both pairs would share one default key and one of
    // them would be lost.
    EXPECT_EQ(pairs[0]["Key"], json::object());
    SaveData reloaded;
    reloaded.Load();
    ASSERT_EQ(reloaded.rewardTokenOutcomes.size(), 1u);
    EXPECT_EQ(reloaded.rewardTokenOutcomes[0].ConsumableUsages.size(), 2u) << "both pairs stay distinct";
    // Break 2 was added before break 1 and still comes first after the reload, so the container
    // must keep the order of insertion and not sort by key.
    EXPECT_EQ(reloaded.rewardTokenOutcomes[0].ConsumableUsages.begin()->first.Break, 2)
        << "in the order added";
    EXPECT_EQ(reloaded.rewardTokenOutcomes[0].Outcome, BotMatchOutcome::Win);

    // Deletion goes by the encoded text, the form the entry holds, not by the bytes received.
    record.DeleteToken("dG9rAQ==");
    EXPECT_FALSE(record.HasTokenToClaim());
    // With no token held there is no entry for the statistics, so the call adds nothing.
    SaveData empty;
    empty.SaveMatchAnalyticsToLastToken(stats);
    EXPECT_TRUE(empty.rewardTokenOutcomes.empty());
}

TEST_F(SavedRecord, PeekResetAndARecordThatCannotBeText) {
    Store(R"({"languageData":{"selectedLanguage":"fr"}})");
    SaveData record;
    // The caller owns the peeked record. It is filled from storage but does not count as
    // initialised, and neither the user nor other records change.
    std::unique_ptr<SaveData> peeked = SaveData::Peek();
    ASSERT_NE(peeked, nullptr);
    EXPECT_EQ(peeked->languageData.selectedLanguage, "fr");
    EXPECT_EQ(record.languageData.selectedLanguage, "en") << "peeking reads into a new record";
    EXPECT_FALSE(peeked->Initialized());

    // The JSON library refuses to write a string that is not UTF-8. The setter reports this as one
    // error and leaves the earlier text in storage, so a bad value costs one save and not the
    // whole record.
    record.SetLanguage("\xff");  // not UTF-8: the record cannot be written as text
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1u);
    EXPECT_EQ(Stored()["languageData"]["selectedLanguage"], "fr") << "nothing stored";

    // "de" marks the state in memory. Reset drops the user before it reads, so the stored "fr" is
    // not loaded, and since "de" stays, Reset does not restore the defaults by itself either.
    record.languageData.selectedLanguage = "de";
    Settle(record.Reset());
    EXPECT_FALSE(SignedIn());
    EXPECT_EQ(record.languageData.selectedLanguage, "de") << "without a user nothing is read";
    EXPECT_TRUE(record.Initialized());
}

TEST_F(SavedRecord, ResetEndsAtTheEndOfTheFrameAfterTheOneItStartedIn) {
    SaveData record;
    // The call itself drops the user. After the first end of frame the record is read, and only
    // after the second does the task complete and the record count as initialised. Callers have to
    // await the task before they rely on the record.
    Platform::Task<void> reset = record.Reset();
    EXPECT_FALSE(SignedIn()) << "the user is dropped at once";
    EXPECT_FALSE(reset.IsCompleted());
    Frames(1);
    EXPECT_FALSE(reset.IsCompleted()) << "one end of frame passed, the record is read, the next one awaited";
    EXPECT_FALSE(record.Initialized());
    Frames(1);
    EXPECT_TRUE(reset.IsCompletedSuccessfully());
    EXPECT_TRUE(record.Initialized());
}

TEST_F(SavedRecord, NoUserIdMeansNothingIsStoredAndLocalSettingsSave) {
    SaveData record;
    // With false as the last argument the setting is saved on the device but not queued for the
    // server. This save also stores the rest of the record, including the language "en" that is
    // checked below.
    record.userSettingsData->SetUserSetting("has_used_consumables", "1", false);
    EXPECT_EQ(Stored()["userSettingsData"]["UserSettings"]["has_used_consumables"], "1");
    Orvex::User::UserService::SetUserData(nullptr);
    // No user is signed in, so there is no id to store under, and the text saved before stays as
    // it was.
    record.SetLanguage("de");
    SignIn("user-1");
    EXPECT_EQ(Stored()["languageData"]["selectedLanguage"], "en");
    EXPECT_EQ(record.ToJsonText().find("tok"), std::string::npos);
}

// Remembers every language the saved record asks for.
class RecordingLocalization final : public Orvex::Localization::ILocalizationService {
public:
    [[nodiscard]] std::string CurrentLanguage() const override { return "en"; }
    [[nodiscard]] bool IsLanguageLocalized(const std::string&) const override { return false; }
    [[nodiscard]] std::string GetLocalizedText(const std::string& key) const override { return key; }
    // Notes the code and returns a default result without loading anything, so the current
    // language stays "en" whatever is asked for.
    Platform::Task<Orvex::Localization::LanguageChangeResult> ChangeLanguageAsync(std::string code) override {
        asked.push_back(std::move(code));
        co_return Orvex::Localization::LanguageChangeResult{};
    }
    std::vector<std::string> asked;
};

TEST_F(SavedRecord, SettersSaveTheWholeRecordAsTable) {
    Platform::ManualWallClock clock;
    // 17:04:09.123456 UTC with an offset of one hour is expected in storage as
    // 18:04:09.1234560+01:00: local time, the offset, and seven digits after the second, of which
    // the last is 0 because the clock is set in microseconds.
    clock.Set(std::chrono::sys_days{std::chrono::year{2024} / 3 / 5} + std::chrono::hours(17) +
              std::chrono::minutes(4) + std::chrono::seconds(9) + std::chrono::microseconds(123456));
    clock.SetLocalUtcOffset(std::chrono::hours(1));
    Platform::WallClock::SetCurrent(&clock);
    SaveData record;
    struct Case {
        const char* member;  // JSON pointer into the stored text
        std::function<void()> set;
        json expected;
    };
    // The cases run in order on one record. An empty `set` checks a second effect of the setter
    // before it: IncreaseInterstitialsCount brings the count to 1, the reset after it writes the
    // date, and the next case finds the count back at 0. Reordering the rows would break such
    // pairs.
    const std::vector<Case> cases = {
        {"/languageData/selectedLanguage", [&] { record.languageData.SetLanguage("it"); }, "it"},
        {"/audioSettingsData/effectsEnabled", [&] { record.audioSettingsData.SetEffectsEnabled(false); },
         false},
        {"/audioSettingsData/musicEnabled", [&] { record.audioSettingsData.SetMusicEnabled(false); }, false},
        {"/playerProfileDisplayData/lastDisplayedLevel",
         [&] { record.playerProfileDisplayData.SetLastDisplayedLevel(7); }, 7},
        {"/playerProfileDisplayData/lastDisplayedXP",
         [&] { record.playerProfileDisplayData.SetLastDisplayedXP(40); }, 40},
        {"/tierData/lastLevelUnlockSeenOnTierSelector",
         [&] { record.tierData.UpdateLastLevelUnlockSeenOnTierSelector(4); }, 4},
        {"/levelUpData/isPendingLevelUpAnimation",
         [&] { record.levelUpData.SetPendingLevelUpAnimation(true); }, true},
        {"/sessionData/forceLoginScreen", [&] { record.sessionData.SetForceLoginScreen(true); }, true},
        {"/sessionData/hasSeenSoftUpgrade", [&] { record.sessionData.SetHasSeenSoftUpgrade(true); }, true},
        {"/sessionData/totalSessionInSeconds", [&] { record.sessionData.AddSecondsToSession(90); }, 90},
        {"/ratePopupData/requiredMatchesToTrigger",
         [&] { record.ratePopupData.SetRequiredMatchesToTrigger(8); }, 8},
        {"/ratePopupData/currentVersion", [&] { record.ratePopupData.SetNumberOfTriesInVersion("1.4", 2); },
         "1.4"},
        {"/ratePopupData/numberOfTriesInVersion", [] {}, 2},
        {"/interstitialData/amountShowedToday", [&] { record.interstitialData.IncreaseInterstitialsCount(); },
         1},
        {"/interstitialData/dateTime",
         [&] { record.interstitialData.ResetNumberOfInterstitialShowedToday(); },
         "2024-03-05T18:04:09.1234560+01:00"},
        {"/interstitialData/amountShowedToday", [] {}, 0},
        {"/prizeRoadData/alreadyShownToday", [&] { record.prizeRoadData.SetShown(); }, true},
        {"/prizeRoadData/lastTimeShown", [&] { record.prizeRoadData.ResetShownToday(); },
         "2024-03-05T18:04:09.1234560+01:00"},
        {"/prizeRoadData/alreadyShownToday", [] {}, false},
        {"/appsflyerData/loginEventData/isSent",
         [&] { record.appsflyerData.LoginEventDataEventData().MarkAsSent(); }, true},
        {"/appsflyerData/tutorialCompletedEventData/isSent", [] {}, false},
        {"/notificationData/scheduleDate",
         [&] {
             SaveData::NotificationRecord(record).SaveNotificationData(R"([{"notificationId":3}])",
                                                                       "2024-03-06T09:00:00.0000000+01:00");
         },
         "2024-03-06T09:00:00.0000000+01:00"},
        {"/notificationData/triggeredNotifications/0/notificationId", [] {}, 3},
        {"/inGameNotificationsAlreadyShowedData/inGameLocalNotifications/0/GroupTag",
         [&] {
             SaveData::InGameNotificationsAlreadyShownRecord(record).Save({{"n1", "shop", true}});
         },
         "shop"},
    };
    for (const Case& c : cases) {
        c.set();
        // Storage is read right after the setter, so each setter has to save by itself.
        EXPECT_EQ(Stored().at(json::json_pointer(c.member)), c.expected) << c.member;
    }
    // Switching music and effects off in the record also reaches the audio manager, not just
    // storage.
    EXPECT_TRUE(Muted(Orvex::Audio::AudioSourcePoolType::Music));
    EXPECT_TRUE(Muted(Orvex::Audio::AudioSourcePoolType::SoundEffect));
    // The total is already 90, so adding the largest 32-bit value would overflow. The sum is held
    // at 2147483647 instead of wrapping to a negative number.
    record.sessionData.AddSecondsToSession(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(record.sessionData.TotalSessionInSeconds(), std::numeric_limits<std::int32_t>::max())
        << "the total stops at the limit";
    // The text is valid JSON but an object. It is refused before anything changes, so the date
    // passed with it is not stored either.
    EXPECT_THROW(SaveData::NotificationRecord(record).SaveNotificationData("{\"a\":1}", "x"),
                 Platform::ArgumentException);
    EXPECT_EQ(Stored()["notificationData"]["scheduleDate"], "2024-03-06T09:00:00.0000000+01:00")
        << "a list that is not an array changes nothing";
}

TEST_F(SavedRecord, MemoryOnlyOperationsAndRecordCopiesDoNotSave) {
    SaveData record;
    // An empty object serves as a marker: any save during the steps below would replace it with a
    // full record.
    Store("{}");
    record.sessionData.forceLoginScreen = record.sessionData.hasSeenSoftUpgrade = true;
    record.sessionData.Reset();
    EXPECT_FALSE(record.sessionData.ForceLoginScreen());
    EXPECT_FALSE(record.sessionData.HasSeenSoftUpgrade());
    // This works on the record's own list and not on a copy: Initialize turns null into an empty
    // list, and the Save further down writes that list as [].
    SaveData::InGameNotificationsAlreadyShownRecord shown(record);
    EXPECT_TRUE(shown.IsNull());
    shown.Initialize();
    EXPECT_FALSE(shown.IsNull());
    EXPECT_TRUE(shown.InGameLocalNotifications()->empty());
    // Choosing powers and receiving a token change memory only; the caller has to save afterwards,
    // as is done below.
    record.selectedPowersData.SetSelectedPowers({"p1"});
    record.HandleBotMatchTokenReceived("token");
    // A copied member record is cut off from its owner: the setter changes just the copy, and
    // neither the original nor storage follows.
    SaveData::SessionRecord copy = record.sessionData;
    copy.SetForceLoginScreen(true);
    EXPECT_FALSE(record.sessionData.ForceLoginScreen());
    EXPECT_EQ(Stored(), json::object()) << "nothing reached storage";
    record.Save();
    EXPECT_EQ(Stored()["selectedPowersData"]["selectedPowers"], json::array({"p1"}));
    EXPECT_EQ(Stored()["inGameNotificationsAlreadyShowedData"]["inGameLocalNotifications"], json::array());
}

TEST_F(SavedRecord, ClearCachedInfoKeepsVersionsAndMarksAndSetterStillSave) {
    SaveData record;
    record.SetAppVersion("2.0");
    record.appsflyerData.TutorialCompletedEventData().MarkAsSent();
    record.SetLanguage("de");
    record.FlagExistingUser();
    record.playerAvatarData.CacheUnlockedItemTierLevel(TabID::Jersey, 4);
    record.userSettingsData->SetUserSetting("character_id", "c2", false);
    // The setters above have saved, so storage is overwritten here to show whether ClearCachedInfo
    // saves as well.
    Store("{}");
    record.ClearCachedInfo();
    EXPECT_EQ(Stored(), json::object()) << "nothing saved";
    SaveData fresh;
    // Both records are compared as a whole, less the two members that outlive a logout. A member
    // added to the record later is thus covered without a change here, and fails if the clearing
    // forgets it.
    json cleared = json::parse(record.ToJsonText());
    json defaults = json::parse(fresh.ToJsonText());
    EXPECT_EQ(cleared["appData"]["lastAppVersion"], "2.0");
    EXPECT_EQ(cleared["appsflyerData"]["tutorialCompletedEventData"]["isSent"], true);
    cleared.erase("appData");
    cleared.erase("appsflyerData");
    defaults.erase("appData");
    defaults.erase("appsflyerData");
    EXPECT_EQ(cleared, defaults) << "every other record has its defaults";
    EXPECT_EQ(record.playerAvatarData.CachedLevel(TabID::Jersey), 1u);

    // A save after the logout writes fresh marks: the next start finds it incompatible.
    record.sessionData.SetForceLoginScreen(true);
    EXPECT_EQ(Stored()["sessionData"]["forceLoginScreen"], true);
    EXPECT_EQ(Stored()["saveCompatibilityData"]["existingUser"], false);
    // The event marks outlive the clearing, and they too must still be able to save the whole
    // record.
    record.appsflyerData.SessionDuration4500EventData().MarkAsSent();
    EXPECT_EQ(Stored()["appsflyerData"]["sessionDuration4500EventData"]["isSent"], true);
}

TEST_F(SavedRecord, PowerSlotsFromTheServerOrToIt) {
    SaveData record;
    UserProfileData::SettingsNs server;
    // The slots are given out of order on purpose. The map is keyed by slot number, so its values
    // come out as a, b, c.
    server.SlotIndexToProductId = std::map<std::int32_t, std::string>{{2, "c"}, {0, "a"}, {1, "b"}};
    // Collects what has to go to the server. It stays empty as long as the server's slots are
    // taken over.
    UserProfileData::KVList list;
    record.selectedPowersData.UpdatePowerSlots(server, list);
    EXPECT_EQ(record.selectedPowersData.SelectedPowers(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(list.empty());
    record.selectedPowersData.UpdatePowerSlots(UserProfileData::SettingsNs{}, list);
    EXPECT_EQ(record.selectedPowersData.SelectedPowers().size(), 3u) << "no map changes nothing";

    record.selectedPowersData.SetSelectedPowers({"x", "y"});
    // Marks the local choice as not yet sent. UpdatePowerSlots then ignores the server's map,
    // saves the record, adds one entry per slot to `list`, such as "power_slot_1" with "y", and
    // clears the mark. Without it the server's older slots would overwrite the player's choice.
    record.selectedPowersData.SetNeedToSendToServer(true);
    Store("{}");
    record.selectedPowersData.UpdatePowerSlots(server, list);
    EXPECT_FALSE(record.selectedPowersData.NeedToSendToServer());
    EXPECT_EQ(record.selectedPowersData.SelectedPowers(), (std::vector<std::string>{"x", "y"}))
        << "a pending change wins over the server's map";
    EXPECT_EQ(Stored()["selectedPowersData"]["selectedPowers"], json::array({"x", "y"})) << "saved first";
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].ns(), "settings");
    EXPECT_EQ(list[1].key(), "power_slot_1");
    EXPECT_EQ(list[1].string(), "y");
}

TEST_F(SavedRecord, TierLevelCacheFollowsProfileUpdatesAndOnlyRises) {
    SaveData record;
    // Tabs run from 0 to 5 and start at level 1. The ends of the range are tried below with -1 and
    // 6, and both throw.
    for (int tab = 0; tab < 6; ++tab)
        EXPECT_EQ(record.playerAvatarData.CachedLevel(static_cast<TabID>(tab)), 1u);
    UserProfileData::SettingsNs settings;
    // One usable number and two that are not: each setting is judged by itself, so the bad ones
    // must not keep the shoes from reaching level 3.
    settings.UserSettingsNs = {{"last_unlocked_shoes_tier_level", "3"},
                               {"last_unlocked_jersey_tier_level", "x"},
                               {"last_unlocked_wrists_tier_level", ""}};
    vorlink::user_proto::UserProfile profile;
    for (const auto& [key, value] : settings.UserSettingsNs) {
        auto* kv = profile.add_fields();
        kv->set_ns("settings");
        kv->set_key(key);
        kv->set_string(value);
    }
    // Nothing connects `record` to the dispatcher here: a record listens for profile updates from
    // its construction on, and has handled the event when Publish returns.
    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent(
        std::make_shared<const UserProfileData>(profile), false));
    EXPECT_EQ(record.playerAvatarData.CachedLevel(TabID::Shoes), 3u);
    EXPECT_EQ(record.playerAvatarData.CachedLevel(TabID::Jersey), 1u) << "not a number: skipped";
    EXPECT_EQ(record.playerAvatarData.CachedLevel(TabID::Wrists), 1u) << "empty: skipped";
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "[SaveData] Skipped the setting last_unlocked_jersey_tier_level: \"x\" is not an "
                     "unsigned integer."));

    record.playerAvatarData.CacheUnlockedItemTierLevel(TabID::Shoes, 2);
    EXPECT_EQ(record.playerAvatarData.CachedLevel(TabID::Shoes), 3u) << "never lowered";
    // Raises the cache alone. The user setting follows only when the level is saved below.
    record.playerAvatarData.CacheUnlockedItemTierLevel(TabID::Shoes, 5);
    RecordsTest::FakeSettingsRequests requests;
    record.userSettingsData->SetRequests(&requests);
    // Compares the cached level with the user setting and queues the setting if they differ. Shoes
    // has 5 in the cache and is queued; Characters has 1 on both sides and is not.
    // StoreSettingsOnServer then sends the queue as one request.
    record.playerAvatarData.SaveUnlockedItemTierLevel(TabID::Shoes);
    EXPECT_EQ(record.playerAvatarData.LastUnlockedItemTierLevel(TabID::Shoes), 5u);
    record.userSettingsData->SetUserSetting("last_unlocked_character_tier_level", "1", false);
    record.playerAvatarData.SaveUnlockedItemTierLevel(TabID::Characters);  // equal to the cache: not queued
    record.userSettingsData->StoreSettingsOnServer();
    ASSERT_EQ(requests.sent.size(), 1u);
    EXPECT_EQ(requests.sent[0],
              (RecordsTest::FakeSettingsRequests::Pairs{{"last_unlocked_shoes_tier_level", "5"}}));
    // `requests` is a local passed by address and is destroyed before `record`, so it has to be
    // detached first.
    record.userSettingsData->SetRequests(nullptr);

    EXPECT_EQ(SaveData::PlayerAvatarRecord::TabIDToUserSettingsKey(TabID::RacketFrame),
              "last_unlocked_racket_frame_tier_level");
    // Written out with try and catch because the message is checked as well as the type of the
    // exception.
    try {
        (void)SaveData::PlayerAvatarRecord::TabIDToUserSettingsKey(static_cast<TabID>(6));
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_STREQ(error.what(), "TabID not recognized");
    }
    EXPECT_THROW(record.playerAvatarData.CacheUnlockedItemTierLevel(static_cast<TabID>(-1), 2),
                 Platform::ArgumentOutOfRangeException);
}

TEST_F(SavedRecord, TutorialStepsAreServerSettings) {
    RecordsTest::FakeSettingsRequests requests;
    // TutorialData takes no record and works on the shared one, so the requests are attached there
    // and not to a local record. The fixture's teardown detaches them.
    SaveData::UserSettingsData().SetRequests(&requests);
    EXPECT_FALSE(TutorialData::IsFTUEComplete("controls_ftue")) << "bundled default 0";
    SaveData::UserSettingsData().SetUserSetting("controls_ftue", "done", false);
    EXPECT_FALSE(TutorialData::IsFTUEComplete("controls_ftue")) << "not a number";
    // Writes "1" and sends it without a call of StoreSettingsOnServer, unlike the tier levels,
    // which wait in the queue. The value "done" set before was local only and does not appear in
    // the request.
    TutorialData::Complete("controls_ftue");
    EXPECT_TRUE(TutorialData::IsFTUEComplete("controls_ftue"));
    ASSERT_EQ(requests.sent.size(), 1u) << "sent at once";
    EXPECT_EQ(requests.sent[0], (RecordsTest::FakeSettingsRequests::Pairs{{"controls_ftue", "1"}}));
}

TEST_F(SavedRecord, PostLoadAppliesLanguageAndSoundAsTable) {
    auto localization = std::make_shared<RecordingLocalization>();
    Orvex::Localization::LocalizationService::SetImplementation(localization);
    struct Case {
        const char* saved;
        const char* device;
        const char* asked;
    };
    // The bundled table has pt_br, not pt.
    const std::vector<Case> cases = {
        {"en", "fr-FR", "en"}, {"fr", "de-DE", "fr"}, {"", "de-DE", "de"}, {"", "pt-BR", "pt_br"}};
    for (const Case& c : cases) {
        Orvex::Core::DeviceInfo::SetSystemLanguage(c.device);
        SaveData record;
        record.languageData.selectedLanguage = c.saved;
        // Set directly and not through the setter, so the muting checked at the end has to come
        // from PostLoad. Effects keep their default, on, and must stay audible.
        record.audioSettingsData.musicEnabled = false;
        // Counted anew for each record, so the hook has to run exactly once per PostLoad.
        int hooks = 0;
        record.SetPostLoadHook([&](const SaveData&) { ++hooks; });
        record.PostLoad();
        ASSERT_FALSE(localization->asked.empty());
        EXPECT_EQ(localization->asked.back(), c.asked) << c.saved << " on " << c.device;
        EXPECT_EQ(hooks, 1);
    }
    EXPECT_TRUE(Muted(Orvex::Audio::AudioSourcePoolType::Music));
    EXPECT_FALSE(Muted(Orvex::Audio::AudioSourcePoolType::SoundEffect));
    // The fixture's teardown does not take the localization service back, so the test does it
    // itself.
    Orvex::Localization::LocalizationService::SetImplementation(nullptr);
}

}  // namespace
