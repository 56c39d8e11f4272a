#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "characters/CollectionTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/widgets/InGameNotificationManager.h"

namespace Platform {
class ITextComponent;
}

namespace Corvalis::Characters {

// A custom in-game notification record: the item's product id, the group it
// belongs to (a tab's name, "upgrade" for upgrade notices, "default") and
// whether the player has seen it.
struct CustomInGameNotification {
    std::string Id;
    std::string GroupTag;
    bool IsAlreadySeen = false;
};

// The group of upgrade notices, and the group of seen records added for
// items that had none.
inline constexpr const char* UpgradeNotificationGroup = "upgrade";
inline constexpr const char* DefaultNotificationGroup = "default";

// The game's notification manager as the collection badges use it: the
// saved custom notifications and the characters-tab badges. The game's
// notification services implement it; tests install a fake. Main thread.
class IGameNotificationManager {
public:
    virtual ~IGameNotificationManager() = default;
    // Every custom notification, in saved order.
    [[nodiscard]] virtual std::vector<CustomInGameNotification> CustomNotifications() const = 0;
    // Marks the item's notification seen; an item without one gets a seen
    // record of group `groupTagIfNew`. The list is saved with the save data.
    virtual void MarkNotificationAsSeen(const std::string& productId, const std::string& groupTagIfNew) = 0;
    // Lights or clears the badge of a collection tab.
    virtual void SetCharacterTabNotification(TabID tab, bool notify) = 0;

    // The installed manager (borrowed: whoever installs it keeps it alive
    // until it is replaced or null is installed); null when none.
    static void Install(IGameNotificationManager* manager) noexcept;
    [[nodiscard]] static IGameNotificationManager* Current() noexcept;
};

// The tab of a badge type: the five equipment tab badges map to their tabs,
// every other type to Characters.
[[nodiscard]] TabID GetTabIdFromNotificationType(Orvex::UI::InGameNotificationType type);

// The badge of a collection tab or button: the count of unseen new items of
// its tab, the count of its items that can be upgraded, and the tier-unlock
// mark (its own badge record). Refreshes while enabled, as its base does;
// without the collection's wallet service it counts no upgrades.
class CharacterInGameNotificationComponent : public Orvex::UI::InGameNotificationComponent {
public:
    // Set in the object template.
    Platform::Handle<Platform::GameObject> upgradesNotificationIcon;
    Platform::Handle<Platform::GameObject> tierUnlockNotificationIcon;

    void Refresh() override;

protected:
    // Finds newItemsText under notificationIcon and upgradesAvailableText
    // under upgradesNotificationIcon.
    void Awake() override;

private:
    Platform::Handle<Platform::ITextComponent> newItemsText;
    Platform::Handle<Platform::ITextComponent> upgradesAvailableText;
};

// The new-item badge of one collection slot.
class CharacterSlotNotificationController : public Platform::Component {
public:
    // Set in the object template.
    Platform::Handle<Platform::GameObject> newItemNotificationIcon;

    // Shows the icon exactly when a notification with that id exists, is not
    // of group "upgrade" and is not yet seen.
    void UpdateNotification(const std::string& productId);
    // Marks the slot's item seen (a "default" seen record when it had none),
    // clears its tab's badge when nothing of the tab's group is left unseen,
    // then updates the icon.
    void UpdateNotificationToAlreadySeen(const ISlotInfo& slotInfo);
};

}  // namespace Corvalis::Characters
