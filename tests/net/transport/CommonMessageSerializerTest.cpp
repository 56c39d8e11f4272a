/*
 * Checks the framing that puts a length header before an encoded protobuf message, in three header
 * forms: four bytes in either byte order, or a varint. Frames are written to a fake socket or to
 * memory and read back through streams that deliver them whole, byte by byte or cut short. A read
 * has three outcomes that callers must tell apart: a message, an empty Object for an empty frame
 * or an ended stream, and an exception for a length that breaks the rules.
 */
#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "TestSerializers.h"
#include "net/transport/CommonMessageSerializer.h"
#include "platform/net/FakeSocket.h"
#include "platform/net/MemoryStream.h"

namespace {

using CorvaTest::BytesMessage;
using CorvaTest::BytesOf;
using CorvaTest::BytesValueSerializer;
using Orvex::Net::BackendMaxFrameBytes;
using Orvex::Net::InvalidFrameException;
using Orvex::Net::Object;
using Orvex::Net::PacketHeaderType;
using Platform::Net::FakeSocket;
using Platform::Net::MemoryStream;

using Bytes = std::vector<std::uint8_t>;

// A BytesValue whose encoding is exactly 300 bytes: tag, 2-byte length, 297 bytes.
Object ThreeHundredByteMessage() { return BytesMessage(std::string(297, 'x')); }

// The first argument is taken by value and extended, so the caller's buffer stays as it was unless
// it is moved in.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(CommonMessageSerializer, WritesOneFrameWithTheHeaderOfItsType) {
    struct Case {
        PacketHeaderType type;
        Bytes prefix;
        std::size_t frameBytes;
    };
    // The body length 300 is 0x012C, which gives the two fixed headers. As a varint, the low seven
    // bits 0x2C get the continuation bit and become 0xAC, and the rest, 300 >> 7, is 2. The totals
    // are 4 + 300 = 304 and 2 + 300 = 302.
    const Case cases[] = {
        {PacketHeaderType::FourBytesBigEndian, {0x00, 0x00, 0x01, 0x2C}, 304},
        {PacketHeaderType::FourBytesLittleEndian, {0x2C, 0x01, 0x00, 0x00}, 304},
        {PacketHeaderType::ProtoDefault, {0xAC, 0x02}, 302},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        BytesValueSerializer serializer(c.type);
        FakeSocket socket;
        socket.Connect("peer", 1);
        serializer.WriteObject(ThreeHundredByteMessage(), socket);

        // Header and body leave in one write.
        EXPECT_EQ(socket.WriteCount(), 1);
        Bytes written = socket.Written();
        // Asserted, because the iterator range and the index below need at least this many bytes.
        ASSERT_EQ(written.size(), c.frameBytes);
        EXPECT_EQ(Bytes(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())),
                  c.prefix);
        // 0x0A is the tag of field 1 with a length-delimited value, 1 * 8 + 2, the first byte of
        // an encoded BytesValue.
        EXPECT_EQ(written[c.prefix.size()], 0x0A) << "the encoded message follows the header directly";
        EXPECT_EQ(serializer.WriteObject(ThreeHundredByteMessage()), written)
            << "the in-memory form is the same frame";
    }
}

TEST(CommonMessageSerializer, ReassemblesFramesThatArriveByteByByte) {
    for (auto type : {PacketHeaderType::FourBytesBigEndian, PacketHeaderType::FourBytesLittleEndian,
                      PacketHeaderType::ProtoDefault}) {
        SCOPED_TRACE(static_cast<int>(type));
        BytesValueSerializer serializer(type);
        // The encoding is 1 + 3 + 70000 = 70004 bytes, so the varint header takes three bytes and
        // is itself split across reads.
        const std::string big(70000, 'b');
        FakeSocket socket;
        // Each read returns at most one byte, so the serializer has to loop for the header as well
        // as for the body. Taking one short read for the whole would break the first frame.
        socket.SetMaxReadChunk(1);
        // Both frames are delivered up front. A read that took more than its own frame would
        // damage the second one.
        socket.Deliver(
            Concat(serializer.WriteObject(BytesMessage("first")), serializer.WriteObject(BytesMessage(big))));

        EXPECT_EQ(BytesOf(serializer.ReadObject(socket)), "first");
        EXPECT_EQ(BytesOf(serializer.ReadObject(socket)), big);
    }
}

TEST(CommonMessageSerializer, EmptyFrameDeliversNothingAndTheNextFrameStillReads) {
    BytesValueSerializer serializer(PacketHeaderType::FourBytesBigEndian);
    // The four zero bytes are a complete frame with a body length of 0. The empty result must
    // leave the stream right behind them.
    MemoryStream stream(Concat({0, 0, 0, 0}, serializer.WriteObject(BytesMessage("after"))));

    EXPECT_FALSE(serializer.ReadObject(stream).HasValue());
    EXPECT_EQ(BytesOf(serializer.ReadObject(stream)), "after");
}

