#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ZQNotifications {
class AndroidNotificationsDataListener;
class NotificationsDataReceiver;
}  // namespace ZQNotifications

namespace ZQNotifications::LaunchingNotifications {

// Told when notifications were received; reads their texts through
// NotificationsService::ReceivedLocalNotifications / ReceivedRemoteNotifications.
class LaunchingDataListener {
public:
    virtual ~LaunchingDataListener() = default;
    virtual void OnLocalNotificationReceived() = 0;
    virtual void OnRemoteNotificationReceived() = 0;
};

// The texts of the notifications received (those that launched the
// application among them), kept until invalidated, and the listener told of
// them. A notification received before any listener is set is told once to
// the first listener set. Main thread only.
class LaunchingNotificationsData {
public:
    LaunchingNotificationsData() = delete;

    [[nodiscard]] static const std::vector<std::string>& ReceivedLocalNotifications() noexcept;
    [[nodiscard]] static const std::vector<std::string>& ReceivedRemoteNotifications() noexcept;
    [[nodiscard]] static bool ShouldNotifyAsSoonAsLaunchingDataListenerIsSet() noexcept;

    static void OnLocalNotificationReceived(std::string json);
    static void OnRemoteNotificationReceived(std::string json);
    // Holds `listener` (null: none); when notifications came while none was
    // held, tells it of the local ones, then of the remote ones (each only
    // when its list is not empty).
    static void SetListener(LaunchingDataListener* listener);
    // Empties both lists.
    static void Invalidate();
    // Registers `receiver` with the native module, as
    // AndroidNotificationsDataListener::SetListener does; answers the proxy.
    static std::shared_ptr<AndroidNotificationsDataListener> SetUp(NotificationsDataReceiver* receiver);
    // Back to the start: no texts, no listener, nothing owed (a new engine, a test).
    static void Reset();
};

}  // namespace ZQNotifications::LaunchingNotifications
