/*
 * Tests opening a lobby connection and creating a session on it, first over in-memory channels and
 * then over real TLS. OpenAndAuthenticate opens the channel, sends one session request and
 * finishes its task on the server's answer, an error, a closed connection or a time-out.
 * CreateSession does the same exchange with callbacks on a channel that is already open, and has
 * no time-out. Ordinary messages are refused until a session exists. Time passes in frames, so the
 * tests pump frames to let answers be handled and the time-out run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "PeripheryTestSupport.h"
#include "core/runtime/NoSynchronizationContextScope.h"
#include "net/lobby/DuvessaComm.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/Mailbox.h"
#include "support/MemoryChannel.h"

namespace {

using namespace PeripheryTest;
using CorvaTest::Mailbox;
using Orvex::Net::DuvessaComm;
using LobbyEnvelope = ::Duvessa::UserProto::Envelope;
using Status = Orvex::Net::SendOperation::Status;
namespace lobby = duvessa::user_proto;
using AuthenticateTask = Platform::Task<std::shared_ptr<DuvessaComm>>;

// All three properties are filled in although the request carries just the signature. That lets
// the byte comparisons catch the service or the opaque data being sent along.
DuvessaComm::SignedUserProperties LobbyProperties() {
    DuvessaComm::SignedUserProperties properties;
    properties.set_service("duvessa");
    properties.set_game_opaque_data("opaque");
    properties.set_signature("sig");
    return properties;
}

Object ServerEnvelope(lobby::FromServer server) {
    auto envelope = std::make_shared<LobbyEnvelope>();
    envelope->SetFromServerMsg(std::make_shared<lobby::FromServer>(std::move(server)));
    return Object(std::move(envelope));
}

Object SessionResponse() {
    lobby::FromServer server;
    server.mutable_create_session_response();
    return ServerEnvelope(std::move(server));
}

Object ConnectionError(lobby::ConnectionError::Reason reason) {
    lobby::FromServer server;
    server.mutable_connection_error()->set_reason(reason);
    return ServerEnvelope(std::move(server));
}

// The client union of an envelope the client wrote.
lobby::FromClient ClientUnionOf(const Object& sent) {
    const auto* envelope = sent.Get<LobbyEnvelope>();
    EXPECT_NE(envelope, nullptr) << "not a lobby envelope";
    // An empty union is returned for anything unexpected, so the caller's has_ checks fail in the
    // normal way instead of a null pointer being read.
    if (envelope == nullptr || !envelope->FromClientUnion()) return {};
    return *envelope->FromClientUnion();
}

// Gives the error text of a faulted task. Any other state yields "not failed", so comparing with
// an expected message also fails when the task is still running or has succeeded.
std::string FailureOf(const AuthenticateTask& task) {
    if (!task.IsFaulted()) return "not failed";
    try {
        std::rethrow_exception(task.Exception());
    } catch (const std::exception& error) {
        return error.what();
    }
}

// A direct lobby connection over an in-memory channel pair whose server end
// is open; the client's channel opens when the test authenticates.
class DuvessaCommTest : public CorvaTest::CoreTest {
protected:
    void SetUp() override { Connect(); }

    void TearDown() override {
        comm.reset();
        client.reset();
        server.reset();
        CoreTest::TearDown();
    }

    // Builds a fresh pair and connection, and can be called again within a test to start over. The
    // client end stays closed on purpose, since opening it is part of what OpenAndAuthenticate
    // does.
    void Connect() {
        std::tie(client, server) = CorvaTest::MemoryChannel::CreatePair();
        comm = Orvex::Net::NetworkComm::Create<DuvessaComm>(
            client, std::make_shared<Orvex::Net::DuvessaMessageHandler>(nullptr));
        ASSERT_TRUE(server->OpenAsync().GetResult());
    }

    // Waits until the client's channel has the message but runs no frame. Tests pump the frames
    // themselves and so decide when the answer is handled.
    void ServerSends(const Object& message) {
        const std::size_t before = client->ReceivedCount();
        server->Send(message, {});
        ASSERT_TRUE(client->WaitUntilReceived(before + 1));
    }

    std::shared_ptr<CorvaTest::MemoryChannel> client;
    std::shared_ptr<CorvaTest::MemoryChannel> server;
    std::shared_ptr<DuvessaComm> comm;
};

TEST_F(DuvessaCommTest, AuthenticatesWithTheSignatureAloneAndArmsNoHeartbeat) {
    AuthenticateTask task = DuvessaComm::OpenAndAuthenticate(comm, LobbyProperties());
    // The request is already out before any frame has run, because the in-memory channel opens at
    // once.
    ASSERT_EQ(client->Sent().size(), 1u);
    const lobby::FromClient request = ClientUnionOf(client->Sent().front());
    ASSERT_TRUE(request.has_create_session_request());
    // 0x52 is 10 * 8 + 2, field 10 with a length-delimited value; 03 is the length and the rest
    // spells "sig".
    EXPECT_EQ(ToHex(request.create_session_request().SerializeAsString()), "52 03 73 69 67")
        << "field 10 with the signature, nothing else";

    ServerSends(SessionResponse());
    ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 5));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    EXPECT_EQ(task.GetResult(), comm);
    EXPECT_TRUE(comm->IsAuthenticated());

    // A ping after the session is set up must leave the sent count at one, the session request. A
    // pong would make it two.
    lobby::FromServer ping;
    ping.mutable_ping()->set_id(4);
    ServerSends(ServerEnvelope(ping));
    Frames(1);
    EXPECT_EQ(client->Sent().size(), 1u) << "server pings are not answered";
}

TEST_F(DuvessaCommTest, FailsWithTheLobbysReasonOrAfterFiveSecondsAndLeavesTheConnectionOpen) {
    struct Case {
        const char* name;
        std::optional<lobby::ConnectionError::Reason> reason;  // none: the server stays silent
        std::string failure;
        double secondsBeforeFailure;
    };
    // A reason with a name is printed by that name, and one without, such as 99, by its number.
    // The leading dollar sign is part of the expected text.
    const Case cases[] = {
        {"connection error", lobby::ConnectionError::EXPIRED_USER_PROPERTIES_SIGNATURE,
         "$Failed to Create Session: ExpiredUserPropertiesSignature", 0.0},
        {"connection error with an unnamed reason", static_cast<lobby::ConnectionError::Reason>(99),
         "$Failed to Create Session: 99", 0.0},
        {"no answer", std::nullopt, "Timeout Triggered", 5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a new connection, because the row before has already sent its request and
        // failed on the old one.
        Connect();
        AuthenticateTask task = DuvessaComm::OpenAndAuthenticate(comm, LobbyProperties());
        if (c.reason) {
            ServerSends(ConnectionError(*c.reason));
            Frames(1);
        } else {
            // 24 frames of 0.2 s make 4.8 s, just short of the five-second limit. Two more reach
            // 5.2 s, which is past it without relying on the sum hitting 5.0 exactly.
            Frames(24, 0.2);
            EXPECT_FALSE(task.IsCompleted()) << "4.8 s";
            Frames(2, 0.2);
        }
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(FailureOf(task), c.failure);
        EXPECT_FALSE(comm->IsAuthenticated());
        // Failing to authenticate does not close the channel. Closing it or trying again is left
        // to the caller.
        EXPECT_TRUE(client->IsOpen());

        // An answer after the failure changes nothing.
        ServerSends(SessionResponse());
        Frames(1);
        EXPECT_FALSE(comm->IsAuthenticated());
    }
}

TEST_F(DuvessaCommTest, FailsToConnectWhenTheChannelDoesNotOpen) {
    // The channel's own reason, "refused", does not reach the caller. The task fails with a fixed
    // text, and no request is written.
    client->FailNextOpen("refused");
    AuthenticateTask task = DuvessaComm::OpenAndAuthenticate(comm, LobbyProperties());
    Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(FailureOf(task), "Failed to Connect to Duvessa");
    EXPECT_TRUE(client->Sent().empty());
}

TEST_F(DuvessaCommTest, AClosedConnectionEndsTheWaitForTheSession) {
    AuthenticateTask task = DuvessaComm::OpenAndAuthenticate(comm, LobbyProperties());
    // No frame is pumped after closing: the pending wait must end within Close itself. It ends as
    // a cancelled listener, not as a failed session or a time-out.
    comm->Close();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_THROW(task.GetResult(), Orvex::Net::MessageListeningCancelledException);
}

TEST_F(DuvessaCommTest, TheCallbackSessionWaitsWithoutTimeOutAndTheGateHoldsUntilIt) {
    // CreateSession works on an open channel, so the test opens it first. This also makes the
    // refused send below a matter of the missing session and not of a closed channel.
    ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
    EXPECT_EQ(comm->SendMessage(Make(lobby::LeaveLobbyIntent()))->SendStatus(), Status::FailedToSend);
    EXPECT_TRUE(client->Sent().empty());

    Mailbox<std::string> outcomes;
    auto onSuccess = [&outcomes](const lobby::CreateSessionResponse&) { outcomes.Push("success"); };
    auto onFailure = [&outcomes](const lobby::ConnectionError& error) {
        outcomes.Push("failure " + std::to_string(error.reason()));
    };
    comm->CreateSession(onSuccess, onFailure, LobbyProperties());
    // 30 seconds is six times the limit of the task form, and still neither callback may have run.
    Frames(30, 1.0);
    EXPECT_TRUE(outcomes.Pending().empty()) << "no time-out in the callback form";
    ServerSends(ConnectionError(lobby::ConnectionError::SERVICE_UNAVAILABLE));
    Frames(1);
    // The callback writes the reason as a number, and SERVICE_UNAVAILABLE is 5, hence "failure 5".
    EXPECT_EQ(outcomes.Pop(std::chrono::milliseconds(0)), std::optional<std::string>("failure 5"));
    EXPECT_TRUE(client->IsOpen());

    // The second attempt uses the same connection, which shows that a refused session does not
    // spoil it. Once it succeeds, the kind of message refused at the start goes through.
    comm->CreateSession(onSuccess, onFailure, LobbyProperties());
    ServerSends(SessionResponse());
    Frames(1);
    EXPECT_EQ(outcomes.Pop(std::chrono::milliseconds(0)), std::optional<std::string>("success"));
    EXPECT_TRUE(comm->IsAuthenticated());
    EXPECT_EQ(comm->SendMessage(Make(lobby::LeaveLobbyIntent()))->SendStatus(), Status::Sent);
    EXPECT_THROW((void)comm->GetPingId(Object()), Orvex::Net::NotImplementedException);
    EXPECT_THROW((void)comm->GetPong(1), Orvex::Net::NotImplementedException);
}

// The whole direct connection over TLS: the exact frame of the session
// request and the session it opens.
TEST_F(DuvessaCommTest, ConnectsOverTlsAndSendsTheSessionRequestAsOneFrame) {
    CorvaTest::LoopbackServer lobbyServer(Pki().Server(CorvaTest::ServerCertificate::Valid));
    auto connecting = DuvessaComm::CreateDuvessaComm("tls://localhost:" + std::to_string(lobbyServer.Port()),
                                                     nullptr, TrustingFactory());
    // The collector is attached before the channel opens, so that the answer cannot slip past it.
    ReceivedObjects received(*connecting->Channel());
    AuthenticateTask task;
    {
        // The open and the request complete on the channel's worker.
        auto scope = Orvex::Core::NoSynchronizationContextScope::Enter();
        task = DuvessaComm::OpenAndAuthenticate(connecting, LobbyProperties());
    }
    auto peer = lobbyServer.Accept();
    ASSERT_NE(peer, nullptr);
    // 13 bytes are the four-byte length and the nine bytes it announces: 0A 07 opens the
    // envelope's field 1, 1A 05 the request in field 3, and the last five are the signature field.
    auto request = peer->Receive(13);
    ASSERT_TRUE(request);
    EXPECT_EQ(ToHex(std::string(request->begin(), request->end())), "00 00 00 09 0A 07 1A 05 52 03 73 69 67")
        << "length, envelope { uncompressed { create_session_request { 10: sig } } }";

    lobby::Envelope answer;
    lobby::FromServer created;
    created.mutable_create_session_response();
    // The answer is nested like the request: the server union is serialised first, and its bytes
    // become the envelope's uncompressed field.
    answer.set_uncompressed(created.SerializeAsString());
    peer->Send(Frame(answer.SerializeAsString()));
    ASSERT_TRUE(received.WaitForNext());
    // The answer's callback runs on the main thread, but the task ends on the
    // channel's worker, which may still be on its way to the wait: frames of
    // zero length (the session time-out stands still) until it has.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return task.IsCompleted(); }));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FailureOf(task);
    EXPECT_EQ(task.GetResult(), connecting);
    EXPECT_TRUE(connecting->IsAuthenticated());
    connecting->Close();
    EXPECT_TRUE(peer->WaitForClientClose());
}

TEST_F(DuvessaCommTest, ConnectAndAuthenticateFailsWhenTheLobbysCertificateIsRefused) {
    CorvaTest::LoopbackServer lobbyServer(Pki().Server(CorvaTest::ServerCertificate::Untrusted));
    const std::string endpoint = "tls://localhost:" + std::to_string(lobbyServer.Port());
    auto properties = std::make_shared<const DuvessaComm::SignedUserProperties>(LobbyProperties());
    {
        // Wait blocks this thread and no frame runs meanwhile. The scope lets the task finish
        // without coming back to the main thread.
        auto scope = Orvex::Core::NoSynchronizationContextScope::Enter();
        AuthenticateTask task = DuvessaComm::ConnectToDuvessaAndAuthenticate(endpoint, properties, nullptr,
                                                                             {}, TrustingFactory());
        task.Wait();  // the refused handshake ends it on the channel's worker
        EXPECT_EQ(FailureOf(task), "Failed to Connect to Duvessa");
    }
    EXPECT_TRUE(lobbyServer.WaitForFailedHandshake());

    // Missing properties are reported by the call itself, not through the returned task, so the
    // caller needs no wait to see the error.
    EXPECT_THROW((void)DuvessaComm::ConnectToDuvessaAndAuthenticate(endpoint, nullptr, nullptr, {}),
                 Platform::ArgumentNullException);
    EXPECT_THROW((void)DuvessaComm::CreateDuvessaComm("localhost", nullptr), Orvex::Net::UriFormatException);
}

}  // namespace
