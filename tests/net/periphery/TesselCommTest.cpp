#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "PeripheryTestSupport.h"
#include "core/runtime/NoSynchronizationContextScope.h"
#include "net/backend/DuvessaMessageHandler.h"
#include "net/coreservices/TesselComm.h"
#include "net/coreservices/TesselProtoMessageHandler.h"
#include "support/CoreFixture.h"
#include "support/FramePump.h"
#include "support/Mailbox.h"
#include "support/MemoryChannel.h"
#include "tessel_user_kv.pb.h"

namespace {

using namespace PeripheryTest;
using CorvaTest::Mailbox;
using Orvex::Tessel::Parcel;
using Orvex::Tessel::PrimaryLoginErrorReason;
using Orvex::Tessel::PrimaryLoginRequest;
using Orvex::Tessel::PrimaryLoginResponse;
using Orvex::Tessel::TesselComm;
using Orvex::Tessel::TesselProtoMessageHandler;
using Status = Orvex::Net::SendOperation::Status;
namespace rtt = ::tessel::rtt_proto;
namespace auth = ::tessel::user::auth_proto;
namespace kv = ::tessel::user::kv_proto;

constexpr const char* LoginRequestType = "tessel.user.auth_proto.PrimaryLoginRequest";
constexpr const char* LoginResponseType = "tessel.user.auth_proto.PrimaryLoginResponse";

// What a login reported: the whole answer, or a reason.
using LoginOutcome = std::variant<PrimaryLoginResponse, PrimaryLoginErrorReason>;

PrimaryLoginRequest LoginRequest() {
    PrimaryLoginRequest request;
    request.mutable_tessel()->set_auth_token("token");
    return request;
}

PrimaryLoginResponse SuccessAnswer() {
    PrimaryLoginResponse response;
    response.mutable_success()->mutable_primary()->set_user_id("u-1");
    return response;
}

// A core-services client over an open in-memory channel pair, with the
// round-trip, configuration, login and key-value components registered
// under "tessel". The test plays the server on the second end.
class TesselCommTest : public CorvaTest::CoreTest {
protected:
    void SetUp() override {
        std::tie(client, server) = CorvaTest::MemoryChannel::CreatePair();
        comm = TesselComm::CreateTesselComm(client, 0);
        comm->RegisterMessageHandler<Parcel>("tessel", std::make_shared<TesselProtoMessageHandler>());
        ASSERT_TRUE(server->OpenAsync().GetResult());
        ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
    }

    void TearDown() override {
        comm.reset();
        client.reset();
        server.reset();
        CoreTest::TearDown();
    }

    // The server delivers `parcel`; returns once the read thread dispatched it.
    void ServerSends(const Parcel& parcel) {
        const std::size_t before = client->ReceivedCount();
        server->Send(Make(parcel), {});
        ASSERT_TRUE(client->WaitUntilReceived(before + 1));
    }

    void Login() {
        comm->CreateSession(
            LoginRequest(), [this](const PrimaryLoginResponse& response) { outcomes.Push(response); },
            [this](PrimaryLoginErrorReason reason) { outcomes.Push(reason); });
    }

    // The last parcel the client wrote.
    Parcel LastSent() const {
        const auto sent = client->Sent();
        if (sent.empty()) return {};
        return AsParcel(sent.back());
    }

    void Answer(const PrimaryLoginResponse& response, const std::string& requestId) {
        ServerSends(ParcelOf(LoginResponseType, response, requestId));
        Frames(1);  // the answer's callback runs on the main thread
    }

    std::shared_ptr<CorvaTest::MemoryChannel> client;
    std::shared_ptr<CorvaTest::MemoryChannel> server;
    std::shared_ptr<TesselComm> comm;
    Mailbox<LoginOutcome> outcomes;
};

TEST_F(TesselCommTest, LoginAnswersAreReportedByTheirErrorReason) {
    struct Case {
        const char* name;
        PrimaryLoginResponse answer;
        PrimaryLoginErrorReason reason;
    };
    auto error = [](int value) {
        PrimaryLoginResponse response;
        response.set_error(static_cast<auth::PrimaryLoginError>(value));
        return response;
    };
    const Case cases[] = {
        {"service unavailable", error(0), PrimaryLoginErrorReason::ServiceUnavailable},
        {"invalid credentials", error(1), PrimaryLoginErrorReason::WrongCredentials},
        {"protocol mismatch", error(2), PrimaryLoginErrorReason::ProtocolMismatch},
        {"an error the schema does not name", error(7), PrimaryLoginErrorReason::Unknown},
        {"neither success nor error", PrimaryLoginResponse(), PrimaryLoginErrorReason::ServiceUnavailable},
    };
    MessageId requestId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Login();
        const Parcel request = LastSent();
        EXPECT_EQ(request.msg_type(), LoginRequestType);
        EXPECT_EQ(request.client_request_id(), std::to_string(++requestId)) << "the first request carries 1";
        Answer(c.answer, request.client_request_id());
        auto outcome = outcomes.Pop();
        ASSERT_TRUE(outcome);
        ASSERT_TRUE(std::holds_alternative<PrimaryLoginErrorReason>(*outcome));
        EXPECT_EQ(std::get<PrimaryLoginErrorReason>(*outcome), c.reason);
        EXPECT_FALSE(comm->IsAuthenticated());
        EXPECT_TRUE(client->IsOpen()) << "a failed login leaves the connection open";
    }

