/*
 * Pins down the relay's wire format and what the reader refuses. A frame is a four-byte
 * little-endian length followed by a body of a version byte, a type byte and the fields, so the
 * length does not count itself. Reading goes in stages: the length is checked first, then the
 * body's version, type, size and field values. A bad frame throws InvalidFrameException, while a
 * stream that ends early gives an empty object. Lengths 0 and 1 have no body and stand for a bool.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "AllocationProbe.h"
#include "match/relay/BinarySerializer.h"
#include "match/relay/RelayMessages.h"
#include "net/transport/MessageFraming.h"
#include "platform/net/FakeSocket.h"
#include "platform/net/MemoryStream.h"
#include "platform/util/Exceptions.h"
#include "simulation/state/InputKey.h"

namespace {

using Corvalis::Match::BinarySerializer;
using Corvalis::Match::EndMatchMessage;
using Corvalis::Match::PingMessage;
using Corvalis::Match::ScheduleStartMatchMessage;
using Orvex::Net::InvalidFrameException;
using Orvex::Net::Object;
using Platform::Net::FakeSocket;
using Platform::Net::MemoryStream;

using Bytes = std::vector<std::uint8_t>;

// Takes the first part by value, so the caller's bytes stay unchanged and can be used again.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The four bytes of the frame number differ, so a wrong byte order shows. The flags set are the
// second, sixth and eighth in wire order, which helps to reveal flags that have changed places.
InputKey SampleKey() {
    InputKey key(1, 0x01020304);
    key.ClearShot = true;
    key.Left = true;
    key.Lock = true;
    return key;
}

// Each message's whole frame, byte for byte: the fixed layout the peer reads.
TEST(BinarySerializer, WritesEachMessageAsItsFixedFrame) {
    struct Case {
        const char* name;
        Object message;
        Bytes frame;
    };
    // The input key's length is 2 + 4 + 4 + 8 = 18: version and type, player, frame number, eight
    // flags. In the ping, 1.5f is 0x3FC00000 and goes out as 00 00 C0 3F, giving 2 + 4 + 4 = 10.
    const Case cases[] = {
        {"input key", Object::Make(SampleKey()), {18, 0, 0, 0, 1, 1, 1, 0, 0, 0, 4,
                                                  3,  2, 1, 0, 1, 0, 0, 0, 1, 0, 1}},
        {"ping", Object::Make(PingMessage{1.5f, 1}), {10, 0, 0, 0, 1, 2, 0x00, 0x00, 0xC0, 0x3F, 1, 0, 0, 0}},
        {"start schedule", Object::Make(ScheduleStartMatchMessage{}), {2, 0, 0, 0, 1, 3}},
        {"end of match", Object::Make(EndMatchMessage{}), {6, 0, 0, 0, 1, 4, 1, 0, 0, 0}},
    };
    BinarySerializer serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new socket for each case, so Written and WriteCount cover a single message.
        FakeSocket socket;
        socket.Connect("relay", 1);
        serializer.WriteObject(c.message, socket);
        EXPECT_EQ(socket.Written(), c.frame);
        EXPECT_EQ(socket.WriteCount(), 1) << "length and body go out in one write";
    }
}

TEST(BinarySerializer, EveryMessageTypeRoundTrips) {
    // Complements the sample key: all eight flags are on and the frame number is negative, which
    // needs the sign to survive the four bytes.
    InputKey allFlags(0, -7);
    allFlags.JumpShot = allFlags.ClearShot = allFlags.DropShot = allFlags.SmartShot = true;
    allFlags.Right = allFlags.Left = allFlags.Ability = allFlags.Lock = true;
    BinarySerializer serializer;
    MemoryStream stream;
    serializer.WriteObject(Object::Make(SampleKey()), stream);
    serializer.WriteObject(Object::Make(allFlags), stream);
    serializer.WriteObject(Object::Make(PingMessage{-0.0f, 0}), stream);
    serializer.WriteObject(Object::Make(PingMessage{123456.789f, 1}), stream);
    serializer.WriteObject(Object::Make(ScheduleStartMatchMessage{}), stream);
    serializer.WriteObject(Object::Make(EndMatchMessage{7}), stream);

    // The written bytes move to a second stream and are read in the order of writing. A message
    // that consumed too few or too many bytes would spoil those behind it.
    MemoryStream reader(stream.TakeWritten());
    const Object key = serializer.ReadObject(reader);
    ASSERT_NE(key.Get<InputKey>(), nullptr);
    EXPECT_EQ(*key.Get<InputKey>(), SampleKey());
    EXPECT_EQ(*serializer.ReadObject(reader).Get<InputKey>(), allFlags);
    EXPECT_EQ(*serializer.ReadObject(reader).Get<PingMessage>(), (PingMessage{-0.0f, 0}));
    EXPECT_EQ(*serializer.ReadObject(reader).Get<PingMessage>(), (PingMessage{123456.789f, 1}));
    EXPECT_NE(serializer.ReadObject(reader).Get<ScheduleStartMatchMessage>(), nullptr);
    EXPECT_EQ(serializer.ReadObject(reader).Get<EndMatchMessage>()->WinnerPlayerId, 7);
    EXPECT_FALSE(serializer.ReadObject(reader).HasValue()) << "the end of the stream";
}

TEST(BinarySerializer, BodilessLengthsZeroAndOneAreTheSideFlag) {
    BinarySerializer serializer;
    // Length 0 gives true and length 1 gives false. Although the second length is 1, no byte
    // follows it; reading one would take the 2 that begins the next frame's length.
    MemoryStream stream(Bytes{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 3});
    const Object left = serializer.ReadObject(stream);
    const Object right = serializer.ReadObject(stream);
    ASSERT_NE(left.Get<bool>(), nullptr);
    ASSERT_NE(right.Get<bool>(), nullptr);
    EXPECT_TRUE(*left.Get<bool>());
    EXPECT_FALSE(*right.Get<bool>());
    EXPECT_NE(serializer.ReadObject(stream).Get<ScheduleStartMatchMessage>(), nullptr)
        << "the frame after a side flag starts right after its length";
}

TEST(BinarySerializer, RefusesBadLengthsBeforeReadingOrAllocatingTheBody) {
    struct Case {
        const char* name;
        Bytes header;
        std::string message;
    };
    // The headers are little-endian int32 values: FB FF FF FF is -5, and 00 00 00 80 is the
    // smallest value. The limit is 64, so 65 is the first length above it.
    const Case cases[] = {
        {"negative", {0xFB, 0xFF, 0xFF, 0xFF}, "Invalid frame: the announced body length -5 is negative."},
        {"smallest",
         {0x00, 0x00, 0x00, 0x80},
         "Invalid frame: the announced body length -2147483648 is negative."},
        {"one above the cap",
         {65, 0, 0, 0},
         "Invalid frame: the announced body length 65 exceeds the limit of 64 bytes."},
        {"largest",
         {0xFF, 0xFF, 0xFF, 0x7F},
         "Invalid frame: the announced body length 2147483647 exceeds the limit of 64 bytes."},
    };
    BinarySerializer serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSocket socket;
        // Enough bytes follow the header to fill a body of 65, so that case fails because of its
        // length and not because the stream ran out.
        socket.Deliver(Concat(c.header, Bytes(128, 0x01)));
        // Created after the socket has been filled, so it watches just the read. The bound of 1024
        // bytes leaves room for the error text but not for a buffer of the largest announced size.
        CorvaTest::LargestAllocationProbe probe;
        try {
            (void)serializer.ReadObject(socket);
            ADD_FAILURE() << "no error";
        } catch (const InvalidFrameException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_LT(probe.LargestBytes(), 1024u);
    }
}

TEST(BinarySerializer, RefusesMalformedBodies) {
    struct Case {
        const char* name;
        Bytes body;
        std::string message;
    };
    const Bytes key = BinarySerializer::EncodeBody(Object::Make(SampleKey()));
    // In a body without its length, the flags start at 2 + 4 + 4 = 10. Index 12 is the third flag
    // and index 17 the last, so the check has to cover the whole run of flags.
    Bytes badFlag = key;
    badFlag[12] = 2;
    Bytes lastFlag = key;
    lastFlag[17] = 0xFF;
    // Builds a ping of the correct size, so that only the float's bits can be at fault. Low byte
    // first, 00 00 C0 7F is a NaN and 00 00 80 FF is negative infinity.
    auto ping = [](std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
        return Bytes{1, 2, b0, b1, b2, b3, 0, 0, 0, 0};
    };
    // Some bodies break two rules, and the message shows which check comes first: {0, 1} is also
    // too short for an input key, yet the version is reported. Each body has at least two bytes,
    // because shorter lengths would be read as the side flag.
    const Case cases[] = {
        {"unknown version", {2, 3}, "Invalid relay message: unknown codec version 2."},
        {"version 0", {0, 1}, "Invalid relay message: unknown codec version 0."},
        {"type 0", {1, 0}, "Invalid relay message: unknown message type 0."},
        {"type 5", {1, 5, 0, 0, 0, 0}, "Invalid relay message: unknown message type 5."},
        {"start schedule with a byte more",
         {1, 3, 0},
         "Invalid relay message: a body of type 3 has 3 bytes, not 2."},
        {"end of match cut short",
         {1, 4, 1, 0, 0},
         "Invalid relay message: a body of type 4 has 5 bytes, not 6."},
        {"input key of a ping's size",
         {1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
         "Invalid relay message: a body of type 1 has 10 bytes, not 18."},
        {"ping of an input key's size", Concat({1, 2}, Bytes(16, 0)),
         "Invalid relay message: a body of type 2 has 18 bytes, not 10."},
        {"bool byte 2", badFlag, "Invalid relay message: a bool byte is 2, not 0 or 1."},
        {"last bool byte 255", lastFlag, "Invalid relay message: a bool byte is 255, not 0 or 1."},
        {"NaN time stamp", ping(0x00, 0x00, 0xC0, 0x7F),
         "Invalid relay message: a ping's time stamp is not a finite number."},
        {"infinite time stamp", ping(0x00, 0x00, 0x80, 0xFF),
         "Invalid relay message: a ping's time stamp is not a finite number."},
    };
    BinarySerializer serializer;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes frame(4);
        // The announced length matches the body exactly, so the length check passes and the error
        // comes from the body.
        Orvex::Net::Framing::EncodeLength(static_cast<std::int32_t>(c.body.size()),
                                          Orvex::Net::PacketHeaderType::FourBytesLittleEndian,
                                          std::span<std::uint8_t, 4>(frame.data(), 4));
        MemoryStream stream(Concat(frame, c.body));
        try {
            (void)serializer.ReadObject(stream);
            ADD_FAILURE() << "no error";
        } catch (const InvalidFrameException& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(BinarySerializer, StreamEndingInsideAFrameDeliversNothing) {
    const Bytes frame = BinarySerializer::EncodeFrame(Object::Make(PingMessage{2.0f, 0}));
    BinarySerializer serializer;
    // The frame has 4 + 10 = 14 bytes. The cuts leave nothing, part of the length, and a body that
    // lacks its last byte.
    for (std::size_t kept : {std::size_t{0}, std::size_t{3}, frame.size() - 1}) {
        SCOPED_TRACE(kept);
        MemoryStream stream(Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(kept)));
        EXPECT_FALSE(serializer.ReadObject(stream).HasValue());
    }
}

TEST(BinarySerializer, WritesOnlyRelayMessages) {
    BinarySerializer serializer;
    FakeSocket socket;
    // A bool can come out of ReadObject as the side flag, but it cannot be sent with WriteObject.
    // The type is checked before anything reaches the socket, so no partial frame goes out.
    EXPECT_THROW(serializer.WriteObject(Object::Make(true), socket), Platform::ArgumentException);
    EXPECT_THROW(serializer.WriteObject(Object::Make(std::string("text")), socket),
                 Platform::ArgumentException);
    EXPECT_EQ(socket.WriteCount(), 0);
}

}  // namespace
