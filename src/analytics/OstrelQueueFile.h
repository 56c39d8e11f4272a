#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/IOstrel.h"

namespace Orvex::Ostrel {

class OstrelLogger;

// The analytics client's queue file, "Ostrel.data" in the persistent data
// folder: UTF-8 text of one JSON array written by the core JSON writer, one
// object per event with, in this order, "globalParametersJson" (text),
// "type" (text), "json" (text), "apiKey" (text) and "timeCreated" (ticks).
//
// Format: this layout has no version member. Readers ignore members they do
// not know, so new members may be added without a version; a change of the
// meaning or the type of a member needs a new file name. An "hmacKey" member
// written by earlier versions is read and ignored: the file never holds the
// HMAC key, which always comes from the environment in force.
//
// Bounds: a file above MaxFileBytes is not read, and at most MaxEvents events
// are taken from it. Every event read passes the same checks as a created
// one (see OstrelEventText.h), its global parameters must be one JSON object
// and its stored API key a host label; one that fails them is skipped with a
// log.
class OstrelQueueFile {
public:
    static constexpr const char* FileName = "Ostrel.data";
    static constexpr std::size_t MaxFileBytes = 16 * 1024 * 1024;
    static constexpr std::size_t MaxEvents = 10000;

    OstrelQueueFile() = delete;

    // The file's text for `events`, in order. When the whole would pass
    // MaxFileBytes (which the reader refuses), the oldest events are left out
    // until it fits; `leftOut` (when given) receives how many.
    [[nodiscard]] static std::string Serialize(const std::vector<Event>& events,
                                               std::size_t* leftOut = nullptr);

    struct ParseResult {
        bool readable = false;      // the text is one JSON array
        std::vector<Event> events;  // the events read, in file order
        std::size_t skipped = 0;    // elements that were not events
        std::size_t leftOut = 0;    // elements past MaxEvents, not read
    };

    // Reads the file's text. The API key of an event is its "apiKey" when
    // present, else `apiKey`; the HMAC key is always `hmacKey`. Skipped
    // elements are logged through `logger` (by position, never their text).
    [[nodiscard]] static ParseResult Parse(std::string_view text, const std::string& apiKey,
                                           const std::string& hmacKey, OstrelLogger& logger);
};

}  // namespace Orvex::Ostrel
