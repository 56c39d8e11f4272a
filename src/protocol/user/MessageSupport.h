#pragma once

#include <google/protobuf/generated_enum_reflection.h>
#include <google/protobuf/message.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// What every protocol message offers beyond the generated classes: value
// equality and hash, the texts of enumeration values, and an encoding that
// leaves a negative zero out like any other zero.
//
// All functions take any generated message (of either schema file, or of the
// lobby's). None of them locks: a message is used by one thread at a time, as
// everywhere in the protocol code.
namespace Protocol {

// Value equality. Two messages are equal when they are of the same class and
// their encodings, taken exactly as the fields hold them, are byte for byte
// the same. So: fields compare in field-number order; doubles compare by bit
// pattern (a NaN equals a NaN with the same bits, +0.0 and -0.0 differ); a
// message field that is present but empty differs from an absent one; a oneof
// member that holds its default value still counts as set; lists compare
// element by element in order; unrecognised fields take part, in the order
// they were decoded. A message always equals itself.
[[nodiscard]] bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);

// A hash consistent with Equals: equal messages always hash equally. The
// values themselves are not stable across builds and are never stored.
[[nodiscard]] std::size_t Hash(const google::protobuf::Message& message);

// Function objects for keeping messages in unordered containers by value.
struct MessageEqual {
    [[nodiscard]] bool operator()(const google::protobuf::Message& a,
                                  const google::protobuf::Message& b) const {
        return Equals(a, b);
    }
};
struct MessageHash {
    [[nodiscard]] std::size_t operator()(const google::protobuf::Message& message) const {
        return Hash(message);
    }
};

// Whether a singular double field outside a oneof, anywhere in the message
// tree, holds -0.0.
[[nodiscard]] bool HasNegativeZero(const google::protobuf::Message& message);

// Turns every -0.0 that HasNegativeZero finds into +0.0, so that the field is
// left out of the encoding as the default. Returns whether anything changed.
bool NormalizeNegativeZeros(google::protobuf::Message& message);

// The wire encoding of the message. A singular double outside a oneof that
// holds -0.0 is not written (it decodes as +0.0); the message itself is not
// changed. Every other field is written as the run time writes it.
[[nodiscard]] std::string Encode(const google::protobuf::Message& message);

// The exact number of bytes Encode produces.
[[nodiscard]] std::size_t EncodedSize(const google::protobuf::Message& message);

// Decodes one message of type T from the whole of bytes. Malformed input
// (truncated values, over-long varints, bad lengths, field number 0, invalid
// wire types) gives no message. Unrecognised fields and enumeration numbers
// are kept, never an error.
template <class T>
[[nodiscard]] std::optional<T> Decode(std::string_view bytes) {
    static_assert(std::is_base_of_v<google::protobuf::Message, T>);
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    T message;
    if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        return std::nullopt;
    }
    return message;
}

// The PascalCase name of an enumeration value: a leading copy of the
// enumeration's own name (compared without regard to case or underscores)
// is dropped unless nothing would remain, then the words between underscores
// are joined, each capitalised ("BAD_CLIENT_VERSION" gives "BadClientVersion").
// A letter after a digit starts a new word; a name that would start with a
// digit gets a leading underscore.
[[nodiscard]] std::string PascalCaseEnumValueName(std::string_view enumName, std::string_view valueName);

// The text of an enumeration number, as log lines and close messages show it:
// the PascalCase name of the value with that number, or the number's decimal
// text when the enumeration has no such value.
[[nodiscard]] std::string EnumText(const google::protobuf::EnumDescriptor& descriptor, int number);

template <class E>
requires std::is_enum_v<E>
[[nodiscard]] std::string EnumText(E value) {
    return EnumText(*google::protobuf::GetEnumDescriptor<E>(), static_cast<int>(value));
}

// The diagnostic text of a message: its proto3 JSON form (lowerCamelCase
// names, fields at their defaults left out, bytes in base64, 64-bit integers
// quoted, enumeration values by schema name or number). Unrecognised fields
// are not shown. For logs only; nothing parses it.
[[nodiscard]] std::string ToText(const google::protobuf::Message& message);

}  // namespace Protocol
