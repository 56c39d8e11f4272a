#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/badges/ServerInGameNotificationData.h"
#include "platform/engine/Object.h"
#include "services/SaveData.h"
#include "ui/widgets/InGameNotificationManager.h"

namespace Orvex::InGameNotifications {

// The group of affordable upgrades, and the group the characters screen
// gives an item marked seen that had no notification.
inline constexpr const char* UpgradeGroupTag = "upgrade";
inline constexpr const char* DefaultGroupTag = "default";

// Keeps the per-item notifications (one per character or equipment item,
// with a group tag and a seen flag) in the saved record's own list, and the
// badge flags of the badge manager in the user setting
// "in_game_notifications". The list operations work on the saved record's
// list (started empty when it holds none), so a change reaches the saved
// file with the record's next save. Main thread.
class InGameNotificationsDataHandler {
public:
    using CustomInGameNotification = ::Corvalis::Services::SaveData::CustomInGameNotification;

    // `manager` is the badge manager whose flags are restored and stored.
    explicit InGameNotificationsDataHandler(UI::InGameNotificationManager& manager);

    // RestoreServerNotifications, then RestoreAlreadyShowedNotifications.
    void Restore();
    // Reads the setting: "empty" gives no lit kinds, any other text is read
    // as the stored object; a text that cannot be read gives no lit kinds and
    // one warning. Then every badge of the manager is forced to whether its
    // kind is lit.
    void RestoreServerNotifications();
    // Starts an empty list in the saved record when it holds none.
    void RestoreAlreadyShowedNotifications();
    // Brings the lit kinds in line with the manager's badges (a lit badge not
    // listed is appended, an unlit one listed is removed), then stores them.
    void SaveServerNotificationsState();
    // Writes the lit kinds to the setting, locally only (the saved record is saved).
    void SaveServerNotifications();

    [[nodiscard]] bool IsLocalNotificationAlreadyAdded(const std::string& id) const;
    // An existing notification of that id becomes unseen and takes the tag;
    // otherwise an unseen one is appended. Then the list is stored.
    void AddNotificationToNotify(const std::string& id, const std::string& groupTag);
    // An existing notification of that id becomes seen (its tag is kept);
    // otherwise a seen one is appended. Then the list is stored.
    void AddNotificationToAlreadySeen(const std::string& id, const std::string& groupTag);
    // Every unseen notification of the group becomes seen; not stored here.
    void MarkGroupAsAlreadySeen(const std::string& groupTag);
    [[nodiscard]] bool IsThereAnyGroupTagNotificationNotSeen(const std::string& groupTag) const;
    [[nodiscard]] bool IsAllGroupTagAlreadySeen(const std::string& groupTag) const;
    // The unseen notifications of the group, in list order.
    [[nodiscard]] std::vector<CustomInGameNotification> GetActiveNotificationsForGroup(
        const std::string& groupTag) const;
    [[nodiscard]] std::int32_t GetTotalActiveNotificationsForGroup(const std::string& groupTag) const;
    // The first notification of that id (exact comparison), or null; valid
    // until the list next changes.
    [[nodiscard]] const CustomInGameNotification* GetCustomInGameNotificationByIdOrNull(
        const std::string& id) const;

    [[nodiscard]] const std::vector<CustomInGameNotification>& InGameLocalNotifications() const;
    [[nodiscard]] const ServerInGameNotificationData& ServerData() const noexcept {
        return serverInGameNotificationData;
    }

private:
    [[nodiscard]] static std::vector<CustomInGameNotification>& List();
    static void Store();

    Platform::Handle<UI::InGameNotificationManager> manager_;
    ServerInGameNotificationData serverInGameNotificationData;
};

}  // namespace Orvex::InGameNotifications
