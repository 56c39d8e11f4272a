#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/util/Json.h"

namespace ZQNotifications::LocalNotifications {

enum class NotificationPriorityAndroid : std::int32_t {
    Min = -2,
    Low = -1,
    Default = 0,
    High = 1,
    Max = 2,
};

// One local notification. Its fields (by these names) are also its stored
// form in the record of scheduled notifications (ToJson / FromJson).
struct Notification {
    // Seconds from now until it fires.
    std::int32_t secondsDelay = 0;
    // The native notification id.
    std::int32_t notificationId = 0;
    // The message's configuration id.
    std::string messageId;
    std::string text;
    std::string soundFileName;
    // Extra data for the payload; may be absent.
    std::optional<Orvex::Core::Json::Map> userData;
    // The JSON text handed to the native module with the notification.
    std::string payload;
    // The other phone platform's fields.
    std::string iosCategory;
    std::uint32_t iosRepeatInterval = 0;
    std::string iosThreadIdentifier;
    std::string iosAttachmentId;
    std::string androidGroupName;
    std::string androidChannelId;
    std::string androidTitle;
    std::string androidSummaryText;
    bool androidIsStackable = false;
    NotificationPriorityAndroid androidPriority = NotificationPriorityAndroid::Default;
    // Moved out of the night's quiet hours before it is scheduled.
    bool applySafeTimespan = false;

    bool operator==(const Notification&) const = default;

    // The stored form: a JSON object with one member per field, in field order
    // (userData null when absent, the priority as its number).
    [[nodiscard]] Orvex::Core::Json::Value ToJson() const;
    // Reads the stored form; members missing or of another type keep their
    // defaults. Never throws for a malformed value.
    [[nodiscard]] static Notification FromJson(const Orvex::Core::Json::Value& value);
};

// The schedule a delegate hands over: the entries are the delegate's own
// (changed in place when scheduled); a null entry is skipped.
using NotificationList = std::vector<std::shared_ptr<Notification>>;

}  // namespace ZQNotifications::LocalNotifications
