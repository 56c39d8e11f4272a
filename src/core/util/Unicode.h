#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 helpers shared by the JSON reader and writer and the text utilities.
// Texts are UTF-8 throughout the program. A UTF-16 surrogate that has no
// partner (only an escape can produce one) is kept as its own three-byte
// sequence, so that it survives a read and a write unchanged.
namespace Orvex::Core::Unicode {

// Returned by DecodeUtf8 for a byte that does not start a well-formed sequence.
inline constexpr char32_t InvalidCodePoint = 0xFFFFFFFF;

// Decodes the code point starting at `pos` and moves `pos` past it. A byte
// that does not start a well-formed sequence yields InvalidCodePoint and
// advances by one. Three-byte encodings of surrogates are accepted.
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, std::size_t& pos) noexcept;

// Appends the UTF-8 form of `codePoint` (surrogates included).
void AppendUtf8(std::string& out, char32_t codePoint);

// The white-space test of the platform's character class: U+0009 to U+000D,
// U+0020, U+0085, U+00A0 and the Unicode space, line and paragraph separators.
[[nodiscard]] constexpr bool IsWhiteSpace(char32_t c) noexcept {
    if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Whether the text at `pos` starts with a white-space character; `length`
// receives its byte count when it does.
[[nodiscard]] bool StartsWithWhiteSpace(std::string_view text, std::size_t pos, std::size_t& length) noexcept;

}  // namespace Orvex::Core::Unicode
