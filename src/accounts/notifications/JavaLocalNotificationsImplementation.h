#pragma once

#include "accounts/notifications/LocalNotificationsInterfaces.h"
#include "platform/java/IJavaBridge.h"

namespace ZQNotifications::LocalNotifications {

// The native module's scheduling bindings: static methods of
// NotificationsBindingsClass through the process-wide Java bridge, with the
// application context fetched when made and kept. A failing call is thrown
// as Platform::Java::JavaException. Main thread.
class JavaLocalNotificationsImplementation final : public LocalNotificationsImplementation {
public:
    static constexpr const char* NotificationsBindingsClass =
        "com.orvex.zq_notifications.bindings.NotificationsBindings";
    static constexpr const char* NotificationDataClass = "com.orvex.zq_notifications.NotificationData";

    JavaLocalNotificationsImplementation();

    // "startScheduling"(context).
    void StartScheduling() override;
    // "endScheduling"().
    void EndScheduling() override;
    // "cancelAll"().
    void CancelAll() override;
    // "schedule"(native notification, secondsDelay).
    void Schedule(const Notification& notification) override;

    // The "NotificationData" object of `notification`, its fields set in order.
    [[nodiscard]] Platform::Java::JavaObjectPtr BuildJavaNotification(const Notification& notification);

private:
    Platform::Java::JavaValue context;
};

}  // namespace ZQNotifications::LocalNotifications
