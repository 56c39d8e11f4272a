#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SocialServicesFixture.h"
#include "accounts/SocialServicesManager.h"

namespace AccountsTest {
namespace {

using Orvex::Social::SocialServicesManager;

enum class Provider { Facebook, Apple };
enum class Reply { Success, Failure, Conflict, None };

const char* NameOf(Provider provider) { return provider == Provider::Facebook ? "facebook" : "apple"; }

// The backend's link answer of `reply` for `provider`: new credentials with
// the alternate token "<provider>-alt-<reply>" (and, for the phone maker, a
// signed refresh token).
user::LinkAccountResponse AnswerOf(Provider provider, Reply reply) {
    user::NewAccountCredentials credentials;
    const std::string alternate =
        std::string(NameOf(provider)) + (reply == Reply::Conflict ? "-alt-cloud" : "-alt-new");
    if (provider == Provider::Facebook) {
        credentials.mutable_facebook()->set_alternate_token(alternate);
    } else {
        credentials.mutable_apple()->set_alternate_token(alternate);
        credentials.mutable_apple()->set_signed_refresh_token("apple-refresh-issued");
    }
    user::LinkAccountResponse answer;
    switch (reply) {
        case Reply::Success:
            *answer.mutable_success()->mutable_new_account_credentials() = credentials;
            break;
        case Reply::Failure:
            answer.set_failure(user::LinkAccountResponse::ALREADY_LINKED);
            break;
        case Reply::Conflict: {
            auto* conflict = answer.mutable_conflict();
            conflict->mutable_other_user_profile()->set_id("cloud-user");
            *conflict->mutable_new_account_credentials() = credentials;
            break;
        }
        case Reply::None:
            break;
    }
    return answer;
}

class SocialServicesManagerTest : public SocialServicesTest {
protected:
    // Signs in with `provider` in a guest session: a link request follows.
    void LinkFromGuestSession(Provider provider, std::vector<bool>& results) {
        InitializeAndConnect();
        if (provider == Provider::Facebook) {
            sdk().ScriptLogin(Platform::Social::FakeSocialLoginSdk::Success(FacebookUserId, FacebookToken));
            manager->LoginFacebook(Recorder(results));
        } else {
            manager->LoginApple(Recorder(results));
        }
        ASSERT_TRUE(Pump([&] { return game->LinkRequests().size() == 1; }));
    }
    [[nodiscard]] bool LinkAnswered(std::size_t requests) {
        return Pump([&] { return game->LinkRequests().size() >= requests; });
    }
    [[nodiscard]] const Orvex::Social::ISocialService* ServiceOf(Provider provider) const {
        if (provider == Provider::Facebook) return SocialServicesManager::FacebookService();
        return SocialServicesManager::AppleService();
    }
};

// Every link reply for both providers: the record, the callback, the
// log-outs, the resolver's calls and the link marker.
TEST_F(SocialServicesManagerTest, LinkReplyTable) {
    struct Case {
        Provider provider;
        Reply reply;
        std::vector<bool> callback;
        std::optional<std::string> realm;
        std::optional<std::string> alternateToken;
        bool providerLoggedOut;
        bool linkFailReported;
        bool markerKept;
        bool session;
    };
    const std::vector<Case> cases = {
        {Provider::Facebook,
         Reply::Success,
         {true},
         "facebook",
         "facebook-alt-new",
         false,
         false,
         false,
         true},
        {Provider::Facebook, Reply::Failure, {false}, std::nullopt, std::nullopt, true, true, false, false},
        {Provider::Facebook, Reply::Conflict, {}, "guest", "facebook-alt-cloud", false, true, true, true},
        {Provider::Facebook, Reply::None, {}, "guest", std::nullopt, false, false, true, true},
        {Provider::Apple, Reply::Success, {true}, "apple", "apple-alt-new", false, false, false, true},
        {Provider::Apple, Reply::Failure, {false}, std::nullopt, std::nullopt, true, true, false, false},
        {Provider::Apple, Reply::Conflict, {}, "guest", "apple-alt-cloud", false, true, true, true},
        {Provider::Apple, Reply::None, {}, "guest", std::nullopt, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.provider)) + " reply " + std::to_string(static_cast<int>(c.reply)));
        TearDown();
        SetUp();
        game->ScriptLinkAnswers({AnswerOf(c.provider, c.reply)});
        std::vector<bool> results;
        LinkFromGuestSession(c.provider, results);
        if (HasFatalFailure()) return;
        const user::LinkAccountRequest request = game->LinkRequests().front();
        EXPECT_FALSE(request.force_if_domain_account_already_linked());
        if (c.provider == Provider::Facebook) {
            EXPECT_EQ(request.account_credentials().facebook().auth_token(), FacebookToken);
        } else {
            EXPECT_EQ(request.account_credentials().apple().access_token(), AppleAuthorizationCode);
        }
        if (c.reply == Reply::None) {
            Settle();
        } else {
            ASSERT_TRUE(Pump(
                [&] { return !c.callback.empty() ? !results.empty() : !resolver->linkFailures.empty(); }));
        }

