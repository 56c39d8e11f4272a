#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Orvex::Ostrel {

// Checks on what an analytics event carries, shared by event creation and
// the queue file's reader: the intake body is built by splicing these texts,
// so only texts that keep it well formed get in.

// A non-empty type of letters, digits and underscores only.
[[nodiscard]] bool IsValidEventType(std::string_view type) noexcept;

// The type as it may appear in a log line: characters outside the event-type
// alphabet become '?', and the text is cut to 64 characters.
[[nodiscard]] std::string LoggableEventType(std::string_view type);

// True when `json` is exactly one JSON object: optional white space, an
// object the core JSON reader reads as a map, optional white space, and
// nothing else (the reader itself ignores what follows its first value).
[[nodiscard]] bool IsSingleJsonObject(std::string_view json);

// "(N events, B bytes)": what log lines say of a body or event text in place
// of the text itself.
[[nodiscard]] std::string DescribeText(std::size_t eventCount, std::size_t bytes);

}  // namespace Orvex::Ostrel
