#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/notifications/LocalNotificationsManager.h"
#include "core/config/ValueConvertor.h"
#include "platform/util/EventSource.h"
#include "promo/engine/notifications/NotificationManager.h"
#include "rewards/cardpacks/GachaSlotInfo.h"

namespace Corvalis::Ads {
class TimedEventsManager;
}
namespace Corvalis::Configuration {
class NotificationsList;
class NotificationsListEntity;
}  // namespace Corvalis::Configuration
namespace Orvex::Social {
class SocialServicesManager;
}

namespace Orvex::Notifications {

// What the game's schedule reads from the services around it. Main thread.
class INotificationScheduleSources {
public:
    virtual ~INotificationScheduleSources() = default;
    // A backend session exists.
    [[nodiscard]] virtual bool HasSessionCreated() const = 0;
    // The timed event's next activation in Unix seconds; -1 when unknown.
    [[nodiscard]] virtual std::int64_t GetNextEventTimestamp(const std::string& eventId) const = 0;
    // The card-pack slots in slot order (copies); none while the card-pack
    // service is not ready (no service, or no slot table).
    [[nodiscard]] virtual std::optional<std::vector<Gacha::GachaSlotInfo>> CardPackSlots() const = 0;
    // The notifications the promotions want pending now; false and none when
    // they want none.
    virtual bool GetPromotionNotifications(
        std::optional<std::vector<PromoSystem::Notification>>& notifications) const = 0;
};

// The sources of the running game: the session of the social services
// manager, the backend's timed events, the card-pack singleton's slots and
// the promotion engine. Both managers outlive this.
class GameNotificationScheduleSources final : public INotificationScheduleSources {
public:
    GameNotificationScheduleSources(const ::Corvalis::Ads::TimedEventsManager& timedEventsManager,
                                    const Social::SocialServicesManager& socialServicesManager) noexcept
        : timedEventsManager_(&timedEventsManager), socialServicesManager_(&socialServicesManager) {}

