/*
 * Converts a notification to a JSON object and back. Both directions spell the same member names,
 * so a rename must be made in both or the field silently falls back to its default when read.
 * Reading goes through small helpers that write to their target only when the member is found with
 * a usable type, which is how the defaults of a fresh notification survive malformed input.
 */
#include "accounts/notifications/Notification.h"

#include <limits>

namespace ZQNotifications::LocalNotifications {

namespace Json = Orvex::Core::Json;

namespace {

void ReadText(const Json::Map& map, const char* key, std::string& into) {
    if (const Json::Value* value = map.Find(key)) {
        if (const auto* text = value->TryGet<std::string>()) into = *text;
    }
}

void ReadBool(const Json::Map& map, const char* key, bool& into) {
    if (const Json::Value* value = map.Find(key)) {
        if (const auto* flag = value->TryGet<bool>()) into = *flag;
    }
}

// An integer member within [min, max]; anything else keeps the default.
template <class T>
void ReadInteger(const Json::Map& map, const char* key, T& into) {
    const Json::Value* value = map.Find(key);
    if (value == nullptr) return;
    // The value may be held as a 32-bit or a 64-bit integer, so both are tried and widened to 64
    // bits before the range check.
    std::int64_t number = 0;
    if (const auto* i32 = value->TryGet<std::int32_t>())
        number = *i32;
    else if (const auto* i64 = value->TryGet<std::int64_t>())
        number = *i64;
    else
        return;
    // Checked before the cast, which would otherwise change the value: -1 for the unsigned
    // iosRepeatInterval or 3000000000 for secondsDelay is dropped. The bounds fit std::int64_t for
    // the 32-bit types used here; the maximum of a std::uint64_t would become -1 and reject every
    // number.
    if (number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        number > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        return;
    into = static_cast<T>(number);
}

}  // namespace

Json::Value Notification::ToJson() const {
    Json::Map map;
    map.Set("secondsDelay", secondsDelay);
    map.Set("notificationId", notificationId);
    map.Set("messageId", messageId);
    map.Set("text", text);
    map.Set("soundFileName", soundFileName);
    // Absent data is written as null, which FromJson does not accept as a map, so it reads back as
    // absent.
    map.Set("userData", userData ? Json::Value(*userData) : Json::Value());
    map.Set("payload", payload);
    map.Set("iosCategory", iosCategory);
    map.Set("iosRepeatInterval", iosRepeatInterval);
    map.Set("iosThreadIdentifier", iosThreadIdentifier);
    map.Set("iosAttachmentId", iosAttachmentId);
    map.Set("androidGroupName", androidGroupName);
    map.Set("androidChannelId", androidChannelId);
    map.Set("androidTitle", androidTitle);
    map.Set("androidSummaryText", androidSummaryText);
    map.Set("androidIsStackable", androidIsStackable);
    map.Set("androidPriority", static_cast<std::int32_t>(androidPriority));
    map.Set("applySafeTimespan", applySafeTimespan);
    return Json::Value(std::move(map));
}

Notification Notification::FromJson(const Json::Value& value) {
    Notification notification;
    const auto* map = value.TryGet<Json::Map>();
    if (map == nullptr) return notification;
    ReadInteger(*map, "secondsDelay", notification.secondsDelay);
    ReadInteger(*map, "notificationId", notification.notificationId);
    ReadText(*map, "messageId", notification.messageId);
    ReadText(*map, "text", notification.text);
    ReadText(*map, "soundFileName", notification.soundFileName);
    if (const Json::Value* userData = map->Find("userData")) {
        if (const auto* data = userData->TryGet<Json::Map>()) notification.userData = *data;
    }
    ReadText(*map, "payload", notification.payload);
    ReadText(*map, "iosCategory", notification.iosCategory);
    ReadInteger(*map, "iosRepeatInterval", notification.iosRepeatInterval);
    ReadText(*map, "iosThreadIdentifier", notification.iosThreadIdentifier);
    ReadText(*map, "iosAttachmentId", notification.iosAttachmentId);
    ReadText(*map, "androidGroupName", notification.androidGroupName);
    ReadText(*map, "androidChannelId", notification.androidChannelId);
    ReadText(*map, "androidTitle", notification.androidTitle);
    ReadText(*map, "androidSummaryText", notification.androidSummaryText);
    ReadBool(*map, "androidIsStackable", notification.androidIsStackable);
    // Read as a plain integer first, so that a number outside the enum's -2 to 2 never becomes a
    // priority: 5 leaves Default in place.
    std::int32_t priority = 0;
    ReadInteger(*map, "androidPriority", priority);
    if (priority >= -2 && priority <= 2)
        notification.androidPriority = static_cast<NotificationPriorityAndroid>(priority);
    ReadBool(*map, "applySafeTimespan", notification.applySafeTimespan);
    return notification;
}

}  // namespace ZQNotifications::LocalNotifications
