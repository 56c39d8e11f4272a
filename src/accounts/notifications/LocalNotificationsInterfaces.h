#pragma once

#include <optional>
#include <string>
#include <vector>

#include "accounts/notifications/LocalTime.h"
#include "accounts/notifications/Notification.h"

namespace ZQNotifications::LocalNotifications {

// Hands the scheduling manager the notifications it wants scheduled.
class LocalNotificationsSchedulingDelegate {
public:
    virtual ~LocalNotificationsSchedulingDelegate() = default;
    // May be absent.
    [[nodiscard]] virtual std::optional<NotificationList> GetNotificationsSchedule() = 0;
};

// Writes a notification's user data as the JSON text of its payload.
class JSONDelegate {
public:
    virtual ~JSONDelegate() = default;
    [[nodiscard]] virtual std::string ConvertUserDataToJsonString(
        const Orvex::Core::Json::Map& userDataDict) = 0;
};

// Keeps the record of scheduled notifications across runs.
class LocalNotificationsPersistenceDelegate {
public:
    virtual ~LocalNotificationsPersistenceDelegate() = default;
    [[nodiscard]] virtual std::string LoadUserId() = 0;
    [[nodiscard]] virtual std::vector<Notification> LoadTriggeredNotifications() = 0;
    [[nodiscard]] virtual LocalDateTime LoadScheduleDate() = 0;
    virtual void ClearData() = 0;
    virtual void Save(const std::string& currentUserId,
                      const std::vector<Notification>& triggeredNotifications,
                      LocalDateTime scheduleDate) = 0;
};

// The native module's scheduling calls.
class LocalNotificationsImplementation {
public:
    virtual ~LocalNotificationsImplementation() = default;
    virtual void StartScheduling() = 0;
    virtual void EndScheduling() = 0;
    virtual void CancelAll() = 0;
    virtual void Schedule(const Notification& notification) = 0;
};

}  // namespace ZQNotifications::LocalNotifications
