/*
 * Compares, hashes, encodes and prints protobuf messages through reflection, without knowing their
 * classes. Two encodings exist side by side: RawEncoding keeps the fields as they are and serves
 * Equals and Hash, while Encode and EncodedSize leave out negative zeros. For the latter,
 * HasNegativeZero decides whether a copy is needed and NormalizeNegativeZeros changes that copy,
 * not the caller's message. The enumeration texts are separate and rest on the names in the
 * descriptor.
 */
#include "protocol/user/MessageSupport.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/util/json_util.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace Protocol {

namespace {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// The encoding exactly as the fields hold it (a -0.0 is written, being a
// non-zero bit pattern). Deterministic, so that equal values give equal bytes
// even where a schema has maps.
std::string RawEncoding(const Message& message) {
    std::string bytes;
    {
        // The inner scope ends both streams before bytes is returned: the coded stream gives back
        // its unused buffer when destroyed, and until then the string may be longer than the
        // encoding.
        google::protobuf::io::StringOutputStream stream(&bytes);
        google::protobuf::io::CodedOutputStream coded(&stream);
        coded.SetSerializationDeterministic(true);
        message.SerializePartialToCodedStream(&coded);
    }
    return bytes;
}

// A singular floating-point field without presence: one that the encoding
// leaves out when it holds zero.
bool IsImplicitFloatingField(const FieldDescriptor& field) {
    // Oneof members and optional fields have presence and are written even at zero, and list
    // elements are written whatever they hold, so none of them counts here.
    return !field.is_repeated() && !field.has_presence() &&
           (field.cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE ||
            field.cpp_type() == FieldDescriptor::CPPTYPE_FLOAT);
}

bool IsNegativeZero(const Message& message, const Reflection& reflection, const FieldDescriptor& field) {
    const double value = field.cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE
                             ? reflection.GetDouble(message, &field)
                             : static_cast<double>(reflection.GetFloat(message, &field));
    // -0.0 == 0.0 is true, so only the sign bit tells the two apart.
    return value == 0.0 && std::signbit(value);
}

std::vector<const FieldDescriptor*> SetFields(const Message& message) {
    std::vector<const FieldDescriptor*> fields;
    // ListFields gives only fields that are set, so the walks below do not step into an absent
    // message, which MutableMessage would create.
    message.GetReflection()->ListFields(message, &fields);
    return fields;
}

}  // namespace

bool Equals(const Message& a, const Message& b) {
    if (&a == &b) {
        return true;
    }
    // The class is checked beside the descriptor because a dynamic message can share the
    // descriptor of a generated one.
    if (a.GetDescriptor() != b.GetDescriptor() || typeid(a) != typeid(b)) {
        return false;
    }
    // Different sizes already prove a difference and save building both strings.
    if (a.ByteSizeLong() != b.ByteSizeLong()) {
        return false;
    }
    return RawEncoding(a) == RawEncoding(b);
}

// Uses the same bytes that Equals compares, which is what keeps equal messages hashing alike.
std::size_t Hash(const Message& message) { return std::hash<std::string>{}(RawEncoding(message)); }

bool HasNegativeZero(const Message& message) {
    const Reflection& reflection = *message.GetReflection();
    for (const FieldDescriptor* field : SetFields(message)) {
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                const int count = reflection.FieldSize(message, field);
                for (int i = 0; i < count; ++i) {
                    if (HasNegativeZero(reflection.GetRepeatedMessage(message, field, i))) {
                        return true;
                    }
                }
            } else if (HasNegativeZero(reflection.GetMessage(message, field))) {
                return true;
            }
        } else if (IsImplicitFloatingField(*field) && IsNegativeZero(message, reflection, *field)) {
            return true;
        }
    }
    return false;
}

