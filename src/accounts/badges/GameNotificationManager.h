#pragma once

#include <memory>
#include <string>
#include <vector>

#include "accounts/badges/InGameNotificationsDataHandler.h"
#include "characters/CollectionTypes.h"
#include "characters/view/CharacterNotifications.h"
#include "core/util/SceneReference.h"
#include "platform/engine/Scene.h"
#include "platform/util/EventSource.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "wallet/IWallet.h"

namespace Orvex::Corvalis::Events {
namespace Network {
struct OnUserProfileUpdateEvent;
}
namespace PlayerProfile {
struct OnLevelUpEvent;
}
}  // namespace Orvex::Corvalis::Events

namespace Orvex::InGameNotifications {

// The game's badge manager: lights the badges of characters and equipment
// that can be unlocked, of affordable upgrades and of newly reached tiers,
// and restores and stores the badge flags. One instance with the game's
// persistent objects; the start-up calls Initialize once. Main thread.
//
// The flags are restored from the user setting at the first profile update
// after creation and after each ClearCachedInfo; every refresh through this
// manager stores them again (so each badge change saves the saved record).
class GameNotificationManager final : public UI::InGameNotificationManager {
public:
    // The game's main scene: its load starts the wallet subscription. Set in
    // the object template.
    Core::SceneReference gameScene{"Game"};

    // The data handler Initialize made; null before.
    [[nodiscard]] static Orvex::InGameNotifications::InGameNotificationsDataHandler*
    InGameNotificationsDataHandler();

    // Makes the data handler and subscribes to the profile updates, the
    // level-ups and the scene loads. A second call does nothing.
    void Initialize() override;
    // The six steps: nothing before any user setting has been received; the
    // unlockable equipment, then characters; the tabs of unseen groups; the
    // tabs of newly reached tiers; then a refresh.
    void ValidateNotifications() override;
    // The base's refresh, then the flags are stored.
    void UpdateNotifications() override;
    // Every flag off; the next profile update restores the stored state.
    void ClearCachedInfo() override;

    void OnSceneLoaded(Platform::Scene* scene, Platform::LoadSceneMode mode);
    void OnUserProfileUpdate(const Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent& event);
    void OnWalletChanged(Qbx::IWallet& wallet,
                         const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes);
    void OnPlayerLevelUp(const Orvex::Corvalis::Events::PlayerProfile::OnLevelUpEvent& event);
    // An "upgrade" notification for each unlocked item of the change set that
    // is below its maximum level and whose next level's cards are held; the
    // upgrade badge lit when the group has any unseen.
    void CheckUpgrades(const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes);

    [[nodiscard]] bool NeedToRestoreNotifications() const noexcept { return needToRestoreNotifications; }
    [[nodiscard]] bool IsFollowingWallet() const noexcept { return walletChanged_.IsActive(); }

    // The upgrade badge off and every unseen "upgrade" notification seen
    // (the characters screen is entered).
    static void SetUpgradesSeen();
    // Sets the tab's badge through the badge manager (which stores the
    // flags); Platform::ArgumentOutOfRangeException for a value outside the
    // six tabs.
    static void SetCharacterTabNotification(::Corvalis::Characters::TabID tabId, bool notify);
    // The tab of a tab badge kind; Characters for any other kind.
    [[nodiscard]] static ::Corvalis::Characters::TabID GetTabIdFromNotificationType(
        UI::InGameNotificationType type);
    // The badge kind of a tab; Platform::ArgumentOutOfRangeException outside the six.
    [[nodiscard]] static UI::InGameNotificationType TabNotificationType(::Corvalis::Characters::TabID tabId);

protected:
    [[nodiscard]] bool UpdateNotificationOnStart() const override { return false; }
    void OnDestroy() override;

private:
    void CheckEquipmentsUnlocked();
    void CheckCharacterUnlocked();
    void NotifyItemsUnlock();
    void CheckTierUnlocked();

    static std::unique_ptr<Orvex::InGameNotifications::InGameNotificationsDataHandler>& Handler();

    bool needToRestoreNotifications = true;
    bool initialized_ = false;
    Platform::Subscription profileUpdates_;
    Platform::Subscription levelUps_;
    Platform::Subscription sceneLoads_;
    Platform::Subscription walletChanged_;
};

// The game's badge tree, as the manager's object template sets it: the home
// badge over the characters badge (the six tab badges and the upgrade badge),
// the free coins, powers, progressive rewards, shop, daily deals and prize
// road badges; the equipment badge over the five equipment tab badges. Every
// kind has a node, so every SetNotify of the menus finds one. Replaces the
// manager's tree and roots.
void ApplyGameBadgeTree(UI::InGameNotificationManager& manager);

// The characters screen's view of the game's badges (the notification seam
// of the collection badges) over the game's badge manager and its data
// handler. Main thread.
class CharacterScreenNotifications final : public ::Corvalis::Characters::IGameNotificationManager {
public:
    [[nodiscard]] std::vector<::Corvalis::Characters::CustomInGameNotification> CustomNotifications()
        const override;
    void MarkNotificationAsSeen(const std::string& productId, const std::string& groupTagIfNew) override;
    void SetCharacterTabNotification(::Corvalis::Characters::TabID tab, bool notify) override;
};

}  // namespace Orvex::InGameNotifications
