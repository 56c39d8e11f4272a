// The accounts as the game binds them, end to end over the loopback backend
// playing the game: the game's connection manager asks for each session with
// the game's session credentials, the social services manager keeps what the
// session issues and links a social-network login made in that session.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SocialServicesFixture.h"
#include "app/install/GameAccounts.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "services/game/GameNetworkServicesManager.h"

namespace AccountsTest {
namespace {

class AccountsEndToEndTest : public SocialServicesTest {
protected:
    void SetUp() override {
        SocialServicesTest::SetUp();
        Corvalis::Services::GameNetworkServices seams;
        seams.Credentials = &credentials;
        network = std::make_unique<Corvalis::Services::GameNetworkServicesManager>(comm, nullptr, seams);
        network->SetupCommSettings();
    }
    void TearDown() override {
        network.reset();
        SocialServicesTest::TearDown();
    }

    // What no log line may hold.
    void ExpectNoSecretInLog(const std::vector<std::string>& secrets) const {
        for (const Platform::LogRecord& record : log.Records()) {
            for (const std::string& secret : secrets) {
                EXPECT_EQ(record.text.find(secret), std::string::npos) << "logged: " << record.text;
            }
        }
    }

    Corvalis::Install::GameSessionCredentials credentials;
    std::unique_ptr<Corvalis::Services::GameNetworkServicesManager> network;
};

TEST_F(AccountsEndToEndTest, GuestFirstStartThenSocialNetworkLinkInThatSession) {
    user::LinkAccountResponse linked;
    linked.mutable_success()->mutable_new_account_credentials()->mutable_facebook()->set_alternate_token(
        "fb-alternate-issued");
    game->ScriptLinkAnswers({linked});

    // A first start: no record, the login window's guest button, a session.
    Await(manager->Initialize("corva-social-app", {"public_profile", "email"}, resolver));
    std::vector<bool> guest;
    manager->LoginGuest(Recorder(guest));
    EXPECT_EQ(guest, std::vector<bool>{true});
    ASSERT_NE(Record(), nullptr);
    EXPECT_EQ(Record()->UserId, "");
    EXPECT_EQ(Record()->LoginRealm, "guest");
    const Corvalis::Services::ConnectResult connected =
        Await(network->ConnectToVorlinkAndCreateSessionAsync());
    ASSERT_TRUE(connected.first);
    ASSERT_TRUE(manager->HasSessionCreated());
    const user::FromClient sessionRequest = backend->Connection(0)->Received().front();
    ASSERT_TRUE(sessionRequest.has_create_session_request());
    EXPECT_TRUE(sessionRequest.create_session_request().account_credentials().has_user_store());
    EXPECT_EQ(sessionRequest.create_session_request().account_credentials().user_store().auth_token(), "");
    EXPECT_EQ(Record()->UserId, "guest-1");
    EXPECT_EQ(Record()->AuthToken, "guest-token-1");
    EXPECT_EQ(Record()->LoginRealm, "guest");

    // The social network's login in that session is a link, not a session.
    std::vector<bool> social;
    sdk().ScriptLogin(Platform::Social::FakeSocialLoginSdk::Success(FacebookUserId, FacebookToken));
    manager->LoginFacebook(Recorder(social));
    ASSERT_TRUE(Pump([&] { return !social.empty(); }));
    EXPECT_EQ(social, std::vector<bool>{true});
    ASSERT_EQ(game->LinkRequests().size(), 1u);
    const user::LinkAccountRequest request = game->LinkRequests().front();
    EXPECT_EQ(request.account_credentials().facebook().auth_token(), FacebookToken);
    EXPECT_FALSE(request.force_if_domain_account_already_linked());
    EXPECT_EQ(backend->ConnectionCount(), 1) << "no second session";
    EXPECT_EQ(Record()->LoginRealm, "facebook");
    EXPECT_EQ(Record()->FacebookAlternateToken, "fb-alternate-issued");
    EXPECT_EQ(Record()->FacebookToken, FacebookToken);
    EXPECT_EQ(Record()->FacebookUserId, FacebookUserId);
    EXPECT_EQ(Record()->AuthToken, "guest-token-1");
    EXPECT_TRUE(manager->IsLoggedInWithFacebook());

    // The next session signs in with the social network's account.
    const user::CreateSessionRequest next = credentials.CreateSessionRequestInstance();
    EXPECT_EQ(next.account_credentials().facebook().auth_token(), FacebookToken);
    EXPECT_EQ(next.account_credentials().facebook().alternate_token(), "fb-alternate-issued");

    // The settings popup's rows through the game's face: logged in with the
    // social network only; its log-out reaches the SDK.
    Corvalis::Install::GameSocialServices face(*manager);
    const Corvalis::UI::ILoginSocialServices& rows = face;
    EXPECT_TRUE(rows.IsLoggedInWithFacebook());
    EXPECT_FALSE(rows.IsLoggedInWithApple());
    ASSERT_TRUE(sdk().IsLoggedIn());
    face.LogoutFacebook();
    EXPECT_FALSE(sdk().IsLoggedIn());

    // The sink did see the accounts' lines.
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Debug, "CreateFacebookCredentials()"));
    ExpectNoSecretInLog({FacebookUserId, FacebookToken, "fb-alternate-issued", "guest-token-1", "guest-1"});
}

// The phone maker's link: its credential's authorization code and names go
// to the backend, never to the log.
TEST_F(AccountsEndToEndTest, PhoneMakerLinkKeepsItsSecretsOutOfTheLog) {
    user::LinkAccountResponse linked;
    auto* apple = linked.mutable_success()->mutable_new_account_credentials()->mutable_apple();
    apple->set_alternate_token("apple-alternate-issued");
    apple->set_signed_refresh_token("apple-refresh-issued");
    game->ScriptLinkAnswers({linked});
    Await(manager->Initialize("corva-social-app", {"public_profile"}, resolver));
    ASSERT_TRUE(Await(network->ConnectToVorlinkAndCreateSessionAsync()).first);

    std::vector<bool> results;
    manager->LoginApple(Recorder(results));
    ASSERT_TRUE(Pump([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool>{true});
    ASSERT_EQ(game->LinkRequests().size(), 1u);
    const user::AppleAccountCredentials sent = game->LinkRequests().front().account_credentials().apple();
    EXPECT_EQ(sent.access_token(), AppleAuthorizationCode);
    EXPECT_EQ(sent.optional_properties().full_name(), std::string(AppleGivenName) + " " + AppleFamilyName);
    EXPECT_EQ(Record()->LoginRealm, "apple");
    EXPECT_EQ(Record()->AppleAlternateToken, "apple-alternate-issued");
    // The next session uses the refresh token the backend issued.
    const user::CreateSessionRequest next = credentials.CreateSessionRequestInstance();
    EXPECT_EQ(next.account_credentials().apple().signed_refresh_token(), "apple-refresh-issued");
    EXPECT_FALSE(next.account_credentials().apple().has_access_token());

    ExpectNoSecretInLog({AppleUserId, AppleIdentityToken, AppleAuthorizationCode, AppleGivenName,
                         AppleFamilyName, AppleEmail, "apple-alternate-issued", "apple-refresh-issued",
                         "guest-token-1", "guest-1"});
}

}  // namespace
}  // namespace AccountsTest
