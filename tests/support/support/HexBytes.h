#pragma once

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ProtocolTest {

// Bytes from hexadecimal text ("0A 08 01"); blanks are ignored.
inline std::string Hex(std::string_view text) {
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        throw std::invalid_argument("not a hexadecimal digit");
    };
    std::string bytes;
    int high = -1;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            continue;
        }
        if (high < 0) {
            high = nibble(c);
        } else {
            bytes += static_cast<char>((high << 4) | nibble(c));
            high = -1;
        }
    }
    if (high >= 0) {
        throw std::invalid_argument("odd number of hexadecimal digits");
    }
    return bytes;
}

// Hexadecimal text of bytes, upper case, one blank between bytes: what test
// failures print, so that a mismatch reads like the expected value.
inline std::string ToHex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty()) {
            text += ' ';
        }
        text += Digits[byte >> 4];
        text += Digits[byte & 0x0F];
    }
    return text;
}

}  // namespace ProtocolTest
