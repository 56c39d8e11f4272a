// The connection manager and the game's session and close handling against
// the loopback backend over TLS: refused opens, refused sessions, the client's
// own close, a close seen on the read thread, the server clock and a session
// hook that throws.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "GameServicesFixture.h"
#include "platform/log/Log.h"

namespace GameServicesTest {
namespace {

namespace user = vorlink::user_proto;
using Corvalis::Services::VorlinkConnectionManager;

// The tests share one pattern: Start brings the backend and services up, an optional override
// changes what the backend answers, Connect runs a whole attempt, and the lists kept by the base
// fixture (sessions, closings, effects) show what the game was told.
class VorlinkConnectionManagerTest : public GameServicesFixture {
protected:
    // Counts the backend's refused connections.
    void CountRefusals() {
        // The match is on the exact text of the event line, and other lines are ignored. Install
        // this before connecting, or the refusals that came earlier go uncounted.
        backend->SetEventLog([this](const std::string& line) {
            if (line == "connection refused") ++refused;
        });
    }
    // Atomic so that the callback may raise it on a different thread from the one on which the
    // test reads it.
    std::atomic<int> refused{0};
};

TEST_F(VorlinkConnectionManagerTest, FourRefusedOpensThenTheFifthOpensAndCreatesTheSession) {
    Start();
    CountRefusals();
    backend->RefuseConnections(4);
    const auto [success, reason] = Connect();
    EXPECT_TRUE(success);
    // INTERNAL_ERROR accompanies success as well, so the reason means something only once the
    // first value is false.
    EXPECT_EQ(reason, user::ConnectionError::INTERNAL_ERROR);
    EXPECT_EQ(refused.load(), 4);
    // Refused opens are not part of this count: four refusals and one accepted open give 1.
    ASSERT_EQ(backend->ConnectionCount(), 1);
    EXPECT_TRUE(services->IsConnected());
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Info, "[GameNetworkServicesManager] Success in creating session"));
    EXPECT_EQ(sessions, std::vector<std::string>{"guest-1"});
    // The issued guest account is kept, and the next session signs it in.
    ASSERT_TRUE(users.record);
    EXPECT_EQ(users.record->UserId, "guest-1");
    EXPECT_EQ(users.record->LoginRealm, "guest");
    EXPECT_EQ(users.record->AuthToken, "guest-token-1");

    // Closing first makes the next Connect an ordinary reconnect. Its session must reuse the
    // stored guest record, so the session list grows to two entries with the same id while the
    // backend's list of accounts stays at one.
    services->CloseConnection();
    ASSERT_TRUE(Connect().first);
    EXPECT_EQ(sessions, (std::vector<std::string>{"guest-1", "guest-1"}));
    EXPECT_EQ(game->GuestUsers(), std::vector<std::string>{"guest-1"}) << "no second account";
}

TEST_F(VorlinkConnectionManagerTest, FiveRefusedOpensFailWithoutASixthAttempt) {
    Start();
    CountRefusals();
    // One more refusal is armed than the limit allows attempts. A sixth attempt would therefore be
    // refused and counted too, giving 6 and failing the comparison with the limit of five.
    backend->RefuseConnections(6);
    const auto [success, reason] = Connect();
    EXPECT_FALSE(success);
    EXPECT_EQ(reason, user::ConnectionError::INTERNAL_ERROR);
    EXPECT_EQ(refused.load(), VorlinkConnectionManager::MaxRetriesOnVorlinkCommOpenChannel);
    EXPECT_EQ(backend->ConnectionCount(), 0);
    EXPECT_FALSE(services->IsConnected());
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Info, "[GameNetworkServicesManager] Failed to connect to Vorlink"));
    EXPECT_TRUE(sessions.empty());
    // Five attempts used up five of the six refusals; this drops the one still armed.
    backend->RefuseConnections(0);
}

TEST_F(VorlinkConnectionManagerTest, BadClientVersionIsReturnedAndSetThenClearedByTheNextSession) {
    Start();
    // Replaces the backend's handler for session requests. The open itself still succeeds, and the
    // refusal comes as a ConnectionError sent in place of the session response.
    backend->On<user::CreateSessionRequest>(
        [](const user::CreateSessionRequest&, CorvaTest::BackendExchange& exchange) {
            user::ConnectionError error;
            error.set_reason(user::ConnectionError::BAD_CLIENT_VERSION);
            exchange.Reply(error);
        });
    const auto [refusedSession, reason] = Connect();
    EXPECT_FALSE(refusedSession);
    EXPECT_EQ(reason, user::ConnectionError::BAD_CLIENT_VERSION);
    EXPECT_TRUE(services->HasBadClientVersion());
    EXPECT_FALSE(services->IsConnected());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info,
                             "[GameNetworkServicesManager] Failed to create session BadClientVersion"));
    // The refused session's connection is closed by the client: reported too.
    ASSERT_TRUE(Pump([&] { return !closings.empty(); }));
    // The closing event carries the general reason even here. The version problem is visible
    // through Connect's result and HasBadClientVersion, not through this event.
    EXPECT_EQ(closings.front(), user::ConnectionError::INTERNAL_ERROR);

    // Puts the ordinary handlers back over the refusing one, so the same services object can get a
    // session and clear its flag.
    game->Serve(*backend);
    const auto [success, after] = Connect();
    EXPECT_TRUE(success);
    EXPECT_EQ(after, user::ConnectionError::INTERNAL_ERROR);
    EXPECT_FALSE(services->HasBadClientVersion());
    EXPECT_TRUE(services->IsConnected());
}

