/*
 * Sets up what SocialServicesManager needs in a test: in-memory storage, a user service, fake
 * sign-in platforms and a loopback backend with a connection to it. SetUp registers the fakes with
 * static holders, then creates the backend, the connection and finally the manager; TearDown takes
 * this apart starting from the manager. A test can connect with InitializeAndConnect, act on the
 * manager, run frames with Pump or Await until an answer has arrived, and read what the resolver
 * or a Recorder list collected. The holders outlast a single test, so whatever SetUp registers
 * there has to be cleared again.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/AppleService.h"
#include "accounts/AppleSignInService.h"
#include "accounts/CreateSessionUtils.h"
#include "accounts/DefaultAppleSignInService.h"
#include "accounts/FacebookService.h"
#include "accounts/SocialServicesManager.h"
#include "core/persistence/DefaultUserService.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "net/backend/VorlinkComm.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/social/AppleSignInBindings.h"
#include "platform/social/FakeAppleSignInPlatform.h"
#include "platform/social/FakeSocialLoginSdk.h"
#include "services/game/GameServiceSeams.h"
#include "support/BackendBarrier.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/TestBackend.h"
#include "support/TestBackendGame.h"
#include "support/TestBackendWallet.h"

namespace AccountsTest {

namespace user = vorlink::user_proto;

// The game's failure handler: every call it gets, in order.
class FakeLoginErrorResolver final : public Corvalis::Services::ILoginErrorResolver {
public:
    // Returns a completed task, so code awaiting the handler goes on at once, as if the player had
    // already dismissed the message.
    Platform::Task<void> ResolveLoginFailAsync(Corvalis::Services::SocialLoginError error) override {
        loginFailures.push_back(error);
        return Platform::Task<void>::CompletedTask();
    }
    // Stores a copy, so the reply can be examined after the call that delivered it has ended.
    void ResolveLinkFail(const user::LinkAccountResponse& reply) override { linkFailures.push_back(reply); }

    std::vector<Corvalis::Services::SocialLoginError> loginFailures;
    std::vector<user::LinkAccountResponse> linkFailures;
};

// The texts the tests sign in with: none of them may reach a log.
inline constexpr const char* FacebookUserId = "fb-user-4711";
inline constexpr const char* FacebookToken = "fb-access-token-4711";
inline constexpr const char* AppleUserId = "apple-user-0815";
inline constexpr const char* AppleIdentityToken = "apple-identity-0815";
inline constexpr const char* AppleAuthorizationCode = "apple-code-0815";
inline constexpr const char* AppleGivenName = "Perrin";
inline constexpr const char* AppleFamilyName = "Aybara";
inline constexpr const char* AppleEmail = "perrin@example.test";

// The social services manager over a backend connection to the loopback
// backend playing the game (with its scripted link answers), the scriptable
// social-network SDK (answering by itself) and the scriptable phone-maker
// platform, with the device's user service over an in-memory store.
class SocialServicesTest : public CorvaTest::CoreTest {
protected:
    // Everything is made anew, so that a table's case can start over with
    // TearDown() and SetUp().
    void SetUp() override {
        storage = std::make_unique<Orvex::Persistence::VolatilePersistenceService>();
        users = std::make_unique<Orvex::User::DefaultUserService>();
        sdkInstance = std::make_unique<Platform::Social::FakeSocialLoginSdk>();
        platformInstance = std::make_unique<Platform::Social::FakeAppleSignInPlatform>();
        resolver = std::make_shared<FakeLoginErrorResolver>();
        cancellations = 0;
        // The static holders receive plain pointers while the fixture keeps ownership, so they
        // must be cleared before these objects are replaced or destroyed.
        Orvex::Persistence::PersistenceService::SetImplementation(storage.get());
        Orvex::User::UserService::SetImplementation(users.get());
        Platform::Social::SocialLogin::SetCurrent(&sdk());
        // Logins and set-up are answered as frames run, so a test only has to pump.
        sdk().SetAutoAnswer(true);
        Platform::Social::AppleSignInBindings::SetPlatform(&applePlatform());
        Platform::Social::FakeAppleAccount account;
        account.email = AppleEmail;
        account.firstName = AppleGivenName;
        account.familyName = AppleFamilyName;
        account.userId = AppleUserId;
        account.identityToken = Bytes(AppleIdentityToken);
        account.authorizationCode = Bytes(AppleAuthorizationCode);
        account.authorizationScopes = {0, 1};
        applePlatform().SetAccount(account);
        // Works on storage through a plain pointer, so it must be gone before the next SetUp
        // replaces the store.
        appleSignIn = std::make_unique<Orvex::AppleSignIn::DefaultAppleSignInService>(storage.get());
        Orvex::AppleSignIn::AppleSignInService::SetImplementation(appleSignIn.get());

        CorvaTest::TestBackendOptions options;
        options.PingInterval = std::chrono::milliseconds(200);
        // Fifty ping intervals fit into the timeout (10 s against 200 ms), so a few late answers
        // on a slow machine do not end the connection.
        options.PingTimeout = std::chrono::seconds(10);
        backend = std::make_unique<CorvaTest::TestBackend>(options);
        // Settle depends on this: without it the backend would not answer the barrier request.
        CorvaTest::ServeBarriers(*backend);
        game = std::make_unique<CorvaTest::TestBackendGame>(serverWallet);
        game->Serve(*backend);
        comm = Orvex::Net::VorlinkComm::CreateVorlinkComm(
            backend->Endpoint(), std::make_shared<PelloranVorlinkExtension>(),
            Orvex::Net::BackendReadStreamTimeoutInMilliseconds,
            Orvex::Net::VorlinkCommPlatform{backend->TrustingSocketFactory(), nullptr});
        comm->Settings().TimeoutWhenCreatingSession = Orvex::Net::TimeSpan(5.0);
        // Built last, when the static services are registered and the connection exists.
        manager = std::make_unique<Orvex::Social::SocialServicesManager>(comm);
        canceled = manager->OnConflictCanceled().Subscribe([this] { ++cancellations; });
    }

    void TearDown() override {
        // Goes first: its callback writes to the fixture, and its source is the manager destroyed
        // on the next line.
        canceled.Reset();
        manager.reset();
        // GoogleTest runs TearDown even after a failed SetUp, so the connection and the backend
        // may not exist yet.
        if (comm) comm->Close();
        comm.reset();
        // Read after the connection is closed and before the backend goes, so trouble during the
        // closing counts as well. It fails a test whose own checks all passed.
        if (backend) EXPECT_EQ(backend->Problems(), std::vector<std::string>());
        backend.reset();
        // The manager's services are reached through static functions and are not tied to the
        // instance, so they are reset separately.
        Orvex::Social::SocialServicesManager::ResetServices();
        Orvex::AppleSignIn::AppleSignInService::Reset();
        appleSignIn.reset();
        Platform::Social::AppleSignInBindings::SetPlatform(nullptr);
        Platform::Social::SocialLogin::SetCurrent(nullptr);
        // The user service and the store are not destroyed here; the next SetUp replaces them, or
        // the fixture frees them, and by then no holder points to them.
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
    }

    [[nodiscard]] static std::vector<std::uint8_t> Bytes(const std::string& text) {
        return {text.begin(), text.end()};
    }

    bool Pump(const std::function<bool()>& condition) {
        return CorvaTest::PumpFramesUntil(GetEngine(), condition);
    }
    // For "nothing else happens" checks on a connection with a session: a
    // barrier round trip (see BackendBarrier.h), so that everything the
    // backend did and said for the requests before it has been seen.
    void Settle() {
        // A failed ASSERT leaves only this function, so the calling test carries on after the
        // failure is recorded.
        ASSERT_TRUE(CorvaTest::AwaitBarrier(GetEngine(), *comm)) << "the barrier request was not answered";
    }
    template <class T>
    T Await(Platform::Task<T> task) {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The template also serves Task<void>, since a void function may return a
        // void expression.
        EXPECT_TRUE(Pump([&] { return task.IsCompleted(); })) << "the task did not complete";
        return task.GetResult();
    }

    // The connecting state's road: the manager set up, the channel opened and
    // a session made with the session request of the stored record.
    void InitializeAndConnect() {
        // The manager is set up before the channel opens, so it is already there when the session
        // comes into being.
        Await(manager->Initialize("corva-social-app", {"public_profile", "email"}, resolver));
        ASSERT_TRUE(Await(comm->OpenChannelAsync()));
        bool answered = false;
        // The request is built from the stored record at this moment, so a test that needs a
        // certain record installs it before calling this.
        comm->CreateSession(
            sessionUtils.CreateSessionRequestInstance(),
            [&answered](const user::CreateSessionResponse&) { answered = true; },
            [&answered](const user::ConnectionError& error) {
                // A refusal ends the wait too, so the test reports the reason at once and does not
                // run into the "no session answer" failure.
                answered = true;
                ADD_FAILURE() << "session refused " << user::ConnectionError::Reason_Name(error.reason());
            });
        ASSERT_TRUE(Pump([&] { return answered; })) << "no session answer";
        // The callback above only shows that the reply arrived. The manager keeps its own view of
        // the session, and a test acting before that is up to date would find it without one.
        ASSERT_TRUE(Pump([&] { return manager->HasSessionCreated(); })) << "the manager saw no session";
    }

    [[nodiscard]] static Orvex::User::UserRecord Record() { return Orvex::User::UserService::GetUserData(); }

    // The manager's callback, recording each call.
    std::function<void(bool)> Recorder(std::vector<bool>& results) {
        // Holds the list by reference, so the list must outlive the last call. An empty list means
        // the callback has not run; {true} means one call, with success.
        return [&results](bool success) { results.push_back(success); };
    }

    [[nodiscard]] Platform::Social::FakeSocialLoginSdk& sdk() const { return *sdkInstance; }
    [[nodiscard]] Platform::Social::FakeAppleSignInPlatform& applePlatform() const {
        return *platformInstance;
    }

    CorvaTest::LogCapture log;
    std::unique_ptr<Orvex::Persistence::VolatilePersistenceService> storage;
    std::unique_ptr<Orvex::User::DefaultUserService> users;
    std::unique_ptr<Platform::Social::FakeSocialLoginSdk> sdkInstance;
    std::unique_ptr<Platform::Social::FakeAppleSignInPlatform> platformInstance;
    std::unique_ptr<Orvex::AppleSignIn::DefaultAppleSignInService> appleSignIn;
    std::shared_ptr<FakeLoginErrorResolver> resolver;

    // A plain member built with the fixture, so running TearDown and SetUp again hands the same
    // wallet to the new game.
    CorvaTest::TestBackendWallet serverWallet{CORVA_CONTENT_DIR "/Configurations"};
    std::unique_ptr<CorvaTest::TestBackend> backend;
    std::unique_ptr<CorvaTest::TestBackendGame> game;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Orvex::Social::SocialServicesManager> manager;
    // Takes a function and not a pointer, because this member is built with the fixture, before
    // any manager exists, and the services are reset in each TearDown.
    Orvex::Social::CreateSessionUtils sessionUtils{[]() -> const Orvex::Social::AppleService* {
        return Orvex::Social::SocialServicesManager::AppleService();
    }};
    Platform::Subscription canceled;
    int cancellations = 0;
};

}  // namespace AccountsTest
