/*
 * Carries reports from the native module's threads to the main thread. The data listener checks
 * the method name and passes the JSON text to its receiver; the service queues it, and Update
 * later hands it to LaunchingNotificationsData. Permission answers skip that queue: their handlers
 * run directly on the calling thread. Awake registers the data listener, and OnDestroy has to
 * detach it because the listener holds only a raw pointer to the service.
 */
#include "accounts/notifications/NotificationsService.h"

#include <utility>

namespace ZQNotifications {

using Platform::Java::As;
using Platform::Java::JavaArgs;
using Platform::Java::JavaException;
using Platform::Java::JavaInterop;
using Platform::Java::JavaValue;

namespace {

// Not owned: Awake points it at the service and OnDestroy clears it.
NotificationsService* instance = nullptr;

// The first argument as text. An empty value (std::monostate) reads as an empty text, while a call
// with no argument at all throws.
std::string TextArg(const JavaArgs& args) {
    if (args.empty()) throw JavaException("Missing argument of a listener method");
    if (std::holds_alternative<std::monostate>(args[0])) return {};
    return As<std::string>(args[0]);
}

}  // namespace

// ---- remote token ----------------------------------------------------------------

JavaValue AndroidRemoteTokenUpdateListener::Invoke(const std::string& methodName, const JavaArgs& args) {
    (void)args;
    if (methodName != "onTokenUpdated")
        throw JavaException("No method " + methodName + " in " + JavaInterface());
    return {};
}

AndroidRemoteTokenGetter::AndroidRemoteTokenGetter()
    : listener_(std::make_shared<AndroidRemoteTokenUpdateListener>()) {}

// ---- data listener ---------------------------------------------------------------

std::shared_ptr<AndroidNotificationsDataListener> AndroidNotificationsDataListener::SetListener(
    NotificationsDataReceiver* receiver) {
    // The receiver is in place before the proxy is registered, so a report that arrives during the
    // registration already reaches it.
    auto proxy = std::make_shared<AndroidNotificationsDataListener>(receiver);
    (void)JavaInterop::Current().CallStatic(NotificationsServiceClass, "SetListener",
                                            {Platform::Java::JavaProxyPtr(proxy)});
    return proxy;
}

JavaValue AndroidNotificationsDataListener::Invoke(const std::string& methodName, const JavaArgs& args) {
    const bool local = methodName == "onReceivedLocalNotification";
    if (!local && methodName != "onReceivedRemoteNotification")
        throw JavaException("No method " + methodName + " in " + JavaInterface());
    const std::string json = TextArg(args);
    // The lock stays held through the receiver's call, so a receiver must not call Detach from
    // inside a report: std::mutex is not recursive.
    std::lock_guard lock(receiverLock_);
    if (receiver_ == nullptr) return {};
    if (local)
        receiver_->OnReceivedLocalNotification(json);
    else
        receiver_->OnReceivedRemoteNotification(json);
    return {};
}

void AndroidNotificationsDataListener::Detach() {
    std::lock_guard lock(receiverLock_);
    receiver_ = nullptr;
}

// ---- permission listener ---------------------------------------------------------

AndroidNotificationPermissionsListener::AndroidNotificationPermissionsListener()
    : JavaProxy(JavaInterfaceName), receivers_(std::make_shared<const Entries>()) {}

std::shared_ptr<AndroidNotificationPermissionsListener> AndroidNotificationPermissionsListener::SetListener(
    Handler receiver) {
    auto proxy = std::make_shared<AndroidNotificationPermissionsListener>();
    // Added before the registration, so that the first answer cannot miss it. An empty receiver
    // gives a proxy without handlers.
    if (receiver) (void)proxy->AddReceiver(std::move(receiver));
    (void)JavaInterop::Current().CallStatic(NotificationPermissionsClass, "SetListener",
                                            {Platform::Java::JavaProxyPtr(proxy)});
    return proxy;
}

// Publishes a changed copy of the list and leaves the shared one untouched, so an Invoke walking
// the old list on another thread is not disturbed.
std::uint64_t AndroidNotificationPermissionsListener::AddReceiver(Handler handler) {
    const std::uint64_t id = nextId_.fetch_add(1);
    // An empty handler uses up an id but is not stored, since calling it in Invoke would throw;
    // removing that id later does nothing.
    if (!handler) return id;
    std::shared_ptr<const Entries> current = receivers_.load();
    for (;;) {
        auto next = std::make_shared<Entries>(*current);
        // The handler is copied, not moved, because a lost exchange builds the list again and
        // needs it once more.
        next->push_back(Entry{id, handler});
        // When another thread published first, the exchange fails and loads that thread's list
        // into `current`; the next round copies it, so neither change is lost. The weak form may
        // also fail without a rival, which the loop absorbs.
        if (receivers_.compare_exchange_weak(current, std::shared_ptr<const Entries>(std::move(next))))
            return id;
    }
}

void AndroidNotificationPermissionsListener::RemoveReceiver(std::uint64_t id) {
    std::shared_ptr<const Entries> current = receivers_.load();
    for (;;) {
        auto next = std::make_shared<Entries>();
        for (const Entry& entry : *current)
            if (entry.id != id) next->push_back(entry);
        // Nothing was filtered out, so the id is unknown or already removed and there is no new
        // list to publish.
        if (next->size() == current->size()) return;
        if (receivers_.compare_exchange_weak(current, std::shared_ptr<const Entries>(std::move(next))))
            return;
    }
}

JavaValue AndroidNotificationPermissionsListener::Invoke(const std::string& methodName,
                                                         const JavaArgs& args) {
    if (methodName != "onRequestPermissionResult")
        throw JavaException("No method " + methodName + " in " + JavaInterface());
    if (args.empty()) throw JavaException("Missing argument of a listener method");
    const std::int32_t granted = As<std::int32_t>(args[0]);
    // One snapshot serves the whole answer. A handler may add or remove receivers while it runs,
    // but that counts from the next answer on, so a handler removed meanwhile can still be called.
    // One that throws keeps the later ones from running.
    const std::shared_ptr<const Entries> handlers = receivers_.load();
    for (const Entry& entry : *handlers) entry.handler(granted);
    return {};
}

// ---- service ---------------------------------------------------------------------

NotificationsService* NotificationsService::Instance() noexcept { return instance; }

const std::vector<std::string>& NotificationsService::ReceivedLocalNotifications() noexcept {
    return LaunchingNotifications::LaunchingNotificationsData::ReceivedLocalNotifications();
}
const std::vector<std::string>& NotificationsService::ReceivedRemoteNotifications() noexcept {
    return LaunchingNotifications::LaunchingNotificationsData::ReceivedRemoteNotifications();
}

void NotificationsService::SetLaunchingDataListener(LaunchingNotifications::LaunchingDataListener* listener) {
    LaunchingNotifications::LaunchingNotificationsData::SetListener(listener);
}

void NotificationsService::InvalidateReceivedNotificationsData() {
    LaunchingNotifications::LaunchingNotificationsData::Invalidate();
}

void NotificationsService::OnReceivedLocalNotification(const std::string& jsonString) {
    // The event owns a copy of the text, because the caller's string may be gone by the time
    // Update runs it.
    callbackEvents.AddEvent([json = jsonString] {
        LaunchingNotifications::LaunchingNotificationsData::OnLocalNotificationReceived(json);
    });
}

void NotificationsService::OnReceivedRemoteNotification(const std::string& jsonString) {
    callbackEvents.AddEvent([json = jsonString] {
        LaunchingNotifications::LaunchingNotificationsData::OnRemoteNotificationReceived(json);
    });
}

void NotificationsService::Awake() {
    instance = this;
    options = std::make_unique<AndroidNotificationsOptions>();
    remoteTokenGetter = std::make_unique<AndroidRemoteTokenGetter>();
    // Comes last because reports may arrive from the moment the proxy is registered.
    dataListener_ = AndroidNotificationsDataListener::SetListener(this);
}

void NotificationsService::Update() { callbackEvents.TryInvokeEvents(); }

// `dataListener_` is still null when Awake did not get past the registration, hence the check.
void NotificationsService::OnDestroy() {
    // The native module keeps the listener; it must no longer reach this.
    if (dataListener_) dataListener_->Detach();
    // A service that woke later may have taken the pointer over, so only its current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

}  // namespace ZQNotifications
