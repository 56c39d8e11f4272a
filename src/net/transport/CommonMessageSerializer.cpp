/*
 * Turns objects into length-prefixed protobuf frames and back, over a stream or a byte buffer. The
 * public overloads all end in WriteObjectInternal or ReadObjectInternal, while SendMessageBytes
 * and GetMessageBytes do the framing with the header form given at construction.
 */
#include "net/transport/CommonMessageSerializer.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/message.h>

#include <limits>
#include <string>

#include "platform/net/MemoryStream.h"

namespace Orvex::Net {

CommonMessageSerializer::CommonMessageSerializer(PacketHeaderType packetHeader, std::int32_t maxBodyBytes)
    : packetHeader_(packetHeader), maxBodyBytes_(maxBodyBytes) {}

void CommonMessageSerializer::WriteObject(const Object& obj, Platform::Net::IStream& stream) {
    WriteObjectInternal(obj, stream);
}

Object CommonMessageSerializer::ReadObject(Platform::Net::IStream& stream) {
    return ReadObjectInternal(stream);
}

std::vector<std::uint8_t> CommonMessageSerializer::WriteObject(const Object& obj) {
    Platform::Net::MemoryStream stream;
    WriteObject(obj, stream);
    return stream.TakeWritten();
}

Object CommonMessageSerializer::ReadObject(std::span<const std::uint8_t> bytes) {
    Platform::Net::MemoryStream stream(bytes);
    return ReadObjectInternal(stream);
}

void CommonMessageSerializer::SendMessageBytes(Platform::Net::IStream& stream,
                                               const google::protobuf::Message& packet) const {
    // ByteSizeLong also caches the sizes that SerializeWithCachedSizesToArray relies on below, so
    // the packet must not change in between.
    const std::size_t size = packet.ByteSizeLong();
    // The length is encoded from a signed 32-bit value; this limit keeps both narrowing casts
    // lossless.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw InvalidFrameException("Invalid frame: a message of " + std::to_string(size) +
                                    " bytes does not fit a frame.");
    }
    const auto bodySize = static_cast<std::uint32_t>(size);
    std::size_t headerSize = PacketHeaderSize;
    // A varint header grows with the length: a body of 127 bytes needs one header byte, one of 300
    // needs two, giving a frame of 302.
    if (packetHeader_ == PacketHeaderType::ProtoDefault) {
        headerSize = google::protobuf::io::CodedOutputStream::VarintSize32(bodySize);
    }
    std::vector<std::uint8_t> frame(headerSize + size);
    if (packetHeader_ == PacketHeaderType::ProtoDefault) {
        google::protobuf::io::CodedOutputStream::WriteVarint32ToArray(bodySize, frame.data());
    } else {
        Framing::EncodeLength(static_cast<std::int32_t>(bodySize), packetHeader_,
                              std::span<std::uint8_t, 4>(frame.data(), 4));
    }
    packet.SerializeWithCachedSizesToArray(frame.data() + headerSize);
    // Header and body go out in a single write from one buffer.
    stream.Write(frame);
}

std::optional<std::vector<std::uint8_t>> CommonMessageSerializer::GetMessageBytes(
    Platform::Net::IStream& stream, std::int32_t& messageSize) const {
    messageSize = 0;
    // The body limit is handed to the header read, ahead of the allocation sized by the announced
    // length.
    std::optional<std::int32_t> length = Framing::ReadHeader(stream, packetHeader_, maxBodyBytes_);
    if (!length) return std::nullopt;
    messageSize = *length;
    std::vector<std::uint8_t> body(static_cast<std::size_t>(*length));
    // A body that cannot be read in full gives no value, but messageSize keeps the announced
    // length; without a header it stays 0.
    if (!Framing::ReadExactly(stream, body)) return std::nullopt;
    return body;
}

}  // namespace Orvex::Net
