/*
 * Checks an envelope that carries bytes on the wire, plain or zlib-compressed, and can also hold
 * decoded client and server unions beside them. The held unions live only in memory: parsing and
 * copying leave them empty, moving takes them along, and equality, hash and encoding ignore them.
 * Tests work through the lobby class and through the common interface shared with the user
 * service's envelope, and compare encodings as hex texts.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "protocol/lobby/CommonEnvelopeExtensions.h"
#include "protocol/lobby/Envelope.h"
#include "protocol/user/Envelope.h"
#include "protocol/user/MessageSupport.h"
#include "support/HexBytes.h"

namespace {

using Duvessa::UserProto::CommonEnvelopeExtensions;
using LobbyEnvelopeType = Duvessa::UserProto::Envelope;
using Orvex::Vorlink::ICommonEnvelope;
using ProtocolTest::Hex;
using ProtocolTest::ToHex;
using vorlink::common_proto::ZLibCompressedPayload;
namespace lobby = duvessa::user_proto;

// Touching the mutable accessor is enough to select the union member, even though the message in
// it stays empty. It encodes as 52 00: field 10, length zero.
std::shared_ptr<lobby::FromClient> LeaveUnion() {
    auto client = std::make_shared<lobby::FromClient>();
    client->mutable_leave_lobby();
    return client;
}

// The union goes in as encoded bytes only; it is not held as an object, so FromClientUnion() of
// the result stays null.
LobbyEnvelopeType EnvelopeAround(const lobby::FromClient& client) {
    LobbyEnvelopeType envelope;
    envelope.SetUncompressed(Protocol::Encode(client));
    return envelope;
}

// Nothing is compressed here. Data and size are stored as given and need not match.
std::unique_ptr<ZLibCompressedPayload> Payload(std::string data, std::uint32_t size) {
    auto payload = std::make_unique<ZLibCompressedPayload>();
    payload->set_compressed_data(std::move(data));
    payload->set_uncompressed_size(size);
    return payload;
}

TEST(LobbyEnvelope, DecodedEnvelopesHoldNoUnions) {
    // In order: an empty envelope, plain bytes, a compressed payload with data "x" and size 2, and
    // plain bytes followed by a field 50 that must survive encoding again.
    const std::string wires[] = {"", Hex("0A 02 52 00"), Hex("12 05 0A 01 78 10 02"), Hex("0A 00 90 03 01")};
    for (const std::string& wire : wires) {
        SCOPED_TRACE(ToHex(wire));
        const std::optional<LobbyEnvelopeType> envelope = LobbyEnvelopeType::Parse(wire);
        ASSERT_TRUE(envelope.has_value());
        EXPECT_EQ(envelope->FromClientMsg(), nullptr);
        EXPECT_EQ(envelope->FromServerMsg(), nullptr);
        EXPECT_EQ(ToHex(Protocol::Encode(envelope->AsMessage())), ToHex(wire));
    }
    // The length says five bytes but one follows, so parsing has to fail rather than return a
    // partial envelope.
    EXPECT_FALSE(LobbyEnvelopeType::Parse(Hex("0A 05 01")).has_value());
}

TEST(LobbyEnvelope, HeldUnionsKeepOnlyTheLobbysOwnClasses) {
    LobbyEnvelopeType envelope;
    // The common interface accepts any message class, which makes it possible to offer the wrong
    // ones.
    ICommonEnvelope& common = envelope;

    // The user service's unions are not the lobby's.
    common.SetFromServerMsg(std::make_shared<vorlink::user_proto::FromServer>());
    EXPECT_EQ(common.FromServerMsg(), nullptr);
    common.SetFromClientMsg(std::make_shared<vorlink::user_proto::FromClient>());
    EXPECT_EQ(common.FromClientMsg(), nullptr);
    // Right package, wrong direction: a server union is refused in the client's place.
    common.SetFromClientMsg(std::make_shared<lobby::FromServer>());
    EXPECT_EQ(common.FromClientMsg(), nullptr);

    const auto server = std::make_shared<lobby::FromServer>();
    common.SetFromServerMsg(server);
    // Shared pointers compare by address, so the envelope holds this very object and not a copy.
    EXPECT_EQ(common.FromServerMsg(), server);
    EXPECT_EQ(envelope.FromServerUnion(), server);
    const std::shared_ptr<lobby::FromClient> client = LeaveUnion();
    common.SetFromClientMsg(client);
    EXPECT_EQ(envelope.FromClientUnion(), client);

    // Another class, or null, leaves nothing held.
    common.SetFromServerMsg(std::make_shared<vorlink::common_proto::Ping>());
    EXPECT_EQ(common.FromServerMsg(), nullptr);
    common.SetFromClientMsg(nullptr);
    EXPECT_EQ(common.FromClientMsg(), nullptr);
}

TEST(LobbyEnvelope, CopiesCompareEqualAndHoldNoUnions) {
    const std::shared_ptr<lobby::FromClient> client = LeaveUnion();
    LobbyEnvelopeType original = EnvelopeAround(*client);
    original.SetFromClientMsg(client);
    original.SetFromServerMsg(std::make_shared<lobby::FromServer>());

    const LobbyEnvelopeType copy(original);
    EXPECT_TRUE(copy == original);
    EXPECT_EQ(copy.Hash(), original.Hash());
    EXPECT_EQ(copy.FromClientMsg(), nullptr);
    EXPECT_EQ(copy.FromServerMsg(), nullptr);

    LobbyEnvelopeType assigned;
    // The target holds a union of its own beforehand; assignment must clear it, not merely skip
    // copying the source's.
    assigned.SetFromClientMsg(LeaveUnion());
    assigned = original;
    EXPECT_TRUE(assigned == original);
    EXPECT_EQ(assigned.FromClientMsg(), nullptr);

    // The held unions take no part in equality, hash or encoding.
    const LobbyEnvelopeType bare = EnvelopeAround(*client);
    EXPECT_TRUE(bare == original);
    EXPECT_EQ(std::hash<LobbyEnvelopeType>{}(bare), std::hash<LobbyEnvelopeType>{}(original));
    EXPECT_EQ(Protocol::Encode(bare.AsMessage()), Protocol::Encode(original.AsMessage()));
    // A set finds an element only if hash and equality agree, so this lookup fails if either one
    // starts to consider the held unions.
    std::unordered_set<LobbyEnvelopeType> seen{bare};
    EXPECT_TRUE(seen.contains(original));

    // Comes after the comparisons with original because the move empties it. Unlike a copy, a move
    // keeps the unions.
    const LobbyEnvelopeType moved(std::move(original));
    EXPECT_EQ(moved.FromClientUnion(), client);
    EXPECT_NE(moved.FromServerUnion(), nullptr);

    EXPECT_FALSE(bare == LobbyEnvelopeType());
}

TEST(LobbyEnvelope, HasCompressedPayloadOnlyForTheCompressedForm) {
    // Both service envelopes, through the common view.
    LobbyEnvelopeType lobbyEnvelope;
    Vorlink::UserProto::Envelope userEnvelope;
    ICommonEnvelope* const envelopes[] = {&lobbyEnvelope, &userEnvelope};
    for (ICommonEnvelope* envelope : envelopes) {
        SCOPED_TRACE(envelope->AsMessage().GetTypeName());
        EXPECT_FALSE(CommonEnvelopeExtensions::HasCompressedPayload(*envelope));

        // Empty bytes still select the plain form, hence 0A 00 and not an empty encoding.
        envelope->SetUncompressed("");
        EXPECT_FALSE(CommonEnvelopeExtensions::HasCompressedPayload(*envelope));
        EXPECT_EQ(ToHex(Protocol::Encode(envelope->AsMessage())), "0A 00");

        envelope->SetZlibCompressed(std::make_unique<ZLibCompressedPayload>());
        EXPECT_TRUE(CommonEnvelopeExtensions::HasCompressedPayload(*envelope));
        EXPECT_EQ(ToHex(Protocol::Encode(envelope->AsMessage())), "12 00");

        envelope->SetUncompressed(Hex("01"));
        EXPECT_FALSE(CommonEnvelopeExtensions::HasCompressedPayload(*envelope));

        // The two forms exclude each other, so this replaces the plain bytes and Uncompressed()
        // then reads as empty. The size 17 shows up as 11 in hex, at the end of the encoding.
        envelope->SetZlibCompressed(Payload(Hex("78 9C"), 17));
        EXPECT_TRUE(CommonEnvelopeExtensions::HasCompressedPayload(*envelope));
        EXPECT_EQ(envelope->Uncompressed(), "");
        EXPECT_EQ(ToHex(Protocol::Encode(envelope->AsMessage())), "12 06 0A 02 78 9C 10 11");

        // Null selects neither form, which leaves nothing to encode.
        envelope->SetZlibCompressed(nullptr);
        EXPECT_FALSE(CommonEnvelopeExtensions::HasCompressedPayload(*envelope));
        EXPECT_EQ(Protocol::EncodedSize(envelope->AsMessage()), 0U);
    }

    lobbyEnvelope.SetZlibCompressed(Payload("", 0));
    // Clearing the message underneath must be noticed too, so the answer cannot be a flag kept
    // from the last setter.
    lobbyEnvelope.MutableProto().clear_msg();
    EXPECT_FALSE(CommonEnvelopeExtensions::HasCompressedPayload(lobbyEnvelope));
}

TEST(LobbyEnvelope, CarriesTheLobbyUnionInBothModes) {
    // Relay mode: the held client union is encoded into field 102 of the user
    // service's client union; the lobby envelope itself stays empty.
    LobbyEnvelopeType outgoing;
    outgoing.SetFromClientMsg(std::make_shared<lobby::FromClient>());
    outgoing.FromClientUnion()->mutable_leave_lobby();
    vorlink::user_proto::FromClient relayed;
    relayed.set_duvessa_msg(Protocol::Encode(*outgoing.FromClientUnion()));
    // B2 06 is the tag of field 102 with a length (102 * 8 + 2 = 818), 02 the length and 52 00 the
    // leave union.
    EXPECT_EQ(ToHex(Protocol::Encode(relayed)), "B2 06 02 52 00");
    EXPECT_EQ(outgoing.Proto().msg_case(), lobby::Envelope::MSG_NOT_SET);

    // Relay mode inward: the lobby server union decoded from field 102 goes
    // into a fresh envelope.
    lobby::FromServer answer;
    answer.mutable_enter_lobby_response()->set_your_member_id(7);
    vorlink::user_proto::FromServer carrier;
    carrier.set_duvessa_msg(Protocol::Encode(answer));
    std::optional<lobby::FromServer> decoded = Protocol::Decode<lobby::FromServer>(carrier.duvessa_msg());
    ASSERT_TRUE(decoded.has_value());
    LobbyEnvelopeType incoming;
    incoming.SetFromServerMsg(std::make_shared<lobby::FromServer>(std::move(*decoded)));
    ASSERT_NE(incoming.FromServerUnion(), nullptr);
    EXPECT_EQ(incoming.FromServerUnion()->enter_lobby_response().your_member_id(), 7U);

    // Direct connection: the envelope carries the encoded union itself.
    const LobbyEnvelopeType direct = EnvelopeAround(*outgoing.FromClientUnion());
    // The same two bytes as in relay mode, now in field 1 of the envelope.
    EXPECT_EQ(ToHex(Protocol::Encode(direct.AsMessage())), "0A 02 52 00");
    const std::optional<LobbyEnvelopeType> framed =
        LobbyEnvelopeType::Parse(Protocol::Encode(direct.AsMessage()));
    ASSERT_TRUE(framed.has_value());
    EXPECT_FALSE(CommonEnvelopeExtensions::HasCompressedPayload(*framed));
    // Decoding takes two stages: the envelope first, then the union from its plain bytes.
    std::optional<lobby::FromClient> inner = Protocol::Decode<lobby::FromClient>(framed->Uncompressed());
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->content_case(), lobby::FromClient::kLeaveLobby);
}

}  // namespace
