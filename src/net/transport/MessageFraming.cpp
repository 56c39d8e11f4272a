#include "net/transport/MessageFraming.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/net/ISocket.h"

namespace Orvex::Net::Framing {

bool ReadExactly(Platform::Net::IStream& stream, std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        std::size_t count = stream.Read(buffer.subspan(filled));
        if (count == 0) return false;
        filled += count;
    }
    return true;
}

void EncodeLength(std::int32_t length, PacketHeaderType type, std::span<std::uint8_t, 4> header) noexcept {
    const auto value = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) {
        const int shift = type == PacketHeaderType::FourBytesLittleEndian ? 8 * i : 8 * (3 - i);
        header[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> shift);
    }
}

std::int32_t DecodeLength(std::span<const std::uint8_t, 4> header, PacketHeaderType type) noexcept {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const int shift = type == PacketHeaderType::FourBytesLittleEndian ? 8 * i : 8 * (3 - i);
        value |= static_cast<std::uint32_t>(header[static_cast<std::size_t>(i)]) << shift;
    }
    return static_cast<std::int32_t>(value);
}

void CheckBodyLength(std::int64_t length, std::int32_t maxBodyBytes) {
    if (length < 0) {
        throw InvalidFrameException("Invalid frame: the announced body length " + std::to_string(length) +
                                    " is negative.");
    }
    if (length > maxBodyBytes) {
        throw InvalidFrameException("Invalid frame: the announced body length " + std::to_string(length) +
                                    " exceeds the limit of " + std::to_string(maxBodyBytes) + " bytes.");
    }
}

std::optional<std::int32_t> ReadHeader(Platform::Net::IStream& stream, PacketHeaderType type,
                                       std::int32_t maxBodyBytes) {
    if (type == PacketHeaderType::ProtoDefault) {
        std::uint64_t value = 0;
        for (int i = 0; i < 5; ++i) {
            std::uint8_t byte = 0;
            if (!ReadExactly(stream, std::span<std::uint8_t>(&byte, 1))) return std::nullopt;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) {
                CheckBodyLength(static_cast<std::int64_t>(value), maxBodyBytes);
                return static_cast<std::int32_t>(value);
            }
        }
        throw InvalidFrameException("Invalid frame: the length prefix is not a 32-bit varint.");
    }
    std::uint8_t header[4];
    if (!ReadExactly(stream, header)) return std::nullopt;
    const std::int32_t length = DecodeLength(header, type);
    CheckBodyLength(length, maxBodyBytes);
    return length;
}

std::vector<std::uint8_t> MakeFrame(std::span<const std::uint8_t> body, PacketHeaderType type) {
    if (body.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        throw InvalidFrameException("Invalid frame: a body of " + std::to_string(body.size()) +
                                    " bytes does not fit a frame.");
    }
    std::vector<std::uint8_t> frame;
    if (type == PacketHeaderType::ProtoDefault) {
        std::uint32_t value = static_cast<std::uint32_t>(body.size());
        frame.reserve(body.size() + 5);
        do {
            std::uint8_t byte = value & 0x7F;
            value >>= 7;
            if (value != 0) byte |= 0x80;
            frame.push_back(byte);
        } while (value != 0);
    } else {
        frame.resize(4);
        frame.reserve(body.size() + 4);
        EncodeLength(static_cast<std::int32_t>(body.size()), type,
                     std::span<std::uint8_t, 4>(frame.data(), 4));
    }
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

}  // namespace Orvex::Net::Framing