    Login();
    const Parcel request = LastSent();
    Answer(SuccessAnswer(), "99");  // another request's id: not this login's answer
    EXPECT_TRUE(outcomes.Pending().empty());
    Answer(SuccessAnswer(), request.client_request_id());
    auto outcome = outcomes.Pop();
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(std::holds_alternative<PrimaryLoginResponse>(*outcome));
    EXPECT_EQ(std::get<PrimaryLoginResponse>(*outcome).success().primary().user_id(), "u-1");
    EXPECT_TRUE(comm->IsAuthenticated());
}

TEST_F(TesselCommTest, ALoginWithoutAnswerTimesOutAfterTenSecondsAndALateAnswerReachesNoOne) {
    Login();
    const Parcel request = LastSent();
    Frames(19, 0.5);
    EXPECT_TRUE(outcomes.Pending().empty()) << "9.5 s";
    Frames(2, 0.5);
    auto outcome = outcomes.Pop(std::chrono::milliseconds(0));
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(std::holds_alternative<PrimaryLoginErrorReason>(*outcome));
    EXPECT_EQ(std::get<PrimaryLoginErrorReason>(*outcome), PrimaryLoginErrorReason::Timeout);
    EXPECT_TRUE(client->IsOpen());

    Answer(SuccessAnswer(), request.client_request_id());
    EXPECT_TRUE(outcomes.Pending().empty());
    EXPECT_FALSE(comm->IsAuthenticated());
}

// A login whose connection ends before its answer (or that found no open
// connection) is settled at that end, once, as ServiceUnavailable. Its
// time-out then reports nothing, whatever the listener lifetime, also while
// the next login, on the reopened connection, has succeeded.
TEST_F(TesselCommTest, ALoginWhoseConnectionEndsIsSettledThereOnceAndItsTimeOutSparesTheNextLogin) {
    enum class End { OwnerCloses, PeerCloses, ChannelClosesQuietly, SentWhileClosed };
    using Lifetime = Orvex::Net::CallbackLifetimeBehaviour;
    struct Case {
        const char* name;
        End end;
        Lifetime lifetime;
    };
    const Case cases[] = {
        {"the owner closes", End::OwnerCloses, Lifetime::RemoveOnCommClose},
        {"the owner closes, permanent listeners", End::OwnerCloses, Lifetime::Permanent},
        {"the peer closes", End::PeerCloses, Lifetime::RemoveOnCommClose},
        {"the peer closes, permanent listeners", End::PeerCloses, Lifetime::Permanent},
        {"this side's channel closes quietly", End::ChannelClosesQuietly, Lifetime::RemoveOnCommClose},
        {"this side's channel closes quietly, permanent listeners", End::ChannelClosesQuietly,
         Lifetime::Permanent},
        {"sent with the channel closed", End::SentWhileClosed, Lifetime::RemoveOnCommClose},
        {"sent with the channel closed, permanent listeners", End::SentWhileClosed, Lifetime::Permanent},
    };
    auto reopen = [this] {
        ASSERT_TRUE(client->WaitUntilClosed());
        ASSERT_TRUE(server->WaitUntilClosed());
        ASSERT_TRUE(server->OpenAsync().GetResult());
        ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Orvex::Tessel::TesselCommSettings settings;
        settings.DefaultCallbackLifetimeBehaviour = c.lifetime;
        comm->SetTesselCommSettings(settings);
        const std::size_t before = outcomes.PushedCount();
        switch (c.end) {
            case End::OwnerCloses:
                Login();
                comm->Close();
                break;
            case End::PeerCloses:
                Login();
                server->Close();
                break;
            case End::ChannelClosesQuietly:
                Login();
                client->Close();
                break;
            case End::SentWhileClosed:
                comm->Close();
                ASSERT_TRUE(client->WaitUntilClosed());
                Login();
                break;
        }
        EXPECT_TRUE(outcomes.Pending().empty()) << "settled at the next drain, not inside the call";
        ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return outcomes.PushedCount() > before; }));
        auto settled = outcomes.Pop(std::chrono::milliseconds(0));
        ASSERT_TRUE(settled);
        ASSERT_TRUE(std::holds_alternative<PrimaryLoginErrorReason>(*settled));
        EXPECT_EQ(std::get<PrimaryLoginErrorReason>(*settled), PrimaryLoginErrorReason::ServiceUnavailable);
        EXPECT_FALSE(comm->IsAuthenticated());

        reopen();
        Login();
        Answer(SuccessAnswer(), LastSent().client_request_id());
        auto next = outcomes.Pop(std::chrono::milliseconds(0));
        ASSERT_TRUE(next);
        EXPECT_TRUE(std::holds_alternative<PrimaryLoginResponse>(*next));
        Frames(22, 0.5);  // 11 s: past the first login's time-out
        EXPECT_TRUE(outcomes.Pending().empty()) << "the ended login's time-out reports nothing";
        EXPECT_EQ(outcomes.PushedCount(), before + 2);
        EXPECT_TRUE(comm->IsAuthenticated());

        comm->Close();
        reopen();
        Frames(1);
        EXPECT_EQ(outcomes.PushedCount(), before + 2) << "a login that was answered is not settled again";
    }
}