bool NormalizeNegativeZeros(Message& message) {
    const Reflection& reflection = *message.GetReflection();
    bool changed = false;
    for (const FieldDescriptor* field : SetFields(message)) {
        if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
            if (field->is_repeated()) {
                const int count = reflection.FieldSize(message, field);
                for (int i = 0; i < count; ++i) {
                    // |= does not short-circuit, so messages after the first changed one are still
                    // normalised.
                    changed |= NormalizeNegativeZeros(*reflection.MutableRepeatedMessage(&message, field, i));
                }
            } else {
                changed |= NormalizeNegativeZeros(*reflection.MutableMessage(&message, field));
            }
        } else if (IsImplicitFloatingField(*field) && IsNegativeZero(message, reflection, *field)) {
            if (field->cpp_type() == FieldDescriptor::CPPTYPE_DOUBLE) {
                reflection.SetDouble(&message, field, 0.0);
            } else {
                reflection.SetFloat(&message, field, 0.0F);
            }
            changed = true;
        }
    }
    return changed;
}

std::string Encode(const Message& message) {
    if (!HasNegativeZero(message)) {
        return message.SerializePartialAsString();
    }
    // New gives an empty message of the same concrete class, owned here. The common case above
    // avoids this copy.
    std::unique_ptr<Message> normalized(message.New());
    normalized->CopyFrom(message);
    NormalizeNegativeZeros(*normalized);
    return normalized->SerializePartialAsString();
}

std::size_t EncodedSize(const Message& message) {
    if (!HasNegativeZero(message)) {
        return message.ByteSizeLong();
    }
    // Measures the same normalised copy that Encode would write; the original's size would include
    // the fields Encode leaves out.
    std::unique_ptr<Message> normalized(message.New());
    normalized->CopyFrom(message);
    NormalizeNegativeZeros(*normalized);
    return normalized->ByteSizeLong();
}

std::string PascalCaseEnumValueName(std::string_view enumName, std::string_view valueName) {
    const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    const auto isAlnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    const auto isLower = [](char c) { return std::islower(static_cast<unsigned char>(c)) != 0; };

    // Drop a leading copy of the enumeration's name ("USER_PLATFORM_IOS" of
    // UserPlatform gives "IOS"), unless nothing would be left.
    std::string_view words = valueName;
    std::size_t at = 0;
    bool prefixMatches = true;
    // With UserPlatform and USER_PLATFORM_IOS the letters match up to index 13; the underscore
    // there is passed and words starts at 14, "IOS". A value that equals the enumeration's whole
    // name leaves nothing, so words stays the full value name.
    for (const char c : enumName) {
        if (c == '_') {
            continue;
        }
        while (at < valueName.size() && valueName[at] == '_') {
            ++at;
        }
        if (at >= valueName.size() || lower(valueName[at]) != lower(c)) {
            prefixMatches = false;
            break;
        }
        ++at;
    }
    if (prefixMatches) {
        while (at < valueName.size() && valueName[at] == '_') {
            ++at;
        }
        if (at < valueName.size()) {
            words = valueName.substr(at);
        }
    }

    std::string result;
    result.reserve(words.size() + 1);
    char previous = '_';
    for (const char c : words) {
        if (!isAlnum(c)) {
            previous = c;
            continue;
        }
        // previous holds the source character, not the one written, so the case is judged as the
        // schema spells it: IOS gives Ios, V2BETA gives V2Beta, and fooBar keeps its inner capital
        // as FooBar.
        if (!isAlnum(previous) || isDigit(previous)) {
            result += upper(c);
        } else if (isLower(previous)) {
            result += c;
        } else {
            result += lower(c);
        }
        previous = c;
    }
    // "4K" becomes "_4K"; the extra character in the reserve above leaves room for this
    // underscore.
    if (!result.empty() && isDigit(result.front())) {
        result.insert(result.begin(), '_');
    }
    return result;
}

std::string EnumText(const google::protobuf::EnumDescriptor& descriptor, int number) {
    const google::protobuf::EnumValueDescriptor* value = descriptor.FindValueByNumber(number);
    if (value == nullptr) {
        return std::to_string(number);
    }
    return PascalCaseEnumValueName(descriptor.name(), value->name());
}

std::string ToText(const Message& message) {
    std::string text;
    const auto status = google::protobuf::util::MessageToJsonString(message, &text);
    if (!status.ok()) {
        // A message that cannot be put into JSON gives the status text in angle brackets, so a log
        // line still shows why.
        return "<" + status.ToString() + ">";
    }
    return text;
}

}  // namespace Protocol
