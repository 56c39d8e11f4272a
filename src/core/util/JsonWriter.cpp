#include <string>
#include <string_view>

#include "core/util/Json.h"
#include "core/util/Unicode.h"

namespace Orvex::Core::Json {

namespace {

class Serializer {
public:
    std::string Take() { return std::move(builder_); }

    void AppendValue(const Value& value) {
        switch (value.GetKind()) {
            case Kind::Null:
                builder_ += "null";
                break;
            case Kind::String:
                AppendString(value.Get<std::string>());
                break;
            case Kind::Bool:
                builder_ += value.Get<bool>() ? "true" : "false";
                break;
            case Kind::List: {
                builder_ += '[';
                bool first = true;
                for (const Value& element : value.Get<Value::List>()) {
                    if (!first) builder_ += ',';
                    first = false;
                    AppendValue(element);
                }
                builder_ += ']';
                break;
            }
            case Kind::Map: {
                builder_ += '{';
                bool first = true;
                for (const auto& [key, element] : value.Get<Map>()) {
                    if (!first) builder_ += ',';
                    first = false;
                    AppendString(key);
                    builder_ += ':';
                    AppendValue(element);
                }
                builder_ += '}';
                break;
            }
            case Kind::Float:
                builder_ += RoundTripText(value.Get<float>());
                break;
            case Kind::Double:
                builder_ += RoundTripText(value.Get<double>());
                break;
            case Kind::Int32:
                builder_ += std::to_string(value.Get<std::int32_t>());
                break;
            case Kind::Int64:
                builder_ += std::to_string(value.Get<std::int64_t>());
                break;
            case Kind::UInt64:
                builder_ += std::to_string(value.Get<std::uint64_t>());
                break;
        }
    }

private:
    void AppendUnit(char32_t unit) {
        static constexpr char Hex[] = "0123456789abcdef";
        builder_ += "\\u";
        builder_ += Hex[(unit >> 12) & 0xF];
        builder_ += Hex[(unit >> 8) & 0xF];
        builder_ += Hex[(unit >> 4) & 0xF];
        builder_ += Hex[unit & 0xF];
    }

    // Escapes by UTF-16 unit: a character beyond U+FFFF is written as its two
    // surrogates; a byte that is not valid UTF-8 as U+FFFD.
    void AppendString(std::string_view text) {
        builder_ += '"';
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t runStart = pos;
            while (pos < text.size()) {
                const auto c = static_cast<unsigned char>(text[pos]);
                if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') break;
                ++pos;
            }
            builder_.append(text, runStart, pos - runStart);
            if (pos >= text.size()) break;
            const char32_t c = Unicode::DecodeUtf8(text, pos);
            switch (c) {
                case '"':
                    builder_ += "\\\"";
                    break;
                case '\\':
                    builder_ += "\\\\";
                    break;
                case 0x08:
                    builder_ += "\\b";
                    break;
                case 0x09:
                    builder_ += "\\t";
                    break;
                case 0x0A:
                    builder_ += "\\n";
                    break;
                case 0x0C:
                    builder_ += "\\f";
                    break;
                case 0x0D:
                    builder_ += "\\r";
                    break;
                case Unicode::InvalidCodePoint:
                    AppendUnit(0xFFFD);
                    break;
                default:
                    if (c >= 0x10000) {
                        AppendUnit(0xD800 + ((c - 0x10000) >> 10));
                        AppendUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
                    } else {
                        AppendUnit(c);
                    }
                    break;
            }
        }
        builder_ += '"';
    }

    std::string builder_;
};

}  // namespace

std::string Serialize(const Value& value) {
    Serializer serializer;
    serializer.AppendValue(value);
    return serializer.Take();
}

}  // namespace Orvex::Core::Json
