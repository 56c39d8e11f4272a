/*
 * Turns queued events into the text of one JSON array and back. Serialize works from the newest
 * event to the oldest so that the size limit costs the oldest ones, while Parse walks the array
 * forwards and checks each element before building an event from it. A bad element is skipped and
 * counted without ending the read; only text that is too long or is not a JSON array leaves the
 * result unreadable.
 */
#include "analytics/OstrelQueueFile.h"

#include <cmath>
#include <limits>
#include <optional>

#include "analytics/OstrelEventText.h"
#include "analytics/OstrelLogger.h"
#include "core/util/Json.h"

namespace Orvex::Ostrel {

namespace {

namespace Json = Core::Json;

// Null both when the member is absent and when it holds something other than text, so callers need
// a single test.
const std::string* TextMember(const Json::Map& map, std::string_view key) {
    const Json::Value* value = map.Find(key);
    return value != nullptr ? value->TryGet<std::string>() : nullptr;
}

// A JSON number may have been read as any of three kinds, so each is tried in turn. A double loses
// its fraction (12.7 gives 12); NaN, infinities and values out of range give nothing, because
// casting them to an integer is undefined.
std::optional<std::int64_t> TicksMember(const Json::Map& map) {
    const Json::Value* value = map.Find("timeCreated");
    if (value == nullptr) return std::nullopt;
    if (const auto* i32 = value->TryGet<std::int32_t>()) return *i32;
    if (const auto* i64 = value->TryGet<std::int64_t>()) return *i64;
    if (const auto* f64 = value->TryGet<double>()) {
        // 2^63 as a double; anything from it up does not fit.
        constexpr double Limit = 9223372036854775808.0;
        if (std::isfinite(*f64) && *f64 >= -Limit && *f64 < Limit) return static_cast<std::int64_t>(*f64);
    }
    return std::nullopt;
}

}  // namespace

std::string OstrelQueueFile::Serialize(const std::vector<Event>& events, std::size_t* leftOut) {
    // The writer's compact array is its elements' texts joined by commas, so
    // each element is written once and the newest that fit are kept.
    std::vector<std::string> elements(events.size());
    // Starts at 2 for the brackets. Three elements of 10 bytes count 2 + 10 + 11 + 11 = 34, since
    // each one after the first taken also pays for a comma.
    std::size_t total = 2;
    std::size_t first = events.size();
    while (first > 0) {
        const Event& event = events[first - 1];
        std::string element = Json::Serialize(Json::Value(Json::Map{
            {"globalParametersJson", event.globalParametersJson},
            {"type", event.type},
            {"json", event.json},
            {"apiKey", event.apiKey},
            {"timeCreated", event.timeCreated},
        }));
        const std::size_t needed = element.size() + (first == events.size() ? 0 : 1);
        // Stops at the first event that does not fit, even if an older one is smaller, so the kept
        // events are an unbroken run up to the newest. `first` is then also the number left out.
        if (total + needed > MaxFileBytes) break;
        total += needed;
        elements[--first] = std::move(element);
    }
    if (leftOut != nullptr) *leftOut = first;
    std::string text;
    text.reserve(total);
    text += '[';
    for (std::size_t i = first; i < elements.size(); ++i) {
        if (i != first) text += ',';
        text += elements[i];
    }
    text += ']';
    return text;
}

OstrelQueueFile::ParseResult OstrelQueueFile::Parse(std::string_view text, const std::string& apiKey,
                                                    const std::string& hmacKey, OstrelLogger& logger) {
    ParseResult result;
    if (text.size() > MaxFileBytes) return result;
    Json::Value root;
    try {
        root = Json::Deserialize(text);
    } catch (const Json::FormatException&) {
        return result;
    }
    auto* list = root.TryGet<Json::Value::List>();
    if (list == nullptr) return result;
    result.readable = true;
    result.events.reserve(std::min(list->size(), MaxEvents));
    for (std::size_t index = 0; index < list->size(); ++index) {
        // Only accepted events count towards the limit. With 10005 elements of which 3 early ones
        // are skipped, the loop stops at index 10003 and leftOut is 2.
        if (result.events.size() == MaxEvents) {
            result.leftOut = list->size() - index;
            break;
        }
        const auto* map = (*list)[index].TryGet<Json::Map>();
        const std::string* globalParameters =
            map != nullptr ? TextMember(*map, "globalParametersJson") : nullptr;
        const std::string* type = map != nullptr ? TextMember(*map, "type") : nullptr;
        const std::string* json = map != nullptr ? TextMember(*map, "json") : nullptr;
        const std::optional<std::int64_t> ticks = map != nullptr ? TicksMember(*map) : std::nullopt;
        if (globalParameters == nullptr || type == nullptr || json == nullptr || !ticks ||
            !IsValidEventType(*type) || !IsSingleJsonObject(*globalParameters)) {
            logger.Error("Failed to parse event, event dictionary may be corrupted: element " +
                         std::to_string(index));
            ++result.skipped;
            continue;
        }
        // The type has passed its check by now, so it can be logged as it stands; the branch above
        // logs only the position.
        if (!IsSingleJsonObject(*json)) {
            logger.Error("Failed to create event " + *type + ". The event does not contain a JSON object");
            ++result.skipped;
            continue;
        }
        const std::string* storedApiKey = TextMember(*map, "apiKey");
        if (storedApiKey != nullptr && !IsValidApiKey(*storedApiKey)) {
            logger.Error("Failed to parse event, event dictionary may be corrupted: element " +
                         std::to_string(index));
            ++result.skipped;
            continue;
        }
        Event event;
        event.globalParametersJson = *globalParameters;
        event.type = *type;
        event.json = *json;
        event.apiKey = storedApiKey != nullptr ? *storedApiKey : apiKey;
        event.hmacKey = hmacKey;
        // The check above ensures there is a brace with nothing but white space before it: "  {}"
        // gives 2.
        event.brace = static_cast<std::int32_t>(json->find('{'));
        event.timeCreated = *ticks;
        result.events.push_back(std::move(event));
    }
    return result;
}

}  // namespace Orvex::Ostrel