        EXPECT_EQ(results, c.callback);
        const Orvex::User::UserRecord record = Record();
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->LoginRealm, c.realm);
        EXPECT_EQ(record->UserId, "guest-1");
        EXPECT_EQ(record->AuthToken, "guest-token-1");
        if (c.provider == Provider::Facebook) {
            EXPECT_EQ(record->FacebookAlternateToken, c.alternateToken);
            EXPECT_EQ(sdk().CountOf("LogOut()"), c.providerLoggedOut ? 1 : 0);
            EXPECT_EQ(record->FacebookToken.has_value(), !c.providerLoggedOut);
        } else {
            EXPECT_EQ(record->AppleAlternateToken, c.alternateToken);
            EXPECT_EQ(SocialServicesManager::AppleService()->IsLoggedIn(), !c.providerLoggedOut);
            if (c.alternateToken)
                EXPECT_EQ(SocialServicesManager::AppleService()->RefreshToken(), "apple-refresh-issued");
        }
        ASSERT_EQ(resolver->linkFailures.size(), c.linkFailReported ? 1u : 0u);
        if (c.linkFailReported) {
            EXPECT_EQ(resolver->linkFailures.front().result_case(),
                      c.reply == Reply::Failure ? user::LinkAccountResponse::kFailure
                                                : user::LinkAccountResponse::kConflict);
        }
        EXPECT_TRUE(resolver->loginFailures.empty());
        EXPECT_EQ(manager->OngoingLinkService(), c.markerKept ? ServiceOf(c.provider) : nullptr);
        EXPECT_EQ(manager->HasSessionCreated(), c.session);
        EXPECT_EQ(cancellations, 0);
    }
}

// A conflict answered by keeping this device: the forced request's success
// calls the new callback, never the first one.
TEST_F(SocialServicesManagerTest, ForcedLinkAfterConflictCallsTheNewCallback) {
    game->ScriptLinkAnswers(
        {AnswerOf(Provider::Facebook, Reply::Conflict), AnswerOf(Provider::Facebook, Reply::Success)});
    std::vector<bool> first;
    LinkFromGuestSession(Provider::Facebook, first);
    ASSERT_TRUE(Pump([&] { return !resolver->linkFailures.empty(); }));

    std::vector<bool> second;
    manager->SendForcedLinkRequest(Recorder(second));
    ASSERT_TRUE(Pump([&] { return !second.empty(); }));
    EXPECT_EQ(second, std::vector<bool>{true});
    EXPECT_TRUE(first.empty());
    ASSERT_EQ(game->LinkRequests().size(), 2u);
    EXPECT_TRUE(game->LinkRequests()[1].force_if_domain_account_already_linked());
    EXPECT_EQ(Record()->LoginRealm, "facebook");
    EXPECT_EQ(Record()->FacebookAlternateToken, "facebook-alt-new");
    EXPECT_EQ(manager->OngoingLinkService(), nullptr);
}

// Pausing the application while the conflict popup is open cancels the link.
TEST_F(SocialServicesManagerTest, PauseDuringConflictCancelsTheLink) {
    game->ScriptLinkAnswers({AnswerOf(Provider::Facebook, Reply::Conflict)});
    std::vector<bool> results;
    LinkFromGuestSession(Provider::Facebook, results);
    ASSERT_TRUE(Pump([&] { return !resolver->linkFailures.empty(); }));

    GetEngine().SetApplicationPause(true);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(cancellations, 1);
    EXPECT_EQ(manager->OngoingLinkService(), nullptr);
    EXPECT_FALSE(Record()->FacebookToken.has_value());
    EXPECT_EQ(sdk().CountOf("LogOut()"), 1);
    // The session goes on; a later pause finds no link.
    EXPECT_TRUE(manager->HasSessionCreated());
    GetEngine().SetApplicationPause(false);
    GetEngine().SetApplicationPause(true);
    EXPECT_EQ(cancellations, 1);
}