TEST_F(VorlinkConnectionManagerTest, CloseConnectionLogsNothingAndStillPublishesTheClosingEvent) {
    Start();
    ASSERT_TRUE(Connect().first);
    // Connecting writes Info lines of its own, such as the session success, which would spoil the
    // zero count below.
    log.Clear();
    services->CloseConnection();
    EXPECT_FALSE(services->IsConnected());
    // There is no Pump before this check, so the event has to be published by the time
    // CloseConnection returns. Deferring it to a later frame would break this test.
    ASSERT_EQ(closings, std::vector<std::int32_t>{user::ConnectionError::INTERNAL_ERROR});
    EXPECT_TRUE(closingOnMainThread.front());
    EXPECT_EQ(log.Count(Platform::LogLevel::Info), 0u) << "a requested close is not logged";
}

// A connect asked for while the connection of an earlier attempt is up (a
// reconnect popup pressed just as a login succeeded): that connection is
// closed without a report, and a new one with its own session is made.
TEST_F(VorlinkConnectionManagerTest, AConnectThatFindsTheChannelOpenClosesItUnreportedAndConnectsAgain) {
    Start();
    ASSERT_TRUE(Connect().first);
    const auto [success, reason] = Connect();
    EXPECT_TRUE(success);
    EXPECT_TRUE(services->IsConnected());
    EXPECT_TRUE(closings.empty()) << "the replaced connection's close is not reported";
    // Replaced connections stay in the count, which is why it reads 2 and index 0 still reaches
    // the first one. The backend learns of the close over the network, hence the Pump on the next
    // check.
    EXPECT_EQ(backend->ConnectionCount(), 2);
    EXPECT_TRUE(Pump([&] { return backend->Connection(0)->IsClosed(); }));
    EXPECT_EQ(sessions.size(), 2u);
}

// A server that keeps the session (it pings) but never answers a request: at
// the answer time-out the request ends with nothing and the connection is
// closed, which the game meets as any lost connection (its reconnect).
TEST_F(VorlinkConnectionManagerTest, ARequestLeftUnansweredClosesTheConnectionAtTheAnswerTimeOut) {
    Start();
    ASSERT_TRUE(Connect().first);
    backend->Ignore<user::GetUserProfileRequest>();
    auto profile = services->GetVorlinkProtocolManager().SendGetUserProfileRequest();
    // The session request was the first message received, so waiting for a second one makes sure
    // that traffic sent after the login has arrived before time is moved forward.
    ASSERT_TRUE(Pump([&] { return backend->LatestConnection()->Received().size() >= 2; }));
    constexpr double Timeout = VorlinkConnectionManager::RequestAnswerTimeoutSeconds;
    // With a time-out of 30 s this is 29.9 / 0.02, about 1495 frames, which stops just short of
    // the limit. The ten frames further down add 0.2 s and cross it, so the pair brackets the
    // time-out from both sides.
    Frames(static_cast<int>((Timeout - 0.1) / 0.02));
    ASSERT_TRUE(Pump([] { return true; }));
    EXPECT_FALSE(profile.IsCompleted()) << "not before the time-out";
    EXPECT_TRUE(services->IsConnected());
    Frames(10);
    ASSERT_TRUE(Pump([&] { return profile.IsCompleted() && !closings.empty(); }));
    // A null result is how the caller learns that no answer came; the request still completes, so
    // code awaiting it is not left hanging.
    EXPECT_EQ(profile.GetResult(), nullptr);
    EXPECT_FALSE(services->IsConnected());
    EXPECT_EQ(closings, std::vector<std::int32_t>{user::ConnectionError::INTERNAL_ERROR});
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     std::string(Orvex::Net::NetworkComm::NoAnswerMessagePrefix) +
                         "vorlink::user_proto::GetUserProfileRequest within 30 s: the connection is closed"));
}

