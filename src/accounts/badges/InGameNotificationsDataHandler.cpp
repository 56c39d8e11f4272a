/*
 * Remembers which badges are lit and which items the player has been notified about, in two
 * places. The lit kinds sit in serverInGameNotificationData and travel as text through a user
 * setting; the per-item entries have no copy here, since List() hands out the saved record's own
 * vector. Restore has to come before the first SaveServerNotificationsState: it forces the stored
 * kinds onto the manager's badges, and the save then reads those badges back. The add operations
 * change the vector and end in Store, and the group queries share one test for unseen: same tag
 * and IsAlreadySeen off.
 */
#include "accounts/badges/InGameNotificationsDataHandler.h"

#include <algorithm>
#include <optional>

#include "platform/log/Log.h"
#include "services/UserSettingsData.h"

namespace Orvex::InGameNotifications {

namespace {

using ::Corvalis::Services::SaveData;

}  // namespace

InGameNotificationsDataHandler::InGameNotificationsDataHandler(UI::InGameNotificationManager& manager)
    : manager_(&manager) {}

void InGameNotificationsDataHandler::Restore() {
    RestoreServerNotifications();
    RestoreAlreadyShowedNotifications();
}

void InGameNotificationsDataHandler::RestoreServerNotifications() {
    const std::string text = SaveData::UserSettingsData().GetUserSetting(InGameServerNotificationKey);
    std::optional<ServerInGameNotificationData> stored = ServerInGameNotificationData::FromStoredText(text);
    if (!stored) {
        Platform::Log::Warning(std::string("[InGameNotificationsDataHandler] The stored \"") +
                               InGameServerNotificationKey +
                               "\" cannot be read; every badge is restored off.");
        // Puts an empty value in place so that the move below has something to take.
        stored.emplace();
    }
    serverInGameNotificationData = std::move(*stored);
    // Without a manager the kinds just read are still kept. With one, each badge is forced both
    // ways, so a badge that was lit but is not in the stored list goes off.
    if (UI::InGameNotificationManager* manager = manager_.Get()) {
        for (UI::InGameNotificationInfo& badge : manager->inGameNotifications) {
            badge.OverrideNotify(serverInGameNotificationData.Contains(badge.Type));
        }
    }
}

void InGameNotificationsDataHandler::RestoreAlreadyShowedNotifications() {
    SaveData::InGameNotificationsAlreadyShownRecord record = SaveData::InGameNotificationsAlreadyShowedData();
    if (record.IsNull()) record.Initialize();
}

void InGameNotificationsDataHandler::SaveServerNotificationsState() {
    if (UI::InGameNotificationManager* manager = manager_.Get()) {
        // Edits the member's own vector, so the order of lighting is kept. With ids {A, B}, A now
        // off, B still on and C newly on, A is erased and C appended, leaving {B, C}. The search
        // runs afresh for each badge because push_back and erase invalidate iterators. A kind that
        // no badge of the manager has stays as it was.
        auto& ids = serverInGameNotificationData.Ids;
        for (const UI::InGameNotificationInfo& badge : manager->inGameNotifications) {
            const auto listed = std::find(ids.begin(), ids.end(), badge.Type);
            if (badge.Notify() && listed == ids.end()) {
                ids.push_back(badge.Type);
            } else if (!badge.Notify() && listed != ids.end()) {
                ids.erase(listed);
            }
        }
    }
    // Runs without a manager too; the setting is then written with the kinds as they were.
    SaveServerNotifications();
}

void InGameNotificationsDataHandler::SaveServerNotifications() {
    SaveData::UserSettingsData().SetUserSetting(InGameServerNotificationKey,
                                                serverInGameNotificationData.ToJsonText(), false);
}

std::vector<InGameNotificationsDataHandler::CustomInGameNotification>&
InGameNotificationsDataHandler::List() {
    SaveData& record = SaveData::Instance();
    // The optional is filled before it is dereferenced, so callers need no check for a missing
    // list. The reference leads into the shared record, and a change made through it is at once
    // what the other methods see.
    if (!record.inGameLocalNotifications) record.inGameLocalNotifications.emplace();
    return *record.inGameLocalNotifications;
}

void InGameNotificationsDataHandler::Store() {
    // The record's own list, handed over as a copy.
    const std::vector<CustomInGameNotification> copy = List();
    SaveData::InGameNotificationsAlreadyShowedData().Save(copy);
}

const std::vector<InGameNotificationsDataHandler::CustomInGameNotification>&
InGameNotificationsDataHandler::InGameLocalNotifications() const {
    return List();
}

bool InGameNotificationsDataHandler::IsLocalNotificationAlreadyAdded(const std::string& id) const {
    return GetCustomInGameNotificationByIdOrNull(id) != nullptr;
}

void InGameNotificationsDataHandler::AddNotificationToNotify(const std::string& id,
                                                             const std::string& groupTag) {
    auto& list = List();
    // The search is by id alone, whatever the group. An entry {id, "default", seen} notified again
    // with "upgrade" becomes {id, "upgrade", unseen}: it moves to the new group and counts there.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.Id == id; });
    if (it != list.end()) {
        it->IsAlreadySeen = false;
        it->GroupTag = groupTag;
    } else {
        list.push_back(CustomInGameNotification{id, groupTag, false});
    }
    Store();
}

void InGameNotificationsDataHandler::AddNotificationToAlreadySeen(const std::string& id,
                                                                  const std::string& groupTag) {
    auto& list = List();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.Id == id; });
    if (it != list.end()) {
        // An item notified under "upgrade" and then marked seen with "default" stays in "upgrade",
        // so that group's unseen count drops by one.
        it->IsAlreadySeen = true;
    } else {
        list.push_back(CustomInGameNotification{id, groupTag, true});
    }
    Store();
}