TEST_F(TesselCommTest, OnlyTheLoginPassesBeforeTheSession) {
    kv::GetUserDataRequest request;
    request.set_user_id("u-2");
    EXPECT_EQ(comm->SendMessage(Make(request))->SendStatus(), Status::FailedToSend);
    EXPECT_TRUE(client->Sent().empty());

    Login();
    Answer(SuccessAnswer(), LastSent().client_request_id());
    ASSERT_TRUE(outcomes.Pop());
    EXPECT_EQ(comm->SendMessage(Make(request))->SendStatus(), Status::Sent);
    EXPECT_EQ(LastSent().msg_type(), "tessel.user.kv_proto.GetUserDataRequest");
    EXPECT_TRUE(LastSent().client_request_id().empty()) << "a plain send carries no request id";
}

TEST_F(TesselCommTest, AfterTheLoginEachPingIsAnsweredWithAPongOfItsId) {
    rtt::Ping ping;
    ping.set_id(258);
    ServerSends(ParcelOf("tessel.rtt_proto.Ping", ping));
    EXPECT_TRUE(client->Sent().empty()) << "no heartbeat before the login";

    Login();
    Answer(SuccessAnswer(), LastSent().client_request_id());
    ASSERT_TRUE(outcomes.Pop());
    for (std::uint32_t id : {258u, 0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(id);
        ping.set_id(id);
        ServerSends(ParcelOf("tessel.rtt_proto.Ping", ping));
        const Parcel pong = LastSent();  // answered on the read thread, before any frame
        EXPECT_EQ(pong.msg_type(), "tessel.rtt_proto.Pong");
        EXPECT_TRUE(pong.client_request_id().empty());
        rtt::Pong decoded;
        ASSERT_TRUE(decoded.ParseFromString(pong.encoded_msg()));
        EXPECT_EQ(decoded.id(), id);
    }
    EXPECT_EQ(ToHex(AsParcel(client->Sent()[1]).encoded_msg()), "0D 02 01 00 00");

    comm->Close();
    ASSERT_TRUE(server->WaitUntilClosed());
    EXPECT_FALSE(comm->IsAuthenticated()) << "a close ends the session";
}

TEST_F(TesselCommTest, AParcelOfAnUnknownTypeIsDroppedWithALogLineAndReadingGoesOn) {
    struct Case {
        const char* msgType;
        std::vector<std::string> infoLines;
        std::string dropped;
    };
    const Case cases[] = {
        {"tessel.rtt_proto.FromServer",
         {"Reflection: Failed to find type Tessel.RttProto.FromServer"},
         "Invalid parcel: no message type is registered for 'tessel.rtt_proto.FromServer'."},
        {"other.proto.Thing", {}, "No 'MessageHandler' was found for 'other.proto.Thing' namespace."},
    };
    Mailbox<std::int32_t> versions;
    comm->RegisterToNewContentVersion([&versions](std::int32_t version) { versions.Push(version); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgType);
        log.Clear();
        rtt::TesselComponentProtocol::FromServer nested;
        nested.mutable_ping()->set_id(1);
        ServerSends(ParcelOf(c.msgType, nested));
        EXPECT_EQ(log.Texts(Platform::LogLevel::Info), c.infoLines);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
                  std::vector<std::string>{"[CommonNetworkComm] Dropped a received message: " + c.dropped});

        ::tessel::configuration_proto::ConfigInfo info;
        info.set_version(5);
        ServerSends(ParcelOf("tessel.configuration_proto.ConfigInfo", info));
        Frames(1);
        EXPECT_EQ(versions.Pop(std::chrono::milliseconds(0)), std::optional<std::int32_t>(5));
    }
    EXPECT_TRUE(client->IsOpen());
}

