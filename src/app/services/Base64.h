#pragma once

#include <string>

namespace Corvalis::Services {

// Standard Base64 of bytes, and back (false for text that is not Base64).
[[nodiscard]] std::string ToBase64(const std::string& bytes);
[[nodiscard]] bool FromBase64(const std::string& text, std::string& bytes);

}  // namespace Corvalis::Services
