/*
 * Drives the game's badge manager over fake items and a volatile store, and compares three
 * results: which badges are lit, which item notices are recorded, and the text saved in the user
 * settings. Level-ups and wallet changes make the manager check the items, while a profile update
 * restores the saved flags once after each clear. The fixture starts with nothing to unlock or
 * upgrade, so a test alters just the items it is about and then raises an event. Two conditions
 * come first: item validation waits until the record has a setting, and wallet changes are heard
 * once the game scene has loaded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "WalletTestSupport.h"
#include "accounts/badges/AnimationSequenceInGameNotificationComponent.h"
#include "accounts/badges/GameNotificationManager.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/UserData.h"
#include "core/persistence/UserService.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "platform/animation/AnimationSequence.h"
#include "platform/util/Exceptions.h"
#include "services/SaveData.h"
#include "services/UserSettingsData.h"
#include "wallet/QbxHolders.h"

namespace {

namespace B = Orvex::InGameNotifications;
namespace C = Corvalis::Characters;
using C::TabID;
using Corvalis::Services::SaveData;
using Orvex::UI::InGameNotificationType;
using Platform::LogLevel;

// The wallet facade whose change event the test raises with a change set
// naming the given products.
class ChangingWallet final : public Orvex::Qbx::IWallet {
public:
    // The returned subscription keeps the handler attached; the manager's hold on it shows as a
    // handler count that falls to zero when the manager is destroyed.
    Platform::Subscription OnChanged(Orvex::Qbx::OnWalletChangedEventHandler handler) override {
        return changed_.Subscribe(std::move(handler));
    }
    // The value queries answer with nothing. Item levels and cards come from the fixture's
    // separate wallet, filled by Item, so this facade serves for its event alone.
    Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue> GetValue(
        const Orvex::Qbx::ProductPtr&, const Orvex::Qbx::PropertyPtr&) const override {
        return nullptr;
    }
    Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> GetValues(
        const Orvex::Qbx::ProductPtr&, const Orvex::Qbx::PropertyPtr&) const override {
        return Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>::Of({});
    }
    Orvex::Qbx::ValuePtr<Orvex::Qbx::IProductPropertyValue> GetAmountValue(
        const Orvex::Qbx::ProductPtr&) const override {
        return nullptr;
    }
    Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue> GetAmountValues() const override {
        return Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>::Of({});
    }
    bool CanAfford(const Orvex::Qbx::ValueCollection<Orvex::Qbx::IProductPropertyValue>*) const override {
        return false;
    }

    // A "cards" change of each product, in order.
    void Change(const std::vector<std::string>& products) {
        // The amounts 0 and 1 are the same for each product. The manager goes by the product's
        // name in the set and takes the real figures from the items.
        auto changes = std::make_shared<Orvex::Qbx::ChangeContainer>();
        for (const std::string& product : products) {
            changes->SetValue(std::make_shared<Orvex::Qbx::DefaultProductPropertyValueChange>(
                WalletTest::ProductNamed(product), WalletTest::PropertyNamed("cards"), 0, 1));
        }
        // The event passes a pointer to a constant base set, so a variable of that exact type is
        // made for it.
        std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges> set = changes;
        changed_.Raise(*this, set);
    }
    // Tells whether anyone listens at all; HandlerCount is for tests that must also rule out a
    // second subscription.
    [[nodiscard]] bool Followed() const { return changed_.HandlerCount() > 0; }
    [[nodiscard]] std::size_t HandlerCount() const { return changed_.HandlerCount(); }

private:
    Platform::EventSource<Orvex::Qbx::IWallet&,
                          const std::shared_ptr<const Orvex::Qbx::ProductPropertyValueChanges>&>
        changed_;
};

// A collection of two characters ("ace", "bolt") and three jerseys over the
// characters' fakes, tier "tier2" opening at level 5; the saved record over
// a volatile store with a signed-in user; the game's badge manager with the
// game's tree, initialised (it follows the wallet facade once a test loads
// the game scene).
class GameBadges : public CharactersTest::CollectionTest {
protected:
    GameBadges() {
        Table("TierInfo",
              R"([{"id": "tier1", "order": 0, "levelUnlock": 1, "entryFee": "fee", "prizeDisplayAmount": 0,
          "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0},
          {"id": "tier2", "order": 1, "levelUnlock": 5, "entryFee": "fee", "prizeDisplayAmount": 0,
          "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        // Both characters belong to tier1, so opening tier2 can give the characters tab nothing
        // new.
        Table("CharacterInfo", R"([{"id": "ace", "productName": "ace", "unlockTier": "tier1"},
          {"id": "bolt", "productName": "bolt", "unlockTier": "tier1"}])");
        // Just jersey_003 needs tier2. Reaching level 5 therefore concerns the jersey tab alone.
        Table("EquipmentsInfo",
              R"([{"id": "jersey_001", "productName": "jersey_001", "unlockTier": "tier1"},
          {"id": "jersey_002", "productName": "jersey_002", "unlockTier": "tier1"},
          {"id": "jersey_003", "productName": "jersey_003", "unlockTier": "tier2"}])");
        // A maximum of 5 for all items lets a test put one at its limit by setting level 5.
        Table("CharactersMaxUpgradeLevels", R"([{"product_name": "ace", "max_upgrade_level": 5},
          {"product_name": "bolt", "max_upgrade_level": 5}, {"product_name": "jersey_001", "max_upgrade_level": 5},
          {"product_name": "jersey_002", "max_upgrade_level": 5},
          {"product_name": "jersey_003", "max_upgrade_level": 5}])");
        // The first key holds the saved badge flags. The second stands for any other setting, with
        // which a test can make the record count as received.
        Table("UserSettings", R"([{"key": "in_game_notifications", "default_value": "{}"},
          {"key": "received", "default_value": ""}])");
        UseTables();
        AddCollection("badge-characters", "Characters",
                      {{"CharacterData", "ace", R"({"productId": "ace"})"},
                       {"CharacterData", "bolt", R"({"productId": "bolt"})"}});
        AddCollection("badge-equipment", "Equipments",
                      {{"Jersey", "jersey_001", R"({"TabID": 1})"},
                       {"Jersey", "jersey_002", R"({"TabID": 1})"},
                       {"Jersey", "jersey_003", R"({"TabID": 1})"}});
        EXPECT_TRUE(C::Characters::Load("badge-characters"));
        EXPECT_TRUE(C::Equipments::Load("badge-equipment"));
        // Everything owned, at level 1, nothing affordable, every tier seen;
        // "bolt" and "jersey_001" are selected.
        for (const char* id : {"ace", "bolt", "jersey_001", "jersey_002", "jersey_003"}) Item(id, 1, 0, 10);
        settings.settings["character_id"] = "bolt";
        settings.settings["jersey_id"] = "jersey_001";
        // Level 1 is where tier1 opens, so that tier counts as seen and lights no tab at the
        // start.
        for (TabID tab : {TabID::Characters, TabID::Jersey}) settings.lastUnlocked[tab] = 1;

        Frames(1);
        // The store and the signed-in user are in place before the record's cache is dropped, so
        // the next access loads from this store and not from what an earlier test left.
        Orvex::Persistence::PersistenceService::SetImplementation(&storage);
        auto user = std::make_shared<Orvex::User::UserData>();
        user->UserId = "user-1";
        Orvex::User::UserService::SetUserData(user);
        SaveData::Instance().ClearCachedInfo();

        Orvex::Qbx::Wallet::SetImplementation(&facade);
        // An empty scene is enough, since the manager reacts to the load of the scene by that name
        // and not to its contents.
        Platform::Engine::RegisterScene("Game", [](Platform::Scene&) {});
        manager = Platform::GameObject::Create("Badges")->AddComponent<B::GameNotificationManager>();
        // The tree gives the badges their parents, and it is applied before the manager is
        // initialised and any flag is set.
        B::ApplyGameBadgeTree(*manager);
        manager->Initialize();
        C::IGameNotificationManager::Install(&screen);
    }
    void TearDown() override {
        // The static interfaces point at members of this fixture. Each is unhooked here, before
        // the members are destroyed, so the next test does not meet a dangling screen, facade or
        // store.
        C::IGameNotificationManager::Install(nullptr);
        Orvex::Qbx::Wallet::SetImplementation(nullptr);
        SaveData::Instance().ClearCachedInfo();
        Orvex::User::UserService::SetImplementation(nullptr);
        Orvex::Persistence::PersistenceService::SetImplementation(nullptr);
        CollectionTest::TearDown();
    }

    // An item at `level` holding `cards`, and the cards of its next level.
    void Item(const std::string& id, std::int64_t level, std::int64_t cards, std::int64_t required) {
        wallet.Set(id, "level", level);
        wallet.Set(id, "cards", cards);
        // The price is filed under the transaction for the following level: Item("bolt", 2, 10,
        // 10) prices level 3 at 10 cards. Holding exactly the required number is enough. Level 0
        // is a locked item, so its next step is an unlock.
        wallet.prices[C::UpgradeManager::GetTransactionID(id, static_cast<std::int32_t>(level) + 1)] = {
            required, 25};
    }
    // Loads the scene beside those already there, so the manager's own object stays alive.
    void LoadGameScene() { GetEngine().LoadScene("Game", Platform::LoadSceneMode::Additive); }
    // A setting as the server's settings would have brought one.
    static void ReceiveSettings() { SaveData::UserSettingsData().UserSettings["received"] = "1"; }
    static void ProfileUpdate() {
        Orvex::Core::GlobalEventDispatcher::Publish(
            Orvex::Corvalis::Events::Network::OnUserProfileUpdateEvent(nullptr, false));
    }
    // The level in the event does not decide which tiers are open. A test about tiers sets
    // profile.level, and the 2 sent here stays the same.
    static void LevelUp() {
        Orvex::Core::GlobalEventDispatcher::Publish(
            Orvex::Corvalis::Events::PlayerProfile::OnLevelUpEvent(2));
    }
    [[nodiscard]] bool Lit(InGameNotificationType type) const {
        return manager->GetNotification(type)->Notify();
    }
    // Reads the text from the live record, which shows what the manager last wrote there without
    // going through the store.
    [[nodiscard]] static std::string Stored() {
        return SaveData::UserSettingsData().GetUserSetting(B::InGameServerNotificationKey);
    }
    // "id:group:seen" of each saved notification, in order.
    [[nodiscard]] static std::vector<std::string> Notices() {
        // Notices keep the order in which they were first recorded. One that turns from seen to
        // new stays in its place, so tests may look at the front or the back.
        std::vector<std::string> texts;
        for (const auto& n :
             B::GameNotificationManager::InGameNotificationsDataHandler()->InGameLocalNotifications())
            texts.push_back(n.Id + ":" + n.GroupTag + ":" + (n.IsAlreadySeen ? "seen" : "new"));
        return texts;
    }

    Orvex::Persistence::VolatilePersistenceService storage;
    ChangingWallet facade;
    B::CharacterScreenNotifications screen;
    // Not owned here: the component belongs to its game object, and one test destroys it before
    // the fixture ends.
    B::GameNotificationManager* manager = nullptr;
};

TEST_F(GameBadges, AnUnlockableCharacterLightsItsTabUntilTheScreenHasSeenItsGroup) {
    ReceiveSettings();
    ProfileUpdate();
    // Level 0 with 10 of 10 cards makes ace unlockable.
    Item("ace", 0, 10, 10);
    LevelUp();
    EXPECT_EQ(Notices(), std::vector<std::string>{"ace:Characters:new"});
    EXPECT_TRUE(Lit(InGameNotificationType::CharactersTabNotification));
    EXPECT_TRUE(Lit(InGameNotificationType::CharactersNotification));
    EXPECT_TRUE(Lit(InGameNotificationType::HomeNotification));
    EXPECT_FALSE(Lit(InGameNotificationType::EquipmentsNotification));
    // Lighting the leaf lights its parents too, and the saved text names the whole chain from the
    // root down. The equipment branch stays out of it.
    EXPECT_EQ(Stored(),
              R"({"Ids":["HomeNotification","CharactersNotification","CharactersTabNotification"]})");
    EXPECT_EQ(C::IGameNotificationManager::Current()->CustomNotifications().size(), 1u);

    // The characters screen marks the slot seen and, its group all seen,
    // clears the tab: the parents go off with it and the text follows.
    screen.MarkNotificationAsSeen("ace", B::DefaultGroupTag);
    EXPECT_TRUE(
        B::GameNotificationManager::InGameNotificationsDataHandler()->IsAllGroupTagAlreadySeen("Characters"));
    screen.SetCharacterTabNotification(TabID::Characters, false);
    EXPECT_FALSE(Lit(InGameNotificationType::HomeNotification));
    EXPECT_EQ(Stored(), R"({"Ids":[]})");
    EXPECT_EQ(Notices(), std::vector<std::string>{"ace:Characters:seen"});

    // A later validation leaves a seen notification seen.
    LevelUp();
    // Ace can still be unlocked with 10 of 10 cards, so the notice's seen flag is all that keeps
    // the tab dark.
    EXPECT_FALSE(Lit(InGameNotificationType::CharactersTabNotification));
}

TEST_F(GameBadges, TheSelectedItemIsRecordedSeenAndRaisesNoBadge) {
    ReceiveSettings();
    // Both selected items are made unlockable, which would light their tabs if they were not
    // selected.
    Item("jersey_001", 0, 10, 10);
    Item("bolt", 0, 10, 10);
    LevelUp();
    // The jersey comes first because equipment is validated before characters, whatever order the
    // items were set in.
    EXPECT_EQ(Notices(), (std::vector<std::string>{"jersey_001:Jersey:seen", "bolt:Characters:seen"}));
    EXPECT_FALSE(Lit(InGameNotificationType::JerseyTabNotification));
    EXPECT_FALSE(Lit(InGameNotificationType::CharactersTabNotification));
    // The unselected jersey next to it does light the tab.
    Item("jersey_002", 0, 10, 10);
    LevelUp();
    // The two older notices stay as they were and the new one is added behind them.
    EXPECT_EQ(Notices().back(), "jersey_002:Jersey:new");
    EXPECT_TRUE(Lit(InGameNotificationType::JerseyTabNotification));
    EXPECT_TRUE(Lit(InGameNotificationType::EquipmentsNotification));
}

TEST_F(GameBadges, UpgradesFollowEveryWalletChangeBelowTheMaximumLevel) {
    LoadGameScene();
    Item("ace", 5, 50, 10);  // at its maximum level
    Item("bolt", 2, 10, 10);
    Item("jersey_002", 0, 99, 10);  // locked: its unlock is no upgrade
    // Of the four names just bolt qualifies, at level 2 of 5 with 10 of 10 cards. Ace has cards to
    // spare but is at level 5 of 5, and "coin" is not an item of either collection.
    facade.Change({"ace", "bolt", "jersey_002", "coin"});
    // The upgrade badge's flag is the first setting, so the validation that
    // follows the upgrade check runs and records the jersey's unlock.
    EXPECT_EQ(Notices(), (std::vector<std::string>{"bolt:upgrade:new", "jersey_002:Jersey:new"}));
    EXPECT_TRUE(Lit(InGameNotificationType::CharacterUpgradeNotification));
    // Two branches are lit, and the home badge they share is written once, ahead of both.
    EXPECT_EQ(Stored(),
              R"({"Ids":["HomeNotification","CharactersNotification","CharacterUpgradeNotification",)"
              R"("EquipmentsNotification","JerseyTabNotification"]})");

    // The characters screen is entered: all seen, the badge off.
    B::GameNotificationManager::SetUpgradesSeen();
    EXPECT_FALSE(Lit(InGameNotificationType::CharacterUpgradeNotification));
    EXPECT_EQ(Notices().front(), "bolt:upgrade:seen");

    // A change that does not touch the item leaves it seen; one that does
    // makes it new again.
    facade.Change({"ace"});
    // Bolt can still be upgraded, but this change does not name it, so the badge stays off.
    EXPECT_FALSE(Lit(InGameNotificationType::CharacterUpgradeNotification));
    facade.Change({"bolt"});
    // The existing notice becomes new again where it stands; no second one is added for bolt.
    EXPECT_EQ(Notices().front(), "bolt:upgrade:new");
    EXPECT_TRUE(Lit(InGameNotificationType::CharacterUpgradeNotification));
}

TEST_F(GameBadges, BeforeAnySettingArrivesWalletChangesAndLevelUpsRecordNothing) {
    // ReceiveSettings is left out on purpose. Bolt has no cards, so the upgrade check lights
    // nothing either, and the record stays without a setting.
    LoadGameScene();
    Item("ace", 0, 10, 10);
    Item("jersey_002", 0, 10, 10);
    facade.Change({"ace", "jersey_002", "bolt"});
    LevelUp();
    EXPECT_TRUE(Notices().empty());
    EXPECT_FALSE(Lit(InGameNotificationType::CharactersTabNotification));
    EXPECT_FALSE(Lit(InGameNotificationType::JerseyTabNotification));
    // Once a setting is there, the same change records both.
    ReceiveSettings();
    // The change names just "coin", yet both items are recorded: once validation may run, it looks
    // at all items and not at the products in the change.
    facade.Change({"coin"});
    EXPECT_EQ(Notices(), (std::vector<std::string>{"jersey_002:Jersey:new", "ace:Characters:new"}));
}

TEST_F(GameBadges, ANewlyReachedTierLightsTheTabsOfItsUnselectedItems) {
    ReceiveSettings();
    profile.level = 5;  // tier2 open; the jerseys' last seen tier level is 1
    // 4 lies just below tier2's opening level of 5, so the tier still counts as unseen. With 5,
    // further down, it no longer does.
    settings.lastUnlocked[TabID::Jersey] = 4;
    LevelUp();
    // A newly opened tier lights the tab without recording an item notice, unlike an item that can
    // be unlocked.
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(Lit(InGameNotificationType::JerseyTabNotification));
    EXPECT_FALSE(Lit(InGameNotificationType::CharactersTabNotification));
    // Seen up to tier2's level: nothing new.
    manager->SetNotify(InGameNotificationType::JerseyTabNotification, false);
    settings.lastUnlocked[TabID::Jersey] = 5;
    LevelUp();
    EXPECT_FALSE(Lit(InGameNotificationType::JerseyTabNotification));
}

TEST_F(GameBadges, TheItemNotificationsAreSavedWithTheRecordExceptAGroupMarkedSeen) {
    auto& handler = *B::GameNotificationManager::InGameNotificationsDataHandler();
    // Reads the saved text straight from the store, past the record in memory, so it shows what
    // has really been written.
    const auto saved = [] {
        return Orvex::Persistence::PersistenceService::Get<std::string>(
            "SaveData", "", Orvex::Persistence::PersistenceScope::User, "user-1");
    };
    // Ace starts as new in "upgrade" and bolt, two lines on, as seen in "Characters". The calls
    // after that cross the two states over.
    handler.AddNotificationToNotify("ace", "upgrade");
    handler.AddNotificationToNotify("jersey_002", "Jersey");
    handler.AddNotificationToAlreadySeen("bolt", "Characters");
    // An existing one: seen keeps its group, notify takes the new one.
    handler.AddNotificationToAlreadySeen("ace", "default");
    handler.AddNotificationToNotify("bolt", "upgrade");
    EXPECT_EQ(Notices(),
              (std::vector<std::string>{"ace:upgrade:seen", "jersey_002:Jersey:new", "bolt:upgrade:new"}));
    // The group holds ace and bolt, but ace is seen, so just bolt is counted as active.
    EXPECT_EQ(handler.GetTotalActiveNotificationsForGroup("upgrade"), 1);
    ASSERT_EQ(handler.GetActiveNotificationsForGroup("Jersey").size(), 1u);
    EXPECT_EQ(handler.GetActiveNotificationsForGroup("Jersey")[0].Id, "jersey_002");
    // Ids are matched by exact case, and an unknown id gives null instead of a new entry.
    EXPECT_EQ(handler.GetCustomInGameNotificationByIdOrNull("ACE"), nullptr);
    ASSERT_NE(handler.GetCustomInGameNotificationByIdOrNull("ace"), nullptr);
    EXPECT_TRUE(handler.IsLocalNotificationAlreadyAdded("bolt"));
    // No Save was called: adding a notice writes the record by itself.
    EXPECT_NE(saved().find(R"({"GroupTag":"upgrade","Id":"bolt","IsAlreadySeen":false})"), std::string::npos)
        << saved();

    // Marking a group seen reaches the file with the record's next save.
    handler.MarkGroupAsAlreadySeen("upgrade");
    EXPECT_TRUE(handler.IsAllGroupTagAlreadySeen("upgrade"));
    EXPECT_NE(saved().find(R"({"GroupTag":"upgrade","Id":"bolt","IsAlreadySeen":false})"), std::string::npos);
    // The save writes the whole record, and with it the seen flag that until now was in memory
    // only.
    SaveData::Instance().Save();
    EXPECT_NE(saved().find(R"({"GroupTag":"upgrade","Id":"bolt","IsAlreadySeen":true})"), std::string::npos);
}

TEST_F(GameBadges, TabsMapToTheirBadgesAndBack) {
    const std::pair<TabID, InGameNotificationType> tabs[] = {
        {TabID::Characters, InGameNotificationType::CharactersTabNotification},
        {TabID::Jersey, InGameNotificationType::JerseyTabNotification},
        {TabID::Wrists, InGameNotificationType::WristsTabNotification},
        {TabID::Shoes, InGameNotificationType::ShoesTabNotification},
        {TabID::Shorts, InGameNotificationType::ShortsTabNotification},
        {TabID::RacketFrame, InGameNotificationType::RacketFrameTabNotification},
    };
    for (const auto& [tab, type] : tabs) {
        SCOPED_TRACE(C::ToName(tab));
        B::GameNotificationManager::SetCharacterTabNotification(tab, true);
        EXPECT_TRUE(Lit(type));
        // The way back must give the same tab, so each badge in the list belongs to exactly one of
        // these tabs.
        EXPECT_EQ(B::GameNotificationManager::GetTabIdFromNotificationType(type), tab);
        B::GameNotificationManager::SetCharacterTabNotification(tab, false);
        EXPECT_FALSE(Lit(type));
    }
    // This mapping goes one way. The upgrade badge leads to the characters tab, while setting that
    // tab lights its own badge and not the upgrade one.
    EXPECT_EQ(B::GameNotificationManager::GetTabIdFromNotificationType(
                  InGameNotificationType::CharacterUpgradeNotification),
              TabID::Characters);
    // A value outside the mapped tabs throws instead of lighting some other badge.
    EXPECT_THROW(B::GameNotificationManager::SetCharacterTabNotification(static_cast<TabID>(6), true),
                 Platform::ArgumentOutOfRangeException);
}

TEST_F(GameBadges, TheStoredFlagsComeBackAtTheFirstProfileUpdateAndAfterEachClear) {
    struct Case {
        const char* stored;
        bool jersey;
        std::size_t warnings;
    };
    // In the third text "Bogus" and the number 7 cost one warning each, while the repeated jersey
    // costs none, which makes 2. Text of the wrong form as a whole costs a single warning, and
    // "empty" and "{}" are valid ways to say that nothing is lit.
    const Case cases[] = {
        {"empty", false, 0},
        {"{}", false, 0},
        {R"({"Ids":["JerseyTabNotification","Bogus",7,"JerseyTabNotification"]})", true, 2},
        {"not json at all", false, 1},
        {R"({"Ids":"JerseyTabNotification"})", false, 1},
        {R"(["JerseyTabNotification"])", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Lit before the clear, so the check below shows that a restore also puts out what the
        // text does not name.
        manager->SetNotify(InGameNotificationType::ShopNotification, true);
        // Clearing makes the manager due for a restore again; without it the next profile update
        // would leave the flags alone.
        manager->ClearCachedInfo();
        EXPECT_TRUE(manager->NeedToRestoreNotifications());
        // Written after the SetNotify above, which saves its own text under the same key and would
        // replace this one.
        SaveData::UserSettingsData().SetUserSetting(B::InGameServerNotificationKey, c.stored, false);
        // The log keeps the warnings of earlier cases, so each case counts the difference.
        const std::size_t before = log.Count(LogLevel::Warning);
        ProfileUpdate();
        EXPECT_EQ(log.Count(LogLevel::Warning) - before, c.warnings);
        EXPECT_EQ(Lit(InGameNotificationType::JerseyTabNotification), c.jersey);
        EXPECT_FALSE(Lit(InGameNotificationType::ShopNotification));
        // The restore writes the text anew. Unknown names and the repeat are gone, and the
        // jersey's parents are added behind it, since the jersey was read first.
        EXPECT_EQ(
            Stored(),
            c.jersey
                ? R"({"Ids":["JerseyTabNotification","HomeNotification","CharactersNotification","EquipmentsNotification"]})"
                : R"({"Ids":[]})");
    }
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "[InGameNotificationsDataHandler] Skipped a stored badge that is no badge kind: Bogus"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "[InGameNotificationsDataHandler] The stored \"in_game_notifications\" "
                             "cannot be read; every badge is restored off."));

    // Later profile updates keep what is lit now.
    manager->SetNotify(InGameNotificationType::ShopNotification, true);
    // If this text were restored again it would put the shop badge out, so the badge staying lit
    // shows that the restore ran just once.
    SaveData::UserSettingsData().SetUserSetting(B::InGameServerNotificationKey, "empty", false);
    ProfileUpdate();
    EXPECT_TRUE(Lit(InGameNotificationType::ShopNotification));
}

TEST_F(GameBadges, TheWalletIsFollowedFromTheGameSceneLoadUntilTheManagerGoes) {
    EXPECT_FALSE(facade.Followed());
    Platform::Engine::RegisterScene("Menus", [](Platform::Scene&) {});
    // Loading a scene of another name must not start the following.
    GetEngine().LoadScene("Menus", Platform::LoadSceneMode::Additive);
    EXPECT_FALSE(facade.Followed());
    LoadGameScene();
    EXPECT_TRUE(manager->IsFollowingWallet());
    // A second load of the game scene does not follow it twice.
    GetEngine().UnloadScene("Game");
    LoadGameScene();
    // The exact count matters here: with two subscriptions each wallet change would be handled
    // twice, and Followed would still be true.
    EXPECT_EQ(facade.HandlerCount(), 1u);
    Platform::Object::Destroy(manager->GetGameObject());
    // The destroyed object goes away when a frame runs, and its subscription with it.
    Frames(1);
    EXPECT_FALSE(facade.Followed());
}

TEST_F(GameBadges, AnAnimatedBadgePlaysOnEachRefreshAndMayTurnItselfOff) {
    Platform::GameObject* node = Platform::GameObject::Create("Badge");
    // The node stays inactive while its parts are put together, so the badge first runs with its
    // type, icon and sequence already set.
    node->SetActive(false);
    auto* sequence = node->AddComponent<Platform::AnimationSequence>();
    sequence->stepDurations = {0.1F};
    auto* badge = node->AddComponent<B::AnimationSequenceInGameNotificationComponent>();
    Platform::GameObject* icon = Platform::GameObject::Create("Icon");
    icon->SetParent(node);
    badge->notificationType = InGameNotificationType::ShopNotification;
    badge->notificationIcon = Platform::Handle<Platform::GameObject>(icon);
    badge->entryAnimationSequence = Platform::Handle<Platform::AnimationSequence>(sequence);
    // At the end of its sequence the badge turns off its own flag in the manager, not just its
    // icon.
    badge->disableAfterFirstTime = true;
    // The flag is lit before the node wakes, so activating it shows the icon and starts the first
    // play.
    manager->SetNotify(InGameNotificationType::ShopNotification, true);
    node->SetActive(true);
    EXPECT_TRUE(icon->ActiveSelf());
    EXPECT_EQ(sequence->PlayCount(), 1);
    // The step lasts 0.1 seconds, so the flag goes off some frames later; the limit of 20 ends the
    // wait if it never does.
    ASSERT_TRUE(FramesUntil([&] { return !Lit(InGameNotificationType::ShopNotification); }, 20));
    // Turning the badge off refreshed it once more: hidden, played again,
    // and that second end changes nothing.
    EXPECT_FALSE(icon->ActiveSelf());
    EXPECT_EQ(sequence->PlayCount(), 2);
    // If the second end turned the flag off again, that refresh would start a third play within
    // these frames, and so on without end.
    Frames(10);
    EXPECT_EQ(sequence->PlayCount(), 2);
    EXPECT_EQ(Stored(), R"({"Ids":[]})");
}

}  // namespace
