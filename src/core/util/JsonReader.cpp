#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Json.h"
#include "core/util/JsonNumbers.h"
#include "core/util/Unicode.h"
#include "platform/log/Log.h"

namespace Orvex::Core::Json {

namespace {

// Thrown inside the parser when the nesting cap is hit; caught by Deserialize.
struct DepthExceeded {};

// The reader. Positions are byte offsets into UTF-8 text; "one character" is
// one code point, except that a character beyond U+FFFF counts as two UTF-16
// units where the grammar consumes a single unit (see ConsumeOneCharacter).
class Parser {
public:
    explicit Parser(std::string_view json) : text_(json) {}

    Value ParseValue() { return ParseByToken(NextToken()); }

private:
    enum class TOKEN {
        NONE = 0,
        CURLY_OPEN = 1,
        CURLY_CLOSE = 2,
        SQUARED_OPEN = 3,
        SQUARED_CLOSE = 4,
        COLON = 5,
        COMMA = 6,
        STRING = 7,
        NUMBER = 8,
        TRUE = 9,
        FALSE = 10,
        NULL_ = 11,
    };

    [[nodiscard]] bool AtEnd() const noexcept { return pos_ >= text_.size(); }

    // Byte classes of the token scan: ordinary, ASCII white space, one of the
    // seven word-break characters, or the lead byte of a character that may be
    // Unicode white space (C2, E1, E2, E3).
    enum ByteClass : unsigned char { Ordinary, Space, Break, MaybeSpace };
    static constexpr auto ByteClasses = [] {
        std::array<ByteClass, 256> classes{};
        for (int c : {' ', '\t', '\n', '\v', '\f', '\r'}) classes[static_cast<unsigned char>(c)] = Space;
        for (int c : {'{', '}', '[', ']', ',', ':', '"'}) classes[static_cast<unsigned char>(c)] = Break;
        for (int c : {0xC2, 0xE1, 0xE2, 0xE3}) classes[static_cast<unsigned char>(c)] = MaybeSpace;
        return classes;
    }();
    [[nodiscard]] ByteClass ClassAt(std::size_t pos) const {
        return ByteClasses[static_cast<unsigned char>(text_[pos])];
    }

    void SkipWhiteSpace() {
        while (!AtEnd()) {
            const ByteClass type = ClassAt(pos_);
            if (type == Space) {
                ++pos_;
                continue;
            }
            std::size_t length = 0;
            if (type != MaybeSpace || !Unicode::StartsWithWhiteSpace(text_, pos_, length)) return;
            pos_ += length;
        }
    }

    [[nodiscard]] bool AtWordBreak() const {
        const ByteClass type = ClassAt(pos_);
        if (type == Ordinary) return false;
        if (type != MaybeSpace) return true;
        std::size_t length = 0;
        return Unicode::StartsWithWhiteSpace(text_, pos_, length);
    }

