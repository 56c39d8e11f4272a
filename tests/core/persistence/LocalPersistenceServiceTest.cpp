/*
 * Exercises LocalPersistenceService as its callers use it: when changes reach the disk, how failed
 * writes are retried, and how users, domains and assets map to stored data. A typical test changes
 * values through a service, moves the clock with Advance or waits with WaitForWrites, then checks
 * the files with StoredInts or StoredFiles. Reading the files directly matters, because the
 * service answers Get with changes it has not written yet. Tests that use the static
 * PersistenceService or a user service must first install their instances with
 * SetSelfAsImplementation.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PersistenceTestSupport.h"
#include "core/persistence/DefaultUserService.h"
#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "platform/util/Exceptions.h"

using namespace Orvex::Persistence;
using CorvaTest::ReadFileBytes;
using CorvaTest::WriteFileBytes;
namespace fs = std::filesystem;

namespace {

// The entries of a domain as stored on disk, decoded as ints.
std::map<std::string, int> StoredInts(const std::string& domainPath) {
    std::map<std::string, int> values;
    const auto table = LocalPersistenceService::ReadDomain(domainPath);
    // A domain without data gives an empty map, so a comparison with expected entries fails
    // cleanly instead of dereferencing null.
    if (table == nullptr) return values;
    // -999 marks a value that is not an int. It shows up in the failed comparison beside its key,
    // and no test here stores that number.
    for (const auto& [key, bytes] : *table) values[key] = DeserializeValue<int>(bytes).value_or(-999);
    return values;
}

}  // namespace

class LocalPersistence : public CorvaTest::PersistenceTest {};

TEST_F(LocalPersistence, ChangesWithinTheSyncPeriodAreWrittenTogether) {
    auto& service = NewLocalService();
    service.Set("a", 1, "Stats");
    // The period runs from the first change and is not restarted by later ones. Changes come at 0
    // and 0.5 s; at 0.9 s nothing is written, at 1.1 s everything is. Counted from the second
    // change, only 0.6 s would have passed by then.
    Advance(0.5);
    service.Set("b", 2, "Stats");
    service.Set("b", 3, "Stats");
    Advance(0.4);
    EXPECT_FALSE(fs::exists(SaveFile("Stats/d"))) << "nothing is written before the sync period";
    Advance(0.2);
    EXPECT_EQ(StoredInts("Stats/d"), (std::map<std::string, int>{{"a", 1}, {"b", 3}}));
    const auto written = ReadFileBytes(SaveFile("Stats/d"));
    Advance(3);
    EXPECT_EQ(ReadFileBytes(SaveFile("Stats/d")), written) << "one write: a second one would draw a new salt";

    // The value is not compared with the stored one. The new salt makes the rewrite visible
    // although the content is the same.
    service.Set("b", 3, "Stats");
    Advance(1.1);
    EXPECT_NE(ReadFileBytes(SaveFile("Stats/d")), written) << "setting an equal value still writes";
}

TEST_F(LocalPersistence, GetTellsMissingFromUndecodableValues) {
    auto& service = NewLocalService();
    service.Set("name", "Ada");
    EXPECT_EQ(service.Get<std::string>("name"), "Ada");
    // Get returns the default both for a missing key and for a value of another type, so the
    // caller cannot tell them apart; TryGet reports which of the two it was.
    EXPECT_EQ(service.Get<int>("name", "", PersistenceScope::Device, "", 7), 7);
    EXPECT_EQ(service.TryGet<int>("name").status, PersistedReadStatus::Undecodable);
    EXPECT_EQ(service.TryGet<int>("missing").status, PersistedReadStatus::Missing);
    EXPECT_EQ(service.TryGet<int>("name", "OtherDomain").status, PersistedReadStatus::Missing);
    EXPECT_EQ(service.Get<std::optional<std::string>>("missing"), std::nullopt);
}

TEST_F(LocalPersistence, RemovingTheLastKeyDeletesTheDomainsFiles) {
    auto& service = NewLocalService();
    service.Set("a", 1, "Shop");
    service.Set("b", std::optional<int>(2), "Shop");
    Advance(1.1);
    ASSERT_TRUE(fs::exists(SaveFile("Shop/d")));

    // Setting an empty optional removes the key, just as Delete does.
    service.Set("b", std::optional<int>(), "Shop");
    EXPECT_EQ(service.GetDomainKeys("Shop", PersistenceScope::Device), std::vector<std::string>{"a"});
    // Deleting a key that does not exist is accepted and leaves the remaining entry alone.
    service.Delete("missing", "Shop");
    service.Delete("a", "Shop");
    EXPECT_EQ(service.GetDomainKeys("Shop", PersistenceScope::Device), std::vector<std::string>{});
    Advance(1.1);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{});
}

TEST_F(LocalPersistence, DeleteDomainRemovesFilesWithoutReadingThem) {
    // Three bytes fail the signature check when read, so loading this domain before deleting it
    // would meet an error. Save file and backup both exist, and both must go: a backup left alone
    // would be taken as the data by the next read.
    const std::vector<std::uint8_t> unreadable{0x22, 0x02, 0x20};
    WriteFileBytes(SaveFile("ZQAppleSignIn/d"), unreadable);
    WriteFileBytes(BackupFile("ZQAppleSignIn/d"), unreadable);
    auto& service = NewLocalService();
    service.DeleteDomain("ZQAppleSignIn");
    EXPECT_EQ(service.Get<int>("k", "ZQAppleSignIn", PersistenceScope::Device, "", -1), -1);
    Advance(1.1);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{});
}

TEST_F(LocalPersistence, BulkSaveHoldsWritesUntilItStops) {
    auto& service = NewLocalService();
    service.StartBulkSave();
    service.Set("a", 1, "Promo");
    service.Set("b", 2, "Promo");
    service.Set("c", 3, "Other");
    // Twice the sync period, so without the bulk save both domains would be on disk by now.
    Advance(2);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{});
    service.StopBulkSave();
    // The clock is not advanced here: stopping the bulk save starts the writes by itself, without
    // waiting for another period.
    WaitForWrites();
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{"Other/ds", "Promo/ds"}));
    EXPECT_EQ(StoredInts("Promo/d"), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
}

TEST_F(LocalPersistence, FailedWriteIsRetriedLaterWithCurrentContentWhileOthersAreWritten) {
    // A plain file where the domain's folder should be makes its write fail.
    const fs::path blocker = fs::path(Base()) / "Blocked";
    // The folder Blocked cannot be created while a file has that name. "First" and "Last" sort
    // before and after it or around it by key, so neighbours on either side are covered.
    WriteFileBytes(blocker, {1});
    auto& service = NewLocalService();
    service.Set("k1", 1, "Blocked");
    service.Set("a", 1, "First");
    service.Set("z", 1, "Last");
    Advance(1.1);
    EXPECT_EQ(StoredInts("First/d"), (std::map<std::string, int>{{"a", 1}}));
    EXPECT_EQ(StoredInts("Last/d"), (std::map<std::string, int>{{"z", 1}}))
        << "a failed domain does not stop the others";

    service.Set("k2", 2, "Blocked");  // fails again one sync period later
    // The clock now stands at 2.6 s and the second attempt has failed too. Removing the blocker
    // does not trigger a write: at 59.6 s there is still none, and by 62.6 s it has happened.
    Advance(1.5);
    fs::remove(blocker);
    Advance(57);
    EXPECT_FALSE(fs::exists(SaveFile("Blocked/d"))) << "the retry waits 60 s";
    Advance(3);  // the retry queues the domain; its sync follows one sync period later
    // k2 was set after the first failure and is still included, because the retry writes the
    // domain as it is then, not the content that failed.
    EXPECT_EQ(StoredInts("Blocked/d"), (std::map<std::string, int>{{"k1", 1}, {"k2", 2}}));
    EXPECT_EQ(StoredFiles(), (std::vector<std::string>{"Blocked/ds", "First/ds", "Last/ds"}));
    EXPECT_EQ(log.Records().size(), 0u) << "a failed write is retried, not logged";
}

TEST_F(LocalPersistence, UserScopeFollowsWhoeverIsSignedIn) {
    auto& service = NewLocalService();
    // Installed before the user service, because SetUserData also saves the user record through
    // the current implementation.
    service.SetSelfAsImplementation();
    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    auto record = std::make_shared<Orvex::User::UserData>();
    record->UserId = "player-1";
    users.SetUserData(record);

    service.Set("SaveData", 1, "", PersistenceScope::User);
    // An explicit id takes precedence over the signed-in player. Without one, the first line goes
    // to player-1, and after signing out the same call goes to the placeholder "_".
    service.Set("SaveData", 2, "", PersistenceScope::User, "other_2");
    users.SetUserData(nullptr);
    service.Set("SaveData", 3, "", PersistenceScope::User);
    EXPECT_EQ(service.Get<int>("SaveData", "", PersistenceScope::User), 3);
    Advance(1.1);
    EXPECT_EQ(StoredInts("_/uplayer-1"), (std::map<std::string, int>{{"SaveData", 1}}));
    EXPECT_EQ(StoredInts("_/uother_2"), (std::map<std::string, int>{{"SaveData", 2}}));
    EXPECT_EQ(StoredInts("_/u_"), (std::map<std::string, int>{{"SaveData", 3}}));

    auto& fresh = NewLocalService();
    auto ids = fresh.GetPersistedUserIds();
    // Sorted so that the check does not depend on the order in which the ids are found.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"_", "other_2", "player-1"}));
    EXPECT_EQ(fresh.GetDomains(PersistenceScope::User, "player-1"), std::vector<std::string>{"_"});
}

TEST_F(LocalPersistence, RefusesUserIdsThatCannotNameAFile) {
    auto& service = NewLocalService();
    // One more than the longest accepted id; 128 characters pass at the end of this test.
    const std::string tooLong(129, 'a');
    for (const std::string id : {"../escape", "a/b", "a b", "caf\xc3\xa9", ".", "a\\b", tooLong.c_str()}) {
        SCOPED_TRACE(id);
        // Requires the exception type and its fixed text, so that an ArgumentException with
        // another cause does not count as the refusal.
        auto expectRefused = [&](auto&& call) {
            try {
                call();
                ADD_FAILURE() << "expected the id to be refused";
            } catch (const Platform::ArgumentException& error) {
                EXPECT_STREQ(error.what(), AbstractPersistenceService::InvalidUserIdMessage);
            }
        };
        // The id becomes part of a file name, so reading, changing, deleting and listing must all
        // refuse it, not just the calls that write.
        expectRefused([&] { service.Set("k", 1, "", PersistenceScope::User, id); });
        expectRefused([&] { (void)service.Get<int>("k", "", PersistenceScope::User, id); });
        expectRefused([&] { service.Delete("k", "", PersistenceScope::User, id); });
        expectRefused([&] { service.DeleteDomain("", PersistenceScope::User, id); });
        expectRefused([&] { (void)service.GetDomains(PersistenceScope::User, id); });
    }
    service.SetSelfAsImplementation();
    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    auto record = std::make_shared<Orvex::User::UserData>();
    record->UserId = "../../etc";
    users.SetUserData(record);
    // SetUserData accepted this id; the refusal comes when user scope turns it into a file name.
    // Device scope does not use the id, which is why the user record is still stored under _/ds.
    EXPECT_THROW(service.Set("SaveData", 1, "", PersistenceScope::User), Platform::ArgumentException);
    Advance(1.1);
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{"_/ds"}) << "only the user record itself was written";

    // These need no assertion: an exception would fail the test. They mark the accepted side of
    // the limit, with 128 characters and with letters, digits, underscore and hyphen.
    service.Set("k", 1, "", PersistenceScope::User, std::string(128, 'Z') + "");
    service.Set("k", 1, "", PersistenceScope::User, "Az09_-");
}

TEST_F(LocalPersistence, DataVersionIsKeptInTheInternalDomain) {
    auto& service = NewLocalService();
    // -1 means that no version was ever stored.
    EXPECT_EQ(service.DataVersion(), -1);
    service.SetDataVersion(4);
    Advance(1.1);
    EXPECT_EQ(StoredInts("zqpersistence/d"), (std::map<std::string, int>{{"v", 4}}));
    EXPECT_EQ(NewLocalService().DataVersion(), 4);
}

TEST_F(LocalPersistence, FocusPauseAndQuitWriteAtOnce) {
    struct Case {
        const char* name;
        void (*notify)(Platform::Engine&);
    };
    // The order matters, as all cases share one engine: focus is lost before it is regained, the
    // pause comes before the resume, and quitting comes last.
    const Case cases[] = {
        {"focus lost", [](Platform::Engine& e) { e.SetApplicationFocus(false); }},
        {"focus regained", [](Platform::Engine& e) { e.SetApplicationFocus(true); }},
        {"paused", [](Platform::Engine& e) { e.SetApplicationPause(true); }},
        {"resumed", [](Platform::Engine& e) { e.SetApplicationPause(false); }},
        {"quit", [](Platform::Engine& e) { e.Quit(); }},
    };
    auto& service = NewLocalService();
    service.SetSelfAsImplementation();
    int value = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value grows in each round, so the file left by the previous round cannot satisfy the
        // check. The clock is not advanced, so the notification must be what causes the write.
        PersistenceService::Set("k", ++value, "Flush");
        c.notify(GetEngine());
        WaitForWrites();
        EXPECT_EQ(StoredInts("Flush/d"), (std::map<std::string, int>{{"k", value}}));
    }
}

TEST_F(LocalPersistence, ReplacedImplementationWritesWhatIsPending) {
    auto& service = NewLocalService();
    service.SetSelfAsImplementation();
    PersistenceService::Set("k", 5, "Handover");
    auto& next = NewLocalService();
    // Handing over makes the old service write its pending change. Nobody would ask it to later,
    // as static calls go to the new one from here on.
    next.SetSelfAsImplementation();
    EXPECT_EQ(PersistenceService::Implementation(), &next);
    WaitForWrites();
    EXPECT_EQ(StoredInts("Handover/d"), (std::map<std::string, int>{{"k", 5}}));
}

TEST_F(LocalPersistence, DomainIndexIsBuiltFromFilesAndFollowsChanges) {
    auto& writer = NewLocalService();
    writer.Set("a", 1, "Old");
    writer.Set("a", 1, "Nested/Deep");
    writer.SyncPendingChanges();

    // This service has not seen the domains above and must find them through their files. Once it
    // has, "New" and "Old" follow from its own changes, before any sync period has passed.
    auto& service = NewLocalService();
    service.Set("a", 1, "Pending");
    EXPECT_EQ(service.GetDomains(PersistenceScope::Device),
              (std::vector<std::string>{"Nested/Deep", "Old", "Pending"}))
        << "pending changes are written before the files are listed";
    service.Set("a", 1, "New");
    service.Delete("a", "Old");
    EXPECT_EQ(service.GetDomains(PersistenceScope::Device),
              (std::vector<std::string>{"Nested/Deep", "New", "Pending"}));
    EXPECT_EQ(service.GetDomains(PersistenceScope::User), std::vector<std::string>{});
}

TEST_F(LocalPersistence, CallsFromSeveralThreadsWhileSyncsRunLoseNothing) {
    auto& service = NewLocalService();
    constexpr int Threads = 4;
    constexpr int KeysPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&service, t] {
            // Threads 0 and 2 share one domain, 1 and 3 the other, so two threads change the same
            // table at once. The keys start with the thread's number and cannot collide.
            const std::string domain = "Shared" + std::to_string(t % 2);
            for (int i = 0; i < KeysPerThread; ++i) {
                const std::string key = std::to_string(t) + "-" + std::to_string(i);
                service.Set(key, i, domain);
                EXPECT_EQ(service.Get<int>(key, domain), i);
                // Starts a sync in the midst of the changes without waiting for it to finish, at i
                // = 0, 10, 20, 30 and 40.
                if (i % 10 == 0) service.TrySyncPendingChanges(std::chrono::milliseconds(0));
            }
        });
    }
    for (auto& thread : threads) thread.join();
    WaitForWrites();
    // Writes what was changed after the last sync had taken its content. Each domain must then
    // hold 2 * 50 = 100 keys; a smaller number means a change was lost.
    service.SyncPendingChanges();
    for (int d = 0; d < 2; ++d) {
        const auto stored = StoredInts("Shared" + std::to_string(d) + "/d");
        EXPECT_EQ(stored.size(), static_cast<std::size_t>(KeysPerThread * Threads / 2));
    }
}

namespace {
// A data asset stored as the JSON of its fields.
class TuningAsset final : public Platform::Asset {
public:
    int speed = 0;
    std::string label;

    [[nodiscard]] std::string ToJson() const {
        // nlohmann::json sorts object keys, so label comes before speed in the text whatever the
        // order here. The test below compares that text exactly.
        return nlohmann::json{{"speed", speed}, {"label", label}}.dump();
    }
    void OverwriteFromJson(std::string_view json) {
        // Throws on malformed text before either field is touched.
        const auto parsed = nlohmann::json::parse(json);
        // A field absent from the JSON keeps its current value.
        speed = parsed.value("speed", speed);
        label = parsed.value("label", label);
    }
};
}  // namespace

TEST_F(LocalPersistence, DataAssetsAreStoredAsJsonAndReadIntoANewAsset) {
    auto& service = NewLocalService();
    auto* tuning = GetEngine().CreateAsset<TuningAsset>("tuning");
    tuning->speed = 12;
    tuning->label = "fast";
    service.Set("tuning", tuning, "Tuning");
    // The stored value is a plain string, so it can be read as one without the asset type.
    EXPECT_EQ(service.Get<std::string>("tuning", "Tuning"), R"({"label":"fast","speed":12})");

    auto* read = service.Get<TuningAsset*>("tuning", "Tuning");
    ASSERT_NE(read, nullptr);
    EXPECT_NE(read, tuning);
    EXPECT_EQ(read->speed, 12);
    EXPECT_EQ(read->label, "fast");

    // The string itself decodes; it is the JSON inside that fails, so the read gets as far as
    // filling an asset and still has to return nullptr.
    service.Set("broken", std::string("{not json"), "Tuning");
    EXPECT_EQ(service.Get<TuningAsset*>("broken", "Tuning"), nullptr);
    // The two are the asset stored at the start and the one read back from it.
    EXPECT_EQ(GetEngine().FindObjectsOfTypeAll<TuningAsset>().size(), 2u)
        << "a failed read leaves no asset behind";
}