// Keeping the cloud account of a social-network conflict: the guest token and
// any phone-maker token go, the realm is the social network's.
TEST_F(SocialServicesManagerTest, UseCloudProgressAfterSocialNetworkConflict) {
    game->ScriptLinkAnswers({AnswerOf(Provider::Facebook, Reply::Conflict)});
    std::vector<bool> results;
    LinkFromGuestSession(Provider::Facebook, results);
    ASSERT_TRUE(Pump([&] { return !resolver->linkFailures.empty(); }));
    auto edited = std::make_shared<Orvex::User::UserData>(*Record());
    edited->AppleAlternateToken = "apple-alt-old";
    Orvex::User::UserService::SetUserData(edited);

    manager->UseCloudProgress(true);
    const Orvex::User::UserRecord record = Record();
    EXPECT_FALSE(record->AuthToken.has_value());
    EXPECT_FALSE(record->AppleAlternateToken.has_value());
    EXPECT_EQ(record->LoginRealm, "facebook");
    EXPECT_EQ(record->FacebookAlternateToken, "facebook-alt-cloud");
    EXPECT_EQ(manager->OngoingLinkService(), nullptr);
    EXPECT_TRUE(results.empty());
}

// A login without a session is a login, not a link: the realm is saved and
// the callback told at once. A login failure or cancel logs the SDK out and
// reports to the game.
TEST_F(SocialServicesManagerTest, LoginWithoutSessionAndLoginFailures) {
    Await(manager->Initialize("corva-social-app", {"public_profile"}, resolver));
    ASSERT_TRUE(Pump([&] { return SocialServicesManager::FacebookService()->IsInitialized(); }));
    std::vector<bool> results;
    sdk().ScriptLogin(Platform::Social::FakeSocialLoginSdk::Cancel());
    sdk().ScriptLogin(Platform::Social::FakeSocialLoginSdk::Failure("no network"));
    sdk().ScriptLogin(Platform::Social::FakeSocialLoginSdk::Success(FacebookUserId, FacebookToken));
    manager->LoginFacebook(Recorder(results));
    ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
    manager->LoginFacebook(Recorder(results));
    ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
    manager->LoginFacebook(Recorder(results));
    ASSERT_TRUE(Pump([&] { return results.size() == 3; }));

    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    using Corvalis::Services::SocialLoginError;
    EXPECT_EQ(resolver->loginFailures,
              (std::vector<SocialLoginError>{SocialLoginError::Cancel, SocialLoginError::Failure}));
    EXPECT_TRUE(game->LinkRequests().empty());
    EXPECT_EQ(Record()->LoginRealm, "facebook");
    EXPECT_EQ(Record()->FacebookToken, FacebookToken);
    EXPECT_EQ(Record()->UserId, "");
}

// The backend rejecting the login wipes the realm's token and the display
// name; a guest keeps its token, another reason wipes nothing.
TEST_F(SocialServicesManagerTest, RejectedLoginWipesPerRealm) {
    struct Case {
        const char* realm;
        user::ConnectionError::Reason reason;
        bool wiped;
    };
    const std::vector<Case> cases = {
        {"guest", user::ConnectionError::LOGGED_IN_ELSEWHERE, true},
        {"facebook", user::ConnectionError::LOGGED_IN_ELSEWHERE, true},
        {"apple", user::ConnectionError::BAD_ACCOUNT_CREDENTIALS, true},
        {"facebook", user::ConnectionError::PING_TIMEOUT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.realm) + " " + user::ConnectionError::Reason_Name(c.reason));
        TearDown();
        SetUp();
        InitializeAndConnect();
        auto stored = std::make_shared<Orvex::User::UserData>(*Record());
        stored->LoginRealm = c.realm;
        stored->UserDisplayName = "Moiraine#0001";
        stored->FacebookToken = "fb-token-stored";
        stored->FacebookUserId = "fb-user-stored";
        stored->AppleAlternateToken = "apple-alt-stored";
        Orvex::User::UserService::SetUserData(stored);

        // Registered after the manager's listener, so once this one ran on
        // the main thread the manager's ran before it (one publish queues
        // both, in subscription order).
        int errorsSeen = 0;
        auto seen =
            comm->CreateMessageListener<user::ConnectionError>(
                    [&errorsSeen](const user::ConnectionError&) { ++errorsSeen; })
                .OverrideDefaultCallbackLifetimeBehaviour(Orvex::Net::CallbackLifetimeBehaviour::Permanent)
                .Register();
        user::ConnectionError error;
        error.set_reason(c.reason);
        backend->LatestConnection()->Push(error);
        ASSERT_TRUE(Pump([&] { return errorsSeen > 0; })) << "the connection error never arrived";
        ASSERT_TRUE(Pump([&] { return !manager->HasSessionCreated() && !comm->Channel()->IsOpen(); }));
        seen->Unregister();

        const Orvex::User::UserRecord record = Record();
        ASSERT_NE(record, nullptr);
        const std::string realm = c.realm;
        const bool facebookWiped = c.wiped && realm == "facebook";
        const bool appleWiped = c.wiped && realm == "apple";
        EXPECT_EQ(record->UserDisplayName.has_value(), !c.wiped);
        EXPECT_EQ(record->FacebookToken.has_value(), !facebookWiped);
        EXPECT_EQ(record->AppleAlternateToken.has_value(), !appleWiped);
        EXPECT_EQ(record->LoginRealm.has_value(), !(facebookWiped || appleWiped));
        EXPECT_EQ(record->AuthToken, "guest-token-1");
    }
}