    std::string_view NextWord() {
        const std::size_t start = pos_;
        while (!AtEnd() && !AtWordBreak()) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    TOKEN NextToken() {
        SkipWhiteSpace();
        if (AtEnd()) return TOKEN::NONE;
        switch (text_[pos_]) {
            case '{':
                return TOKEN::CURLY_OPEN;
            case '}':
                ++pos_;
                return TOKEN::CURLY_CLOSE;
            case '[':
                return TOKEN::SQUARED_OPEN;
            case ']':
                ++pos_;
                return TOKEN::SQUARED_CLOSE;
            case ',':
                ++pos_;
                return TOKEN::COMMA;
            case '"':
                return TOKEN::STRING;
            case ':':
                return TOKEN::COLON;
            case '-':
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                return TOKEN::NUMBER;
            default:
                break;
        }
        const std::string_view word = NextWord();
        if (word == "false") return TOKEN::FALSE;
        if (word == "true") return TOKEN::TRUE;
        if (word == "null") return TOKEN::NULL_;
        return TOKEN::NONE;
    }

    Value ParseByToken(TOKEN token) {
        switch (token) {
            case TOKEN::STRING:
                return Value(ParseString());
            case TOKEN::NUMBER:
                return ParseNumber();
            case TOKEN::CURLY_OPEN:
                return ParseObject();
            case TOKEN::SQUARED_OPEN:
                return ParseArray();
            case TOKEN::TRUE:
                return Value(true);
            case TOKEN::FALSE:
                return Value(false);
            default:
                return Value();
        }
    }

    void Enter() {
        if (++depth_ > MaxDepth) throw DepthExceeded{};
    }

    // Rows of a table tend to have the same shape: a container starts with
    // room for as many elements as the last one read at the same depth.
    std::size_t SizeHint() const {
        return depth_ < static_cast<int>(lastSize_.size()) ? lastSize_[depth_] : 0;
    }
    void RememberSize(std::size_t size) {
        if (depth_ >= static_cast<int>(lastSize_.size()))
            lastSize_.resize(static_cast<std::size_t>(depth_) + 1, 0);
        lastSize_[depth_] = static_cast<std::uint32_t>(size);
    }

    Value ParseObject() {
        Enter();
        ++pos_;  // the opening brace
        Map map;
        map.Reserve(SizeHint());
        for (;;) {
            const TOKEN token = NextToken();
            if (token == TOKEN::COMMA) continue;
            if (token == TOKEN::NONE) return Leave(Value());
            if (token == TOKEN::CURLY_CLOSE) {
                RememberSize(map.Size());
                return Leave(Value(std::move(map)));
            }
            std::string name = ParseString();
            if (NextToken() != TOKEN::COLON) return Leave(Value());
            ++pos_;  // the colon
            Value value = ParseValue();
            map.Set(std::move(name), std::move(value));
        }
    }

    Value ParseArray() {
        Enter();
        ++pos_;  // the opening bracket
        Value::List list;
        list.reserve(SizeHint());
        for (;;) {
            const TOKEN token = NextToken();
            if (token == TOKEN::COMMA) continue;
            if (token == TOKEN::NONE) return Leave(Value());
            if (token == TOKEN::SQUARED_CLOSE) {
                RememberSize(list.size());
                return Leave(Value(std::move(list)));
            }
            // A colon cannot start a value and is not consumed by the token
            // scan: the array is malformed.
            if (token == TOKEN::COLON) return Leave(Value());
            list.push_back(ParseByToken(token));
        }
    }

    Value Leave(Value value) {
        --depth_;
        return value;
    }

    // Consumes the character at the position as the grammar's one character.
    // A character beyond U+FFFF is two UTF-16 units: only the first is
    // consumed, and the second (a lone low surrogate) is returned so that the
    // caller can keep it.
    char32_t ConsumeOneCharacter() {
        const char32_t c = Unicode::DecodeUtf8(text_, pos_);
        if (c != Unicode::InvalidCodePoint && c >= 0x10000) return 0xDC00 + ((c - 0x10000) & 0x3FF);
        return 0;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Collects UTF-16 units from \u escapes: a high surrogate waits for a low
    // one so that an escaped pair becomes one character.
    struct Text {
        std::string bytes;
        char32_t pendingHigh = 0;

        void Flush() {
            if (pendingHigh != 0) Unicode::AppendUtf8(bytes, std::exchange(pendingHigh, 0));
        }
        void AppendUnit(char32_t unit) {
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                Flush();
                pendingHigh = unit;
            } else if (unit >= 0xDC00 && unit <= 0xDFFF && pendingHigh != 0) {
                Unicode::AppendUtf8(bytes, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
                pendingHigh = 0;
            } else {
                Flush();
                Unicode::AppendUtf8(bytes, unit);
            }
        }
        void AppendRaw(std::string_view raw) {
            Flush();
            bytes.append(raw);
        }
    };

    std::string ParseString() {
        Text text;
        // The opening quote, or whatever character stands in its place.
        if (!AtEnd()) {
            if (const char32_t rest = ConsumeOneCharacter()) text.AppendUnit(rest);
        }
        for (;;) {
            const std::size_t runStart = pos_;
            const std::size_t stop = text_.find_first_of("\"\\", pos_);
            pos_ = stop == std::string_view::npos ? text_.size() : stop;
            if (pos_ > runStart) text.AppendRaw(text_.substr(runStart, pos_ - runStart));
            if (AtEnd()) break;
            if (text_[pos_++] == '"') break;
            if (AtEnd()) break;
            const char escape = text_[pos_];
            switch (escape) {
                case '"':
                case '\\':
                case '/':
                    ++pos_;
                    text.AppendUnit(static_cast<char32_t>(escape));
                    break;
                case 'b':
                    ++pos_;
                    text.AppendUnit(0x08);
                    break;
                case 'f':
                    ++pos_;
                    text.AppendUnit(0x0C);
                    break;
                case 'n':
                    ++pos_;
                    text.AppendUnit(0x0A);
                    break;
                case 'r':
                    ++pos_;
                    text.AppendUnit(0x0D);
                    break;
                case 't':
                    ++pos_;
                    text.AppendUnit(0x09);
                    break;
                case 'u': {
                    ++pos_;
                    if (text_.size() - pos_ < 4)
                        throw FormatException("The \\u escape is cut short by the end of the text.");
                    char32_t unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        const int digit = HexDigit(text_[pos_ + static_cast<std::size_t>(i)]);
                        if (digit < 0) {
                            throw FormatException("The \\u escape \"" + std::string(text_.substr(pos_, 4)) +
                                                  "\" is not a hexadecimal number.");
                        }
                        unit = unit * 16 + static_cast<char32_t>(digit);
                    }
                    pos_ += 4;
                    text.AppendUnit(unit);
                    break;
                }
                default:
                    // An unknown escape is dropped with its backslash.
                    if (const char32_t rest = ConsumeOneCharacter()) text.AppendUnit(rest);
                    break;
            }
        }
        text.Flush();
        return std::move(text.bytes);
    }

    Value ParseNumber() { return Internal::ParseNumberText(NextWord()); }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::vector<std::uint32_t> lastSize_;
};

}  // namespace

Value Deserialize(std::string_view json) {
    if (json.empty()) return Value();
    Parser parser(json);
    try {
        return parser.ParseValue();
    } catch (const DepthExceeded&) {
        Platform::Log::Error("[Json] The document nests arrays and objects deeper than " +
                             std::to_string(MaxDepth) + " levels; nothing was read.");
        return Value();
    }
}

}  // namespace Orvex::Core::Json
