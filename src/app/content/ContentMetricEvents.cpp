/*
 * Shortens free text to a number of characters and uses that to fill the restore event's text
 * fields.
 */
#include "app/content/ContentMetricEvents.h"

#include "core/util/Unicode.h"

namespace Corvalis::Content {

std::string CutText(const std::string& text, std::size_t maxLength) {
    std::size_t pos = 0;
    // Each decoding step moves pos past one character, so the cut never falls inside a multi-byte
    // one: "né!" cut to 2 keeps 3 bytes. A shorter text is kept whole.
    for (std::size_t count = 0; count < maxLength && pos < text.size(); ++count) {
        (void)Orvex::Core::Unicode::DecodeUtf8(text, pos);
    }
    return text.substr(0, pos);
}

ConfigurationRestoreEvent::ConfigurationRestoreEvent(std::int32_t faultyContentVersion,
                                                     std::int32_t fallbackContentVersion, bool success,
                                                     const std::optional<std::string>& tableName,
                                                     const std::optional<std::string>& reason)
    : FaultyContentVersion(std::to_string(faultyContentVersion)),
      FallbackContentVersion(std::to_string(fallbackContentVersion)),
      Success(success ? "True" : "False"),
      Reason(reason.has_value() && !reason->empty() ? CutText(*reason, MaxTextLength) : "none") {
    // Unlike an empty reason, an empty table name that is present stays an empty text.
    if (tableName.has_value()) FaultyTableName = CutText(*tableName, MaxTextLength);
}

}  // namespace Corvalis::Content