TEST_F(VorlinkConnectionManagerTest, AResetFoundOnTheReadThreadIsHandledOnTheMainThread) {
    Start();
    ASSERT_TRUE(Connect().first);
    // Comes ahead of the reset because the read thread may log its failure at any moment after it.
    ExpectLoggedExceptions();  // the channel logs the failed read
    backend->LatestConnection()->Reset();
    ASSERT_TRUE(Pump([&] { return !closings.empty(); }));
    // One lost connection must give one report, even though the failure starts on the read thread
    // and is handled on the main one.
    EXPECT_EQ(closings.size(), 1u);
    EXPECT_TRUE(closingOnMainThread.front());
    EXPECT_FALSE(services->IsConnected());
    const auto lines = log.Texts(Platform::LogLevel::Info);
    const auto closed = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("[GameNetworkServicesManager] Vorlink comm closed, ");
    });
    // Stops the test before the iterator is dereferenced when no line matched. The start and end
    // of the line are compared, and the text between them is left open.
    ASSERT_NE(closed, lines.end());
    EXPECT_TRUE(closed->ends_with(", cause:SocketInternalError, reason:InternalError")) << *closed;
}

TEST_F(VorlinkConnectionManagerTest, ASessionPassesItsABGroupsInOrderAndAnnouncesItselfAfterThePrivacySetUp) {
    Start();
    user::CreateSessionResponse response = CorvaTest::TestBackend::DefaultSessionResponse();
    response.set_user_id("user-7");
    response.set_gdpr_token("privacy-token");
    for (const char* test : {"t1", "t2", "t3"}) {
        auto* assignment = response.add_ab_test_assignments();
        assignment->set_test_id(test);
        assignment->set_group_id(std::string("g-") + test);
    }
    backend->AnswerWith<user::CreateSessionRequest>(response);
    ASSERT_TRUE(Connect().first);
    // All the assignments travel in one call as an ordered list, not in one call per test.
    ASSERT_EQ(abTests.calls.size(), 1u);
    EXPECT_EQ(abTests.calls[0], (std::vector<std::pair<std::string, std::string>>{
                                    {"t1", "g-t1"}, {"t2", "g-t2"}, {"t3", "g-t3"}}));
    EXPECT_EQ(gdpr.calls, (std::vector<std::pair<std::string, std::string>>{{"user-7", "privacy-token"}}));
    // Fixes the order of the success path: whoever reacts to the session announcement can rely on
    // the groups and the privacy set-up having been handled.
    EXPECT_EQ(effects, (EffectLog{"ab", "gdpr", "session"}));
    EXPECT_EQ(sessions, std::vector<std::string>{"user-7"});
}

TEST_F(VorlinkConnectionManagerTest, AThrowingABServiceIsLoggedAndTheSessionStillCompletes) {
    Start();
    abTests.throws = true;
    const auto [success, reason] = Connect();
    EXPECT_TRUE(success);
    EXPECT_TRUE(services->IsConnected());
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "[GameNetworkServicesManager] A/B test groups failed: no A/B configuration plug-in"));
    // "ab" is in the list although the service threw, because the call is recorded before the
    // exception. The exception must be caught around that step alone, or "gdpr" and "session"
    // would be missing.
    EXPECT_EQ(effects, (EffectLog{"ab", "gdpr", "session"})) << "the rest of the success path ran";
}

TEST_F(VorlinkConnectionManagerTest, AServerClockAheadShiftsServerTimestampsAndTheContentVersionIsAnnounced) {
    CorvaTest::TestBackendGame::Options ahead;
    ahead.ServerClockOffsetSeconds = 100;
    ahead.ContentVersion = 42;
    Start(true, ahead);
    Corvalis::Services::ServerTimestampConverter converter;
    // The converter and the version callback are attached before Connect, so that what the server
    // announces during the login reaches them.
    converter.Construct(*comm);
    std::vector<std::int32_t> versions;
    comm->RegisterToNewContentVersion([&versions](std::int32_t version) { versions.push_back(version); });
    ASSERT_TRUE(Connect().first);
    EXPECT_EQ(versions, std::vector<std::int32_t>{42});
    // The server runs 100 s ahead, so server time 1000 is local time 900. Pump waits for the
    // offset to take effect, and the 1.5 s margin absorbs delays and rounding.
    ASSERT_TRUE(
        Pump([&] { return std::abs(converter.ConvertServerToLocalTimestamp(1000.0) - 900.0) < 1.5; }));
    const double serverNow = Corvalis::Services::ServerTimestampConverter::CurrentUnixSeconds() + 100;
    // The deadline is 130 s ahead of the local clock but 30 s ahead of the server's. A result near
    // 130 would mean that the offset was not applied.
    EXPECT_NEAR(converter.ConvertServerTimestampToTimeLeft(serverNow + 30), 30.0, 1.5);
}

}  // namespace
}  // namespace GameServicesTest
