/*
 * Schedules local notifications when the application pauses or quits and cancels them when it
 * resumes. Scheduling asks the registered delegates for their notifications, gives each a payload,
 * then cancels the old native schedule and sends the new one between a start and an end call. Each
 * notification sent is also recorded, and that record outlives the cancelling on resume so that it
 * can be read for tracking and then cleared. Awake creates the implementation, the calculator and
 * the record, which the other methods use without a check, so it has to run first.
 */
#include "accounts/notifications/LocalNotificationsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "accounts/notifications/JavaLocalNotificationsImplementation.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"

namespace ZQNotifications::LocalNotifications {

namespace Json = Orvex::Core::Json;

namespace {

// Set by Awake and not owning; null before the first Awake and after the current manager is
// destroyed.
LocalNotificationsManager* instance = nullptr;

}  // namespace

LocalNotificationsManager* LocalNotificationsManager::Instance() noexcept { return instance; }

std::unique_ptr<LocalNotificationsImplementation> LocalNotificationsManager::CreateImplementation() {
    return std::make_unique<JavaLocalNotificationsImplementation>();
}

void LocalNotificationsManager::Awake() {
    instance = this;
    Platform::GameObject* node = GetGameObject();
    // With a parent it is the parent that is kept across scene loads, and this node stays alive
    // beneath it.
    Platform::Object::DontDestroyOnLoad(node->Parent() != nullptr ? node->Parent() : node);
    implementation = CreateImplementation();
    safeTimeSpanCalculator = std::make_unique<SafeTimeSpanCalculator>(GetSafeTimeSpan());
    triggeredNotifications =
        std::make_unique<TriggeredLocalNotifications>(GetLocalNotificationsPersistenceDelegate());
}

void LocalNotificationsManager::OnDestroy() {
    // Another manager may have taken the place in its own Awake, and destroying this one must not
    // clear that.
    if (instance == this) instance = nullptr;
}

void LocalNotificationsManager::OnApplicationPause(bool paused) {
    if (paused)
        ScheduleLocalNotifications();
    else
        ClearScheduledNotifications();
}

void LocalNotificationsManager::OnApplicationQuit() { ScheduleLocalNotifications(); }

void LocalNotificationsManager::RegisterSchedulingDelegate(LocalNotificationsSchedulingDelegate* d) {
    // A delegate registered twice would be asked twice and have its notifications scheduled in
    // duplicate.
    if (d == nullptr || std::ranges::find(schedulingDelegates, d) != schedulingDelegates.end()) return;
    // The pointer isn't owned, so a delegate has to unregister before it is destroyed.
    schedulingDelegates.push_back(d);
}

void LocalNotificationsManager::UnregisterSchedulingDelegate(LocalNotificationsSchedulingDelegate* d) {
    std::erase(schedulingDelegates, d);
}

void LocalNotificationsManager::SetJSONDelegate(JSONDelegate* d) {
    // Null is ignored, so a delegate once set can be replaced but not removed.
    if (d != nullptr) jsonDelegate = d;
}

void LocalNotificationsManager::SetSafeTimeSpan(SafeTimeSpanCalculator::SafeTimeSpan span) {
    // The new calculator starts without anything the old one had gathered from earlier
    // notifications.
    safeTimeSpanCalculator = std::make_unique<SafeTimeSpanCalculator>(span);
}

LocalNotificationsManager::TrackingData LocalNotificationsManager::GetTrackingData() const {
    return TrackingData{triggeredNotifications->TriggererUserId(),
                        triggeredNotifications->NotificationsList(), triggeredNotifications->ScheduleDate()};
}

void LocalNotificationsManager::OnDataTracked() { triggeredNotifications->Clear(); }

void LocalNotificationsManager::StartScheduling() { implementation->StartScheduling(); }
void LocalNotificationsManager::EndScheduling() { implementation->EndScheduling(); }
void LocalNotificationsManager::CancelAllNotifications() {
    // The native cancel comes first: if it throws, the calculator isn't reset.
    implementation->CancelAll();
    safeTimeSpanCalculator->Reset();
}

void LocalNotificationsManager::ScheduleLocalNotifications() {
    if (!CanScheduleLocalNotifications()) return;
    NotificationList schedule;
    try {
        // Collected before anything native is touched, so a delegate that throws leaves the
        // existing schedule in place.
        schedule = CollectSchedule();
    } catch (...) {
        Platform::Log::Error(std::string(ScheduleNotBuiltError) +
                             Platform::Log::DescribeException(std::current_exception()));
        return;
    }
    try {
        RunBetweenStartAndEnd([&] {
            // Clears the former schedule inside the same start and end pair, so notifications
            // don't pile up over repeated pauses.
            CancelAllNotifications();
            // Opens the record for the current user before the loop adds to it.
            triggeredNotifications->OnSchedulingBeginForUser(GetUserId());
            for (const std::shared_ptr<Notification>& notification : schedule) {
                if (notification->applySafeTimespan)
                    ScheduleNotificationWithSafeTimeSpan(*notification);
                else
                    ScheduleNotificationAtExactTime(*notification);
            }
        });
    } catch (...) {
        Platform::Log::Error(std::string(SchedulingFailedError) +
                             Platform::Log::DescribeException(std::current_exception()));
        return;
    }
    // Reached only when every call succeeded, the closing one included; after a failure the record
    // isn't finished with this call.
    triggeredNotifications->OnSchedulingEnd();
}

// Leaves the record of triggered notifications alone, since GetTrackingData still needs it. Unlike
// in ScheduleLocalNotifications, a failure here reaches the caller.
void LocalNotificationsManager::ClearScheduledNotifications() {
    RunBetweenStartAndEnd([this] { CancelAllNotifications(); });
}

void LocalNotificationsManager::RunBetweenStartAndEnd(const std::function<void()>& calls) {
    // Outside the try block: if starting fails, no end call is made.
    StartScheduling();
    try {
        calls();
    } catch (...) {
        // The caller hears of the first failure; a failure of the closing
        // call on the way out is logged.
        try {
            EndScheduling();
        } catch (...) {
            Platform::Log::Exception(std::current_exception());
        }
        // The inner handler has finished by now, so this rethrows the failure of `calls`, not that
        // of the closing call.
        throw;
    }
    // On the normal path a failure to close does reach the caller.
    EndScheduling();
}

// The result follows the order of registration, then the order within each delegate's list. Absent
// schedules and null entries are skipped, and exceptions from delegates pass through.
NotificationList LocalNotificationsManager::CollectSchedule() {
    NotificationList result;
    // A delegate may unregister itself while asked: walk a copy.
    const std::vector<LocalNotificationsSchedulingDelegate*> delegates = schedulingDelegates;
    for (LocalNotificationsSchedulingDelegate* d : delegates) {
        std::optional<NotificationList> schedule = d->GetNotificationsSchedule();
        if (!schedule) continue;
        for (std::shared_ptr<Notification>& notification : *schedule) {
            if (!notification) continue;
            BuildPayloadString(*notification);
            result.push_back(std::move(notification));
        }
    }
    return result;
}

// Uses a calculator of its own, so a simulation doesn't shift the times of the real schedule.
// Nothing is sent or recorded, but the delegates are really asked and the delays of their
// notification objects are changed in place.
NotificationList LocalNotificationsManager::SimulateSchedule() {
    SafeTimeSpanCalculator calculator(GetSafeTimeSpan());
    NotificationList result;
    for (std::shared_ptr<Notification>& notification : CollectSchedule()) {
        // Drops the same notifications as the real run; those without `applySafeTimespan` pass
        // unchanged.
        if (notification->applySafeTimespan && !ApplySafeTimeSpan(*notification, calculator)) continue;
        result.push_back(std::move(notification));
    }
    return result;
}

// Replaces any payload set earlier. Id 7 without user data, or without a JSON delegate, gives a
// map with the single entry "notificationId" holding the text "7".
void LocalNotificationsManager::BuildPayloadString(Notification& notification) const {
    const std::string id = std::to_string(notification.notificationId);
    if (jsonDelegate != nullptr && notification.userData && !notification.userData->Empty()) {
        // An id the user data already carries wins; otherwise it is added to the notification's
        // own map, not to a copy.
        if (!notification.userData->Contains("notificationId"))
            notification.userData->Set("notificationId", id);
        notification.payload = jsonDelegate->ConvertUserDataToJsonString(*notification.userData);
        return;
    }
    Json::Map payload;
    payload.Set("notificationId", id);
    notification.payload = Json::Serialize(Json::Value(std::move(payload)));
}

void LocalNotificationsManager::ScheduleNotificationAtExactTime(const Notification& notification) {
    // Recorded only after the native call returns, so a notification that failed to schedule isn't
    // listed as triggered.
    implementation->Schedule(notification);
    triggeredNotifications->Add(notification);
}

bool LocalNotificationsManager::ApplySafeTimeSpan(Notification& notification,
                                                  SafeTimeSpanCalculator& calculator) {
    // False means "leave this one out"; a delay of zero is still accepted.
    if (notification.text.empty() || notification.secondsDelay < 0) return false;
    const LocalDateTime fireTime = LocalNow() + std::chrono::seconds{notification.secondsDelay};
    const LocalDateTime safeTime = calculator.CalculateSafeTime(fireTime);
    // The clock is read again, so some time has passed since `fireTime` was formed. With a delay
    // of 60 and 2 ms gone, an unmoved time gives 59.998, which rounding up restores to 60.
    const float seconds = static_cast<float>(std::chrono::duration<double>(safeTime - LocalNow()).count());
    // A delay near the integer's limit moved past it stays at the limit.
    const double rounded = std::ceil(static_cast<double>(seconds));
    // The comparison comes before the cast because a float can't hold 2,147,483,647 and rounds it
    // to 2,147,483,648, which is out of range for the integer.
    notification.secondsDelay = rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())
                                    ? std::numeric_limits<std::int32_t>::max()
                                    : static_cast<std::int32_t>(rounded);
    return true;
}

// Only notifications that come this way are shown to the calculator; those scheduled at an exact
// time don't influence it.
void LocalNotificationsManager::ScheduleNotificationWithSafeTimeSpan(Notification& notification) {
    if (!ApplySafeTimeSpan(notification, *safeTimeSpanCalculator)) return;
    ScheduleNotificationAtExactTime(notification);
}

}  // namespace ZQNotifications::LocalNotifications
