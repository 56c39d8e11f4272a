#pragma once

#include <google/protobuf/io/coded_stream.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "net/backend/Compression.h"
#include "net/transport/CommonMessageSerializer.h"
#include "protocol/lobby/CommonEnvelopeExtensions.h"
#include "protocol/lobby/Envelope.h"
#include "protocol/user/Envelope.h"

namespace Orvex::Net {

// A received frame that breaks the envelope format. The channel closes with
// its text.
class InvalidEnvelopeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace Internal {

template <class TEnvelope>
struct EnvelopeTraits;
template <class TMessage, class TFromClient, class TFromServer>
struct EnvelopeTraits<Protocol::CachedUnionEnvelope<TMessage, TFromClient, TFromServer>> {
    using Message = TMessage;
    using FromClient = TFromClient;
    using FromServer = TFromServer;
};

// The error texts of the envelope serializer.
[[nodiscard]] std::string NotAnEnvelopeText();
[[nodiscard]] std::string UndecodableServerMessageText();
[[nodiscard]] std::string UncompressedSizeTooLargeText(std::uint64_t declared, std::uint32_t limit);

// The calling thread's buffer for inflated bytes, for one read; its storage
// is let go afterwards when it grew large.
class InflateBufferLease {
public:
    InflateBufferLease();
    ~InflateBufferLease();
    InflateBufferLease(const InflateBufferLease&) = delete;
    InflateBufferLease& operator=(const InflateBufferLease&) = delete;

    [[nodiscard]] std::string& Bytes() noexcept { return buffer_; }

private:
    std::string& buffer_;
};

}  // namespace Internal

// The stream serializer of the user-service and lobby connections, over a
// service envelope TEnvelope (::Vorlink::UserProto::Envelope or
// ::Duvessa::UserProto::Envelope). Frames: a 4-byte big-endian length, then the
// encoded envelope (CommonMessageSerializer).
//
// Envelope format (both services; fixed by the backend, so nothing to bump):
// oneof msg { bytes uncompressed = 1; ZLibCompressedPayload zlib_compressed
// = 2 }, the payload holding compressed_data (1) and uncompressed_size (2).
//
// Writing: an object that is not a TEnvelope writes nothing. The client
// union is encoded; when the envelope holding it plainly (tag, length, bytes)
// would exceed PacketCompressThreshold (90) bytes, the union is compressed
// (zlib, default level) and the payload goes out instead if its compressed
// bytes are not longer than that envelope. The shared envelope object itself
// is left as it is: the wire form is built aside. An envelope without a
// client union is written as it holds itself.
//
// Reading: a frame of length 0 yields nothing. The envelope's server union is
// decoded from the plain bytes (empty bytes, or neither member, give an empty
// union) or from the payload, inflated to exactly its declared size. Bad
// input throws before anything is delivered, and the channel closes with the
// text: a frame or union that does not decode (InvalidEnvelopeException), a
// declared size above the cap (checked before anything is allocated) and a
// stream that does not inflate to exactly the declared size (ZLibException).
//
// Keeps no state between calls; any number of threads may write while the
// read thread reads.
template <class TEnvelope>
class VorlinkMessageSerializer final : public CommonMessageSerializer {
    using Traits = Internal::EnvelopeTraits<TEnvelope>;

public:
    // The backend's largest messages stay far below this once inflated.
    static constexpr std::uint32_t DefaultMaxUncompressedBytes = BackendMaxFrameBytes;

    explicit VorlinkMessageSerializer(PacketHeaderType packetHeader = PacketHeaderType::FourBytesBigEndian,
                                      std::int32_t maxBodyBytes = BackendMaxFrameBytes,
                                      std::uint32_t maxUncompressedBytes = DefaultMaxUncompressedBytes)
        : CommonMessageSerializer(packetHeader, maxBodyBytes), maxUncompressedBytes_(maxUncompressedBytes) {}

    using CommonMessageSerializer::ReadObject;
    using CommonMessageSerializer::WriteObject;

    [[nodiscard]] std::uint32_t MaxUncompressedBytes() const noexcept { return maxUncompressedBytes_; }

    // The size of the envelope holding `unionBytes` plainly.
    [[nodiscard]] static std::size_t PlainEnvelopeSize(std::size_t unionBytes) {
        return 1 + google::protobuf::io::CodedOutputStream::VarintSize64(unionBytes) + unionBytes;
    }

protected:
    void WriteObjectInternal(const Object& obj, Platform::Net::IStream& stream) override {
        const TEnvelope* envelope = obj.template Get<TEnvelope>();
        if (envelope == nullptr) return;
        const auto& fromClient = envelope->FromClientUnion();
        if (!fromClient) {
            SendMessageBytes(stream, envelope->Proto());
            return;
        }
        typename Traits::Message wire;
        std::string encoded = fromClient->SerializePartialAsString();
        const std::size_t plainSize = PlainEnvelopeSize(encoded.size());
        if (plainSize > static_cast<std::size_t>(PacketCompressThreshold)) {
            auto* payload = wire.mutable_zlib_compressed();
            Compression::ZLibCompress(encoded, *payload->mutable_compressed_data());
            if (payload->compressed_data().size() <= plainSize) {
                payload->set_uncompressed_size(static_cast<std::uint32_t>(encoded.size()));
                SendMessageBytes(stream, wire);
                return;
            }
        }
        wire.set_uncompressed(std::move(encoded));
        SendMessageBytes(stream, wire);
    }

    [[nodiscard]] Object ReadObjectInternal(Platform::Net::IStream& stream) override {
        std::int32_t messageSize = 0;
        std::optional<std::vector<std::uint8_t>> body = GetMessageBytes(stream, messageSize);
        if (!body || messageSize == 0) return {};
        auto envelope = std::make_shared<TEnvelope>();
        typename Traits::Message& wire = envelope->MutableProto();
        if (!wire.ParseFromArray(body->data(), static_cast<int>(body->size()))) {
            throw InvalidEnvelopeException(Internal::NotAnEnvelopeText());
        }
        auto server = std::make_shared<typename Traits::FromServer>();
        bool decoded = false;
        if (::Duvessa::UserProto::CommonEnvelopeExtensions::HasCompressedPayload(*envelope)) {
            const auto& payload = wire.zlib_compressed();
            if (payload.uncompressed_size() > maxUncompressedBytes_) {
                throw InvalidEnvelopeException(Internal::UncompressedSizeTooLargeText(
                    payload.uncompressed_size(), maxUncompressedBytes_));
            }
            Internal::InflateBufferLease inflated;
            Compression::ZLibDecompress(payload.compressed_data(), payload.uncompressed_size(),
                                        inflated.Bytes());
            decoded =
                server->ParseFromArray(inflated.Bytes().data(), static_cast<int>(inflated.Bytes().size()));
        } else {
            const std::string& plain = wire.uncompressed();
            decoded = server->ParseFromArray(plain.data(), static_cast<int>(plain.size()));
        }
        if (!decoded) throw InvalidEnvelopeException(Internal::UndecodableServerMessageText());
        envelope->SetFromServerMsg(std::move(server));
        return Object(std::move(envelope));
    }

private:
    std::uint32_t maxUncompressedBytes_;
};

// The serializer of the user-service connection, and of the lobby's.
using UserServiceMessageSerializer = VorlinkMessageSerializer<::Vorlink::UserProto::Envelope>;
using LobbyMessageSerializer = VorlinkMessageSerializer<::Duvessa::UserProto::Envelope>;

}  // namespace Orvex::Net
