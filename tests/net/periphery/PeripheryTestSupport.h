#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/backend/Compression.h"
#include "net/comm/CommErrors.h"
#include "net/comm/CommTypes.h"
#include "net/coreservices/TesselMessageSerializer.h"
#include "net/transport/IChannel.h"
#include "net/transport/Object.h"
#include "platform/net/PosixSocket.h"
#include "support/HexBytes.h"
#include "support/LoopbackServer.h"
#include "support/Mailbox.h"
#include "support/TestPki.h"

namespace PeripheryTest {

using Orvex::Net::MessageId;
using Orvex::Net::Object;
using ProtocolTest::Hex;
using ProtocolTest::ToHex;
using Bytes = std::vector<std::uint8_t>;

template <class T>
Object Make(T message) {
    return Object::Make(std::move(message));
}

// One parcel as the server writes it: `message` named by `msgType`, with an
// optional request id text.
template <class T>
::tessel::comm_proto::Parcel ParcelOf(const std::string& msgType, const T& message,
                                      const std::string& clientRequestId = {}) {
    ::tessel::comm_proto::Parcel parcel;
    parcel.set_msg_type(msgType);
    parcel.set_encoded_msg(message.SerializeAsString());
    parcel.set_client_request_id(clientRequestId);
    return parcel;
}

// The parcel an object is (fails the test when it is none).
inline ::tessel::comm_proto::Parcel AsParcel(const Object& object) {
    const auto* parcel = object.Get<::tessel::comm_proto::Parcel>();
    EXPECT_NE(parcel, nullptr) << "not a parcel";
    return parcel ? *parcel : ::tessel::comm_proto::Parcel();
}

// A 4-byte big-endian frame around `body`.
inline Bytes Frame(const std::string& body) {
    Bytes frame = {static_cast<std::uint8_t>(body.size() >> 24), static_cast<std::uint8_t>(body.size() >> 16),
                   static_cast<std::uint8_t>(body.size() >> 8), static_cast<std::uint8_t>(body.size())};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// The body of a frame, after checking its header; empty when it is not one.
inline std::string FrameBody(const Bytes& frame) {
    if (frame.size() < 4) {
        ADD_FAILURE() << "frame shorter than its header";
        return {};
    }
    const std::uint32_t length = (std::uint32_t{frame[0]} << 24) | (std::uint32_t{frame[1]} << 16) |
                                 (std::uint32_t{frame[2]} << 8) | std::uint32_t{frame[3]};
    EXPECT_EQ(length, frame.size() - 4) << "4-byte big-endian body length";
    return std::string(frame.begin() + 4, frame.end());
}

// A packet holding `bag`, compressed or not.
inline ::tessel::packer_proto::Packet PacketOf(const ::tessel::comm_proto::Bag& bag, bool compressed) {
    ::tessel::packer_proto::Packet packet;
    const std::string encoded = bag.SerializeAsString();
    if (compressed) {
        packet.mutable_zlib_compressed()->set_compressed_data(Orvex::Net::Compression::ZLibCompress(encoded));
        packet.mutable_zlib_compressed()->set_uncompressed_size(static_cast<std::uint32_t>(encoded.size()));
    } else {
        packet.set_uncompressed(encoded);
    }
    return packet;
}

// The bag a packet holds (inflated when compressed).
inline ::tessel::comm_proto::Bag BagOf(const ::tessel::packer_proto::Packet& packet) {
    std::string encoded = packet.uncompressed();
    if (packet.has_zlib_compressed()) {
        encoded = Orvex::Net::Compression::ZLibDecompress(packet.zlib_compressed().compressed_data(),
                                                          packet.zlib_compressed().uncompressed_size());
    }
    ::tessel::comm_proto::Bag bag;
    EXPECT_TRUE(bag.ParseFromString(encoded));
    return bag;
}

// The certificate authority of the loopback TLS servers and a socket factory
// that trusts it.
inline const CorvaTest::TestPki& Pki() {
    static const CorvaTest::TestPki pki;
    return pki;
}

inline std::shared_ptr<Platform::Net::ISocketFactory> TrustingFactory() {
    return std::make_shared<Platform::Net::PosixSocketFactory>(
        Platform::Net::TlsTrust{{Pki().TrustedCaPem()}});
}

// Counts the objects a real channel received, so a test waits on the wall
// clock for the read thread rather than stepping the engine's clock (which
// would run listener time-outs down while the bytes are still on their way).
// Subscribed after the connection, so a count is seen once the connection has
// dispatched the object (main-thread callbacks then wait for the next frame).
class ReceivedObjects {
public:
    explicit ReceivedObjects(Orvex::Net::IChannel& channel)
        : subscription_(channel.SubscribeMessageReceived(
              [received = received_](Orvex::Net::IChannel&, const Object&) { received->Push(1); })) {}

    // True once one more object came within the mailbox's time-out.
    [[nodiscard]] bool WaitForNext() { return received_->Pop().has_value(); }

private:
    std::shared_ptr<CorvaTest::Mailbox<int>> received_ = std::make_shared<CorvaTest::Mailbox<int>>();
    Platform::Subscription subscription_;
};

}  // namespace PeripheryTest
