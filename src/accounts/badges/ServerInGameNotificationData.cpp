/*
 * Turns the list of lit badge kinds into JSON text and back, by member name rather than by number.
 * Reading is lenient about single entries, which are skipped and logged, but strict about the
 * document: a wrong shape gives no result, so the caller can tell it from an empty list.
 */
#include "accounts/badges/ServerInGameNotificationData.h"

#include <algorithm>

#include "core/util/Json.h"
#include "platform/log/Log.h"
#include "ui/EnumTraits.h"

namespace Orvex::InGameNotifications {

namespace {

namespace Json = Orvex::Core::Json;
using UI::InGameNotificationType;

constexpr std::size_t MaxLoggedNameBytes = 64;

// Exact, case-sensitive match, so text stored under a member's former name no longer finds its
// kind.
std::optional<InGameNotificationType> KindNamed(std::string_view name) {
    for (InGameNotificationType kind : UI::EnumTraits<InGameNotificationType>::Values) {
        if (UI::EnumMemberName(kind) == name) return kind;
    }
    return std::nullopt;
}

void LogSkipped(std::string_view what) {
    // A stored name can be nearly as long as the whole setting, so the log line takes its first 64
    // bytes at most.
    Platform::Log::Warning("[InGameNotificationsDataHandler] Skipped a stored badge that is no badge kind: " +
                           std::string(what.substr(0, MaxLoggedNameBytes)));
}

}  // namespace

bool ServerInGameNotificationData::Contains(InGameNotificationType type) const {
    return std::find(Ids.begin(), Ids.end(), type) != Ids.end();
}

std::string ServerInGameNotificationData::ToJsonText() const {
    Json::Value::List names;
    names.reserve(Ids.size());
    for (InGameNotificationType kind : Ids) names.emplace_back(UI::EnumMemberName(kind));
    return Json::Serialize(Json::Value(Json::Map{{"Ids", Json::Value(std::move(names))}}));
}

std::optional<ServerInGameNotificationData> ServerInGameNotificationData::FromStoredText(
    std::string_view text) {
    ServerInGameNotificationData data;
    // Tested before parsing because this marker is not JSON and would be refused as a format
    // error. An empty list from ToJsonText is {"Ids":[]} instead, which reads back to the same
    // result.
    if (text == EmptyServerNotifications) return data;
    // Checked ahead of the parser, so an oversized text costs no parsing: 16384 bytes are still
    // read, 16385 are not.
    if (text.size() > MaxServerNotificationsTextBytes) return std::nullopt;
    Json::Value document;
    try {
        document = Json::Deserialize(text);
    } catch (const Json::FormatException&) {
        return std::nullopt;
    }
    const Json::Map* object = document.TryGet<Json::Map>();
    if (object == nullptr) return std::nullopt;
    const Json::Value* ids = object->Find("Ids");
    if (ids == nullptr || ids->IsNull()) return data;
    const Json::Value::List* list = ids->TryGet<Json::Value::List>();
    if (list == nullptr) return std::nullopt;
    for (const Json::Value& entry : *list) {
        const std::string* name = entry.TryGet<std::string>();
        if (name == nullptr) {
            LogSkipped(Json::Serialize(entry));
            continue;
        }
        const std::optional<InGameNotificationType> kind = KindNamed(*name);
        if (!kind) {
            LogSkipped(*name);
            continue;
        }
        // With X a known kind, ["X", 7, "X"] adds X, logs 7 and drops the second X. Keeping kinds
        // unique matters to SaveServerNotificationsState, which erases a single occurrence when a
        // badge goes off.
        if (!data.Contains(*kind)) data.Ids.push_back(*kind);
    }
    return data;
}

}  // namespace Orvex::InGameNotifications