    [[nodiscard]] bool HasSessionCreated() const override;
    [[nodiscard]] std::int64_t GetNextEventTimestamp(const std::string& eventId) const override;
    [[nodiscard]] std::optional<std::vector<Gacha::GachaSlotInfo>> CardPackSlots() const override;
    bool GetPromotionNotifications(
        std::optional<std::vector<PromoSystem::Notification>>& notifications) const override;

private:
    const ::Corvalis::Ads::TimedEventsManager* timedEventsManager_;
    const Social::SocialServicesManager* socialServicesManager_;
};

// The game's local-notification manager. Once the game has initialised
// (Game::OnGameInitializedEvent) it sends the native module the channels,
// stacking groups and categories of the configuration tables; at every pause
// and quit it hands the base its schedule, built from the rows of
// NotificationsList (texts localized):
// - every "notif_retention_d..." row, each with its own delay;
// - one card-pack reminder while the card-pack service is ready, chosen by
//   the slots in slot order: an unlocking slot gives a random
//   "notif_pack_ready..." row due no earlier than the first unlocking slot's
//   whole seconds left; else an open slot a random such row with its own
//   delay; else a locked slot the first "notif_pack_forgot_to_open..." row;
//   all slots free give none;
// - "notif_free_coins_ready" due no earlier than the "free_coins" timed
//   event's next activation while that lies ahead, otherwise
//   "notif_free_coins_forgot_to_collect" with its own delay;
// - for the j-th notification the promotions want, a copy of
//   "notif_promotions_template" with its identifier as message id, the
//   template's id + j, its localized message and its offset as delay.
// A missing "notif_pack_forgot_to_open", free-coins or (with promotions)
// template row, no "notif_pack_ready" row while one is needed, or a
// priority text that is no member fails the schedule (thrown; the base's
// pass then logs it, makes no native call, so the earlier native schedule
// stays, and saves nothing). Without the NotificationsList table loaded the
// schedule is empty. Nothing is scheduled inside the editor nor before a
// backend session exists.
//
// The record of scheduled notifications is the saved record's
// NotificationData: the list as a JSON array of the notifications' stored
// form and the date in the record's round-trip text.
//
// Lives on a node of its own for the application (the base keeps it);
// Construct before the first pause. Main thread.
class CorvaNotificationsManager final
    : public ZQNotifications::LocalNotifications::LocalNotificationsManager,
      public ZQNotifications::LocalNotifications::LocalNotificationsSchedulingDelegate,
      public ZQNotifications::LocalNotifications::JSONDelegate,
      public ZQNotifications::LocalNotifications::LocalNotificationsPersistenceDelegate {
public:
    static constexpr const char* NotificationRetentionIdPrefix = "notif_retention_d";
    static constexpr const char* NotificationPackIdPrefix = "notif_pack_ready";
    static constexpr const char* NotificationForgotToUnlockPack = "notif_pack_forgot_to_open";
    static constexpr const char* NotificationFreeCoinsReady = "notif_free_coins_ready";
    static constexpr const char* NotificationFreeCoinsIdForgot = "notif_free_coins_forgot_to_collect";
    static constexpr const char* NotificationPromotionsTemplateId = "notif_promotions_template";
    static constexpr const char* FreeCoinsTimedEventId = "free_coins";

    using Notification = ZQNotifications::LocalNotifications::Notification;
    using NotificationList = ZQNotifications::LocalNotifications::NotificationList;
    using LocalDateTime = ZQNotifications::LocalNotifications::LocalDateTime;

    // The live manager; null before one is created and once it is destroyed.
    [[nodiscard]] static CorvaNotificationsManager* Instance() noexcept;

    // The game's sources over the two managers (both outlive this).
    void Construct(const ::Corvalis::Ads::TimedEventsManager& timedEventsManager,
                   const Social::SocialServicesManager& socialServicesManager);
    // Other sources (a test's).
    void Construct(std::shared_ptr<INotificationScheduleSources> sources);

    // Sends the three tables' definitions to the live NotificationsService
    // (nothing without one). A failing row or native call is thrown and
    // nothing more is sent.
    void SetupNotificationDefinitions();
    // A row as a notification: its own delay, texts localized, the priority
    // parsed (see ParseAndroidPriority).
    [[nodiscard]] static Notification ConvertNotificationEntityToDefinition(
        const ::Corvalis::Configuration::NotificationsListEntity& row);

    // LocalNotificationsSchedulingDelegate: a new list each time (above).
    [[nodiscard]] std::optional<NotificationList> GetNotificationsSchedule() override;
    // JSONDelegate: the core writer's text of the map.
    [[nodiscard]] std::string ConvertUserDataToJsonString(const Core::Json::Map& userDataDict) override;

    // LocalNotificationsPersistenceDelegate over the saved record.
    [[nodiscard]] std::string LoadUserId() override;
    [[nodiscard]] std::vector<Notification> LoadTriggeredNotifications() override;
    [[nodiscard]] LocalDateTime LoadScheduleDate() override;
    void ClearData() override;
    void Save(const std::string& currentUserId, const std::vector<Notification>& triggeredNotifications,
              LocalDateTime scheduleDate) override;

    // The signed-in user's id; "" without a user record or id.
    [[nodiscard]] std::string GetUserId() override;
    [[nodiscard]] bool CanScheduleLocalNotifications() override;

protected:
    [[nodiscard]] ZQNotifications::LocalNotifications::SafeTimeSpanCalculator::SafeTimeSpan GetSafeTimeSpan()
        override;
    [[nodiscard]] ZQNotifications::LocalNotifications::LocalNotificationsPersistenceDelegate&
    GetLocalNotificationsPersistenceDelegate() override {
        return *this;
    }
    void Awake() override;
    void OnDestroy() override;

private:
    void AppendPackNotification(const ::Corvalis::Configuration::NotificationsList& table,
                                const std::vector<Gacha::GachaSlotInfo>& slots,
                                NotificationList& schedule) const;
    void AppendFreeCoinsNotification(const ::Corvalis::Configuration::NotificationsList& table,
                                     NotificationList& schedule) const;
    void AppendPromotionNotifications(const ::Corvalis::Configuration::NotificationsList& table,
                                      NotificationList& schedule) const;

    std::shared_ptr<INotificationScheduleSources> sources_;
    Platform::Subscription gameInitialized_;
};

// A row's priority text: a NotificationPriorityAndroid member name ("Min",
// "Low", "Default", "High", "Max"; case-sensitive) or its decimal value
// (-2 to 2). Platform::FormatException naming any other text, an absent one
// among them.
[[nodiscard]] ZQNotifications::LocalNotifications::NotificationPriorityAndroid ParseAndroidPriority(
    const Configuration::Text& text);

// The record's round-trip text of a local date-time with the clock's current
// UTC offset ("2024-03-06T09:00:00.0000000+01:00"); the zero date (the
// type's default) as the record's minimum date. And back: the local part of
// such a text; the zero date for the minimum date or a text that does not read.
[[nodiscard]] std::string ScheduleDateText(ZQNotifications::LocalNotifications::LocalDateTime date);
[[nodiscard]] ZQNotifications::LocalNotifications::LocalDateTime ParseScheduleDate(const std::string& text);

}  // namespace Orvex::Notifications