// The disconnect resolver's wipe on bad credentials: the current realm's
// token goes, and the record too once no login token is left.
TEST_F(SocialServicesManagerTest, DeleteUserTokenForCurrentRealm) {
    struct Case {
        const char* realm;
        bool guestTokenToo;
        bool recordKept;
    };
    const std::vector<Case> cases = {
        {"guest", false, false},  {"facebook", false, false}, {"apple", false, false},
        {"facebook", true, true}, {"apple", true, true},      {"Facebook", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.realm) + (c.guestTokenToo ? " with a guest token" : ""));
        auto record = std::make_shared<Orvex::User::UserData>();
        record->UserId = "u-1";
        record->UserDisplayName = "Nynaeve#0001";
        record->LoginRealm = c.realm;
        const std::string realm = c.realm;
        if (realm == "guest" || c.guestTokenToo) record->AuthToken = "guest-token";
        if (realm == "facebook" || realm == "Facebook") {
            record->FacebookToken = "fb-token";
            record->FacebookAlternateToken = "fb-alt";
        }
        if (realm == "apple") record->AppleAlternateToken = "apple-alt";
        Orvex::User::UserService::SetUserData(record);

        manager->DeleteUserTokenForCurrentRealm();
        ASSERT_EQ(Record() != nullptr, c.recordKept);
        if (c.recordKept && realm != "Facebook") {
            EXPECT_EQ(Record()->AuthToken, "guest-token");
            EXPECT_FALSE(Record()->LoginRealm.has_value());
        }
        if (realm == "Facebook") EXPECT_EQ(*Record(), *record) << "no known realm: nothing is deleted";
    }
    Orvex::User::UserService::SetUserData(nullptr);
    manager->DeleteUserTokenForCurrentRealm();
    EXPECT_EQ(Record(), nullptr);
}

// Cancelling a conflict while the channel is closed still ends the link and
// deletes the social network's token, but leaves the SDK signed in.
TEST_F(SocialServicesManagerTest, CancelConflictWhileTheChannelIsClosed) {
    game->ScriptLinkAnswers({AnswerOf(Provider::Facebook, Reply::Conflict)});
    std::vector<bool> results;
    LinkFromGuestSession(Provider::Facebook, results);
    ASSERT_TRUE(Pump([&] { return !resolver->linkFailures.empty(); }));
    // The close reaches the manager on a later frame: cancel before it does.
    comm->Channel()->Close();
    manager->CancelConflict();
    EXPECT_EQ(cancellations, 1);
    EXPECT_EQ(manager->OngoingLinkService(), nullptr);
    EXPECT_FALSE(Record()->FacebookToken.has_value());
    EXPECT_EQ(sdk().CountOf("LogOut()"), 0);
    EXPECT_TRUE(sdk().IsLoggedIn());
    EXPECT_TRUE(results.empty());
    ASSERT_TRUE(Pump([&] { return !manager->HasSessionCreated(); }));
    EXPECT_EQ(cancellations, 1) << "the close finds no link left";
}

