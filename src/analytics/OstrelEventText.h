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

// True when `json` is exactly one JSON object in well-formed UTF-8: optional
// white space, an object the core JSON reader reads as a map, optional white
// space, and nothing else (the reader itself ignores what follows its first
// value). Ill-formed UTF-8 is refused because the writer would replace it,
// so the text would change on its way through the queue file.
[[nodiscard]] bool IsSingleJsonObject(std::string_view json);

// True when `apiKey` can be the first label of the intake's host name: 1 to
// 63 letters, digits and hyphens. A key read from the queue file that is not
// one is refused, so the file cannot point a send at another host.
[[nodiscard]] bool IsValidApiKey(std::string_view apiKey) noexcept;

// "(N events, B bytes)": what log lines say of a body or event text in place
// of the text itself.
[[nodiscard]] std::string DescribeText(std::size_t eventCount, std::size_t bytes);

}  // namespace Orvex::Ostrel
