#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace Platform::Net {
class IStream;
}

namespace Orvex::Net {

// The frame header written before each message.
enum class PacketHeaderType : std::int32_t {
    // The Protocol Buffers length-delimited form: the body length as a
    // base-128 varint, then the body.
    ProtoDefault = 0,
    // The body length as a 32-bit signed integer, most significant byte
    // first, then the body. Every backend connection uses it.
    FourBytesBigEndian = 1,
    // The same, least significant byte first (the peer relay's frames).
    FourBytesLittleEndian = 2,
};

// Caps on a frame's announced body length, checked before the body is
// allocated: a peer cannot make the client reserve memory by announcing a
// huge frame. The backend's largest messages (configuration updates) stay far
// below 16 MiB; relay messages are a few dozen bytes.
inline constexpr std::int32_t BackendMaxFrameBytes = 16 * 1024 * 1024;
inline constexpr std::int32_t RelayMaxFrameBytes = 64 * 1024;

// A frame header that cannot be honoured: a negative length, one above the
// cap, or a malformed varint. The channel closes with its message.
class InvalidFrameException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The building blocks of length-prefixed frames, for the framing serializer
// and for serializers of other formats (the relay's) that share the header.
namespace Framing {

// Reads until `buffer` is full, however the bytes arrive. False when the
// stream ends first (what was read is then meaningless); stream failures pass
// through.
[[nodiscard]] bool ReadExactly(Platform::Net::IStream& stream, std::span<std::uint8_t> buffer);

// The four header bytes of a body length (FourBytesLittleEndian: least
// significant first; any other type: most significant first).
void EncodeLength(std::int32_t length, PacketHeaderType type, std::span<std::uint8_t, 4> header) noexcept;
[[nodiscard]] std::int32_t DecodeLength(std::span<const std::uint8_t, 4> header,
                                        PacketHeaderType type) noexcept;

// Throws InvalidFrameException when `length` is negative or above
// `maxBodyBytes`.
void CheckBodyLength(std::int64_t length, std::int32_t maxBodyBytes);

// Reads one frame's header and returns the announced body length, checked
// against `maxBodyBytes`; absent when the stream ends before or inside the
// header. ProtoDefault reads a varint of at most 5 bytes.
[[nodiscard]] std::optional<std::int32_t> ReadHeader(Platform::Net::IStream& stream, PacketHeaderType type,
                                                     std::int32_t maxBodyBytes);

// One whole frame: header and body in one buffer, ready for a single write.
[[nodiscard]] std::vector<std::uint8_t> MakeFrame(std::span<const std::uint8_t> body, PacketHeaderType type);

}  // namespace Framing

}  // namespace Orvex::Net
