/*
 * Turns profile updates, wallet changes and level-ups into lit badges. Initialize makes the shared
 * data handler and subscribes to the events; the wallet is followed only once the game scene has
 * loaded. Wallet changes and level-ups run ValidateNotifications, which records newly available
 * items in the handler, lights the matching tabs and ends in UpdateNotifications, where the state
 * is saved. A profile update first restores stored notices if that is due, then goes straight to
 * UpdateNotifications.
 */
#include "accounts/badges/GameNotificationManager.h"

#include <algorithm>
#include <exception>

#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/Equipment.h"
#include "characters/UpgradeManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "services/SaveData.h"
#include "services/UserSettingsData.h"
#include "wallet/QbxHolders.h"

namespace Orvex::InGameNotifications {

namespace {

namespace C = ::Corvalis::Characters;
using C::TabID;
using Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent;
using Orvex::Corvalis::Events::PlayerProfile::OnLevelUpEvent;
using UI::InGameNotificationType;

constexpr const char* ManagerTag = "[GameNotificationManager] ";
// NotifyItemsUnlock walks this list, so a tab left out would not be lit by its unseen notices.
// Each entry also needs a case in TabNotificationType, which throws for a tab it does not know.
constexpr TabID AllTabs[] = {TabID::Characters, TabID::Jersey, TabID::Wrists,
                             TabID::Shoes,      TabID::Shorts, TabID::RacketFrame};

bool Contains(const std::vector<C::Equipment*>& list, const C::Equipment* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Keeps the tabs distinct, in the order first met, so that CheckTierUnlocked sets each badge once.
void AddTab(std::vector<TabID>& tabs, TabID tab) {
    if (std::find(tabs.begin(), tabs.end(), tab) == tabs.end()) tabs.push_back(tab);
}

}  // namespace

// ---- GameNotificationManager ------------------------------------------------------

std::unique_ptr<InGameNotificationsDataHandler>& GameNotificationManager::Handler() {
    // One handler for the whole process, null until Initialize fills it; that is why the callers
    // that can run earlier test it first.
    static std::unique_ptr<Orvex::InGameNotifications::InGameNotificationsDataHandler> handler;
    return handler;
}

Orvex::InGameNotifications::InGameNotificationsDataHandler*
GameNotificationManager::InGameNotificationsDataHandler() {
    return Handler().get();
}

void GameNotificationManager::Initialize() {
    // A repeated call must not replace the handler or subscribe a second time.
    if (initialized_) return;
    initialized_ = true;
    // Made before the subscriptions, so the first event already finds a handler.
    Handler() = std::make_unique<Orvex::InGameNotifications::InGameNotificationsDataHandler>(*this);
    profileUpdates_ = Core::GlobalEventDispatcher::Subscribe<OnUserProfileUpdateEvent>(
        [this](const OnUserProfileUpdateEvent& event) { OnUserProfileUpdate(event); });
    levelUps_ = Core::GlobalEventDispatcher::Subscribe<OnLevelUpEvent>(
        [this](const OnLevelUpEvent& event) { OnPlayerLevelUp(event); });
    // Without a running engine no scene is watched, and so the wallet is not followed either.
    if (Platform::Engine* engine = Platform::Engine::TryCurrent()) {
        sceneLoads_ = engine->OnSceneLoaded(
            [this](Platform::Scene* scene, Platform::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    }
}

void GameNotificationManager::OnSceneLoaded(Platform::Scene* scene, Platform::LoadSceneMode) {
    if (scene == nullptr || !gameScene.Equals(scene)) return;
    // The game scene matters once: dropping this subscription keeps a later load of the same scene
    // from subscribing to the wallet again.
    sceneLoads_.Reset();
    Qbx::IWallet* wallet = Qbx::Wallet::Implementation();
    if (wallet == nullptr) {
        Platform::Log::Warning(std::string(ManagerTag) +
                               "No wallet is installed; upgrades and unlocks are not followed.");
        return;
    }
    // The callback holds a handle instead of a bare pointer, so a change that arrives after this
    // object is gone finds null and does nothing.
    walletChanged_ = wallet->OnChanged(
        [handle = Platform::Handle<GameNotificationManager>(this)](
            Qbx::IWallet& changed, const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes) {
            if (GameNotificationManager* self = handle.Get()) self->OnWalletChanged(changed, changes);
        });
}

void GameNotificationManager::OnUserProfileUpdate(const OnUserProfileUpdateEvent&) {
    // Restoring must come before UpdateNotifications, which saves the server state and would
    // otherwise write it out before it was read back. While there is no handler the flag stays
    // set, so a later profile update tries again.
    if (needToRestoreNotifications && Handler() != nullptr) {
        needToRestoreNotifications = false;
        Handler()->RestoreServerNotifications();
        Handler()->RestoreAlreadyShowedNotifications();
    }
    UpdateNotifications();
}

void GameNotificationManager::UpdateNotifications() {
    UI::InGameNotificationManager::UpdateNotifications();
    // Saved after the base class has updated the badges, so that the stored state matches what
    // they now show.
    if (Handler() != nullptr) Handler()->SaveServerNotificationsState();
}

void GameNotificationManager::OnWalletChanged(
    Qbx::IWallet&, const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes) {
    // The change event runs inside the wallet's write: a badge that cannot
    // be worked out must not fail the write.
    try {
        // Upgrades go first, so that the upgrade badge is already set when ValidateNotifications
        // reaches its final update and save. They are also checked when ValidateNotifications
        // returns early for empty user settings.
        CheckUpgrades(changes);
        ValidateNotifications();
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string(ManagerTag) +
                             "The badges were not updated after a wallet change: " + error.what());
    }
}

// The event's contents are not used: a level-up can make any item available, so all of them are
// checked again.
void GameNotificationManager::OnPlayerLevelUp(const OnLevelUpEvent&) { ValidateNotifications(); }

void GameNotificationManager::ClearCachedInfo() {
    UI::InGameNotificationManager::ClearCachedInfo();
    // The restore itself waits for the next profile update.
    needToRestoreNotifications = true;
}

void GameNotificationManager::OnDestroy() {
    // The subscriptions end before the base class is torn down, because the event and scene
    // callbacks capture a bare this.
    levelUps_.Reset();
    profileUpdates_.Reset();
    sceneLoads_.Reset();
    walletChanged_.Reset();
    UI::InGameNotificationManager::OnDestroy();
}

// The order matters: the first two checks record notices in the handler, and NotifyItemsUnlock
// then lights tabs from those records. CheckTierUnlocked works from the items' own flags instead.
// The update comes last, so it covers everything set before it. The checks themselves do not test
// the handler for null and rely on the guard here.
void GameNotificationManager::ValidateNotifications() {
    if (Handler() == nullptr) return;
    if (::Corvalis::Services::SaveData::UserSettingsData().UserSettings.empty()) return;
    CheckEquipmentsUnlocked();
    CheckCharacterUnlocked();
    NotifyItemsUnlock();
    CheckTierUnlocked();
    UpdateNotifications();
}

// Looks for items that are still locked but whose next upgrade can be made, which for a locked
// item means unlocking it. An item the player has selected is recorded as already seen, so it does
// not light its tab.
void GameNotificationManager::CheckEquipmentsUnlocked() {
    auto& handler = *Handler();
    const std::vector<C::Equipment*> selected = C::CharacterManager::Instance().GetSelectedEquipments();
    for (C::Equipment* item : C::Equipments::Values()) {
        if (item == nullptr || !item->IsLocked() || !item->GetNextUpgradeInfo().CanUpgrade()) continue;
        const std::string tag = C::ToName(item->GetTabID());
        if (Contains(selected, item)) {
            // This runs again after each wallet change and level-up, so an id the handler already
            // holds is left as it is and not announced anew.
            handler.AddNotificationToAlreadySeen(item->ProductId(), tag);
        } else if (!handler.IsLocalNotificationAlreadyAdded(item->ProductId())) {
            handler.AddNotificationToNotify(item->ProductId(), tag);
        }
    }
}

// Applies the rule of CheckEquipmentsUnlocked to characters, except that they all share the
// Characters tag and there is a single selected item to compare with.
void GameNotificationManager::CheckCharacterUnlocked() {
    auto& handler = *Handler();
    const C::CharacterData* selected = C::CharacterManager::Instance().GetSelectedCharacter();
    const std::string tag = C::ToName(TabID::Characters);
    for (C::CharacterData* item : C::Characters::Values()) {
        if (item == nullptr || !item->IsLocked() || !item->GetNextUpgradeInfo().CanUpgrade()) continue;
        if (item == selected) {
            handler.AddNotificationToAlreadySeen(item->ProductId(), tag);
        } else if (!handler.IsLocalNotificationAlreadyAdded(item->ProductId())) {
            handler.AddNotificationToNotify(item->ProductId(), tag);
        }
    }
}

void GameNotificationManager::NotifyItemsUnlock() {
    for (TabID tab : AllTabs) {
        // Tabs are only switched on here. One without unseen notices is left alone, since
        // CheckTierUnlocked or another caller may have a reason to keep it lit.
        if (Handler()->IsThereAnyGroupTagNotificationNotSeen(C::ToName(tab)))
            SetCharacterTabNotification(tab, true);
    }
}

// Lights the tabs of items whose tier is open but whose first unlock the player has not seen,
// leaving out selected ones. No notice is recorded; the item's own flag decides. The tabs are
// gathered first and set afterwards: three unseen shoes and one unseen jersey give two SetNotify
// calls, not four.
void GameNotificationManager::CheckTierUnlocked() {
    std::vector<TabID> tabs;
    const std::vector<C::Equipment*> selectedEquipment =
        C::CharacterManager::Instance().GetSelectedEquipments();
    for (C::Equipment* item : C::Equipments::Values()) {
        if (item == nullptr || item->IsTierLocked() || item->IsFirstTimeUnlockSeen() ||
            Contains(selectedEquipment, item))
            continue;
        AddTab(tabs, item->GetTabID());
    }
    const C::CharacterData* selectedCharacter = C::CharacterManager::Instance().GetSelectedCharacter();
    for (C::CharacterData* item : C::Characters::Values()) {
        if (item == nullptr || item->IsTierLocked() || item->IsFirstTimeUnlockSeen() ||
            item == selectedCharacter)
            continue;
        AddTab(tabs, item->GetTabID());
    }
    for (TabID tab : tabs) SetCharacterTabNotification(tab, true);
}

// Considers just the products named in the change list, then lights the upgrade badge if the
// handler has an unseen upgrade notice.
void GameNotificationManager::CheckUpgrades(
    const std::shared_ptr<const Qbx::ProductPropertyValueChanges>& changes) {
    if (changes == nullptr || Handler() == nullptr) return;
    auto& handler = *Handler();
    // One wallet write can change several properties of a product; for changes to A, A and B, the
    // upgrade check runs once for A and once for B.
    std::vector<std::string> visited;
    for (const auto& change : changes->GetValues(nullptr, nullptr)) {
        if (change == nullptr || change->Product() == nullptr) continue;
        const std::string& productId = change->Product()->Name();
        if (std::find(visited.begin(), visited.end(), productId) != visited.end()) continue;
        visited.push_back(productId);
        C::IAvatarItem* item = C::CharacterManager::Instance().GetCollectionItemOrNull(productId);
        // A product that is not a collection item gives null here. Locked items are left to the
        // unlock checks, and an item at its maximum level has nothing to announce.
        if (item == nullptr || item->IsLocked() || item->IsAtMaxLevel()) continue;
        if (C::UpgradeManager::Instance().GetNextUpgradeInfo(item->ProductId()).CanUpgrade()) {
            handler.AddNotificationToNotify(item->ProductId(), UpgradeGroupTag);
        }
    }
    // Asks about the whole group and not just this change, so an earlier notice that is still
    // unseen lights the badge as well.
    if (handler.IsThereAnyGroupTagNotificationNotSeen(UpgradeGroupTag)) {
        SetNotify(InGameNotificationType::CharacterUpgradeNotification, true);
    }
}

void GameNotificationManager::SetUpgradesSeen() {
    if (UI::InGameNotificationManager* manager = UI::InGameNotificationManager::Instance()) {
        manager->SetNotify(InGameNotificationType::CharacterUpgradeNotification, false);
    }
    // Clearing the badge alone would not last: the notices would still count as unseen, and
    // CheckUpgrades would light it again at the next wallet change.
    if (Handler() != nullptr) Handler()->MarkGroupAsAlreadySeen(UpgradeGroupTag);
}

InGameNotificationType GameNotificationManager::TabNotificationType(TabID tabId) {
    switch (tabId) {
        case TabID::Characters:
            return InGameNotificationType::CharactersTabNotification;
        case TabID::Jersey:
            return InGameNotificationType::JerseyTabNotification;
        case TabID::Wrists:
            return InGameNotificationType::WristsTabNotification;
        case TabID::Shoes:
            return InGameNotificationType::ShoesTabNotification;
        case TabID::Shorts:
            return InGameNotificationType::ShortsTabNotification;
        case TabID::RacketFrame:
            return InGameNotificationType::RacketFrameTabNotification;
    }
    // Reached by a value without a case above, so a new tab needs its badge added there.
    throw Platform::ArgumentOutOfRangeException(
        "tabId: the tab " + std::to_string(static_cast<std::int32_t>(tabId)) + " has no badge.");
}

void GameNotificationManager::SetCharacterTabNotification(TabID tabId, bool notify) {
    // Resolved before the manager is looked up, so an unknown tab throws even when no manager
    // exists.
    const InGameNotificationType type = TabNotificationType(tabId);
    if (UI::InGameNotificationManager* manager = UI::InGameNotificationManager::Instance()) {
        manager->SetNotify(type, notify);
    }
}

TabID GameNotificationManager::GetTabIdFromNotificationType(InGameNotificationType type) {
    return C::GetTabIdFromNotificationType(type);
}

// Replaces the manager's whole badge list and its roots. Each type named as a child also has a
// node of its own, so a new badge needs both a node and a place in its parent's list. The
// equipment tabs have two parents, CharactersNotification and EquipmentsNotification, so a walk
// from the roots meets them twice.
void ApplyGameBadgeTree(UI::InGameNotificationManager& manager) {
    using T = InGameNotificationType;
    const auto node = [](T type, std::vector<T> children = {}) {
        UI::InGameNotificationInfo info;
        info.Type = type;
        info.ChildrenTypes = std::move(children);
        return info;
    };
    manager.inGameNotifications = {
        node(T::HomeNotification, {T::CharactersNotification, T::FreeCoinsNotification, T::PowersNotification,
                                   T::ProgressiveRewardsNotification, T::ShopNotification,
                                   T::DailyDealsNotification, T::PrizeRoadNotification}),
        node(T::CharactersNotification,
             {T::CharactersTabNotification, T::JerseyTabNotification, T::ShortsTabNotification,
              T::ShoesTabNotification, T::WristsTabNotification, T::RacketFrameTabNotification,
              T::CharacterUpgradeNotification}),
        node(T::EquipmentsNotification,
             {T::JerseyTabNotification, T::ShortsTabNotification, T::ShoesTabNotification,
              T::WristsTabNotification, T::RacketFrameTabNotification}),
        node(T::FreeCoinsNotification),
        node(T::PowersNotification),
        node(T::CharactersTabNotification),
        node(T::JerseyTabNotification),
        node(T::ShortsTabNotification),
        node(T::ShoesTabNotification),
        node(T::WristsTabNotification),
        node(T::RacketFrameTabNotification),
        node(T::ProgressiveRewardsNotification),
        node(T::ShopNotification),
        node(T::CharacterUpgradeNotification),
        node(T::DailyDealsNotification),
        node(T::PrizeRoadNotification),
    };
    // These are the two types that no node lists as a child.
    manager.rootNotificationTypes = {T::HomeNotification, T::EquipmentsNotification};
}

// ---- CharacterScreenNotifications -------------------------------------------------

std::vector<C::CustomInGameNotification> CharacterScreenNotifications::CustomNotifications() const {
    // The caller gets copies, so later changes in the handler do not show in them; without a
    // handler the list is empty.
    std::vector<C::CustomInGameNotification> notices;
    if (auto* handler = GameNotificationManager::InGameNotificationsDataHandler()) {
        for (const auto& n : handler->InGameLocalNotifications()) {
            notices.push_back(C::CustomInGameNotification{n.Id, n.GroupTag, n.IsAlreadySeen});
        }
    }
    return notices;
}

void CharacterScreenNotifications::MarkNotificationAsSeen(const std::string& productId,
                                                          const std::string& groupTagIfNew) {
    // Before Initialize there is no handler, and the call has no effect.
    if (auto* handler = GameNotificationManager::InGameNotificationsDataHandler()) {
        handler->AddNotificationToAlreadySeen(productId, groupTagIfNew);
    }
}

void CharacterScreenNotifications::SetCharacterTabNotification(TabID tab, bool notify) {
    GameNotificationManager::SetCharacterTabNotification(tab, notify);
}

}  // namespace Orvex::InGameNotifications
