/*
 * Keeps the scheduling record in memory and writes it out once per pass. A pass calls
 * OnSchedulingBeginForUser, then Add for its notifications, then OnSchedulingEnd; entries added
 * without that last call are not saved.
 */
#include "accounts/notifications/TriggeredLocalNotifications.h"

namespace ZQNotifications::LocalNotifications {

// In the initialisers the name means the reference parameter, which hides the pointer member.
TriggeredLocalNotifications::TriggeredLocalNotifications(
    LocalNotificationsPersistenceDelegate& persistenceDelegate)
    : persistenceDelegate(&persistenceDelegate),
      triggererUserId(persistenceDelegate.LoadUserId()),
      triggeredNotifications(persistenceDelegate.LoadTriggeredNotifications()),
      scheduleDate(persistenceDelegate.LoadScheduleDate()) {}

void TriggeredLocalNotifications::OnSchedulingBeginForUser(const std::string& userId) {
    if (ShouldClearCachedData(userId)) Clear();
    // Set after Clear, which empties the id.
    triggererUserId = userId;
}

bool TriggeredLocalNotifications::ShouldClearCachedData(const std::string& currentUserId) const {
    if (currentUserId.empty()) return false;
    return currentUserId != triggererUserId;
}

void TriggeredLocalNotifications::Clear() {
    triggererUserId.clear();
    triggeredNotifications.clear();
    persistenceDelegate->ClearData();
}

void TriggeredLocalNotifications::Add(const Notification& notification) {
    triggeredNotifications.push_back(notification);
}

void TriggeredLocalNotifications::OnSchedulingEnd() {
    if (triggeredNotifications.size() > MaxRecordedNotifications) {
        // With 300 entries this is 44, taken from the front because Add appends at the back.
        const auto drop =
            static_cast<std::ptrdiff_t>(triggeredNotifications.size() - MaxRecordedNotifications);
        triggeredNotifications.erase(triggeredNotifications.begin(), triggeredNotifications.begin() + drop);
    }
    scheduleDate = LocalNow();
    persistenceDelegate->Save(triggererUserId, triggeredNotifications, scheduleDate);
}

}  // namespace ZQNotifications::LocalNotifications
