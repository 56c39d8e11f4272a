/*
 * Decides which badges a collection tab and a single item slot show. The tab component finds its
 * texts in Awake, and Refresh then sets three independent badges for unseen items, available
 * upgrades and tier unlocks. The slot controller shows one icon for its item; marking that item as
 * seen updates the manager first, then the tab's flag, then the icon. Both read new items through
 * the installed IGameNotificationManager and show none when there is no manager.
 */
#include "characters/view/CharacterNotifications.h"

#include <algorithm>
#include <string>

#include "characters/CharacterServices.h"
#include "characters/UpgradeManager.h"
#include "platform/text/TextComponents.h"

namespace Corvalis::Characters {

using Orvex::UI::InGameNotificationType;

namespace {

// Holds a plain pointer that is null until Install is called. Nothing here deletes the manager, so
// whoever installs it keeps ownership and must install null or another one before destroying it.
IGameNotificationManager*& Installed() {
    static IGameNotificationManager* manager = nullptr;
    return manager;
}

// Both conditions must hold: one seen and one unseen entry of the group plus an unseen entry of
// another group count as 1.
std::int32_t UnseenOfGroup(const std::vector<CustomInGameNotification>& notifications,
                           const std::string& group) {
    return static_cast<std::int32_t>(
        std::count_if(notifications.begin(), notifications.end(),
                      [&](const auto& n) { return n.GroupTag == group && !n.IsAlreadySeen; }));
}

void SetActive(const Platform::Handle<Platform::GameObject>& node, bool active) {
    if (Platform::GameObject* live = node.Get()) live->SetActive(active);
}

void SetText(const Platform::Handle<Platform::ITextComponent>& text, std::int32_t value) {
    if (Platform::ITextComponent* live = text.Get()) live->SetText(std::to_string(value));
}

// Inactive children are searched too, because a text under a hidden icon must still be found.
Platform::Handle<Platform::ITextComponent> TextUnder(const Platform::Handle<Platform::GameObject>& node) {
    Platform::GameObject* live = node.Get();
    return Platform::Handle<Platform::ITextComponent>(
        live != nullptr ? live->GetComponentInChildren<Platform::ITextComponent>(true) : nullptr);
}

}  // namespace

void IGameNotificationManager::Install(IGameNotificationManager* manager) noexcept { Installed() = manager; }
IGameNotificationManager* IGameNotificationManager::Current() noexcept { return Installed(); }

TabID GetTabIdFromNotificationType(InGameNotificationType type) {
    switch (type) {
        case InGameNotificationType::JerseyTabNotification:
            return TabID::Jersey;
        case InGameNotificationType::ShortsTabNotification:
            return TabID::Shorts;
        case InGameNotificationType::ShoesTabNotification:
            return TabID::Shoes;
        case InGameNotificationType::WristsTabNotification:
            return TabID::Wrists;
        case InGameNotificationType::RacketFrameTabNotification:
            return TabID::RacketFrame;
        // Any type without a case of its own, not just a characters type, ends up on the
        // Characters tab.
        default:
            return TabID::Characters;
    }
}

void CharacterInGameNotificationComponent::Awake() {
    InGameNotificationComponent::Awake();
    // The texts are looked up once here and reused by Refresh, so a text added under an icon later
    // is not picked up.
    newItemsText = TextUnder(notificationIcon);
    upgradesAvailableText = TextUnder(upgradesNotificationIcon);
}

void CharacterInGameNotificationComponent::Refresh() {
    const TabID tab = GetTabIdFromNotificationType(notificationType);
    IGameNotificationManager* manager = IGameNotificationManager::Current();
    // Custom notifications are matched to a tab by group tag, which must equal the tab's name
    // exactly.
    const std::int32_t newItems =
        manager != nullptr ? UnseenOfGroup(manager->CustomNotifications(), ToName(tab)) : 0;
    SetActive(notificationIcon, newItems > 0);
    SetText(newItemsText, newItems);

    // Without the collection's wallet (a screen shown before the game is
    // set up) nothing can be counted as upgradable.
    const std::int32_t upgrades = CharacterServices::Current().Wallet != nullptr
                                      ? UpgradeManager::Instance().GetTotalAvailableUpgradesForTab(tab)
                                      : 0;
    SetText(upgradesAvailableText, upgrades);
    SetActive(upgradesNotificationIcon, upgrades > 0);

    bool tierUnlock = false;
    if (auto* badges = Orvex::UI::InGameNotificationManager::Existing()) {
        // This badge uses the other notification manager and looks up by type, not by tab. It
        // stays off when that manager does not exist or holds no entry for the type.
        const Orvex::UI::InGameNotificationInfo* own = badges->GetNotification(notificationType);
        tierUnlock = own != nullptr && own->Notify();
    }
    SetActive(tierUnlockNotificationIcon, tierUnlock);
}

void CharacterSlotNotificationController::UpdateNotification(const std::string& productId) {
    bool show = false;
    if (IGameNotificationManager* manager = IGameNotificationManager::Current()) {
        for (const CustomInGameNotification& notification : manager->CustomNotifications()) {
            if (notification.Id != productId) continue;
            // The first notification with the item's id decides alone. If it is already seen or
            // belongs to the upgrade group, the icon is hidden, whatever later entries with the
            // same id say.
            show = notification.GroupTag != UpgradeNotificationGroup && !notification.IsAlreadySeen;
            break;
        }
    }
    SetActive(newItemNotificationIcon, show);
}

void CharacterSlotNotificationController::UpdateNotificationToAlreadySeen(const ISlotInfo& slotInfo) {
    if (IGameNotificationManager* manager = IGameNotificationManager::Current()) {
        manager->MarkNotificationAsSeen(slotInfo.ItemID(), DefaultNotificationGroup);
        const TabID tab = slotInfo.GetTabID();
        // Counted after the marking, since an item just seen could otherwise keep the tab's flag
        // on. The flag is only ever cleared here, and only once the tab's group has no unseen
        // entry left.
        if (UnseenOfGroup(manager->CustomNotifications(), ToName(tab)) == 0) {
            manager->SetCharacterTabNotification(tab, false);
        }
    }
    // Runs last so that the icon reflects the new seen state; without a manager it simply hides
    // the icon.
    UpdateNotification(slotInfo.ItemID());
}

}  // namespace Corvalis::Characters
