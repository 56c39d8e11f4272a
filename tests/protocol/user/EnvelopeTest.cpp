#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "protocol/user/ContextId.h"
#include "protocol/user/Envelope.h"
#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"

namespace {

using ProtocolTest::Hex;
using ProtocolTest::ToHex;
using vorlink::common_proto::ZLibCompressedPayload;
using vorlink::user_proto::FromClient;
using vorlink::user_proto::FromServer;
using Vorlink::UserProto::Envelope;

std::shared_ptr<FromClient> PongUnion(std::uint64_t contextId, std::uint32_t pongId) {
    auto client = std::make_shared<FromClient>();
    Vorlink::UserProto::SetContextIdInteger(*client, contextId);
    client->mutable_pong()->set_id(pongId);
    return client;
}

Envelope EnvelopeAround(const FromClient& client) {
    Envelope envelope;
    envelope.SetUncompressed(Protocol::Encode(client));
    return envelope;
}

TEST(UserEnvelope, CachedUnionsTakeNoPartInEqualityHashOrEncoding) {
    const std::shared_ptr<FromClient> client = PongUnion(1, 7);
    Envelope withClient = EnvelopeAround(*client);
    withClient.SetFromClientMsg(client);
    Envelope withServer = EnvelopeAround(*client);
    withServer.SetFromServerMsg(std::make_shared<FromServer>());
    const Envelope withNeither = EnvelopeAround(*client);

    EXPECT_TRUE(withClient == withServer);
    EXPECT_TRUE(withClient == withNeither);
    EXPECT_EQ(withClient.Hash(), withServer.Hash());
    EXPECT_EQ(std::hash<Envelope>{}(withClient), std::hash<Envelope>{}(withNeither));
    EXPECT_EQ(Protocol::Encode(withClient.AsMessage()), Protocol::Encode(withServer.AsMessage()));

    std::unordered_set<Envelope> seen{withClient};
    EXPECT_TRUE(seen.contains(withServer));

    Envelope other = EnvelopeAround(*PongUnion(2, 7));
    other.SetFromClientMsg(client);
    EXPECT_FALSE(withClient == other);
}

TEST(UserEnvelope, CopiesStartWithoutCachedUnionsAndMovesKeepThem) {
    const std::shared_ptr<FromClient> client = PongUnion(1, 7);
    Envelope original = EnvelopeAround(*client);
    original.SetFromClientMsg(client);
    original.SetFromServerMsg(std::make_shared<FromServer>());

    const Envelope copy(original);
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(copy.FromClientMsg(), nullptr);
    EXPECT_EQ(copy.FromServerMsg(), nullptr);
    EXPECT_EQ(original.FromClientUnion(), client);

    Envelope assigned;
    assigned.SetFromServerMsg(std::make_shared<FromServer>());
    assigned = original;
    EXPECT_TRUE(assigned == original);
    EXPECT_EQ(assigned.FromClientMsg(), nullptr);
    EXPECT_EQ(assigned.FromServerMsg(), nullptr);

    const Envelope moved(std::move(original));
    EXPECT_EQ(moved.FromClientUnion(), client);
    EXPECT_NE(moved.FromServerUnion(), nullptr);
}

TEST(UserEnvelope, CachedUnionsKeepOnlyTheirOwnClass) {
    Envelope envelope;
    Orvex::Vorlink::ICommonEnvelope& common = envelope;

    common.SetFromClientMsg(std::make_shared<FromServer>());
    EXPECT_EQ(common.FromClientMsg(), nullptr);
    common.SetFromServerMsg(std::make_shared<FromClient>());
    EXPECT_EQ(common.FromServerMsg(), nullptr);

    const auto client = std::make_shared<FromClient>();
    common.SetFromClientMsg(client);
    EXPECT_EQ(common.FromClientMsg(), client);
    EXPECT_EQ(envelope.FromClientUnion(), client);

    // A message of another class replaces a kept one with nothing.
    common.SetFromClientMsg(std::make_shared<vorlink::common_proto::Ping>());
    EXPECT_EQ(common.FromClientMsg(), nullptr);
    common.SetFromServerMsg(std::make_shared<FromServer>());
    common.SetFromServerMsg(nullptr);
    EXPECT_EQ(common.FromServerMsg(), nullptr);
}

TEST(UserEnvelope, CompressedAndUncompressedFormsShareOneSlot) {
    Envelope envelope;
    Orvex::Vorlink::ICommonEnvelope& common = envelope;
    EXPECT_EQ(common.ZlibCompressed(), nullptr);
    EXPECT_EQ(ToHex(Protocol::Encode(common.AsMessage())), "");

    common.SetUncompressed("");
    EXPECT_EQ(ToHex(Protocol::Encode(common.AsMessage())), "0A 00");

    auto payload = std::make_unique<ZLibCompressedPayload>();
    payload->set_compressed_data(Hex("78 9C"));
    payload->set_uncompressed_size(17);
    common.SetZlibCompressed(std::move(payload));
    ASSERT_NE(common.ZlibCompressed(), nullptr);
    EXPECT_EQ(common.ZlibCompressed()->uncompressed_size(), 17U);
    EXPECT_EQ(common.Uncompressed(), "");
    EXPECT_EQ(ToHex(Protocol::Encode(common.AsMessage())), "12 06 0A 02 78 9C 10 11");

    common.SetUncompressed(Hex("01"));
    EXPECT_EQ(common.ZlibCompressed(), nullptr);
    EXPECT_EQ(common.Uncompressed(), Hex("01"));

    common.SetZlibCompressed(nullptr);
    EXPECT_EQ(envelope.Proto().msg_case(), vorlink::user_proto::Envelope::MSG_NOT_SET);
    EXPECT_EQ(Protocol::EncodedSize(common.AsMessage()), 0U);
}

TEST(UserEnvelope, SendsAndReceivesOneUnion) {
    // Sending: the client union goes in uncompressed (19 bytes, below the
    // compression threshold).
    Envelope outgoing;
    outgoing.SetFromClientMsg(PongUnion(1, 7));
    outgoing.SetUncompressed(Protocol::Encode(*outgoing.FromClientUnion()));
    EXPECT_EQ(ToHex(Protocol::Encode(outgoing.AsMessage())),
              "0A 11 0A 08 01 00 00 00 00 00 00 00 1A 05 0D 07 00 00 00");

    // Receiving: a fresh envelope has no cached union until one is decoded.
    FromServer answer;
    Vorlink::UserProto::SetContextIdInteger(answer, 9);
    answer.mutable_ping()->set_id(3);
    vorlink::user_proto::Envelope wire;
    wire.set_uncompressed(Protocol::Encode(answer));

    std::optional<Envelope> incoming = Envelope::Parse(Protocol::Encode(wire));
    ASSERT_TRUE(incoming.has_value());
    EXPECT_EQ(incoming->FromClientMsg(), nullptr);
    EXPECT_EQ(incoming->FromServerMsg(), nullptr);
    std::optional<FromServer> decoded = Protocol::Decode<FromServer>(incoming->Uncompressed());
    ASSERT_TRUE(decoded.has_value());
    incoming->SetFromServerMsg(std::make_shared<FromServer>(std::move(*decoded)));
    EXPECT_EQ(Vorlink::UserProto::GetContextIdInteger(*incoming->FromServerUnion()), 9U);
    EXPECT_EQ(incoming->FromServerUnion()->ping().id(), 3U);

    // An envelope that carries neither form yields a union with no member.
    std::optional<Envelope> empty = Envelope::Parse("");
    ASSERT_TRUE(empty.has_value());
    const std::optional<FromServer> nothing = Protocol::Decode<FromServer>(empty->Uncompressed());
    ASSERT_TRUE(nothing.has_value());
    EXPECT_EQ(nothing->content_case(), FromServer::CONTENT_NOT_SET);

    EXPECT_FALSE(Envelope::Parse(Hex("0A 05 01")).has_value());
}

}  // namespace
