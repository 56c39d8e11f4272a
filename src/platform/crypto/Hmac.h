#pragma once

#include <string>
#include <string_view>

namespace Platform::Crypto {

// HMAC-SHA1 (RFC 2104) of `message` keyed with `key`: the 20 raw bytes.
[[nodiscard]] std::string HmacSha1(std::string_view key, std::string_view message);

}  // namespace Platform::Crypto