TEST(CommonMessageSerializer, StreamEndingBeforeOrInsideAFrameYieldsNothing) {
    BytesValueSerializer serializer(PacketHeaderType::FourBytesBigEndian);
    const Bytes frame = serializer.WriteObject(BytesMessage("hello"));
    struct Case {
        const char* name;
        std::size_t keptBytes;
    };
    // The frame is 4 + 2 + 5 = 11 bytes, so the last case keeps 10 and lacks one byte of the body.
    // A cut frame gives the same empty result as a clean end and raises no exception.
    const Case cases[] = {
        {"between frames", 0}, {"inside the header", 2}, {"inside the body", frame.size() - 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStream stream(Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(c.keptBytes)));
        EXPECT_FALSE(serializer.ReadObject(stream).HasValue());
    }
}

TEST(CommonMessageSerializer, RefusesBadLengthsBeforeAllocatingTheBody) {
    struct Case {
        const char* name;
        PacketHeaderType type;
        std::int32_t cap;
        Bytes header;
        std::string message;
    };
    // The headers spell out the lengths in the messages. 0xFFFFFFFB is -5 as a signed 32-bit
    // value, and 01 00 01 00 in little-endian order is 65536 + 1. The varint FF FF FF FF 07 holds
    // 28 one bits and then 7 << 28, together 2147483647. In the last case the fifth byte still has
    // its continuation bit set, while a 32-bit varint ends within five bytes.
    const Case cases[] = {
        {"negative",
         PacketHeaderType::FourBytesBigEndian,
         BackendMaxFrameBytes,
         {0xFF, 0xFF, 0xFF, 0xFB},
         "Invalid frame: the announced body length -5 is negative."},
        {"largest positive",
         PacketHeaderType::FourBytesBigEndian,
         BackendMaxFrameBytes,
         {0x7F, 0xFF, 0xFF, 0xFF},
         "Invalid frame: the announced body length 2147483647 exceeds the limit of 16777216 bytes."},
        {"one above the cap",
         PacketHeaderType::FourBytesBigEndian,
         BackendMaxFrameBytes,
         {0x01, 0x00, 0x00, 0x01},
         "Invalid frame: the announced body length 16777217 exceeds the limit of 16777216 bytes."},
        {"relay cap",
         PacketHeaderType::FourBytesLittleEndian,
         Orvex::Net::RelayMaxFrameBytes,
         {0x01, 0x00, 0x01, 0x00},
         "Invalid frame: the announced body length 65537 exceeds the limit of 65536 bytes."},
        {"varint above the cap",
         PacketHeaderType::ProtoDefault,
         BackendMaxFrameBytes,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x07},
         "Invalid frame: the announced body length 2147483647 exceeds the limit of 16777216 bytes."},
        {"varint too long",
         PacketHeaderType::ProtoDefault,
         BackendMaxFrameBytes,
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
         "Invalid frame: the length prefix is not a 32-bit varint."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BytesValueSerializer serializer(c.type, c.cap);
        FakeSocket socket;
        // The 64 bytes after the header keep the stream from ending there, so the outcome comes
        // from the length and not from a missing body.
        socket.Deliver(Concat(c.header, Bytes(64, 0x0A)));

        CorvaTest::LargestAllocationProbe probe;
        try {
            (void)serializer.ReadObject(socket);
            ADD_FAILURE() << "no error";
        } catch (const InvalidFrameException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The smallest positive length announced above is 65537, so a body buffer of any of these
        // sizes would pass this bound.
        EXPECT_LT(probe.LargestBytes(), 4096u);
    }
}

TEST(CommonMessageSerializer, LengthAtTheCapIsAccepted) {
    BytesValueSerializer serializer(PacketHeaderType::FourBytesBigEndian, 8);
    // The body is tag, length 6 and six letters, 8 bytes in all and equal to the cap. The limit is
    // therefore inclusive, and the first refused length is cap + 1.
    MemoryStream stream(Bytes{0, 0, 0, 8, 0x0A, 6, 'a', 'b', 'c', 'd', 'e', 'f'});
    EXPECT_EQ(BytesOf(serializer.ReadObject(stream)), "abcdef");
}

TEST(CommonMessageSerializer, ObjectReachesTheDerivedWriteAsItIs) {
    BytesValueSerializer serializer(PacketHeaderType::FourBytesBigEndian);
    MemoryStream stream;
    // The Object holds a bool, which is no protobuf message. The exception passes through
    // WriteObject to the caller, and the empty stream shows that no header went out ahead of it.
    EXPECT_THROW(serializer.WriteObject(Object::Make(true), stream), Platform::ArgumentNullException);
    EXPECT_TRUE(stream.Written().empty());
}

TEST(CommonMessageSerializer, ReadsFromBytesInMemory) {
    BytesValueSerializer serializer(PacketHeaderType::FourBytesLittleEndian);
    const Bytes frame = serializer.WriteObject(BytesMessage("memory"));
    Object read = serializer.ReadObject(std::span<const std::uint8_t>(frame));
    EXPECT_EQ(BytesOf(read), "memory");
    // The Object reports the concrete message type, yet it can also be asked for the protobuf base
    // class, so code that handles messages generally needs no knowledge of BytesValue.
    EXPECT_EQ(read.Type(), typeid(google::protobuf::BytesValue));
    EXPECT_NE(read.Get<google::protobuf::Message>(), nullptr);
}

}  // namespace
