/*
 * Checks event types, API keys and JSON payloads, and makes short texts fit for log messages. The
 * functions keep no state and report bad input by their result. IsSingleJsonObject goes from cheap
 * to costly: encoding, then the outer braces, then a full parse.
 */
#include "analytics/OstrelEventText.h"

#include "core/util/Json.h"
#include "core/util/Unicode.h"

namespace Orvex::Ostrel {

namespace {

constexpr std::size_t LoggableTypeLength = 64;

bool IsTypeCharacter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsJsonWhiteSpace(char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The index one past the '}' that closes the '{' at `open`, skipping texts
// in double quotes (with their escapes); npos when it is never closed.
std::size_t ObjectEnd(std::string_view json, std::size_t open) noexcept {
    // Only braces are counted; brackets and grammar are left to the parser. In {"a":"}"} the
    // quoted brace is skipped and the result is 9, the whole length.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = open; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so \" does not end the text.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string_view::npos;
}

}  // namespace

bool IsValidEventType(std::string_view type) noexcept {
    if (type.empty()) return false;
    for (char c : type) {
        if (!IsTypeCharacter(c)) return false;
    }
    return true;
}

std::string LoggableEventType(std::string_view type) {
    // Cuts by bytes, and each byte outside the allowed set becomes its own '?'. A character split
    // by the cut therefore leaves no broken UTF-8.
    std::string text(type.substr(0, LoggableTypeLength));
    for (char& c : text) {
        if (!IsTypeCharacter(c)) c = '?';
    }
    return text;
}

bool IsValidApiKey(std::string_view apiKey) noexcept {
    // The limit counts bytes. Unlike event types, keys may hold '-' but not '_'.
    if (apiKey.empty() || apiKey.size() > 63) return false;
    for (char c : apiKey) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'))
            return false;
    }
    return true;
}

bool IsSingleJsonObject(std::string_view json) {
    for (std::size_t pos = 0; pos < json.size();) {
        if (Core::Unicode::DecodeUtf8(json, pos) == Core::Unicode::InvalidCodePoint) return false;
    }
    std::size_t start = 0;
    while (start < json.size() && IsJsonWhiteSpace(json[start])) ++start;
    if (start == json.size() || json[start] != '{') return false;
    const std::size_t end = ObjectEnd(json, start);
    if (end == std::string_view::npos) return false;
    // Refuses a second value: in "{} {}" the first object ends at 2 and the '{' at 3 fails.
    for (std::size_t i = end; i < json.size(); ++i) {
        if (!IsJsonWhiteSpace(json[i])) return false;
    }
    // Balanced braces are not yet JSON: {a} gets this far and is refused by the parser.
    try {
        return Core::Json::Deserialize(json).Is<Core::Json::Map>();
    } catch (const Core::Json::FormatException&) {
        return false;
    }
}

std::string DescribeText(std::size_t eventCount, std::size_t bytes) {
    return "(" + std::to_string(eventCount) + (eventCount == 1 ? " event, " : " events, ") +
           std::to_string(bytes) + " bytes)";
}

}  // namespace Orvex::Ostrel
