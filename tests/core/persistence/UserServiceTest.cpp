/*
 * Tests how the current user record is loaded, replaced, announced and stored. The fixture
 * installs a local persistence service and logs both user events; a test then installs a user
 * service on top, which loads the record from domain file "_/d". Persistence has to be installed
 * first, since the user service reads through it. Results are checked in memory, in the event log
 * and in the files, often through Reload, which swaps in new services that know only what is on
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "PersistenceTestSupport.h"
#include "core/persistence/DefaultUserService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"

using namespace Orvex::User;
using Orvex::Persistence::LocalPersistenceService;
using Orvex::Persistence::PersistenceScope;
using Orvex::Persistence::PersistenceService;
namespace fs = std::filesystem;

namespace {

// Tells a null record ("none") from a record without a user id ("?"), so the event texts show
// which one a handler got.
std::string Describe(const UserRecord& record) {
    if (record == nullptr) return "none";
    return record->UserId.value_or("?");
}

UserRecord RecordOf(const std::string& userId) {
    auto record = std::make_shared<UserData>();
    record->UserId = userId;
    return record;
}

// A stored record: an array of `count` texts "t0", "t1", ...
Orvex::Persistence::ValueBytes StoredArray(std::size_t count) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_array(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) packer.pack("t" + std::to_string(i));
    // The bytes are copied out as a pointer range, because the msgpack buffer is local and ends
    // with this call.
    return {reinterpret_cast<const std::uint8_t*>(buffer.data()),
            reinterpret_cast<const std::uint8_t*>(buffer.data()) + buffer.size()};
}

}  // namespace

class UserServiceTest : public CorvaTest::PersistenceTest {
protected:
    // The service belongs to the base fixture, which keeps it until teardown. The handlers are
    // subscribed before a test makes its user service, so the events of the first load are logged
    // too.
    UserServiceTest() : persistence(NewLocalService()) {
        persistence.SetSelfAsImplementation();
        willUpdate =
            UserService::SubscribeUserWillUpdate([this](const UserRecord& from, const UserRecord& to) {
                // The current record is read inside the handler, so each text shows on which side
                // of the replacement the event was raised.
                events.push_back("will " + Describe(from) + "->" + Describe(to) + " current " +
                                 Describe(UserService::GetUserData()));
            });
        updated = UserService::SubscribeUserUpdated([this](const UserRecord& from, const UserRecord& to) {
            events.push_back("updated " + Describe(from) + "->" + Describe(to) + " current " +
                             Describe(UserService::GetUserData()));
        });
    }

    // The record as a fresh start would load it from the files.
    UserRecord Reload() {
        // Flushes the installed service, which after an earlier Reload is no longer the
        // `persistence` member. The reference cast throws if something other than a local service
        // is installed.
        dynamic_cast<LocalPersistenceService&>(*PersistenceService::Implementation()).SyncPendingChanges();
        auto& reloadedPersistence = NewLocalService();
        reloadedPersistence.SetSelfAsImplementation();
        auto& users = NewUserService();
        users.SetSelfAsImplementation();
        return users.GetUserData();
    }

    // Stays bound to the first service, even after Reload has installed another one.
    LocalPersistenceService& persistence;
    std::vector<std::string> events;
    Platform::Subscription willUpdate;
    Platform::Subscription updated;
};

TEST_F(UserServiceTest, LoadsTheRecordWrittenByTheIndependentTool) {
    fs::create_directories(SaveFile("_/d").parent_path());
    // The file must be in place before the user service loads its record. The copy does not create
    // folders, hence the line above.
    fs::copy_file(CorvaTest::FixturePath("UserData_ds"), SaveFile("_/d"));
    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    const UserRecord record = UserService::GetUserData();
    ASSERT_NE(record, nullptr);
    UserData expected;
    expected.UserId = "user-17";
    expected.AuthToken = "token-abc";
    expected.UserDisplayName = "Ada";
    expected.LoginRealm = "guest";
    expected.GdprTargetedAdsConsent = "yes";
    EXPECT_EQ(*record, expected);
    // Loading is announced like a replacement: the first event still sees no current record, the
    // second sees user-17.
    EXPECT_EQ(events, (std::vector<std::string>{"will none->user-17 current none",
                                                "updated none->user-17 current user-17"}));
    // Nothing is stored in the loaded user's own scope, so the read falls back to 0.
    EXPECT_EQ(PersistenceService::Get<int>("SaveData", "", PersistenceScope::User), 0);
    EXPECT_EQ(persistence.GetDomains(PersistenceScope::User), std::vector<std::string>{})
        << "user scope now names the loaded user";
}

TEST_F(UserServiceTest, StoredRecordIsAnArrayOfTheTenTextsAndDropsTheFlags) {
    auto record = std::make_shared<UserData>();
    // Fills every second field (0, 2, 4, 6, 8), so the stored array has to keep nulls in the gaps
    // for the later texts to stay at their positions.
    for (std::size_t i = 0; i < UserData::StoredFieldCount; i += 2) {
        record.get()->*UserData::StoredFields[i] = "field" + std::to_string(i);
    }
    record->IsPayer = true;
    record->PrivacyPolicyConsentServerResponse = true;
    const UserData copy(*record);
    EXPECT_TRUE(copy.IsPayer && copy.PrivacyPolicyConsentServerResponse) << "the copy takes the flags too";

    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    users.SetUserData(record);
    persistence.SyncPendingChanges();
    int status = 0;
    // The tool reads the file without the C++ decoder, so an error made alike in writing and
    // reading would still show.
    EXPECT_EQ(CorvaTest::RunSaveFileTool({"decode", "_/d", SaveFile("_/d").string()}, status),
              R"({"UserData":["field0",null,"field2",null,"field4",null,"field6",null,"field8",null]})");

    const UserRecord reloaded = Reload();
    ASSERT_NE(reloaded, nullptr);
    // The flags are not stored, so the reloaded record has them at false although the original had
    // them set.
    UserData expected = *record;
    expected.IsPayer = false;
    expected.PrivacyPolicyConsentServerResponse = false;
    EXPECT_EQ(*reloaded, expected);
}

TEST_F(UserServiceTest, ReadsLongerAndShorterStoredArrays) {
    struct Case {
        std::size_t count;
        std::size_t present;
    };
    // Twelve texts fill the ten fields, and t10 and t11 are ignored. Five fill t0 to t4 and leave
    // the rest empty. An empty array still gives a record, not null.
    for (const Case c : {Case{12, 10}, Case{5, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.count);
        const auto record = Orvex::Persistence::DeserializeValue<UserRecord>(StoredArray(c.count));
        ASSERT_TRUE(record.has_value());
        ASSERT_NE(*record, nullptr);
        for (std::size_t i = 0; i < UserData::StoredFieldCount; ++i) {
            const auto& field = (**record).*UserData::StoredFields[i];
            EXPECT_EQ(field,
                      i < c.present ? std::optional<std::string>("t" + std::to_string(i)) : std::nullopt);
        }
    }
    // 0xc0 is msgpack nil and decodes successfully to a null record. 0x91 0x01 is an array holding
    // the integer 1, which is no text, so decoding gives no value at all.
    EXPECT_EQ(Orvex::Persistence::DeserializeValue<UserRecord>(std::vector<std::uint8_t>{0xc0}),
              UserRecord{});
    EXPECT_FALSE(Orvex::Persistence::DeserializeValue<UserRecord>(std::vector<std::uint8_t>{0x91, 0x01}));
}

TEST_F(UserServiceTest, ReplacingRaisesBothEventsAroundTheStore) {
    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    users.SetUserData(RecordOf("a"));
    // SetUser and GetUser act on the same record as SetUserData and GetUserData, and raise the
    // same pair of events.
    users.SetUser(RecordOf("b"));
    EXPECT_EQ(Describe(UserService::GetUser()), "b");
    users.SetUserData(nullptr);
    // Four changes give four pairs: the load, a, b and the sign-out. The load raises its pair even
    // though the record is null before and after.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "will none->none current none",
                          "updated none->none current none",  // loading: nothing stored
                          "will none->a current none",
                          "updated none->a current a",
                          "will a->b current a",
                          "updated a->b current b",
                          "will b->none current b",
                          "updated b->none current none",
                      }));
    persistence.SyncPendingChanges();
    EXPECT_EQ(StoredFiles(), std::vector<std::string>{}) << "signing out deletes the stored record";
}

TEST_F(UserServiceTest, FailingWillUpdateHandlerKeepsTheCurrentRecord) {
    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    users.SetUserData(RecordOf("a"));
    persistence.SyncPendingChanges();
    const auto stored = CorvaTest::ReadFileBytes(SaveFile("_/d"));
    {
        // Subscribed in its own block, so the throwing handler is gone before the checks that
        // follow.
        Platform::Subscription failing = UserService::SubscribeUserWillUpdate(
            [](const UserRecord&, const UserRecord&) { throw std::runtime_error("refused"); });
        EXPECT_THROW(users.SetUserData(RecordOf("b")), std::runtime_error);
    }
    EXPECT_EQ(Describe(UserService::GetUserData()), "a");
    // Syncing first makes a change that was wrongly left pending reach the file, where the
    // comparison would catch it.
    persistence.SyncPendingChanges();
    EXPECT_EQ(CorvaTest::ReadFileBytes(SaveFile("_/d")), stored) << "nothing was stored";
}

TEST_F(UserServiceTest, UndecodableStoredRecordIsReportedAndKeptUntilReplaced) {
    // Puts a plain integer under the record's key: valid stored data, but not a record.
    PersistenceService::Set(DefaultUserService::SaveKey, 5);
    persistence.SyncPendingChanges();
    const UserRecord loaded = Reload();
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
              std::vector<std::string>{DefaultUserService::UndecodableRecordMessage});
    EXPECT_EQ(events.back(), "updated none->none current none");
    // Lets frames pass and their syncs finish, so that a null record written over the stored 5
    // would show up on disk.
    Advance(1.1);
    const auto stored = LocalPersistenceService::ReadDomain("_/d");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(Orvex::Persistence::DeserializeValue<int>(stored->at(DefaultUserService::SaveKey)), 5)
        << "the stored bytes are kept";

    // Setting a new record replaces the undecodable bytes, and the next load finds it.
    UserService::SetUserData(RecordOf("fresh"));
    EXPECT_EQ(Describe(Reload()), "fresh");
}

// The record holds the sign-in the server issued: a process killed right
// after it was set still finds it on disk.
TEST_F(UserServiceTest, NewRecordIsOnDiskBeforeTheAssignmentReturns) {
    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    // The bulk save stays open and no sync is called, so the record can only be on disk if setting
    // it wrote it there.
    persistence.StartBulkSave();
    users.SetUserData(RecordOf("issued"));
    // Reads the file directly; asking the service could return a value that is only in memory.
    const auto stored = LocalPersistenceService::ReadDomain("_/d");
    ASSERT_NE(stored, nullptr);
    const auto record =
        Orvex::Persistence::DeserializeValue<UserRecord>(stored->at(DefaultUserService::SaveKey));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(Describe(*record), "issued");
    // Stopped after the checks, so that ending the bulk save cannot be what wrote the record.
    persistence.StopBulkSave();
}

TEST_F(UserServiceTest, DamagedSaveFileOfTheRecordIsSetAsideAndSaysTheSignInIsLost) {
    auto file = CorvaTest::ReadFileBytes(CorvaTest::FixturePath("UserData_ds"));
    // Half of a valid file stands in for a write that was cut short.
    file.resize(file.size() / 2);
    CorvaTest::WriteFileBytes(SaveFile("_/d"), file);
    auto& users = NewUserService();
    users.SetSelfAsImplementation();
    EXPECT_EQ(users.GetUserData(), nullptr);
    const auto warnings = log.Texts(Platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // Only the start and the end of the warning are compared; the decoder's own text between them
    // is left open.
    EXPECT_TRUE(warnings[0].starts_with("[ZQPersistence] The record _/d does not decode ("));
    EXPECT_TRUE(warnings[0].ends_with(std::string("; ") + DefaultUserService::SignInLostNote + "."));
    // A damaged file must not block later saves: the new record is stored and loads again.
    UserService::SetUserData(RecordOf("new-guest"));
    EXPECT_EQ(Describe(Reload()), "new-guest");
}

TEST_F(UserServiceTest, FacadeDefaultDoesNotLoadTheStoredRecord) {
    PersistenceService::Set(DefaultUserService::SaveKey, RecordOf("stored"));
    persistence.SyncPendingChanges();
    // Null puts the facade's default back. Unlike an installed DefaultUserService, it gives no
    // record although one is on disk.
    UserService::SetImplementation(nullptr);
    EXPECT_EQ(UserService::GetUserData(), nullptr);
}
