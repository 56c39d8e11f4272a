#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/notifications/LocalNotificationsInterfaces.h"
#include "accounts/notifications/SafeTimeSpanCalculator.h"
#include "accounts/notifications/TriggeredLocalNotifications.h"
#include "platform/engine/Component.h"

namespace ZQNotifications::LocalNotifications {

// Schedules the local notifications of its delegates with the native module
// each time the application goes to the background or quits (moving those
// that ask for it out of the quiet hours) and records them; cancels them all
// when the application comes back. A game subclass supplies the quiet hours,
// the record's persistence, the user id and the permission to schedule. Its
// node survives scene loads. Every native "startScheduling" that returns is
// followed by an "endScheduling", whatever fails between them. Main thread.
class LocalNotificationsManager : public Platform::Component {
public:
    // The log lines of a failed pass, each followed by the failure's text.
    static constexpr const char* ScheduleNotBuiltError =
        "[LocalNotificationsManager] The notifications to schedule could not be built; the scheduled "
        "notifications stay as they were: ";
    static constexpr const char* SchedulingFailedError =
        "[LocalNotificationsManager] Scheduling the notifications failed; the pass is not recorded: ";

    struct TrackingData {
        std::string LastTriggererUserId;
        std::vector<Notification> LastTriggeredNotifications;
        LocalDateTime LastScheduleDate{};
    };

    // The live manager; null before one is created and once it is destroyed.
    [[nodiscard]] static LocalNotificationsManager* Instance() noexcept;

    // Ignores null and a delegate already registered. The delegate stays
    // alive while registered.
    void RegisterSchedulingDelegate(LocalNotificationsSchedulingDelegate* d);
    void UnregisterSchedulingDelegate(LocalNotificationsSchedulingDelegate* d);
    // Holds `d` (alive while held) unless it is null.
    void SetJSONDelegate(JSONDelegate* d);
    // A new calculator for `span`, its moved count at 0.
    void SetSafeTimeSpan(SafeTimeSpanCalculator::SafeTimeSpan span);

    [[nodiscard]] TrackingData GetTrackingData() const;
    // Empties the record.
    void OnDataTracked();
    // The list the next pass would schedule, with payloads built and quiet
    // hours applied by a fresh calculator; nothing is scheduled, cancelled
    // or recorded. The entries are the delegates' own, changed in place.
    [[nodiscard]] NotificationList SimulateSchedule();

    void StartScheduling();
    void EndScheduling();
    // Also resets the moved count.
    void CancelAllNotifications();

    // The pass run on pause and quit; nothing at all while
    // CanScheduleLocalNotifications() is false. The whole list (every
    // delegate's schedule, payloads built) is built before the first native
    // call. A delegate or payload that fails logs ScheduleNotBuiltError and
    // makes no native call: the earlier native schedule stays. A native call
    // that fails logs SchedulingFailedError: what was scheduled before it in
    // the pass stays and the record is not saved. Nothing is thrown.
    void ScheduleLocalNotifications();
    // Run on resume: cancels everything; the record stays. A failing native
    // call is thrown (after "endScheduling" once "startScheduling" returned).
    void ClearScheduledNotifications();

    [[nodiscard]] LocalNotificationsImplementation* Implementation() const noexcept {
        return implementation.get();
    }
    [[nodiscard]] const SafeTimeSpanCalculator* Calculator() const noexcept {
        return safeTimeSpanCalculator.get();
    }
    [[nodiscard]] const TriggeredLocalNotifications* Triggered() const noexcept {
        return triggeredNotifications.get();
    }

protected:
    LocalNotificationsManager() = default;

    [[nodiscard]] virtual SafeTimeSpanCalculator::SafeTimeSpan GetSafeTimeSpan() = 0;
    // Alive as long as the manager.
    [[nodiscard]] virtual LocalNotificationsPersistenceDelegate&
    GetLocalNotificationsPersistenceDelegate() = 0;
    [[nodiscard]] virtual std::string GetUserId() = 0;
    [[nodiscard]] virtual bool CanScheduleLocalNotifications() = 0;
    // The native module's implementation: a JavaLocalNotificationsImplementation.
    [[nodiscard]] virtual std::unique_ptr<LocalNotificationsImplementation> CreateImplementation();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // Every delegate's present notifications in order, payloads built; a
    // delegate's or the JSON delegate's failure is thrown.
    [[nodiscard]] NotificationList CollectSchedule();
    // StartScheduling, `calls`, EndScheduling; when `calls` throws, still
    // EndScheduling, then the failure is thrown on. A StartScheduling that
    // throws opened nothing and is not closed.
    void RunBetweenStartAndEnd(const std::function<void()>& calls);
    void BuildPayloadString(Notification& notification) const;
    void ScheduleNotificationAtExactTime(const Notification& notification);
    void ScheduleNotificationWithSafeTimeSpan(Notification& notification);
    // Moves `notification` out of the quiet hours with `calculator`; false
    // when it has no text or a negative delay (then it is left alone).
    [[nodiscard]] static bool ApplySafeTimeSpan(Notification& notification,
                                                SafeTimeSpanCalculator& calculator);

    std::unique_ptr<LocalNotificationsImplementation> implementation;
    std::unique_ptr<SafeTimeSpanCalculator> safeTimeSpanCalculator;
    std::vector<LocalNotificationsSchedulingDelegate*> schedulingDelegates;
    std::unique_ptr<TriggeredLocalNotifications> triggeredNotifications;
    JSONDelegate* jsonDelegate = nullptr;
};

}  // namespace ZQNotifications::LocalNotifications
