#include "core/config/ValueConvertor.h"

#include <charconv>
#include <limits>

#include "core/config/FieldInfo.h"
#include "core/util/JsonNumbers.h"

namespace Orvex::Configuration {

std::string_view ValueKindName(const Core::Json::Value& value) noexcept {
    using Core::Json::Kind;
    switch (value.GetKind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "bool";
        case Kind::Int32:
            return "int32";
        case Kind::Int64:
            return "int64";
        case Kind::UInt64:
            return "uint64";
        case Kind::Float:
            return "float";
        case Kind::Double:
            return "double";
        case Kind::String:
            return "text";
        case Kind::List:
            return "list";
        case Kind::Map:
            return "object";
    }
    return "value";
}

const ValueConvertor& ValueConvertor::CreateConvertor(const FieldInfo& fi) { return fi.Convertor(); }

namespace Internal {

void ThrowStoreFailure(const Core::Json::Value& value, const std::string& fieldType) {
    if (value.IsNull()) throw InvalidCastException("Cannot store null in a field of type " + fieldType + ".");
    throw InvalidCastException("Cannot store a value of type " + std::string(ValueKindName(value)) +
                               " in a field of type " + fieldType + ".");
}

void ThrowNoValue(const std::string& targetType) {
    throw InvalidCastException("Null cannot be converted to " + targetType + ".");
}

void ThrowNotConvertible(const Core::Json::Value& value, const std::string& targetType) {
    throw InvalidCastException("A value of type " + std::string(ValueKindName(value)) +
                               " cannot be converted to " + targetType + ".");
}

std::string QuotedValueText(std::string_view text) {
    if (text.size() <= MaxQuotedValueBytes) return std::string(text);
    std::size_t cut = MaxQuotedValueBytes;
    // Back off over continuation bytes to the start of the sequence that the
    // cut would split; a run of more than three is no sequence, cut as is.
    std::size_t start = cut;
    while (start > 0 && cut - start < 3 && (static_cast<unsigned char>(text[start]) & 0xC0U) == 0x80U)
        --start;
    if ((static_cast<unsigned char>(text[start]) & 0xC0U) != 0x80U) cut = start;
    const std::size_t rest = text.size() - cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(rest) +
           (rest == 1 ? " more byte)" : " more bytes)");
}

void ThrowOverflow(const std::string& numberText, const std::string& targetType) {
    throw OverflowException("The value " + QuotedValueText(numberText) + " is outside the range of " +
                            targetType + ".");
}

void ThrowFormat(std::string_view text, const std::string& targetType) {
    throw FormatException("The text \"" + QuotedValueText(text) + "\" is not a valid " + targetType + ".");
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::optional<bool> ParseBooleanText(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    return std::nullopt;
}

std::optional<std::int64_t> ParseSignedText(std::string_view text, bool& overflow) {
    overflow = false;
    text = Trim(text);
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (!AllDigits(digits)) return std::nullopt;
    // from_chars takes a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        overflow = true;
        return std::nullopt;
    }
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::uint64_t> ParseUnsignedText(std::string_view text, bool& overflow) {
    overflow = false;
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!AllDigits(text)) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range || (negative && value != 0)) {
        overflow = true;
        return std::nullopt;
    }
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> ParseFloatText(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    return Core::Json::Internal::ParseFloat(text);
}

float ToSingle(double value) noexcept {
    constexpr double largest = static_cast<double>(std::numeric_limits<float>::max());
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}  // namespace Internal
}  // namespace Orvex::Configuration
