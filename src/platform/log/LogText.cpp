/*
 * Copies printable ASCII and writes other bytes as two hex digits: a newline becomes \x0A, and a
 * backslash becomes \x5C so it cannot pass for an escape.
 */
#include "platform/log/LogText.h"

namespace Platform {

std::string EscapedLogText(std::string_view text) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f && c != '\\') {
            escaped += c;
        } else {
            escaped += "\\x";
            escaped += Digits[u >> 4];
            escaped += Digits[u & 0xF];
        }
    }
    return escaped;
}

}  // namespace Platform
