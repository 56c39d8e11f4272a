/*
 * Checks the wire format of backend envelopes in both directions. On writing, an envelope's client
 * union is encoded, compressed or left plain, and framed behind a 4-byte length. On reading, the
 * frame is parsed, inflated if needed and decoded into a server union. The helpers take written
 * frames apart and build incoming ones by hand, so the reading tests do not depend on the writer.
 * The tests share no state, as each creates its own serializer.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "net/backend/Compression.h"
#include "net/backend/VorlinkMessageSerializer.h"
#include "platform/net/FakeSocket.h"
#include "protocol/user/ContextId.h"
#include "protocol/user/MessageSupport.h"

namespace {

using Orvex::Net::Compression;
using Orvex::Net::InvalidEnvelopeException;
using Orvex::Net::Object;
using Orvex::Net::UserServiceMessageSerializer;
using Orvex::Net::ZLibException;
using UserEnvelope = ::Vorlink::UserProto::Envelope;
namespace user = vorlink::user_proto;

using Bytes = std::vector<std::uint8_t>;

// The seed is fixed and std::mt19937's sequence is set by the standard, so a test gets the same
// bytes on each run and platform.
std::string SeededRandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A client union whose encoding is exactly `unionBytes` long (up to 129):
// field 1 (tag, one-byte length) holding `fill`, repeated or random.
user::FromClient ClientUnionOfSize(std::size_t unionBytes, bool compressible) {
    user::FromClient fromClient;
    // For 88 this leaves an 86-byte value behind one tag byte and one length byte. unionBytes must
    // be at least 2, or the unsigned subtraction wraps; a value above 127 bytes would need a
    // second length byte, hence the limit of 129.
    const std::size_t valueBytes = unionBytes - 2;
    fromClient.set_context_id(compressible ? std::string(valueBytes, 'a') : SeededRandomBytes(valueBytes, 7));
    // Guards the arithmetic above: one more byte of tag or length would move the threshold cases
    // off their intended sizes.
    EXPECT_EQ(fromClient.ByteSizeLong(), unionBytes);
    return fromClient;
}

// Sets the union on the envelope wrapper only. Whether it travels plain or compressed is decided
// later, when the serializer writes it.
Object OutgoingEnvelope(user::FromClient fromClient) {
    auto envelope = std::make_shared<UserEnvelope>();
    envelope->SetFromClientMsg(std::make_shared<user::FromClient>(std::move(fromClient)));
    return Object(std::move(envelope));
}

// The envelope message of a written frame, after checking its header.
user::Envelope FrameBody(const Bytes& frame) {
    // gtest's ASSERT macros need a function returning void, so this helper can only record a
    // failure and go on.
    EXPECT_GE(frame.size(), 4u);
    // Most significant byte first: 00 00 01 02 gives 258. Widening before the shift keeps a first
    // byte of 0x80 or more out of int's sign bit.
    const std::uint32_t length = (std::uint32_t{frame[0]} << 24) | (std::uint32_t{frame[1]} << 16) |
                                 (std::uint32_t{frame[2]} << 8) | std::uint32_t{frame[3]};
    EXPECT_EQ(length, frame.size() - 4) << "4-byte big-endian body length";
    user::Envelope envelope;
    EXPECT_TRUE(envelope.ParseFromArray(frame.data() + 4, static_cast<int>(frame.size() - 4)));
    return envelope;
}

// Puts the header that FrameBody expects in front of any bytes, valid envelope or not, so tests
// can also frame broken input. Each cast keeps the low eight bits: a 300-byte body gets 00 00 01
// 2C.
Bytes SerializerFrame(const std::string& body) {
    Bytes frame = {static_cast<std::uint8_t>(body.size() >> 24), static_cast<std::uint8_t>(body.size() >> 16),
                   static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

Bytes ServerFrame(const google::protobuf::Message& envelope) {
    return SerializerFrame(envelope.SerializeAsString());
}

user::FromServer SampleServerUnion() {
    user::FromServer server;
    server.set_client_context_id(::Vorlink::UserProto::ContextIdToBytes(5));
    auto* response = server.mutable_create_session_response();
    // The long run of one character gives zlib something to shrink, and the 157-byte id pushes the
    // encoded union past what a one-byte length can hold.
    response->set_user_id("player-" + std::string(150, '1'));
    response->set_gdpr_token("token");
    return server;
}

// Gives nullptr both for an object that is no user envelope and for an envelope without a server
// union. The pointer owns nothing, so the Object must outlive its use; a temporary lasts until the
// end of the full expression.
const user::FromServer* ServerUnionOf(const Object& read) {
    const auto* envelope = read.Get<UserEnvelope>();
    return envelope ? envelope->FromServerUnion().get() : nullptr;
}

// ---- writing -----------------------------------------------------------------------

TEST(VorlinkMessageSerializer, CompressesOnlyEnvelopesAbove90BytesAndOnlyWhenZlibIsNotLonger) {
    struct Case {
        const char* name;
        std::size_t unionBytes;
        bool compressible;
        bool compressed;
    };
    // The plain envelope adds a tag and a length byte to the union, so 88 gives 90, which stays
    // plain, and 89 gives 91, the first size at which compression is tried. Random bytes do not
    // shrink, so those cases stay plain although they are above the threshold.
    const Case cases[] = {
        {"90-byte envelope", 88, true, false},
        {"91-byte envelope, compressible", 89, true, true},
        {"91-byte envelope, zlib longer", 89, false, false},
        {"random above the threshold", 120, false, false},
    };
    UserServiceMessageSerializer serializer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const user::FromClient fromClient = ClientUnionOfSize(c.unionBytes, c.compressible);
        const std::string encoded = fromClient.SerializeAsString();
        ASSERT_EQ(UserServiceMessageSerializer::PlainEnvelopeSize(encoded.size()), c.unionBytes + 2);

        const Bytes frame = serializer.WriteObject(OutgoingEnvelope(fromClient));
        const user::Envelope body = FrameBody(frame);
        if (c.compressed) {
            ASSERT_TRUE(body.has_zlib_compressed());
            // The declared size is that of the encoded union inside the stream, not that of the
            // envelope around it.
            EXPECT_EQ(body.zlib_compressed().uncompressed_size(), encoded.size());
            EXPECT_LE(body.zlib_compressed().compressed_data().size(), c.unionBytes + 2);
            EXPECT_EQ(body.zlib_compressed().compressed_data(), Compression::ZLibCompress(encoded));
        } else {
            ASSERT_EQ(body.msg_case(), user::Envelope::kUncompressed);
            EXPECT_EQ(body.uncompressed(), encoded);
            // A 4-byte header, then tag and length, then the union: 88 gives a frame of 94 bytes.
            EXPECT_EQ(frame.size(), 4 + c.unionBytes + 2);
        }
    }
}

TEST(VorlinkMessageSerializer, ALargeCompressibleUnionGoesCompressedAndTheSharedEnvelopeStaysAsItWas) {
    user::FromClient fromClient;
    // The 993 data bytes sit in two nested fields whose tags and lengths add 7 bytes, which makes
    // the round 1000 that the declared size is compared with below.
    fromClient.mutable_game_specific()->set_game_opaque_data(std::string(993, 'g'));
    ASSERT_EQ(fromClient.ByteSizeLong(), 1000u);
    const Object envelope = OutgoingEnvelope(fromClient);

    UserServiceMessageSerializer serializer;
    const Bytes first = serializer.WriteObject(envelope);
    const user::Envelope body = FrameBody(first);
    ASSERT_TRUE(body.has_zlib_compressed());
    EXPECT_EQ(body.zlib_compressed().uncompressed_size(), 1000u);

    // The object is shared (the send's listeners may hold it): it keeps its union
    // and writes the same frame again.
    const auto* held = envelope.Get<UserEnvelope>();
    ASSERT_TRUE(held->FromClientUnion());
    EXPECT_TRUE(Protocol::Equals(*held->FromClientUnion(), fromClient));
    // The compressed form went into the frame only. Had the writer stored it in the held envelope,
    // other holders of the object would see it change.
    EXPECT_EQ(held->Proto().msg_case(), user::Envelope::MSG_NOT_SET);
    EXPECT_EQ(serializer.WriteObject(envelope), first);
}

TEST(VorlinkMessageSerializer, WritesNothingForAnObjectThatIsNoEnvelope) {
    UserServiceMessageSerializer serializer;
    EXPECT_TRUE(serializer.WriteObject(Object::Make(user::FromClient())).empty());
    EXPECT_TRUE(serializer.WriteObject(Object::Make(true)).empty());
    // The lobby's Envelope is a different C++ type, so the user serializer writes nothing for it
    // either.
    EXPECT_TRUE(serializer.WriteObject(Object(std::make_shared<::Duvessa::UserProto::Envelope>())).empty());
}

TEST(VorlinkMessageSerializer, WritesOneFrameInOneWrite) {
    UserServiceMessageSerializer serializer;
    Platform::Net::FakeSocket socket;
    socket.Connect("peer", 1);
    // A single write means that header and body leave in one buffer, so the socket is never handed
    // a header on its own.
    serializer.WriteObject(OutgoingEnvelope(ClientUnionOfSize(120, true)), socket);
    EXPECT_EQ(socket.WriteCount(), 1);
}

// ---- reading -----------------------------------------------------------------------

TEST(VorlinkMessageSerializer, ReadsBothFormsIntoEqualServerUnions) {
    const user::FromServer server = SampleServerUnion();
    const std::string encoded = server.SerializeAsString();
    user::Envelope plain;
    plain.set_uncompressed(encoded);
    user::Envelope compressed;
    // The compressed envelope is filled in by hand with the encoded union's true size, since the
    // reader checks the inflated length against it.
    compressed.mutable_zlib_compressed()->set_compressed_data(Compression::ZLibCompress(encoded));
    compressed.mutable_zlib_compressed()->set_uncompressed_size(static_cast<std::uint32_t>(encoded.size()));

    UserServiceMessageSerializer serializer;
    const Object fromPlain = serializer.ReadObject(ServerFrame(plain));
    const Object fromCompressed = serializer.ReadObject(ServerFrame(compressed));
    ASSERT_NE(ServerUnionOf(fromPlain), nullptr);
    ASSERT_NE(ServerUnionOf(fromCompressed), nullptr);
    EXPECT_TRUE(Protocol::Equals(*ServerUnionOf(fromPlain), server));
    EXPECT_TRUE(Protocol::Equals(*ServerUnionOf(fromCompressed), server));
    EXPECT_TRUE(fromCompressed.Get<UserEnvelope>()->ZlibCompressed() != nullptr) << "keeps its wire form";
}

TEST(VorlinkMessageSerializer, AnEnvelopeWithNeitherFormGivesAnEmptyUnionAndAnEmptyFrameNothing) {
    UserServiceMessageSerializer serializer;
    // The explicit length 2 is needed because the literal holds a zero byte, at which the plain
    // constructor would stop. The empty payload decodes as a message with no field set, so the
    // union exists but has no content.
    const Object empty =
        serializer.ReadObject(SerializerFrame(std::string("\x0A\x00", 2)));  // uncompressed, no bytes
    ASSERT_NE(ServerUnionOf(empty), nullptr);
    EXPECT_EQ(ServerUnionOf(empty)->content_case(), user::FromServer::CONTENT_NOT_SET);

    // Protobuf skips fields it does not know, so this body parses with neither form set and still
    // yields an empty union rather than an error.
    const Bytes neither = {0, 0, 0, 2, 0x18, 0x01};  // an unknown field 3 only
    ASSERT_NE(ServerUnionOf(serializer.ReadObject(neither)), nullptr);
    EXPECT_EQ(ServerUnionOf(serializer.ReadObject(neither))->content_case(),
              user::FromServer::CONTENT_NOT_SET);

    // A zero body length is a different case from an empty envelope: the result is an empty
    // Object, which tests false.
    EXPECT_FALSE(serializer.ReadObject(Bytes{0, 0, 0, 0}));
}

TEST(VorlinkMessageSerializer, RejectsBadEnvelopesWithAnErrorThatClosesTheChannel) {
    const std::string encoded = SampleServerUnion().SerializeAsString();
    const std::string stream = Compression::ZLibCompress(encoded);
    // Takes the declared size apart from the data, so a case can make the two disagree.
    auto compressedEnvelope = [&](std::string data, std::uint32_t declared) {
        user::Envelope envelope;
        envelope.mutable_zlib_compressed()->set_compressed_data(std::move(data));
        envelope.mutable_zlib_compressed()->set_uncompressed_size(declared);
        return ServerFrame(envelope);
    };
    user::Envelope undecodable;
    // Each 0xFF has its continuation bit set, so the first tag never ends and parsing fails. The
    // envelope around it is still valid, which puts the failure in the union.
    undecodable.set_uncompressed("\xFF\xFF\xFF");
    const auto size = static_cast<std::uint32_t>(encoded.size());

    struct Case {
        const char* name;
        Bytes frame;
        std::string error;
    };
    // The size must match exactly, so one byte too many and one too few both fail, each with its
    // own text. The last case declares the true 3 bytes, so it passes the size check and fails
    // only when the union is decoded.
    const std::vector<Case> cases = {
        {"declared size larger than the stream", compressedEnvelope(stream, size + 1),
         "zlib: the stream inflates to " + std::to_string(size) + " bytes, not the declared " +
             std::to_string(size + 1) + "."},
        {"declared size smaller than the stream", compressedEnvelope(stream, size - 1),
         "zlib: the stream inflates to more than the declared " + std::to_string(size - 1) + " bytes."},
        {"not an envelope", SerializerFrame("\xFF\xFF"),
         "Invalid envelope: the frame does not decode as an envelope."},
        {"server union does not decode", ServerFrame(undecodable),
         "Invalid envelope: the server message does not decode."},
        {"compressed union does not decode", compressedEnvelope(Compression::ZLibCompress("\xFF\xFF\xFF"), 3),
         "Invalid envelope: the server message does not decode."},
    };
    UserServiceMessageSerializer serializer;
    // One serializer reads all the frames, so an error from one case must not affect the next.
    // ADD_FAILURE does not end the test, and the remaining cases still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            (void)serializer.ReadObject(c.frame);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
}

TEST(VorlinkMessageSerializer, RefusesAnOversizedDeclaredSizeWithoutAllocatingIt) {
    user::Envelope envelope;
    envelope.mutable_zlib_compressed()->set_compressed_data(Compression::ZLibCompress("small"));
    // The stream really inflates to 5 bytes; only the declared size is huge. A reader that
    // reserved its buffer from this field would ask for almost 4 GiB.
    envelope.mutable_zlib_compressed()->set_uncompressed_size(0xFFFFFFFFu);
    const Bytes frame = ServerFrame(envelope);

    UserServiceMessageSerializer serializer;
    ASSERT_EQ(serializer.MaxUncompressedBytes(), 16u * 1024 * 1024);
    // Placed after the frame is built and directly before the read it is meant to watch.
    CorvaTest::LargestAllocationProbe probe;
    try {
        (void)serializer.ReadObject(frame);
        ADD_FAILURE() << "no error";
    } catch (const InvalidEnvelopeException& error) {
        EXPECT_STREQ(error.what(),
                     "Invalid envelope: the declared uncompressed size 4294967295 exceeds the limit of "
                     "16777216 bytes.");
    }
    // The bound is far below the 16 MiB limit too, so a buffer cut down to the limit would also
    // fail here.
    EXPECT_LT(probe.LargestBytes(), 64u * 1024);

    // At the cap itself the size is accepted; one byte above it is not.
    user::FromServer ping;
    ping.mutable_ping()->set_id(1);
    const std::string pingBytes = ping.SerializeAsString();
    const auto capBytes = static_cast<std::uint32_t>(pingBytes.size());
    // The limit is set to the exact size of the encoded ping, so both sides of the boundary can be
    // tested with a few bytes.
    Orvex::Net::VorlinkMessageSerializer<UserEnvelope> small(Orvex::Net::PacketHeaderType::FourBytesBigEndian,
                                                             Orvex::Net::BackendMaxFrameBytes, capBytes);
    user::Envelope atCap;
    atCap.mutable_zlib_compressed()->set_compressed_data(Compression::ZLibCompress(pingBytes));
    atCap.mutable_zlib_compressed()->set_uncompressed_size(capBytes);
    const Object read = small.ReadObject(ServerFrame(atCap));
    ASSERT_NE(ServerUnionOf(read), nullptr);
    EXPECT_EQ(ServerUnionOf(read)->ping().id(), 1u);
    // This size is also wrong for the stream, but the expected type is the one the limit check
    // throws, so that check has to come before inflating.
    atCap.mutable_zlib_compressed()->set_uncompressed_size(capBytes + 1);
    EXPECT_THROW((void)small.ReadObject(ServerFrame(atCap)), InvalidEnvelopeException);
}

TEST(VorlinkMessageSerializer, TheLobbyFormReadsLobbyServerUnions) {
    duvessa::user_proto::FromServer server;
    // Calling the mutable accessor is enough to select this member of the oneof; its message stays
    // empty and is still encoded.
    server.mutable_lobby_update();
    duvessa::user_proto::Envelope envelope;
    envelope.set_uncompressed(server.SerializeAsString());
    Orvex::Net::LobbyMessageSerializer serializer;
    const Object read = serializer.ReadObject(ServerFrame(envelope));
    const auto* lobby = read.Get<::Duvessa::UserProto::Envelope>();
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(lobby->FromServerUnion());
    EXPECT_EQ(lobby->FromServerUnion()->content_case(), duvessa::user_proto::FromServer::kLobbyUpdate);
}

}  // namespace