void InGameNotificationsDataHandler::MarkGroupAsAlreadySeen(const std::string& groupTag) {
    for (auto& n : List()) {
        if (n.GroupTag == groupTag) n.IsAlreadySeen = true;
    }
}

bool InGameNotificationsDataHandler::IsThereAnyGroupTagNotificationNotSeen(
    const std::string& groupTag) const {
    const auto& list = List();
    return std::any_of(list.begin(), list.end(),
                       [&](const auto& n) { return n.GroupTag == groupTag && !n.IsAlreadySeen; });
}

bool InGameNotificationsDataHandler::IsAllGroupTagAlreadySeen(const std::string& groupTag) const {
    // Also true for a group with no entries, since nothing unseen is found in it.
    return !IsThereAnyGroupTagNotificationNotSeen(groupTag);
}

std::vector<InGameNotificationsDataHandler::CustomInGameNotification>
InGameNotificationsDataHandler::GetActiveNotificationsForGroup(const std::string& groupTag) const {
    std::vector<CustomInGameNotification> active;
    for (const auto& n : List()) {
        // Entries are copied, so a caller can add to the list or mark items seen while going
        // through the result.
        if (n.GroupTag == groupTag && !n.IsAlreadySeen) active.push_back(n);
    }
    return active;
}

std::int32_t InGameNotificationsDataHandler::GetTotalActiveNotificationsForGroup(
    const std::string& groupTag) const {
    const auto& list = List();
    return static_cast<std::int32_t>(std::count_if(
        list.begin(), list.end(), [&](const auto& n) { return n.GroupTag == groupTag && !n.IsAlreadySeen; }));
}

const InGameNotificationsDataHandler::CustomInGameNotification*
InGameNotificationsDataHandler::GetCustomInGameNotificationByIdOrNull(const std::string& id) const {
    const auto& list = List();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& n) { return n.Id == id; });
    // Points at the vector's element itself; adding a new id can move the elements and leave this
    // pointer dangling.
    return it != list.end() ? &*it : nullptr;
}

}  // namespace Orvex::InGameNotifications
