/*
 * Turns bytes into Base64 text through OpenSSL's block encoder, and decodes by hand, collecting
 * six bits per character and giving out a byte whenever eight are ready.
 */
#include "platform/crypto/Base64.h"

#include <openssl/evp.h>

namespace Platform::Crypto {

std::string ToBase64(std::string_view bytes) {
    // Every started group of three bytes takes four characters: 4 bytes give 4 * ((4 + 2) / 3) =
    // 8. The encoder's closing NUL lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

namespace {

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool FromBase64(std::string_view text, std::string& bytes) {
    // Padding only at the end, at most two, and only to a multiple of four.
    std::size_t padding = 0;
    while (padding < text.size() && padding < 2 && text[text.size() - 1 - padding] == '=') ++padding;
    if (padding > 0 && text.size() % 4 != 0) return false;
    std::string_view digits = text.substr(0, text.size() - padding);
    // One digit beyond whole groups of four carries 6 bits, too few for a byte.
    if (digits.size() % 4 == 1) return false;

    std::string decoded;
    decoded.reserve(digits.size() * 3 / 4);
    unsigned accumulator = 0;
    int bits = 0;
    for (char c : digits) {
        const int value = ValueOf(c);
        if (value < 0) return false;
        // Used bits stay above the lowest `bits` and fall off the top in time; the mask below
        // ignores them.
        accumulator = (accumulator << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            decoded.push_back(static_cast<char>((accumulator >> bits) & 0xFF));
        }
    }
    // The bits left over in a last partial group must be zero.
    if (bits > 0 && (accumulator & ((1u << bits) - 1)) != 0) return false;
    bytes = std::move(decoded);
    return true;
}

}  // namespace Platform::Crypto
