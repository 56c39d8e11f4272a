/*
 * Forwards scheduling calls to static methods of the native module and builds the Java object that
 * describes one notification. The bridge is looked up anew for each call, whereas the application
 * context is taken once, at construction, and used only to start scheduling.
 */
#include "accounts/notifications/JavaLocalNotificationsImplementation.h"

namespace ZQNotifications::LocalNotifications {

using Platform::Java::JavaException;
using Platform::Java::JavaInterop;
using Platform::Java::JavaObjectPtr;

// Without a current activity `context` keeps its default value, and StartScheduling passes it on
// like that; it isn't fetched again later.
JavaLocalNotificationsImplementation::JavaLocalNotificationsImplementation() {
    JavaObjectPtr activity = JavaInterop::Current().CurrentActivity();
    if (activity) context = activity->Call("getApplicationContext", {});
}

void JavaLocalNotificationsImplementation::StartScheduling() {
    (void)JavaInterop::Current().CallStatic(NotificationsBindingsClass, "startScheduling", {context});
}

void JavaLocalNotificationsImplementation::EndScheduling() {
    (void)JavaInterop::Current().CallStatic(NotificationsBindingsClass, "endScheduling", {});
}

void JavaLocalNotificationsImplementation::CancelAll() {
    (void)JavaInterop::Current().CallStatic(NotificationsBindingsClass, "cancelAll", {});
}

// The Java object is completed before the native call, so a failure while building it schedules
// nothing. The delay isn't one of its fields and travels as a separate argument.
void JavaLocalNotificationsImplementation::Schedule(const Notification& notification) {
    JavaObjectPtr javaNotification = BuildJavaNotification(notification);
    (void)JavaInterop::Current().CallStatic(NotificationsBindingsClass, "schedule",
                                            {javaNotification, notification.secondsDelay});
}

// Throws instead of returning null. Fields with an "android" prefix on the C++ side go to Java
// names without it, such as `androidTitle` to "title".
JavaObjectPtr JavaLocalNotificationsImplementation::BuildJavaNotification(const Notification& notification) {
    JavaObjectPtr object = JavaInterop::Current().NewObject(NotificationDataClass, {});
    if (!object) throw JavaException(std::string("Could not create ") + NotificationDataClass);
    object->Set("notificationId", notification.notificationId);
    object->Set("messageId", notification.messageId);
    object->Set("text", notification.text);
    object->Set("payload", notification.payload);
    object->Set("soundFileName", notification.soundFileName);
    object->Set("groupName", notification.androidGroupName);
    object->Set("channelId", notification.androidChannelId);
    object->Set("title", notification.androidTitle);
    object->Set("summaryText", notification.androidSummaryText);
    // The cast fixes the type handed to the bridge as a 32-bit integer.
    object->Set("priority", static_cast<std::int32_t>(notification.androidPriority));
    object->Set("isStackable", notification.androidIsStackable);
    object->Set("isRemoteNotification", false);
    return object;
}

}  // namespace ZQNotifications::LocalNotifications
