#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/transport/IStreamSerializer.h"
#include "net/transport/Object.h"

namespace Corvalis::Match {

// The relay connection's framing and message codec.
//
// Frame: a 4-byte little-endian signed body length L, then L bytes of body.
// L = 0 and L = 1 with no body are the relay server's side flag (read as the
// bool true for 0, the left side, and false for 1, the right side); only the
// server sends them. Every other frame carries one message body:
//
//   byte 0  codec version (CodecVersion)
//   byte 1  message type: 1 InputKey, 2 PingMessage,
//           3 ScheduleStartMatchMessage, 4 EndMatchMessage
//   then the message's fields in order: 32-bit integers little-endian,
//   32-bit floats as IEEE-754 single precision little-endian, each bool one
//   byte 0 or 1.
//
// Body sizes are fixed per type: InputKey 18 (playerId, keyFrame, the eight
// flags JumpShot, ClearShot, DropShot, SmartShot, Right, Left, Ability,
// Lock), PingMessage 10 (TimeStamp, PlayerId), ScheduleStartMatchMessage 2,
// EndMatchMessage 6 (WinnerPlayerId). A written body is never shorter than 2
// bytes, so it cannot be mistaken for a side flag.
//
// Versioning: bump CodecVersion when a field is added, removed or changes
// its encoding; both peers then need the new version, since a reader refuses
// every version but its own (the relay only passes frames on, it never reads
// bodies).
//
// Bad input: the peer and the relay server are outside this system and
// unauthenticated. A length below 0 or above MaxBodyBytes is refused before
// anything is read or allocated for it (the body is read into a fixed buffer
// of MaxBodyBytes); an unknown version or type, a body whose size is not its
// type's, a bool byte other than 0 or 1 and a time stamp that is not a
// finite number are refused too. Each refusal throws
// Orvex::Net::InvalidFrameException, which closes the channel with its text
// as the reason.
//
// Stateless: safe to write on one thread while another reads.
class BinarySerializer final : public Orvex::Net::IStreamSerializer {
public:
    static constexpr std::uint8_t CodecVersion = 1;
    // The largest body accepted; every valid body is far smaller.
    static constexpr std::int32_t MaxBodyBytes = 64;

    enum class MessageType : std::uint8_t {
        InputKey = 1,
        PingMessage = 2,
        ScheduleStartMatchMessage = 3,
        EndMatchMessage = 4,
    };

    // Writes the frame of an InputKey, PingMessage, ScheduleStartMatchMessage
    // or EndMatchMessage as one write. Any other object (the side flag
    // included) is Platform::ArgumentException, and nothing is written.
    void WriteObject(const Orvex::Net::Object& obj, Platform::Net::IStream& stream) override;
    // The next frame's object: the side flag as a bool, or one message.
    // Empty when the stream ends before or inside the frame.
    [[nodiscard]] Orvex::Net::Object ReadObject(Platform::Net::IStream& stream) override;

    // The body of a message (without the length), as WriteObject writes it.
    [[nodiscard]] static std::vector<std::uint8_t> EncodeBody(const Orvex::Net::Object& message);
    // The whole frame: length and body.
    [[nodiscard]] static std::vector<std::uint8_t> EncodeFrame(const Orvex::Net::Object& message);
    // The message of a body; throws InvalidFrameException as ReadObject does.
    [[nodiscard]] static Orvex::Net::Object DecodeBody(std::span<const std::uint8_t> body);
};

}  // namespace Corvalis::Match
