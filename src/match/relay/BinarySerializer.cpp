/*
 * Turns relay messages into length-prefixed frames and back. Writing runs from WriteObject through
 * EncodeFrame to EncodeBody, where a BodyWriter puts down the two header bytes and then the
 * fields. Reading runs from ReadObject, which deals with the length and the side flag, to
 * DecodeBody, which checks version, type and size before a BodyReader takes the fields. The field
 * order is written out once for each direction, and the two must agree.
 */
#include "match/relay/BinarySerializer.h"

#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "match/relay/RelayMessages.h"
#include "net/transport/MessageFraming.h"
#include "platform/net/ISocket.h"
#include "platform/util/Exceptions.h"
#include "simulation/state/InputKey.h"

namespace Corvalis::Match {

namespace {

using Orvex::Net::InvalidFrameException;
using Orvex::Net::Object;
using Orvex::Net::PacketHeaderType;

// These sizes include the two header bytes: 18 is 2, plus 4 and 4 for the integers, plus 8 flag
// bytes. Writing uses them only to reserve memory, but reading demands them exactly, so a new
// field must change its size here too.
constexpr std::size_t InputKeyBodyBytes = 18;
constexpr std::size_t PingBodyBytes = 10;
constexpr std::size_t ScheduleStartBodyBytes = 2;
constexpr std::size_t EndMatchBodyBytes = 6;

// Appends fields to a body, little-endian.
class BodyWriter {
public:
    BodyWriter(BinarySerializer::MessageType type, std::size_t size) {
        bytes_.reserve(size);
        bytes_.push_back(BinarySerializer::CodecVersion);
        bytes_.push_back(static_cast<std::uint8_t>(type));
    }
    void Int(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        // The lowest byte goes first whatever the machine's own byte order: 258 is written as 02
        // 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
    // The bit pattern is carried over, not the numeric value: 1.0 is 0x3F800000 and goes out as 00
    // 00 80 3F.
    void Float(float value) { Int(std::bit_cast<std::int32_t>(value)); }
    void Bool(bool value) { bytes_.push_back(value ? 1 : 0); }
    // Moves the bytes out, so a writer is finished after one call.
    [[nodiscard]] std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads the fields of a body whose size has been checked against its type.
class BodyReader {
public:
    explicit BodyReader(std::span<const std::uint8_t> body) : body_(body) {}
    // Int and Bool do no range check of their own. The reads for a type must add up to its fixed
    // size less the header, which DecodeBody has compared with the body beforehand.
    [[nodiscard]] std::int32_t Int() {
        std::uint32_t bits = 0;
        // The byte is widened to unsigned 32 bits before the shift, so a top byte of 0x80 or more
        // does not run into the sign bit of an int.
        for (int shift = 0; shift < 32; shift += 8)
            bits |= static_cast<std::uint32_t>(body_[position_++]) << shift;
        return static_cast<std::int32_t>(bits);
    }
    [[nodiscard]] float Float() { return std::bit_cast<float>(Int()); }
    [[nodiscard]] bool Bool() {
        const std::uint8_t byte = body_[position_++];
        if (byte > 1) {
            throw InvalidFrameException("Invalid relay message: a bool byte is " + std::to_string(byte) +
                                        ", not 0 or 1.");
        }
        return byte == 1;
    }

private:
    std::span<const std::uint8_t> body_;
    // Starts behind the version and type bytes, which DecodeBody reads itself.
    std::size_t position_ = 2;
};

[[nodiscard]] std::size_t BodyBytesOf(BinarySerializer::MessageType type) {
    switch (type) {
        case BinarySerializer::MessageType::InputKey:
            return InputKeyBodyBytes;
        case BinarySerializer::MessageType::PingMessage:
            return PingBodyBytes;
        case BinarySerializer::MessageType::ScheduleStartMatchMessage:
            return ScheduleStartBodyBytes;
        case BinarySerializer::MessageType::EndMatchMessage:
            return EndMatchBodyBytes;
    }
    // The type is cast from a received byte and may match no enumerator. Zero can mark that case
    // because a real body has at least its two header bytes.
    return 0;
}

}  // namespace

std::vector<std::uint8_t> BinarySerializer::EncodeBody(const Object& message) {
    if (const auto* key = message.Get<InputKey>()) {
        BodyWriter writer(MessageType::InputKey, InputKeyBodyBytes);
        writer.Int(key->playerId);
        writer.Int(key->keyFrame);
        // This sequence is the wire order and has to match the list of flag pointers in
        // DecodeBody; swapping two entries on one side would exchange two keys without any error.
        for (bool flag : {key->JumpShot, key->ClearShot, key->DropShot, key->SmartShot, key->Right, key->Left,
                          key->Ability, key->Lock}) {
            writer.Bool(flag);
        }
        return writer.Take();
    }
    if (const auto* ping = message.Get<PingMessage>()) {
        BodyWriter writer(MessageType::PingMessage, PingBodyBytes);
        writer.Float(ping->TimeStamp);
        writer.Int(ping->PlayerId);
        return writer.Take();
    }
    if (message.Get<ScheduleStartMatchMessage>() != nullptr) {
        return BodyWriter(MessageType::ScheduleStartMatchMessage, ScheduleStartBodyBytes).Take();
    }
    if (const auto* end = message.Get<EndMatchMessage>()) {
        BodyWriter writer(MessageType::EndMatchMessage, EndMatchBodyBytes);
        writer.Int(end->WinnerPlayerId);
        return writer.Take();
    }
    throw Platform::ArgumentException("The relay cannot send an object of this type.");
}

std::vector<std::uint8_t> BinarySerializer::EncodeFrame(const Object& message) {
    const std::vector<std::uint8_t> body = EncodeBody(message);
    return Orvex::Net::Framing::MakeFrame(body, PacketHeaderType::FourBytesLittleEndian);
}

Object BinarySerializer::DecodeBody(std::span<const std::uint8_t> body) {
    // Must come first, since the checks below index bytes 0 and 1.
    if (body.size() < 2) {
        throw InvalidFrameException("Invalid relay message: a body of " + std::to_string(body.size()) +
                                    " bytes has no header.");
    }
    // The version is tested before the type because another version may give the type numbers a
    // different meaning.
    if (body[0] != CodecVersion) {
        throw InvalidFrameException("Invalid relay message: unknown codec version " +
                                    std::to_string(body[0]) + ".");
    }
    const auto type = static_cast<MessageType>(body[1]);
    const std::size_t expected = BodyBytesOf(type);
    if (expected == 0) {
        throw InvalidFrameException("Invalid relay message: unknown message type " + std::to_string(body[1]) +
                                    ".");
    }
    // Longer bodies are refused as well as shorter ones: a ping of 11 bytes fails just like one of
    // 9.
    if (body.size() != expected) {
        throw InvalidFrameException("Invalid relay message: a body of type " + std::to_string(body[1]) +
                                    " has " + std::to_string(body.size()) + " bytes, not " +
                                    std::to_string(expected) + ".");
    }
    BodyReader reader(body);
    switch (type) {
        case MessageType::InputKey: {
            InputKey key;
            key.playerId = reader.Int();
            key.keyFrame = reader.Int();
            for (bool* flag : {&key.JumpShot, &key.ClearShot, &key.DropShot, &key.SmartShot, &key.Right,
                               &key.Left, &key.Ability, &key.Lock}) {
                *flag = reader.Bool();
            }
            return Object::Make(key);
        }
        case MessageType::PingMessage: {
            PingMessage ping;
            ping.TimeStamp = reader.Float();
            ping.PlayerId = reader.Int();
            // A NaN would pass the "later than now" test in NetworkManager::OnPingReceived, as
            // comparisons with it are false, and would then stay in the running average until a
            // reset.
            if (!std::isfinite(ping.TimeStamp)) {
                throw InvalidFrameException(
                    "Invalid relay message: a ping's time stamp is not a finite number.");
            }
            return Object::Make(ping);
        }
        case MessageType::ScheduleStartMatchMessage:
            return Object::Make(ScheduleStartMatchMessage{});
        case MessageType::EndMatchMessage: {
            EndMatchMessage end;
            end.WinnerPlayerId = reader.Int();
            return Object::Make(end);
        }
    }
    return {};
}

void BinarySerializer::WriteObject(const Object& obj, Platform::Net::IStream& stream) {
    const std::vector<std::uint8_t> frame = EncodeFrame(obj);
    stream.Write(frame);
}

Object BinarySerializer::ReadObject(Platform::Net::IStream& stream) {
    std::array<std::uint8_t, 4> header{};
    if (!Orvex::Net::Framing::ReadExactly(stream, header)) return {};
    const std::int32_t length =
        Orvex::Net::Framing::DecodeLength(header, PacketHeaderType::FourBytesLittleEndian);
    // Lengths 0 and 1 are the whole message, so no body byte is read for them, not even for length
    // 1.
    if (length == 0) return Object::Make(true);
    if (length == 1) return Object::Make(false);
    // Has to precede the cast below: a negative length would turn into a huge size, and a span
    // longer than the buffer would be undefined.
    Orvex::Net::Framing::CheckBodyLength(length, MaxBodyBytes);
    std::array<std::uint8_t, MaxBodyBytes> buffer{};
    // The span covers just the received length, so DecodeBody sees that size and not the buffer's
    // 64 bytes.
    const auto body = std::span<std::uint8_t>(buffer).first(static_cast<std::size_t>(length));
    if (!Orvex::Net::Framing::ReadExactly(stream, body)) return {};
    return DecodeBody(body);
}

}  // namespace Corvalis::Match
