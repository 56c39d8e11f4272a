/*
 * Collects the texts of received notifications in one static state and tells a single listener
 * about them. If no listener is held, a flag records that a notice is owed, and the next listener
 * set is told. Notices carry no text: the listener reads the lists, which keep growing until
 * Invalidate or Reset empties them.
 */
#include "accounts/notifications/LaunchingNotificationsData.h"

#include <utility>

#include "accounts/notifications/NotificationsService.h"

namespace ZQNotifications::LaunchingNotifications {

namespace {

struct Data {
    std::vector<std::string> receivedLocalNotifications;
    std::vector<std::string> receivedRemoteNotifications;
    // Not owned: it has to be replaced or set to null before the listener is destroyed.
    LaunchingDataListener* listener = nullptr;
    bool shouldNotifyAsSoonAsLaunchingDataListenerIsSet = false;
};
Data& State() {
    static Data data;
    return data;
}

}  // namespace

const std::vector<std::string>& LaunchingNotificationsData::ReceivedLocalNotifications() noexcept {
    return State().receivedLocalNotifications;
}
const std::vector<std::string>& LaunchingNotificationsData::ReceivedRemoteNotifications() noexcept {
    return State().receivedRemoteNotifications;
}
bool LaunchingNotificationsData::ShouldNotifyAsSoonAsLaunchingDataListenerIsSet() noexcept {
    return State().shouldNotifyAsSoonAsLaunchingDataListenerIsSet;
}

void LaunchingNotificationsData::OnLocalNotificationReceived(std::string json) {
    Data& data = State();
    // Stored before the listener is told, so the listener already finds the new text in the list.
    data.receivedLocalNotifications.push_back(std::move(json));
    if (data.listener != nullptr)
        data.listener->OnLocalNotificationReceived();
    else
        data.shouldNotifyAsSoonAsLaunchingDataListenerIsSet = true;
}

void LaunchingNotificationsData::OnRemoteNotificationReceived(std::string json) {
    Data& data = State();
    data.receivedRemoteNotifications.push_back(std::move(json));
    if (data.listener != nullptr)
        data.listener->OnRemoteNotificationReceived();
    else
        data.shouldNotifyAsSoonAsLaunchingDataListenerIsSet = true;
}

void LaunchingNotificationsData::SetListener(LaunchingDataListener* listener) {
    Data& data = State();
    data.listener = listener;
    // Setting null leaves the flag up, so the notice stays owed to the next real listener.
    if (!data.shouldNotifyAsSoonAsLaunchingDataListenerIsSet || listener == nullptr) return;
    // Lowered before the callbacks, so a listener that calls SetListener from inside one isn't
    // told again. Each kind gets one notice, however many texts are waiting.
    data.shouldNotifyAsSoonAsLaunchingDataListenerIsSet = false;
    if (!data.receivedLocalNotifications.empty()) listener->OnLocalNotificationReceived();
    // The local callback may have replaced or removed the listener, so it is compared again before
    // the second call.
    if (!data.receivedRemoteNotifications.empty() && data.listener == listener)
        listener->OnRemoteNotificationReceived();
}

// Leaves the listener and the flag alone. If the flag is up, a listener set afterwards finds empty
// lists and isn't called.
void LaunchingNotificationsData::Invalidate() {
    State().receivedLocalNotifications.clear();
    State().receivedRemoteNotifications.clear();
}

std::shared_ptr<AndroidNotificationsDataListener> LaunchingNotificationsData::SetUp(
    NotificationsDataReceiver* receiver) {
    return AndroidNotificationsDataListener::SetListener(receiver);
}

// Assigns into the same static object, so references handed out earlier stay valid and now show
// empty lists.
void LaunchingNotificationsData::Reset() { State() = Data{}; }

}  // namespace ZQNotifications::LaunchingNotifications
