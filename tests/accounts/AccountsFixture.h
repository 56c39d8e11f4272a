/*
 * Gives account tests a login service they can set by hand and a user store that lives in memory.
 * SetUp puts the store and the counting user service behind the static PersistenceService and
 * UserService, then subscribes to the notifications before and after an update; TearDown takes
 * these away again. A record set through the counting service is counted and passed on to the
 * device's user service, while Install goes round the counter.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/ISocialService.h"
#include "core/persistence/DefaultUserService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "support/CoreFixture.h"

namespace AccountsTest {

// A login service whose current login the test sets.
class FakeSocialService final : public Orvex::Social::ISocialService {
public:
    Platform::EventSource<>& OnInitComplete() override { return initComplete; }
    Platform::EventSource<>& LoggedOut() override { return loggedOut; }
    Platform::EventSource<>& CancelledLogin() override { return cancelledLogin; }
    Platform::EventSource<const std::string&, const std::string&>& LoggedIn() override { return loggedIn; }
    Platform::EventSource<>& LoginFailed() override { return loginFailed; }
    // Completes at once without raising initComplete; a test that needs the event raises it
    // through the public field.
    Platform::Task<void> Initialize(const std::string&, const std::vector<std::string>&) override {
        return Platform::Task<void>::CompletedTask();
    }
    void Login() override {}
    void Logout() override {}
    void TryLogout() override {}
    bool IsInitialized() const override { return true; }
    // Follows from userId alone: emptying it logs the fake out whatever token holds, and no event
    // is raised.
    bool IsLoggedIn() const override { return !userId.empty(); }
    std::string GetUserId() const override { return userId; }
    std::string GetToken() const override { return token; }

    std::string userId;
    std::string token;
    Platform::EventSource<> initComplete, loggedOut, cancelledLogin, loginFailed;
    Platform::EventSource<const std::string&, const std::string&> loggedIn;
};

// The device's user service over an in-memory store, counting the records it
// is given (each one is saved) and the notifications it raises.
class RecordTest : public CorvaTest::CoreTest {
protected:
    class CountingUserService final : public Orvex::User::IUserService {
    public:
        Orvex::User::UserRecord GetUserData() const override { return device.GetUserData(); }
        void SetUserData(Orvex::User::UserRecord record) override {
            // SetUser ends up here too, so a call of either counts once.
            ++installs;
            device.SetUserData(std::move(record));
        }
        Orvex::User::UserRecord GetUser() const override { return GetUserData(); }
        void SetUser(Orvex::User::UserRecord record) override { SetUserData(std::move(record)); }

        Orvex::User::DefaultUserService device;
        int installs = 0;
    };

    void SetUp() override {
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        Orvex::User::UserService::SetImplementation(&users);
        willUpdate = Orvex::User::UserService::SubscribeUserWillUpdate(
            [this](const Orvex::User::UserRecord&, const Orvex::User::UserRecord&) { ++willUpdates; });
        updated = Orvex::User::UserService::SubscribeUserUpdated(
            [this](const Orvex::User::UserRecord& from, const Orvex::User::UserRecord& to) {
                ++updates;
                lastFrom = from;
                lastTo = to;
            });
    }
    void TearDown() override {
        // The listeners write to this fixture, so they go first. The static holders were given the
        // addresses of its members and must be cleared before those members are destroyed.
        willUpdate.Reset();
        updated.Reset();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
    }

    // Installs a record without counting it.
    void Install(const Orvex::User::UserData& record) {
        users.device.SetUserData(std::make_shared<const Orvex::User::UserData>(record));
        // Setting the record on the device can still raise the notifications, so their counters
        // and the last pair are cleared. The installs counter needs no reset, as the counting
        // wrapper was not called.
        willUpdates = updates = 0;
        lastFrom = lastTo = nullptr;
    }
    // The record as the device stored it.
    [[nodiscard]] static Orvex::User::UserRecord Stored() {
        // Reads under the save key instead of asking the user service, so it shows what was saved
        // and not what the service holds.
        return Orvex::Persistence::PersistenceService::Get<Orvex::User::UserRecord>(
            Orvex::User::DefaultUserService::SaveKey);
    }

    Orvex::Persistence::VolatilePersistenceService storage;
    CountingUserService users;
    Platform::Subscription willUpdate, updated;
    int willUpdates = 0, updates = 0;
    Orvex::User::UserRecord lastFrom, lastTo;
};

}  // namespace AccountsTest
