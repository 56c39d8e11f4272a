/*
 * Drives the serializer with whole frames held in memory and compares the bytes it writes and the
 * parcels it hands out. Writing wraps one parcel in a bag, the bag in a packet and the packet in a
 * frame, and the tests unwrap these layers again to see which packet form was chosen. Reading runs
 * the other way and keeps state: parcels of a bag that were not yet handed out wait in the
 * serializer, so the order of reads on one instance matters. The remaining tests feed frames
 * without parcels, malformed packets and oversized declared sizes.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <stdexcept>
#include <string>

#include "AllocationProbe.h"
#include "PeripheryTestSupport.h"
#include "net/backend/Compression.h"
#include "net/coreservices/TesselMessageSerializer.h"
#include "platform/net/MemoryStream.h"

namespace {

using namespace PeripheryTest;
using Orvex::Net::Compression;
using Orvex::Tessel::Bag;
using Orvex::Tessel::InvalidPacketException;
using Orvex::Tessel::Packet;
using Orvex::Tessel::Parcel;
using Orvex::Tessel::TesselMessageSerializer;

// The generator is seeded and its sequence is fixed by the standard, so the same count and seed
// give the same bytes in each run. Each byte is the low 8 bits of one draw.
std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

Parcel ParcelWith(std::string encoded, std::string msgType = "tessel.rtt_proto.Ping") {
    Parcel parcel;
    parcel.set_msg_type(std::move(msgType));
    parcel.set_encoded_msg(std::move(encoded));
    return parcel;
}

// A parcel whose lone bag compresses to exactly `extraBytes` more than its
// encoding, found among parcels of a run of 'a's and random bytes.
std::optional<Parcel> ParcelWhoseBagCompressesTo(int extraBytes) {
    // A longer run of 'a's favours compression while random bytes only add overhead, so varying
    // both sweeps the size difference. The seed is the run length, so for one run the noise of
    // length n is a prefix of the noise of length n + 1. At most 64 * 64 = 4096 parcels are tried.
    for (std::size_t run = 0; run < 64; ++run) {
        for (std::size_t noise = 0; noise < 64; ++noise) {
            Parcel parcel =
                ParcelWith(std::string(run, 'a') + RandomBytes(noise, static_cast<unsigned>(run)));
            Bag bag;
            *bag.add_parcels() = parcel;
            const std::string encoded = bag.SerializeAsString();
            const std::string compressed = Compression::ZLibCompress(encoded);
            // Both sizes are unsigned, so they are cast before the subtraction: a compressed form
            // 3 bytes shorter must give -3, not a huge wrapped value.
            if (static_cast<long>(compressed.size()) - static_cast<long>(encoded.size()) == extraBytes)
                return parcel;
        }
    }
    return std::nullopt;
}

// EXPECT_TRUE is used because gtest's ASSERT macros return without a value and do not compile in a
// function that returns a Packet. After a failed parse the test therefore goes on with whatever
// was decoded.
Packet WrittenPacket(TesselMessageSerializer& serializer, const Parcel& parcel) {
    const std::string body = FrameBody(serializer.WriteObject(Make(parcel)));
    Packet packet;
    EXPECT_TRUE(packet.ParseFromString(body));
    return packet;
}

// The tie is the case to keep in mind: with 0 extra bytes the compressed form is still sent, and
// the plain encoding is used from one extra byte on.
TEST(TesselMessageSerializer, SendsEachParcelAloneInABagCompressedUnlessThatIsLonger) {
    struct Case {
        const char* name;
        int compressedExtraBytes;
        bool sentCompressed;
    };
    const Case cases[] = {
        {"zlib form as long as the encoding", 0, true},
        {"zlib form one byte longer", 1, false},
        {"zlib form much shorter", -100, true},
    };
    TesselMessageSerializer serializer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value -100 only marks the third case and is not an exact size. No search is needed
        // there, since 400 equal bytes shrink far below their encoding.
        std::optional<Parcel> parcel = c.compressedExtraBytes == -100
                                           ? std::optional<Parcel>(ParcelWith(std::string(400, 'z')))
                                           : ParcelWhoseBagCompressesTo(c.compressedExtraBytes);
        ASSERT_TRUE(parcel) << "no parcel of that kind found";
        parcel->set_client_request_id("3");
        const Packet packet = WrittenPacket(serializer, *parcel);
        Bag expected;
        *expected.add_parcels() = *parcel;
        // Encoded after the request id was set, so the expected bytes include it, as the written
        // packet must.
        const std::string encoded = expected.SerializeAsString();
        if (c.sentCompressed) {
            // The content case is asserted first, because a getter for the member that is not set
            // returns a default value and the comparisons below would then fail with a misleading
            // message.
            ASSERT_EQ(packet.content_case(), Packet::kZlibCompressed);
            EXPECT_EQ(packet.zlib_compressed().compressed_data(), Compression::ZLibCompress(encoded));
            EXPECT_EQ(packet.zlib_compressed().uncompressed_size(), encoded.size());
        } else {
            ASSERT_EQ(packet.content_case(), Packet::kUncompressed);
            EXPECT_EQ(packet.uncompressed(), encoded);
        }
        const Bag bag = BagOf(packet);
        ASSERT_EQ(bag.parcels_size(), 1);
        EXPECT_EQ(bag.parcels(0).client_request_id(), "3");
        // The writer adds no context of its own to the bag.
        EXPECT_TRUE(bag.client_context().empty());
    }
}

TEST(TesselMessageSerializer, RefusesToWriteAnythingButAParcel) {
    TesselMessageSerializer serializer;
    // A Bag is a protobuf message as well, yet it is refused: the caller must pass the parcel, and
    // the serializer builds the bag. An empty Object fails with the same exception type.
    EXPECT_THROW((void)serializer.WriteObject(Make(Bag())), Orvex::Net::InvalidCastException);
    EXPECT_THROW((void)serializer.WriteObject(Object()), Orvex::Net::InvalidCastException);
}

TEST(TesselMessageSerializer, HandsTheParcelsOfABagOnOneAtATimeBeforeReadingTheNextFrame) {
    Bag three;
    for (const char* type : {"a.One", "a.Two", "a.Three"}) *three.add_parcels() = ParcelWith("x", type);
    Bag fourth;
    *fourth.add_parcels() = ParcelWith(std::string(300, 'y'), "a.Four");
    // The first packet is plain and the second compressed, so both forms are read from one stream
    // by the same serializer.
    Bytes bytes = Frame(PacketOf(three, false).SerializeAsString());
    const Bytes second = Frame(PacketOf(fourth, true).SerializeAsString());
    bytes.insert(bytes.end(), second.begin(), second.end());
    Platform::Net::MemoryStream stream(bytes);

    TesselMessageSerializer serializer;
    for (const char* type : {"a.One", "a.Two", "a.Three"}) {
        SCOPED_TRACE(type);
        const Object read = serializer.ReadObject(stream);
        EXPECT_EQ(AsParcel(read).msg_type(), type);
        // After the first read the whole first frame is consumed, and the next two reads must
        // leave the count alone. A serializer that went to the stream while parcels were queued
        // would lower it.
        EXPECT_EQ(stream.RemainingCount(), second.size()) << "the stream is read once for the bag";
    }
    // The queue has to be empty here, otherwise the next read would return a queued parcel instead
    // of reading the second frame.
    EXPECT_EQ(serializer.QueuedParcelCount(), 0u);
    const Object last = serializer.ReadObject(stream);
    EXPECT_EQ(AsParcel(last).msg_type(), "a.Four");
    EXPECT_EQ(AsParcel(last).encoded_msg(), std::string(300, 'y'));
    EXPECT_EQ(stream.RemainingCount(), 0u);
    EXPECT_FALSE(serializer.ReadObject(stream)) << "the end of the stream gives nothing";
}

TEST(TesselMessageSerializer, FramesWithoutParcelsGiveNothingAndReadingGoesOn) {
    struct Case {
        const char* name;
        std::string body;
    };
    Bag noParcels;
    noParcels.set_client_context("ignored");
    // An empty Object does not mean that the stream has ended: these four bodies give one too. In
    // the second, 0x18 is 3 * 8 + 0, so field 3 as a varint, with the value 1.
    const Case cases[] = {
        {"zero-length frame", ""},
        {"packet with neither member", Hex("18 01")},  // an unknown field only
        {"bag without parcels", PacketOf(noParcels, false).SerializeAsString()},
        {"compressed bag without parcels", PacketOf(noParcels, true).SerializeAsString()},
    };
    Bag one;
    *one.add_parcels() = ParcelWith("p", "a.Next");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = Frame(c.body);
        const Bytes next = Frame(PacketOf(one, false).SerializeAsString());
        bytes.insert(bytes.end(), next.begin(), next.end());
        Platform::Net::MemoryStream stream(bytes);
        // A new serializer for each case keeps queued parcels of one case out of the next.
        TesselMessageSerializer serializer;
        // The empty frame must be consumed completely here, or the second read would start in the
        // middle of it.
        EXPECT_FALSE(serializer.ReadObject(stream));
        EXPECT_EQ(AsParcel(serializer.ReadObject(stream)).msg_type(), "a.Next");
    }
}

TEST(TesselMessageSerializer, BadPacketsFailTheReadWithTheirReason) {
    struct Case {
        const char* name;
        std::string body;
        std::string error;
    };
    Bag bag;
    *bag.add_parcels() = ParcelWith("p");
    const std::string encoded = bag.SerializeAsString();
    Packet tooLarge;
    tooLarge.mutable_zlib_compressed()->set_compressed_data(Compression::ZLibCompress(encoded));
    // The compressed data itself is valid. Only the declared size is over the cap of 1024 given to
    // the serializer below, so the refusal rests on the declaration alone.
    tooLarge.mutable_zlib_compressed()->set_uncompressed_size(4096);
    Packet shortStream;
    shortStream.mutable_zlib_compressed()->set_compressed_data(Compression::ZLibCompress(encoded));
    shortStream.mutable_zlib_compressed()->set_uncompressed_size(
        static_cast<std::uint32_t>(encoded.size() + 2));
    Packet notABag;
    // 0x0A opens field 1 as length-delimited and 05 announces five bytes, but one follows, so the
    // bag cannot be decoded although the packet around it can.
    notABag.set_uncompressed(Hex("0A 05 01"));
    const Case cases[] = {
        {"not a packet", Hex("FF FF"), "Invalid packet: the frame does not decode as a packet."},
        {"not a bag", notABag.SerializeAsString(), "Invalid packet: the bag does not decode."},
        {"declared size above the cap", tooLarge.SerializeAsString(),
         "Invalid packet: the declared uncompressed size 4096 exceeds the limit of 1024 bytes."},
        {"stream shorter than declared", shortStream.SerializeAsString(),
         "zlib: the stream inflates to " + std::to_string(encoded.size()) + " bytes, not the declared " +
             std::to_string(encoded.size() + 2) + "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TesselMessageSerializer serializer(Orvex::Net::BackendMaxFrameBytes, 1024);
        const Bytes frame = Frame(c.body);
        // A try block instead of EXPECT_THROW, because the text is compared. Catching
        // std::exception lets the packet errors and the zlib error share one path.
        try {
            (void)serializer.ReadObject(std::span<const std::uint8_t>(frame));
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), c.error);
        }
    }
}

TEST(TesselMessageSerializer, RefusesAnOversizedDeclaredSizeBeforeAllocatingForIt) {
    Packet packet;
    packet.mutable_zlib_compressed()->set_compressed_data(Compression::ZLibCompress("x"));
    packet.mutable_zlib_compressed()->set_uncompressed_size(100'000'000);
    const Bytes frame = Frame(packet.SerializeAsString());
    TesselMessageSerializer serializer;
    // Created after the frame and the serializer, just before the read it is meant to watch. The
    // bound of 1,000,000 bytes is a hundredth of the declared size, so a buffer reserved from the
    // declaration would exceed it.
    CorvaTest::LargestAllocationProbe probe;
    EXPECT_THROW((void)serializer.ReadObject(std::span<const std::uint8_t>(frame)), InvalidPacketException);
    EXPECT_LT(probe.LargestBytes(), 1'000'000u);
}

}  // namespace