TEST_F(TesselCommTest, ContentVersionsReachTheLatestCallbackAsSignedNumbers) {
    Mailbox<std::int32_t> first;
    Mailbox<std::int32_t> second;
    comm->RegisterToNewContentVersion([&first](std::int32_t version) { first.Push(version); });
    comm->RegisterToNewContentVersion([&second](std::int32_t version) { second.Push(version); });
    for (std::uint32_t version : {42u, 2147483648u, 4294967295u}) {
        ::tessel::configuration_proto::ConfigInfo info;
        info.set_version(version);
        ServerSends(ParcelOf("tessel.configuration_proto.ConfigInfo", info));
    }
    Frames(1);
    EXPECT_EQ(second.Pending(), (std::vector<std::int32_t>{42, -2147483647 - 1, -1}))
        << "one listener, however often the callback is replaced";
    EXPECT_TRUE(first.Pending().empty());
}

TEST_F(TesselCommTest, ALoginWithoutAHandlerForItsNamespaceFailsAtOnceAndLeavesNothingWaiting) {
    auto [bare, peer] = CorvaTest::MemoryChannel::CreatePair();
    auto unregistered = TesselComm::CreateTesselComm(bare, 0);
    ASSERT_TRUE(peer->OpenAsync().GetResult());
    ASSERT_TRUE(unregistered->OpenChannelAsync().GetResult());
    Mailbox<PrimaryLoginErrorReason> failures;
    try {
        unregistered->CreateSession(LoginRequest(), {},
                                    [&failures](PrimaryLoginErrorReason reason) { failures.Push(reason); });
        ADD_FAILURE() << "no error";
    } catch (const Orvex::Tessel::KeyNotFoundException& error) {
        EXPECT_STREQ(error.what(), "No 'MessageHandler' was found for 'tessel.user.auth_proto' namespace.");
    }
    Frames(12, 1.0);
    EXPECT_EQ(failures.PushedCount(), 0u) << "no time-out follows the error";
    EXPECT_TRUE(bare->Sent().empty());
    unregistered.reset();
}

TEST_F(TesselCommTest, TheHeartbeatHooksTakeOnlyRoundTripPings) {
    rtt::Ping ping;
    ping.set_id(9);
    EXPECT_EQ(comm->GetPingId(Make(ping)), 9u);
    rtt::Pong pong;
    pong.set_id(5);
    try {
        (void)comm->GetPingId(Make(pong));
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(),
                     "Ping message '{\"id\":5}' is not of expected type 'Tessel.RttProto.Ping'");
    }
    EXPECT_THROW((void)comm->GetPingId(Make(vorlink::common_proto::Ping())), Platform::ArgumentException);
    const Object answer = comm->GetPong(77);
    ASSERT_NE(answer.Get<rtt::Pong>(), nullptr);
    EXPECT_EQ(answer.Get<rtt::Pong>()->id(), 77u);
    EXPECT_THROW((void)comm->GetCommCloseReason(Make(pong)), Orvex::Net::NotImplementedException);
}

TEST_F(TesselCommTest, OnlyAClientWithTheParcelRegistryTakesHandlers) {
    EXPECT_NE(comm->MessageHandler(), nullptr);
    auto [other, peer] = CorvaTest::MemoryChannel::CreatePair();
    auto plain =
        Orvex::Net::NetworkComm::Create<TesselComm>(other, std::make_shared<TesselProtoMessageHandler>());
    EXPECT_EQ(plain->MessageHandler(), nullptr);
    EXPECT_THROW(
        plain->RegisterMessageHandler<Parcel>("tessel", std::make_shared<TesselProtoMessageHandler>()),
        Orvex::Net::InvalidCastException);
}

