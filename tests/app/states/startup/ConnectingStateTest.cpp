// The connecting and reconnecting states against the loopback backend
// playing the game over TLS: auto-login and the login window, the login
// metric, refused sessions with and without stored tokens, a connection lost
// before the profile answer, the card-pack switch and re-entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "ConnectChainFixture.h"
#include "services/game/CorvaSocialLoginErrorResolver.h"

namespace ConnectChainTest {
namespace {

using S::ConfigurationLoadState;
using S::ConnectingState;
using S::GameWindow;
using S::LoginWindow;
using S::ReconnectingState;

class ConnectingStateTest : public ConnectChainTest {
public:
    // The player finishes a login in the window.
    static void CompleteLogin(bool success) { LoginWindow::OnSocialLoginCompleted().Raise(success); }

    // A stored social-network account, which the game's backend refuses
    // with bad account credentials.
    static void StoreSocialAccount() {
        auto record = std::make_shared<Orvex::User::UserData>();
        record->UserId = "fb-user";
        record->LoginRealm = "facebook";
        record->FacebookToken = "fb-token";
        Orvex::User::UserService::SetUserData(record);
    }
};

TEST_F(ConnectingStateTest, AReturningPlayerIsSignedInDuringTheEnterStepWithoutTheLoginWindow) {
    StoreGuest();
    Corvalis::Services::SaveData::SessionData().SetHasSeenSoftUpgrade(true);
    Start<ConnectingState>();
    ASSERT_TRUE(Reached<ConfigurationLoadState>());

    // No window, and no loading window shown or hidden, before the
    // configuration state's own.
    const int fetched = calls.IndexOf("profile.TryFetchFacebookProfile");
    ASSERT_GE(fetched, 0);
    for (int i = 0; i < fetched; ++i)
        EXPECT_FALSE(calls.entries[i].starts_with("windows.")) << calls.entries[i];
    // The enter steps in order, then the successful login's steps.
    const std::vector<std::string> order = {"tracking.ShowATTPopup", "social.Initialize",
                                            "social.CanAutoLogin", "profile.TryFetchFacebookProfile",
                                            "state ConfigurationLoadState"};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(calls.IndexOf(order[i - 1]), calls.IndexOf(order[i])) << order[i];
    EXPECT_EQ(social.applicationId, ApplicationId);
    EXPECT_EQ(social.loginPermissions, (std::vector<std::string>{"public_profile", "email"}));
    EXPECT_NE(
        dynamic_cast<Corvalis::Services::CorvaSocialLoginErrorResolver*>(social.loginErrorResolver.get()),
        nullptr);
    EXPECT_EQ(S::AppleSignInService::Implementation(), &apple);
    EXPECT_FALSE(Corvalis::Services::SaveData::SessionData().HasSeenSoftUpgrade()) << "session flags reset";
    EXPECT_EQ(Received(user::FromClient::kCreateSessionRequest), 1);
    EXPECT_EQ(Received(user::FromClient::kGetUserProfileRequest), 1);
    EXPECT_EQ(Received(user::FromClient::kGacha), 1);
    EXPECT_TRUE(resolver.calls.empty());

    // On through the configuration to the promotion load.
    ASSERT_TRUE(Reached<S::PromoSystemLoadState>());
    EXPECT_NE(Corvalis::Match::GameManager::Instance(), nullptr);
    EXPECT_EQ(wallet.registrations, 1);
}

TEST_F(ConnectingStateTest, AForcedLoginScreenShowsTheWindowDespiteStoredCredentialsAndIsCleared) {
    StoreGuest();
    Corvalis::Services::SaveData::SessionData().SetForceLoginScreen(true);
    Start<ConnectingState>();
    ASSERT_TRUE(Pump([&] { return calls.Contains("windows.HideLoading"); }));
    Settle();
    EXPECT_TRUE(windows.IsOpen(GameWindow::Login));
    EXPECT_LT(calls.IndexOf("windows.ReplaceTop Login"), calls.IndexOf("windows.HideLoading"));
    EXPECT_FALSE(Corvalis::Services::SaveData::SessionData().ForceLoginScreen())
        << "cleared on the same entry";
    EXPECT_EQ(opens, 0) << "no connection before the player logs in";

    CompleteLogin(false);
    Settle();
    EXPECT_EQ(opens, 0) << "a failed login leaves the window for another try";
    EXPECT_EQ(backend->ConnectionCount(), 0);
    EXPECT_TRUE(Active(typeid(ConnectingState)));

    CompleteLogin(true);
    EXPECT_EQ(windows.loadingTexts.back(), "");
    ASSERT_TRUE(Reached<ConfigurationLoadState>());
    EXPECT_EQ(Received(user::FromClient::kCreateSessionRequest), 1);
}

// The metric's type is the signed-in record's realm, else "guest"; its flag
// the session's outcome.
struct MetricCase {
    const char* name;
    void (*store)();
    int refusedOpens;
    const char* realm;
    bool success;
    int opens;  // the client's attempts to open, all told
};
const MetricCase metricCases[] = {
    {"returning guest", [] { ConnectChainTest::StoreGuest(); }, 0, "guest", true, 1},
    // The connection manager's five tries, each refused.
    {"no record, no channel", [] {}, 5, "guest", false, 5},
    {"social account refused", [] { ConnectingStateTest::StoreSocialAccount(); }, 0, "facebook", false, 1},
};

class LoginMetricTest : public ConnectingStateTest, public ::testing::WithParamInterface<MetricCase> {};

TEST_P(LoginMetricTest, CarriesTheRealmOrGuestAndTheOutcome) {
    const MetricCase& c = GetParam();
    c.store();
    backend->RefuseConnections(c.refusedOpens);
    Frames(25, 0.06);  // the game clock stands at 1.5 s; the pumps below run zero-length frames
    Start<ConnectingState>();
    if (Orvex::User::UserService::GetUserData() == nullptr) {
        ASSERT_TRUE(Pump([&] { return calls.Contains("windows.HideLoading"); }));
        CompleteLogin(true);
    }
    ASSERT_TRUE(Pump([&] { return !metrics.empty(); }));
    Settle();
    EXPECT_EQ(metrics.size(), 1u);
    EXPECT_EQ(opens, c.opens) << "no attempt after the metric";
    EXPECT_EQ(metrics.front().Realm, c.realm);
    EXPECT_EQ(metrics.front().Success, c.success);
    EXPECT_EQ(metrics.front().Time, 0.0f) << "the game time the login took, none here";
    backend->RefuseConnections(0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginMetricTest, ::testing::ValuesIn(metricCases),
                         [](const ::testing::TestParamInfo<MetricCase>& info) {
                             std::string name = info.param.name;
                             std::erase_if(
                                 name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                             return name;
                         });

TEST_F(ConnectingStateTest, BadCredentialsWithStoredTokensLeaveTheStateWaitingForTheWindow) {
    StoreSocialAccount();
    Start<ConnectingState>();
    ASSERT_TRUE(Pump([&] { return !resolver.calls.empty(); }));
    EXPECT_EQ(resolver.calls.front().reason, user::ConnectionError::BAD_ACCOUNT_CREDENTIALS);
    EXPECT_FALSE(resolver.calls.front().isOnLoginScreen);
    EXPECT_FALSE(calls.Contains("windows.ReplaceTop Login")) << "the resolver opens the window";
    Settle();
    EXPECT_TRUE(Active(typeid(ConnectingState)));
    EXPECT_FALSE(calls.Contains("state ConfigurationLoadState"));
    EXPECT_EQ(opens, 1) << "no other attempt until the player logs in";

    // The resolver dropped the refused token; the player logs in as a guest
    // from the window it opened, and one session follows.
    Orvex::User::UserService::SetUserData(nullptr);
    CompleteLogin(true);
    ASSERT_TRUE(Reached<ConfigurationLoadState>());
    EXPECT_EQ(Received(user::FromClient::kCreateSessionRequest), 2);
    EXPECT_EQ(resolver.calls.size(), 1u);
}

TEST_F(ConnectingStateTest, AFailedSessionWithoutTokensReportsOnTheLoginScreenAndTheWindowTriesAgain) {
    Start<ConnectingState>();
    ASSERT_TRUE(Pump([&] { return calls.Contains("windows.HideLoading"); }));
    backend->RefuseConnections(5);
    CompleteLogin(true);
    ASSERT_TRUE(Pump([&] { return !resolver.calls.empty(); }));
    EXPECT_EQ(resolver.calls.front().reason, user::ConnectionError::INTERNAL_ERROR);
    EXPECT_TRUE(resolver.calls.front().isOnLoginScreen);
    // The window was open already: not opened again; the loading window the
    // login showed is hidden before the resolver runs.
    EXPECT_EQ(calls.Count("windows.ReplaceTop Login"), 1);
    const auto& entries = calls.entries;
    const auto resolved = std::find(entries.begin(), entries.end(), "resolver.Resolve 0 true");
    ASSERT_NE(resolved, entries.begin());
    EXPECT_EQ(*(resolved - 1), "windows.HideLoading");

    backend->RefuseConnections(0);
    CompleteLogin(true);
    ASSERT_TRUE(Reached<ConfigurationLoadState>());
    EXPECT_EQ(backend->ConnectionCount(), 1);
}

TEST_F(ConnectingStateTest, AConnectionLostBeforeTheProfileAnswerDoesNotReachTheConfiguration) {
    ExpectLoggedExceptions();  // the channel logs the reset read
    backend->On<user::GetUserProfileRequest>(
        [](const user::GetUserProfileRequest&, CorvaTest::BackendExchange& exchange) {
            exchange.Connection().Reset();
        });
    StoreGuest();
    Start<ConnectingState>();
    ASSERT_TRUE(Pump([&] { return calls.Contains("profile.TryFetchFacebookProfile"); }));
    // The client has seen the reset once its services announce the close
    // on the main thread, after the profile request it settled.
    ASSERT_TRUE(Pump([&] { return closings > 0; })) << "the reset was never seen";
    Settle();
    EXPECT_FALSE(calls.Contains("state ConfigurationLoadState"));
    EXPECT_TRUE(Active(typeid(ConnectingState)));
    EXPECT_FALSE(Failed());
    ASSERT_EQ(metrics.size(), 1u);
    EXPECT_TRUE(metrics.front().Success);
}

// The saved game record is stored for the player as soon as the session is
// up, before anything else of the login is answered: a first run that ends
// there still leaves the record whose marks keep the account at the next start.
TEST_F(ConnectingStateTest, TheSavedRecordIsStoredForThePlayerAsSoonAsTheSessionIsUp) {
    backend->Ignore<user::GetUserProfileRequest>();
    StoreGuest();
    ASSERT_FALSE(Corvalis::Services::SaveAndLoadUtility::StoredText()) << "nothing stored before";
    Start<ConnectingState>();
    ASSERT_TRUE(Pump([&] { return Received(user::FromClient::kGetUserProfileRequest) == 1; }));
    EXPECT_TRUE(Corvalis::Services::SaveAndLoadUtility::StoredText());
    EXPECT_NE(Corvalis::Services::SaveData::Peek(), nullptr) << "the stored record reads back";
    EXPECT_FALSE(calls.Contains("state ConfigurationLoadState"));
}

class CardPackSwitchTest : public ConnectingStateTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CardPackSwitchTest, SendsTheSlotRequestOnlyWhenOn) {
    SetCardPackSwitch(GetParam());
    StoreGuest();
    Start<ConnectingState>();
    ASSERT_TRUE(Reached<ConfigurationLoadState>());
    EXPECT_EQ(Received(user::FromClient::kGacha), GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Switch, CardPackSwitchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "On" : "Off";
                         });

TEST_F(ConnectingStateTest, ReconnectingEntersAFreshConnectingStateAndOnlyItAnswersTheWindow) {
    Start<ConnectingState>();
    ASSERT_TRUE(Pump([&] { return calls.Contains("windows.HideLoading"); }));
    auto* first = manager->GetActiveState();

    manager->TransitionTo<ConnectingState>();  // ignored while active
    manager->TransitionTo<ReconnectingState>();
    ASSERT_TRUE(Reached<ConnectingState>(2));
    EXPECT_EQ(calls.Count("state ReconnectingState"), 1);
    ASSERT_TRUE(Pump([&] { return calls.Count("windows.HideLoading") == 2; }));
    EXPECT_NE(manager->GetActiveState(), first) << "a new object at each entry";
    EXPECT_TRUE(
        LoggedEnding(Platform::LogLevel::Warning, "ConnectingState is already active. Transition ignored."));

    CompleteLogin(true);
    ASSERT_TRUE(Reached<ConfigurationLoadState>());
    Settle();
    EXPECT_EQ(Received(user::FromClient::kCreateSessionRequest), 1) << "the left state's handler is gone";
    EXPECT_EQ(metrics.size(), 1u);
}

}  // namespace
}  // namespace ConnectChainTest