// The phone maker's realm cannot sign in by itself without a credential or
// an alternate token; its token is deleted then.
TEST_F(SocialServicesManagerTest, CanAutoLoginForThePhoneMaker) {
    auto record = std::make_shared<Orvex::User::UserData>();
    record->UserId = "u-1";
    record->LoginRealm = "apple";
    Orvex::User::UserService::SetUserData(record);
    EXPECT_FALSE(manager->CanAutoLogin());
    EXPECT_FALSE(Record()->LoginRealm.has_value());

    record = std::make_shared<Orvex::User::UserData>(*Record());
    record->LoginRealm = "apple";
    record->AppleAlternateToken = "apple-alt";
    Orvex::User::UserService::SetUserData(record);
    EXPECT_TRUE(manager->CanAutoLogin());
    EXPECT_EQ(Record()->LoginRealm, "apple");

    // "APPLE" is no known realm.
    record = std::make_shared<Orvex::User::UserData>();
    record->LoginRealm = "APPLE";
    Orvex::User::UserService::SetUserData(record);
    EXPECT_TRUE(manager->CanAutoLogin());
}

// A login the SDK kept from an earlier run is adopted when its set-up
// completes; at a later start whose record no longer holds its token, it is
// dropped once the channel opens.
TEST_F(SocialServicesManagerTest, KeptSdkLoginIsAdoptedThenDropped) {
    sdk().Device()->keptLogin = Platform::Social::AccessToken{FacebookUserId, FacebookToken};
    Await(manager->Initialize("corva-social-app", {"public_profile"}, resolver));
    ASSERT_TRUE(Pump([&] { return Record() != nullptr; }));
    EXPECT_EQ(Record()->LoginRealm, "facebook");
    EXPECT_EQ(Record()->FacebookToken, FacebookToken);
    EXPECT_EQ(Record()->FacebookUserId, FacebookUserId);
    EXPECT_EQ(Record()->UserId, "");

    Orvex::User::UserService::SetUserData(nullptr);
    Await(manager->Initialize("corva-social-app", {"public_profile"}, resolver));
    EXPECT_EQ(sdk().CountOf("LogOut()"), 0);
    ASSERT_TRUE(Await(comm->OpenChannelAsync()));
    ASSERT_TRUE(Pump([&] { return sdk().CountOf("LogOut()") == 1; }));
    EXPECT_FALSE(sdk().IsLoggedIn());
    EXPECT_EQ(Record(), nullptr);
}

// Logging out of both services wipes both tokens and ends the session.
TEST_F(SocialServicesManagerTest, LogoutAllServicesEndsTheSession) {
    game->ScriptLinkAnswers(
        {AnswerOf(Provider::Facebook, Reply::Success), AnswerOf(Provider::Apple, Reply::Success)});
    std::vector<bool> results;
    LinkFromGuestSession(Provider::Facebook, results);
    ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
    manager->LoginApple(Recorder(results));
    ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
    EXPECT_EQ(results, (std::vector<bool>{true, true}));
    // A realm "facebook" wins: the phone maker is only linked to it.
    EXPECT_EQ(Record()->LoginRealm, "facebook");
    ASSERT_TRUE(manager->IsLoggedInWithApple());
    ASSERT_TRUE(manager->IsLoggedInWithFacebook());

    manager->LogoutAllServices();
    EXPECT_FALSE(SocialServicesManager::AppleService()->IsLoggedIn());
    EXPECT_EQ(sdk().CountOf("LogOut()"), 1);
    EXPECT_FALSE(Record()->FacebookToken.has_value());
    EXPECT_FALSE(Record()->AppleAlternateToken.has_value());
    EXPECT_FALSE(manager->HasSessionCreated());
}

// The statics follow the latest manager while it lives; the reset forgets them.
TEST_F(SocialServicesManagerTest, StaticServicesFollowTheLatestManager) {
    const auto* first = SocialServicesManager::FacebookService();
    ASSERT_NE(first, nullptr);
    auto second = std::make_unique<SocialServicesManager>(comm);
    EXPECT_NE(SocialServicesManager::FacebookService(), first);
    EXPECT_NE(SocialServicesManager::AppleService(), nullptr);
    second.reset();
    EXPECT_EQ(SocialServicesManager::FacebookService(), nullptr) << "the latest manager went";
    manager = std::make_unique<SocialServicesManager>(comm);
    ASSERT_NE(SocialServicesManager::FacebookService(), nullptr);
    SocialServicesManager::ResetServices();
    EXPECT_EQ(SocialServicesManager::FacebookService(), nullptr);
    EXPECT_EQ(SocialServicesManager::AppleService(), nullptr);
}

}  // namespace
}  // namespace AccountsTest
