#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "accounts/notifications/CallbackEvents.h"
#include "accounts/notifications/LaunchingNotificationsData.h"
#include "accounts/notifications/NotificationsSetup.h"
#include "platform/engine/Component.h"
#include "platform/java/IJavaBridge.h"

namespace ZQNotifications {

// Receives what the native module reports. Called on the module's threads.
class NotificationsDataReceiver {
public:
    virtual ~NotificationsDataReceiver() = default;
    virtual void OnReceivedLocalNotification(const std::string& jsonString) = 0;
    virtual void OnReceivedRemoteNotification(const std::string& jsonString) = 0;
};

// Options of the native module; none are offered on this platform.
class NotificationsOptions {
public:
    virtual ~NotificationsOptions() = default;
};

class AndroidNotificationsOptions final : public NotificationsOptions {
public:
    static constexpr const char* NotificationsOptionsBindingsClass =
        "com.orvex.zq_notifications.bindings.NotificationsOptionsBindings";
};

// The getter of the remote-notification token. No token is kept or exposed.
class RemoteTokenGetter {
public:
    virtual ~RemoteTokenGetter() = default;
};

// The token listener handed to nothing: the token it is told is ignored.
class AndroidRemoteTokenUpdateListener final : public Platform::Java::JavaProxy {
public:
    static constexpr const char* JavaInterfaceName =
        "com.orvex.zq_notifications.remote_notifications.RemoteTokenUpdateListener";
    AndroidRemoteTokenUpdateListener() : JavaProxy(JavaInterfaceName) {}
    // "onTokenUpdated"(token): ignored.
    Platform::Java::JavaValue Invoke(const std::string& methodName,
                                     const Platform::Java::JavaArgs& args) override;
};

class AndroidRemoteTokenGetter final : public RemoteTokenGetter {
public:
    AndroidRemoteTokenGetter();
    // Ignores the token.
    void OnTokenUpdated(const std::string& token) { (void)token; }

private:
    std::shared_ptr<AndroidRemoteTokenUpdateListener> listener_;
};

// The native module's data listener: forwards what the module reports to the
// receiver it holds. Registered once through SetListener.
class AndroidNotificationsDataListener final : public Platform::Java::JavaProxy {
public:
    static constexpr const char* JavaInterfaceName =
        "com.orvex.zq_notifications.service.NotificationsDataListener";
    static constexpr const char* NotificationsServiceClass =
        "com.orvex.zq_notifications.service.NotificationsService";

    explicit AndroidNotificationsDataListener(NotificationsDataReceiver* receiver)
        : JavaProxy(JavaInterfaceName), receiver_(receiver) {}

    // Static "SetListener" of NotificationsServiceClass with a new proxy
    // holding `receiver`; answers the proxy, which the receiver detaches when
    // it goes. A failure is thrown as JavaException.
    static std::shared_ptr<AndroidNotificationsDataListener> SetListener(NotificationsDataReceiver* receiver);

    // "onReceivedLocalNotification" / "onReceivedRemoteNotification"(json).
    Platform::Java::JavaValue Invoke(const std::string& methodName,
                                     const Platform::Java::JavaArgs& args) override;
    // Drops the receiver: once this returns, no report reaches it (a report
    // being forwarded meanwhile is waited for). Later reports are ignored.
    void Detach();

private:
    // Held while a report is forwarded (the receiver only queues it), so the
    // receiver cannot go in the middle of one.
    std::mutex receiverLock_;
    NotificationsDataReceiver* receiver_;
};

// The native permission listener: its handlers, added and removed without a
// lock, run on the module's thread with the answer.
class AndroidNotificationPermissionsListener final : public Platform::Java::JavaProxy {
public:
    static constexpr const char* JavaInterfaceName =
        "com.orvex.zq_notifications.permissions.NotificationsPermissionsListener";
    static constexpr const char* NotificationPermissionsClass =
        "com.orvex.zq_notifications.permissions.NotificationPermissions";
    using Handler = std::function<void(std::int32_t permissionsGranted)>;

    AndroidNotificationPermissionsListener();

    // Static "SetListener" of NotificationPermissionsClass with a new proxy
    // holding `receiver`; answers the proxy (to add or remove handlers later).
    static std::shared_ptr<AndroidNotificationPermissionsListener> SetListener(Handler receiver);

    // Adds a handler; answers its id for RemoveReceiver. Any thread.
    std::uint64_t AddReceiver(Handler handler);
    void RemoveReceiver(std::uint64_t id);

    // "onRequestPermissionResult"(int).
    Platform::Java::JavaValue Invoke(const std::string& methodName,
                                     const Platform::Java::JavaArgs& args) override;

private:
    struct Entry {
        std::uint64_t id;
        Handler handler;
    };
    using Entries = std::vector<Entry>;
    std::atomic<std::shared_ptr<const Entries>> receivers_;
    std::atomic<std::uint64_t> nextId_{1};
};

// The notifications library's entry component: registers itself with the
// native module as its data receiver when created, moves what the module
// reports onto the main thread (drained every frame) and holds the set-up,
// options and token getter. One lives from start-up on.
class NotificationsService : public Platform::Component, public NotificationsDataReceiver {
public:
    // The live service; null before it is created and once it is destroyed.
    [[nodiscard]] static NotificationsService* Instance() noexcept;

    [[nodiscard]] Setup::NotificationsSetup& GetSetup() noexcept { return setup; }
    [[nodiscard]] NotificationsOptions* Options() const noexcept { return options.get(); }
    // No token is kept: always empty.
    [[nodiscard]] std::string RemoteToken() const { return {}; }
    [[nodiscard]] static const std::vector<std::string>& ReceivedLocalNotifications() noexcept;
    [[nodiscard]] static const std::vector<std::string>& ReceivedRemoteNotifications() noexcept;

    void SetLaunchingDataListener(LaunchingNotifications::LaunchingDataListener* listener);
    void InvalidateReceivedNotificationsData();

    // The native module's reports (its threads): queued for the main thread.
    void OnReceivedLocalNotification(const std::string& jsonString) override;
    void OnReceivedRemoteNotification(const std::string& jsonString) override;

    [[nodiscard]] Utils::CallbackEvents& GetCallbackEvents() noexcept { return callbackEvents; }

protected:
    void Awake() override;
    // Drains the queue; an action that fails ends this frame's drain and is
    // thrown (the engine logs it), the rest run next frame.
    void Update() override;
    void OnDestroy() override;

private:
    Setup::NotificationsSetup setup;
    std::unique_ptr<NotificationsOptions> options;
    std::unique_ptr<RemoteTokenGetter> remoteTokenGetter;
    Utils::CallbackEvents callbackEvents;
    std::shared_ptr<AndroidNotificationsDataListener> dataListener_;
};

}  // namespace ZQNotifications
