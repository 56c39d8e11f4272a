/*
 * Drives the ping and pong exchange of a service connection over in-memory channels, with engine
 * frames as the clock. ServerSends dispatches a message to the client, whose pongs PongIds then
 * reads back from the channel's record of sends. Pause time grows as frames run in the background,
 * and past the time-out ping ids wait in a queue until the app returns. Close callbacks for server
 * errors also need a frame, so tests step one before they look at closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BackendTestSupport.h"

namespace {

using namespace BackendTest;
using namespace std::chrono_literals;
using Orvex::Net::CommCloseReason;
using Cause = CommCloseReason::CauseScope;

// The pong ids the client wrote, in order (other sends are left out).
std::vector<std::uint32_t> PongIds(const CorvaTest::MemoryChannel& channel) {
    std::vector<std::uint32_t> ids;
    for (const Object& sent : channel.Sent()) {
        const user::FromClient fromClient = ClientUnionOf(sent);
        if (fromClient.content_case() != user::FromClient::kPong) continue;
        EXPECT_TRUE(fromClient.context_id().empty()) << "a pong carries no id";
        ids.push_back(fromClient.pong().id());
    }
    return ids;
}

// Starts the session on top of the base fixture's connection, so pings are answered from the first
// line of a test.
class HeartbeatTest : public ServiceCommFixture {
protected:
    void SetUp() override {
        ServiceCommFixture::SetUp();
        comm->StartSession();
    }

    // The pause notifications of the engine. The tests step frames whose
    // lengths are exact in binary, so pause times are exact.
    void GoToBackground() { GetEngine().SetApplicationPause(true); }
    void ComeBack() { GetEngine().SetApplicationPause(false); }

    // The owner closes, then both ends open again (no session yet).
    void Reconnect() {
        comm->Close();
        // Waits until the server has seen the close, so that its reopening is not mixed up with
        // the old connection; it then opens before the client.
        ASSERT_TRUE(server->WaitUntilClosed());
        ASSERT_TRUE(server->OpenAsync().GetResult());
        ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
        RegisterCloseCallback();
    }
};

TEST_F(HeartbeatTest, EachPingIsAnsweredAtOnceOnTheReadThread) {
    for (std::uint32_t id : {7u, 8u, 9u}) {
        ServerSends(ServerPing(id));
        EXPECT_EQ(PongIds(*client).back(), id) << "answered during the dispatch, before any frame";
    }
    EXPECT_EQ(PongIds(*client), (std::vector<std::uint32_t>{7, 8, 9}));
    EXPECT_EQ(comm->QueuedPingCount(), 0u);
}

TEST_F(HeartbeatTest, AnswersAreHeldBackOnlyPastTheTimeoutAndSentOnReturn) {
    comm->SetHeartbeatTimeout(Orvex::Net::DefaultHeartbeatTimeoutMilliseconds);
    GoToBackground();
    Frames(10, 1.0);
    ServerSends(ServerPing(1));
    Frames(20, 1.0);  // exactly 30 000 ms in the background
    ASSERT_EQ(comm->PauseState().PauseTime(), 30000.0);
    // The pause equals the time-out here, and only a longer one holds answers back: ping 2 passes
    // at 30 000 ms, ping 3 waits at 30 001.
    ServerSends(ServerPing(2));
    EXPECT_EQ(PongIds(*client), (std::vector<std::uint32_t>{1, 2}))
        << "at the threshold pings are still answered";

    Frames(1, 0.001);  // one millisecond past it
    ServerSends(ServerPing(3));
    Frames(1, 1.0);
    ServerSends(ServerPing(4));
    EXPECT_EQ(PongIds(*client), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(comm->QueuedPingCount(), 2u);

    ComeBack();
    EXPECT_EQ(PongIds(*client), (std::vector<std::uint32_t>{1, 2, 3, 4}))
        << "all queued ids, in arrival order";
    ServerSends(ServerPing(5));
    EXPECT_EQ(PongIds(*client).back(), 5u);
}

TEST_F(HeartbeatTest, WithoutATimeoutPingsAreAlwaysAnswered) {
    struct Case {
        const char* name;
        std::int32_t timeout;
        bool disabled;
    };
    // Two ways to answer without limit: a time-out of 0, and a 1 ms time-out that is switched off.
    // Each then faces 2 * 7200 s, four hours, in the background.
    const Case cases[] = {{"time-out 0", 0, false}, {"disabled", 1, true}};
    std::uint32_t id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        comm->SetHeartbeatTimeout(c.timeout);
        if (c.disabled) comm->DisableHeartbeatTimeout();
        GoToBackground();
        Frames(2, 7200.0);
        ServerSends(ServerPing(++id));
        EXPECT_EQ(PongIds(*client).back(), id);
        ComeBack();
    }
    // Switching the time-out on brings back the 1 ms of the last case, as no value is set in
    // between; one frame of 1000 ms exceeds it.
    comm->EnableHeartbeatTimeout();
    GoToBackground();
    Frames(1, 1.0);
    ServerSends(ServerPing(++id));
    EXPECT_EQ(comm->QueuedPingCount(), 1u) << "enabled again, the 1 ms time-out holds answers back";
}

TEST_F(HeartbeatTest, AServerConnectionErrorClosesWithItsReason) {
    struct Case {
        int reason;
        std::string text;
    };
    // For 42 the text has no name to show and gives the number itself.
    const Case cases[] = {
        {4, "Connection Error: PingTimeout"},
        {5, "Connection Error: BadClientVersion"},
        {42, "Connection Error: 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        user::FromServer error;
        error.mutable_connection_error()->set_reason(static_cast<user::ConnectionError_Reason>(c.reason));
        ServerSends(ServerEnvelope(error));
        Frames(1);  // the listener runs on the main thread
        // No waiting: the frame has already run the callback.
        auto reason = closes->Pop(0ms);
        ASSERT_TRUE(reason);
        EXPECT_EQ(reason->ErrorMsg, c.text);
        EXPECT_EQ(reason->Cause, Cause::ServerConnectionError);
        EXPECT_EQ(static_cast<int>(reason->ServerErrorReason), c.reason);
        EXPECT_FALSE(client->IsOpen());
        EXPECT_FALSE(comm->IsAuthenticated());

        // The error has closed this connection, so the next case needs a new one with its own
        // session.
        comm.reset();
        client.reset();
        server.reset();
        Connect();
        comm->StartSession();
    }
}

TEST_F(HeartbeatTest, ASecondConnectionErrorInTheSessionReachesNoListener) {
    user::FromServer error;
    error.mutable_connection_error()->set_reason(user::ConnectionError_Reason_LOGGED_IN_ELSEWHERE);
    // Both arrive before the first one's main-thread callback closes the connection.
    ServerSends(ServerEnvelope(error));
    ServerSends(ServerEnvelope(error));
    // The second frame would run a callback queued by the second error.
    Frames(2);
    EXPECT_EQ(closes->PushedCount(), 1u);
    EXPECT_EQ(comm->TerminateSessionCount(), 1);
}

TEST_F(HeartbeatTest, AfterReconnectingOnePingGetsOnePong) {
    for (int session = 0; session < 3; ++session) {
        Reconnect();
        comm->StartSession();
    }
    // Earlier pongs could be on record, so the growth counts. A listener left over from one of the
    // three earlier sessions would add a second pong.
    const std::size_t before = PongIds(*client).size();
    ServerSends(ServerPing(11));
    EXPECT_EQ(PongIds(*client).size(), before + 1);
}

TEST_F(HeartbeatTest, APongRefusedByTheGateIsNotSentLater) {
    Reconnect();
    // No session: the ping listener of the closed session is gone, so the
    // heartbeat is armed again without authenticating.
    comm->SetupHeartBeat<vorlink::common_proto::Ping, vorlink::common_proto::Pong>();
    // The listener takes the id off the queue and tries to send, but without authentication the
    // send is refused. The id is not put back, so authenticating later brings out 22 and not 21.
    ServerSends(ServerPing(21));
    EXPECT_TRUE(PongIds(*client).empty());
    EXPECT_EQ(comm->QueuedPingCount(), 0u) << "the id left the queue";
    comm->MarkAuthenticated();
    ServerSends(ServerPing(22));
    EXPECT_EQ(PongIds(*client), std::vector<std::uint32_t>{22});
}

}  // namespace
