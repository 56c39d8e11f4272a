#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "accounts/notifications/LocalNotificationsInterfaces.h"

namespace ZQNotifications::LocalNotifications {

// The record of what was scheduled, for whom and when, loaded from its
// persistence delegate when made and saved after every pass. A pass for
// another user empties it first; otherwise passes append. Only the
// MaxRecordedNotifications most recent entries are kept: older ones are
// dropped when a pass saves. Main thread.
class TriggeredLocalNotifications {
public:
    static constexpr std::size_t MaxRecordedNotifications = 256;

    // Keeps `persistenceDelegate` (alive as long as this) and loads the three
    // values from it.
    explicit TriggeredLocalNotifications(LocalNotificationsPersistenceDelegate& persistenceDelegate);

    [[nodiscard]] const std::string& TriggererUserId() const noexcept { return triggererUserId; }
    [[nodiscard]] const std::vector<Notification>& NotificationsList() const noexcept {
        return triggeredNotifications;
    }
    [[nodiscard]] LocalDateTime ScheduleDate() const noexcept { return scheduleDate; }

    void OnSchedulingBeginForUser(const std::string& userId);
    // False for an empty id; otherwise whether it differs from the recorded one.
    [[nodiscard]] bool ShouldClearCachedData(const std::string& currentUserId) const;
    void Clear();
    void Add(const Notification& notification);
    // Drops the oldest entries beyond the bound, then saves with the local time now.
    void OnSchedulingEnd();

private:
    LocalNotificationsPersistenceDelegate* persistenceDelegate;
    std::string triggererUserId;
    std::vector<Notification> triggeredNotifications;
    LocalDateTime scheduleDate{};
};

}  // namespace ZQNotifications::LocalNotifications
