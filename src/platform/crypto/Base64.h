#pragma once

#include <string>
#include <string_view>

namespace Platform::Crypto {

// Standard Base64 (RFC 4648 alphabet, '=' padding) of bytes.
[[nodiscard]] std::string ToBase64(std::string_view bytes);

// The bytes of standard Base64 text, padded or not; false (and `bytes`
// untouched) for text with characters outside the alphabet, misplaced
// padding or a length no Base64 text has.
[[nodiscard]] bool FromBase64(std::string_view text, std::string& bytes);

}  // namespace Platform::Crypto
