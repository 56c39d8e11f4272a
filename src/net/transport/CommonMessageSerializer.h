#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "net/transport/IStreamSerializer.h"
#include "net/transport/MessageFraming.h"

namespace google::protobuf {
class Message;
}

namespace Orvex::Net {

// The framing every backend connection puts into its channel: one Protocol
// Buffers message per frame, the body length first.
//
// Frame (four-byte header types): offset 0, 4 bytes: body length, signed
// 32-bit, byte order by header type; offset 4, length bytes: the encoded
// message. No magic, version, checksum or padding: the format is fixed by
// the peers and has nothing to bump.
//
// Derived classes decide what the wire message is (an envelope, a packet)
// and how it is built and taken apart: WriteObjectInternal builds it and
// writes it with SendMessageBytes; ReadObjectInternal reads a frame with
// GetMessageBytes and returns an empty Object when it is absent or has
// length 0, else the parsed object.
//
// Bad input: an announced length that is negative or above the serializer's
// cap throws InvalidFrameException before anything is allocated, and the
// channel closes with its message; a stream that ends inside a frame drops
// the frame (absent, as at the end of the stream).
//
// Threads: no mutable state of its own; the channel writes on the sending
// thread and reads on its read thread at the same time. A derived class that
// keeps state between reads touches it from the read operations only.
class CommonMessageSerializer : public IStreamSerializer, public IBytesSerializer {
public:
    static constexpr int PacketHeaderSize = 4;
    // For the envelope serializer: an envelope whose encoding is longer than
    // this many bytes is compressed.
    static constexpr int PacketCompressThreshold = 90;

    explicit CommonMessageSerializer(PacketHeaderType packetHeader,
                                     std::int32_t maxBodyBytes = BackendMaxFrameBytes);

    // Passes `obj` to WriteObjectInternal as it is.
    void WriteObject(const Object& obj, Platform::Net::IStream& stream) final;
    [[nodiscard]] Object ReadObject(Platform::Net::IStream& stream) final;

    // The stream forms over memory: the bytes written (frame header
    // included), and the object read from `bytes`. Derived classes that
    // override one of these bring the others back with a using-declaration.
    [[nodiscard]] virtual std::vector<std::uint8_t> WriteObject(const Object& obj);
    [[nodiscard]] virtual Object ReadObject(std::span<const std::uint8_t> bytes);

    [[nodiscard]] std::int32_t MaxBodyBytes() const noexcept { return maxBodyBytes_; }

protected:
    [[nodiscard]] PacketHeaderType PacketHeader() const noexcept { return packetHeader_; }

    // Builds the wire message for `obj` (which may be of any type, or absent)
    // and writes it with SendMessageBytes, or writes nothing.
    virtual void WriteObjectInternal(const Object& obj, Platform::Net::IStream& stream) = 0;
    [[nodiscard]] virtual Object ReadObjectInternal(Platform::Net::IStream& stream) = 0;

    // Writes `packet` as one frame with a single write: ProtoDefault in the
    // delimited form, otherwise the four-byte length in the header type's
    // byte order. The channel flushes afterwards.
    void SendMessageBytes(Platform::Net::IStream& stream, const google::protobuf::Message& packet) const;

    // Reads one frame and returns its body (empty for length 0); sets
    // `messageSize` to the announced length (0 until it is known). Absent when
    // the stream ends before or inside the frame. ProtoDefault frames are read
    // by their varint length.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> GetMessageBytes(Platform::Net::IStream& stream,
                                                                           std::int32_t& messageSize) const;

private:
    PacketHeaderType packetHeader_;
    std::int32_t maxBodyBytes_;
};

}  // namespace Orvex::Net
