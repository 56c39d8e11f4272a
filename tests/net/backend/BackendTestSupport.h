#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "net/backend/CommonNetworkComm.h"
#include "net/backend/VorlinkMessageHandler.h"
#include "net/game/PelloranDuvessaExtension.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/net/IReachability.h"
#include "protocol/user/ContextId.h"
#include "protocol/user/Envelope.h"
#include "support/CoreFixture.h"
#include "support/Mailbox.h"
#include "support/MemoryChannel.h"

namespace BackendTest {

using Orvex::Net::MessageId;
using Orvex::Net::Object;
using UserEnvelope = ::Vorlink::UserProto::Envelope;
namespace user = vorlink::user_proto;
namespace common = vorlink::common_proto;

// A user-service connection with the hooks the real client has: the common
// ping and pong, the user service's connection error, the session request as
// the one message before a session.
class TestServiceComm final : public Orvex::Net::CommonNetworkComm<UserEnvelope, user::CreateSessionRequest> {
public:
    using CommonNetworkComm::CommonNetworkComm;

    // What the client does once its session response came.
    void StartSession() {
        EmptyPingsIdQueue();
        SetupHeartBeat<common::Ping, common::Pong, user::ConnectionError>();
        SetAuthenticated(true);
    }

    // A session without the heartbeat set-up.
    void MarkAuthenticated() { SetAuthenticated(true); }

    [[nodiscard]] int TerminateSessionCount() const { return terminated_.load(); }

protected:
    void TerminateSession() override {
        ++terminated_;
        SetAuthenticated(false);
    }
    std::uint32_t GetPingId(const Object& ping) override { return ping.Get<common::Ping>()->id(); }
    Object GetPong(std::uint32_t id) override {
        common::Pong pong;
        pong.set_id(id);
        return Object::Make(std::move(pong));
    }
    Orvex::Net::ConnectionErrorReason GetCommCloseReason(const Object& error) override {
        return error.Get<user::ConnectionError>()->reason();
    }

private:
    std::atomic<int> terminated_{0};
};

template <class T>
Object Make(T message) {
    return Object::Make(std::move(message));
}

// A received envelope holding `server` as its decoded server union.
inline Object ServerEnvelope(user::FromServer server) {
    auto envelope = std::make_shared<UserEnvelope>();
    envelope->SetFromServerMsg(std::make_shared<user::FromServer>(std::move(server)));
    return Object(std::move(envelope));
}

inline Object ServerPing(std::uint32_t id) {
    user::FromServer server;
    server.mutable_ping()->set_id(id);
    return ServerEnvelope(std::move(server));
}

// The client union of a sent envelope (fails the test when it is none).
inline user::FromClient ClientUnionOf(const Object& sent) {
    const auto* envelope = sent.Get<UserEnvelope>();
    EXPECT_NE(envelope, nullptr) << "sent object is not a user envelope";
    if (envelope == nullptr || !envelope->FromClientUnion()) return {};
    return *envelope->FromClientUnion();
}

// The context id bytes of every object the channel wrote.
inline std::vector<std::string> SentContextIds(const CorvaTest::MemoryChannel& channel) {
    std::vector<std::string> ids;
    for (const Object& sent : channel.Sent()) ids.push_back(ClientUnionOf(sent).context_id());
    return ids;
}

inline std::string IdBytes(std::uint64_t id) { return ::Vorlink::UserProto::ContextIdToBytes(id); }

// A service connection over an open in-memory channel pair, on an engine with
// the main-thread dispatcher, with a scriptable reachability. The test plays
// the server on the second end. Close reasons are collected in `closes`.
class ServiceCommFixture : public CorvaTest::CoreTest {
public:
    void SetUp() override { Connect(); }

    void TearDown() override {
        comm.reset();
        client.reset();
        server.reset();
        CoreTest::TearDown();
    }

    void Connect() {
        std::tie(client, server) = CorvaTest::MemoryChannel::CreatePair();
        handler =
            std::make_shared<Orvex::Net::VorlinkMessageHandler>(std::make_shared<PelloranVorlinkExtension>());
        comm = Orvex::Net::NetworkComm::Create<TestServiceComm>(client, handler, reachability);
        RegisterCloseCallback();
        ASSERT_TRUE(server->OpenAsync().GetResult());
        ASSERT_TRUE(comm->OpenChannelAsync().GetResult());
    }

    void RegisterCloseCallback() {
        comm->RegisterOnCommClosedCallback(
            [closes = closes](const Orvex::Net::CommCloseReason& reason) { closes->Push(reason); });
    }

    // The server delivers `message`; returns once the client's read thread
    // has dispatched it (main-thread callbacks then wait for the next frame).
    void ServerSends(const Object& message) {
        const std::size_t before = client->ReceivedCount();
        server->Send(message, {});
        ASSERT_TRUE(client->WaitUntilReceived(before + 1));
    }

    std::shared_ptr<Platform::Net::FakeReachability> reachability =
        std::make_shared<Platform::Net::FakeReachability>();
    std::shared_ptr<CorvaTest::Mailbox<Orvex::Net::CommCloseReason>> closes =
        std::make_shared<CorvaTest::Mailbox<Orvex::Net::CommCloseReason>>();
    std::shared_ptr<Orvex::Net::VorlinkMessageHandler> handler;
    std::shared_ptr<CorvaTest::MemoryChannel> client;
    std::shared_ptr<CorvaTest::MemoryChannel> server;
    std::shared_ptr<TestServiceComm> comm;
};

}  // namespace BackendTest