// The whole client over TLS: the bytes of a login on the wire and a bag of
// two pings answered in order.
class TesselCommOverTlsTest : public CorvaTest::CoreTest {
protected:
    void TearDown() override {
        comm.reset();
        peer.reset();
        CoreTest::TearDown();
    }

    void SendPacket(const ::tessel::packer_proto::Packet& packet) {
        peer->Send(Frame(packet.SerializeAsString()));
    }

    std::optional<Parcel> ReceiveParcel() {
        auto body = peer->ReceiveFrame();
        if (!body) return std::nullopt;
        ::tessel::packer_proto::Packet packet;
        if (!packet.ParseFromString(*body)) return std::nullopt;
        const ::tessel::comm_proto::Bag bag = BagOf(packet);
        EXPECT_EQ(bag.parcels_size(), 1) << "one parcel per bag";
        if (bag.parcels_size() != 1) return std::nullopt;
        return bag.parcels(0);
    }

    CorvaTest::LoopbackServer server{Pki().Server(CorvaTest::ServerCertificate::Valid)};
    std::shared_ptr<TesselComm> comm;
    std::unique_ptr<CorvaTest::ServerConnection> peer;
};

TEST_F(TesselCommOverTlsTest, LogsInAndAnswersABagOfPingsInOrder) {
    // Made for another endpoint, then moved: the new channel keeps the
    // socket factory and frames with a serializer of its own.
    comm = TesselComm::CreateVorlinkComm("tls://localhost:1", 20000, TrustingFactory());
    comm->SetEndPoint("tls://localhost:" + std::to_string(server.Port()), 20000);
    comm->RegisterMessageHandler<Parcel>("tessel", std::make_shared<TesselProtoMessageHandler>());
    {
        auto scope = Orvex::Core::NoSynchronizationContextScope::Enter();
        auto opening = comm->OpenChannelAsync();
        opening.Wait();
        ASSERT_TRUE(opening.GetResult());
    }
    peer = server.Accept();
    ASSERT_NE(peer, nullptr);
    ReceivedObjects received(*comm->Channel());

    Mailbox<LoginOutcome> outcomes;
    comm->CreateSession(
        LoginRequest(), [&outcomes](const PrimaryLoginResponse& response) { outcomes.Push(response); },
        [&outcomes](PrimaryLoginErrorReason reason) { outcomes.Push(reason); });
    auto request = ReceiveParcel();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->msg_type(), LoginRequestType);
    EXPECT_EQ(request->client_request_id(), "1");
    PrimaryLoginRequest decoded;
    ASSERT_TRUE(decoded.ParseFromString(request->encoded_msg()));
    EXPECT_EQ(decoded.tessel().auth_token(), "token");

    ::tessel::comm_proto::Bag answer;
    *answer.add_parcels() = ParcelOf(LoginResponseType, SuccessAnswer(), "1");
    SendPacket(PacketOf(answer, true));
    ASSERT_TRUE(received.WaitForNext());
    Frames(1);
    auto outcome = outcomes.Pop(std::chrono::milliseconds(0));
    ASSERT_TRUE(outcome);
    ASSERT_TRUE(std::holds_alternative<PrimaryLoginResponse>(*outcome));

    ::tessel::comm_proto::Bag pings;
    for (std::uint32_t id : {11u, 12u}) {
        rtt::Ping ping;
        ping.set_id(id);
        *pings.add_parcels() = ParcelOf("tessel.rtt_proto.Ping", ping);
    }
    SendPacket(PacketOf(pings, false));
    for (std::uint32_t id : {11u, 12u}) {
        SCOPED_TRACE(id);
        auto pong = ReceiveParcel();
        ASSERT_TRUE(pong);
        EXPECT_EQ(pong->msg_type(), "tessel.rtt_proto.Pong");
        rtt::Pong decodedPong;
        ASSERT_TRUE(decodedPong.ParseFromString(pong->encoded_msg()));
        EXPECT_EQ(decodedPong.id(), id);
    }
    // Pongs go out from inside the read thread's dispatch, which holds the
    // client: wait until it has returned, so that the test's reference stays
    // the last one.
    ASSERT_TRUE(received.WaitForNext());
    ASSERT_TRUE(received.WaitForNext());
    comm->Close();
    EXPECT_TRUE(peer->WaitForClientClose());
}

}  // namespace
