#pragma once

#include <string>
#include <string_view>

namespace Platform {

// `text` with every byte outside printable ASCII, and the backslash, as
// \xNN: for quoting outside bytes (a damaged file's) in a log line, which
// stays valid UTF-8 and one line.
[[nodiscard]] std::string EscapedLogText(std::string_view text);

}  // namespace Platform
