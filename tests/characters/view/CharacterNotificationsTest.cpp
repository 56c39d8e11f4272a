/*
 * Checks the badges that mark new, upgradable and tier-unlocked items, first on whole tabs and
 * then on single item slots. The Badges fixture loads a small set of tables and items, installs a
 * fake notification store and creates the badge manager. Tests then fill the store and the wallet,
 * enable or call a view component, and read the icons and labels it switched. SlotBadge puts a
 * slot controller on top of the same data. The installed store is shared through a static pointer,
 * so the fixture has to take it out again at teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CharactersTestSupport.h"
#include "characters/view/CharacterNotifications.h"
#include "platform/text/TextComponents.h"

namespace CharactersTest {
namespace {

using Orvex::UI::InGameNotificationType;

class FakeNotifications final : public C::IGameNotificationManager {
public:
    // Tests write this list directly and the fake appends to it, so its size also tells whether a
    // click created a record.
    std::vector<C::CustomInGameNotification> records;
    // Keeps every call in order instead of the last state per tab, so a test can tell "never
    // called" from "called with false".
    std::vector<std::pair<C::TabID, bool>> tabBadges;

    std::vector<C::CustomInGameNotification> CustomNotifications() const override { return records; }
    // Matches on the id alone and stops at the first hit, so with two records for one id (as
    // jersey_c has in the first test) only the earlier one is marked. The group tag is used only
    // when no record has the id; the new record is then born already seen.
    void MarkNotificationAsSeen(const std::string& productId, const std::string& groupTagIfNew) override {
        for (auto& record : records) {
            if (record.Id == productId) {
                record.IsAlreadySeen = true;
                return;
            }
        }
        records.push_back({productId, groupTagIfNew, true});
    }
    void SetCharacterTabNotification(C::TabID tab, bool notify) override {
        tabBadges.emplace_back(tab, notify);
    }
};

class TestBadges final : public Orvex::UI::InGameNotificationManager {
public:
    void Initialize() override {}
    void ValidateNotifications() override {}

protected:
    [[nodiscard]] bool UpdateNotificationOnStart() const override { return false; }
};

// Three jerseys and a character on tier 1, the wallet and the badges faked.
class Badges : public CollectionTest {
protected:
    // The tables are put in place before UseTables, and the collections are added before Load
    // reads them by name. Members are initialised before this body runs, so the address of the
    // notification fake can be handed out here.
    Badges() {
        Table("TierInfo",
              R"([{"id": "tier1", "order": 0, "levelUnlock": 1, "entryFee": "fee", "prizeDisplayAmount": 0,
          "botRecommendedRating": 100, "botFirstMatchRatingNerf": 0, "xpLoss": 0}])");
        Table("CharacterInfo", R"([{"id": "ace", "productName": "ace", "unlockTier": "tier1"}])");
        Table("EquipmentsInfo", R"([{"id": "jersey_a", "productName": "jersey_a", "unlockTier": "tier1"},
          {"id": "jersey_b", "productName": "jersey_b", "unlockTier": "tier1"},
          {"id": "jersey_c", "productName": "jersey_c", "unlockTier": "tier1"}])");
        Table("CharactersMaxUpgradeLevels", R"([{"product_name": "ace", "max_upgrade_level": 5},
          {"product_name": "jersey_a", "max_upgrade_level": 5}, {"product_name": "jersey_b", "max_upgrade_level": 5},
          {"product_name": "jersey_c", "max_upgrade_level": 5}])");
        // Each table has to be registered above this call; the item data added afterwards refers
        // to the same ids.
        UseTables();
        AddCollection("badge-characters", "Characters",
                      {{"CharacterData", "ace", R"({"productId": "ace"})"}});
        AddCollection("badge-equipment", "Equipments",
                      {{"Jersey", "jersey_a", R"({"TabID": 1})"},
                       {"Jersey", "jersey_b", R"({"TabID": 1})"},
                       {"Jersey", "jersey_c", R"({"TabID": 1})"}});
        EXPECT_TRUE(C::Characters::Load("badge-characters"));
        EXPECT_TRUE(C::Equipments::Load("badge-equipment"));
        // Install receives a plain pointer to a fixture member, which stays valid only as long as
        // the fixture lives.
        C::IGameNotificationManager::Install(&notifications);
        badges = Platform::GameObject::Create("Badges")->AddComponent<TestBadges>();
        // One entry per badge type the tests rely on. The jersey entry is the one
        // SetNotifyInternal later switches on to make the tier mark appear.
        for (auto type : {InGameNotificationType::JerseyTabNotification,
                          InGameNotificationType::CharactersTabNotification}) {
            badges->inGameNotifications.push_back({});
            badges->inGameNotifications.back().Type = type;
        }
    }
    // The installed pointer is cleared first, because the fake it points to dies with the fixture
    // and later tests would otherwise reach a dead object.
    void TearDown() override {
        C::IGameNotificationManager::Install(nullptr);
        CollectionTest::TearDown();
    }
    // An item at `level` holding `cards`, its next level costing `required`.
    void Item(const std::string& id, std::int64_t level, std::int64_t cards, std::int64_t required) {
        // The price is stored under the transaction for the level after the current one.
        // Item("jersey_a", 1, 10, 5) gives level 1, 10 cards in hand and a step to level 2 that
        // needs 5.
        wallet.Set(id, "level", level);
        wallet.Set(id, "cards", cards);
        wallet.prices[C::UpgradeManager::GetTransactionID(id, static_cast<std::int32_t>(level) + 1)] = {
            required, 25};
    }
    // The label sits on a child of the icon, not on the icon itself, which is why Text searches
    // the children.
    static Platform::GameObject* IconWithText(Platform::GameObject* parent, const char* name) {
        Platform::GameObject* icon = Platform::GameObject::Create(name);
        icon->SetParent(parent);
        Platform::GameObject* label = Platform::GameObject::Create(std::string(name) + "Text");
        label->SetParent(icon);
        label->AddComponent<Platform::UiText>();
        return icon;
    }
    // A tab badge of `type`, enabled once its nodes are set, as a scene loads it.
    C::CharacterInGameNotificationComponent* TabBadge(InGameNotificationType type) {
        Platform::GameObject* node = Platform::GameObject::Create("TabBadge");
        // The node is switched off before the component is added, so enabling happens only at
        // SetActive(true) below, when the type and all three icons are already set.
        node->SetActive(false);
        auto* badge = node->AddComponent<C::CharacterInGameNotificationComponent>();
        badge->notificationType = type;
        badge->notificationIcon = Platform::Handle<Platform::GameObject>(IconWithText(node, "New"));
        badge->upgradesNotificationIcon =
            Platform::Handle<Platform::GameObject>(IconWithText(node, "Upgrades"));
        Platform::GameObject* tier = Platform::GameObject::Create("TierUnlock");
        tier->SetParent(node);
        badge->tierUnlockNotificationIcon = Platform::Handle<Platform::GameObject>(tier);
        node->SetActive(true);
        return badge;
    }
    // The true argument includes inactive nodes, so a label can still be read after its icon has
    // been hidden.
    static std::string Text(const Platform::Handle<Platform::GameObject>& icon) {
        return icon->GetComponentInChildren<Platform::UiText>(true)->GetText();
    }

    FakeNotifications notifications;
    TestBadges* badges = nullptr;
};

TEST_F(Badges, TabBadgeCountsUnseenNewItemsAndUpgradesOfItsTab) {
    // Two jersey records are unseen, which gives the "2" below. The seen jersey_c, the character
    // record and the unseen record tagged "upgrade" must all stay out of that count.
    notifications.records = {{"jersey_a", "Jersey", false},
                             {"jersey_b", "Jersey", false},
                             {"jersey_c", "Jersey", true},
                             {"ace", "Characters", false},
                             {"jersey_c", "upgrade", false}};
    // Only jersey_a counts as upgradable: it has 10 cards for a cost of 5, jersey_b has 2 of 5,
    // and jersey_c has enough cards but is at level 0.
    Item("jersey_a", 1, 10, 5);
    Item("jersey_b", 1, 2, 5);
    Item("jersey_c", 0, 10, 5);  // locked
    C::CharacterInGameNotificationComponent* jersey = TabBadge(InGameNotificationType::JerseyTabNotification);
    EXPECT_TRUE(jersey->notificationIcon->ActiveSelf());
    EXPECT_EQ(Text(jersey->notificationIcon), "2");
    EXPECT_TRUE(jersey->upgradesNotificationIcon->ActiveSelf());
    EXPECT_EQ(Text(jersey->upgradesNotificationIcon), "1");
    EXPECT_FALSE(jersey->tierUnlockNotificationIcon->ActiveSelf());

    // Every refresh the manager announces is followed; the tier mark is the
    // component's own badge record.
    notifications.records[0].IsAlreadySeen = true;
    // With both unseen jerseys marked and jersey_a out of cards, both counts fall to zero, while
    // the refresh still has to turn the tier mark on.
    notifications.records[1].IsAlreadySeen = true;
    wallet.Set("jersey_a", "cards", 0);
    badges->SetNotifyInternal(InGameNotificationType::JerseyTabNotification, true);
    badges->UpdateNotifications();
    EXPECT_FALSE(jersey->notificationIcon->ActiveSelf()) << "only seen notifications";
    // The label is rewritten even though its icon is now hidden.
    EXPECT_EQ(Text(jersey->notificationIcon), "0");
    EXPECT_FALSE(jersey->upgradesNotificationIcon->ActiveSelf()) << "nothing to upgrade";
    EXPECT_TRUE(jersey->tierUnlockNotificationIcon->ActiveSelf());

    // Any other badge type counts the characters tab.
    C::CharacterInGameNotificationComponent* other = TabBadge(InGameNotificationType::CharactersNotification);
    // The single unseen "Characters" record, ace, is what is counted here.
    EXPECT_EQ(Text(other->notificationIcon), "1");
}

TEST(BadgeTabs, EachTabBadgeNamesItsTabAndAnyOtherTheCharacters) {
    struct Case {
        InGameNotificationType type;
        C::TabID tab;
    };
    for (const Case& c : {Case{InGameNotificationType::JerseyTabNotification, C::TabID::Jersey},
                          Case{InGameNotificationType::ShortsTabNotification, C::TabID::Shorts},
                          Case{InGameNotificationType::ShoesTabNotification, C::TabID::Shoes},
                          Case{InGameNotificationType::WristsTabNotification, C::TabID::Wrists},
                          Case{InGameNotificationType::RacketFrameTabNotification, C::TabID::RacketFrame},
                          Case{InGameNotificationType::CharactersTabNotification, C::TabID::Characters},
                          Case{InGameNotificationType::ShopNotification, C::TabID::Characters}}) {
        // The enum is streamed as a number so that a failing row can be told from the others.
        EXPECT_EQ(C::GetTabIdFromNotificationType(c.type), c.tab) << static_cast<int>(c.type);
    }
}

class SlotBadge : public Badges {
protected:
    // The Badges constructor has already run here, so the store is installed before the controller
    // exists.
    SlotBadge() {
        Platform::GameObject* slot = Platform::GameObject::Create("Slot");
        controller = slot->AddComponent<C::CharacterSlotNotificationController>();
        Platform::GameObject* icon = Platform::GameObject::Create("NewItem");
        icon->SetParent(slot);
        controller->newItemNotificationIcon = Platform::Handle<Platform::GameObject>(icon);
    }
    // Each click in these tests is on the jersey tab, so that is the tab expected in the recorded
    // badge call.
    static C::SlotInfo Slot(const std::string& id) {
        C::SlotInfo info;
        info.TabID = C::TabID::Jersey;
        info.ItemId = id;
        return info;
    }
    [[nodiscard]] bool Shown() const { return controller->newItemNotificationIcon->ActiveSelf(); }

    C::CharacterSlotNotificationController* controller = nullptr;
};

TEST_F(SlotBadge, ShowsOnlyUnseenNewItemNotices) {
    // jersey_a has an unseen record of the wrong group, jersey_b the right one, and jersey_c a
    // seen one.
    notifications.records = {
        {"jersey_a", "upgrade", false}, {"jersey_b", "Jersey", false}, {"jersey_c", "Jersey", true}};
    struct Case {
        const char* id;
        bool shown;
    };
    for (const Case& c :
         {Case{"jersey_a", false}, Case{"jersey_b", true}, Case{"jersey_c", false}, Case{"nothing", false}}) {
        // One controller serves all rows in turn, so the row after jersey_b also proves that an
        // icon already showing is switched off again.
        controller->UpdateNotification(c.id);
        EXPECT_EQ(Shown(), c.shown) << c.id;
    }
}

TEST_F(SlotBadge, ClickingTheLastUnseenItemOfATabClearsTheTabBadge) {
    notifications.records = {{"jersey_a", "Jersey", false}, {"jersey_b", "Jersey", false}};
    controller->UpdateNotification("jersey_a");
    ASSERT_TRUE(Shown());
    controller->UpdateNotificationToAlreadySeen(Slot("jersey_a"));
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(notifications.tabBadges.empty()) << "jersey_b is still unseen";
    controller->UpdateNotificationToAlreadySeen(Slot("jersey_b"));
    // Exactly one call is expected, and it comes from the second click, when no unseen jersey
    // record is left.
    EXPECT_EQ(notifications.tabBadges, (std::vector<std::pair<C::TabID, bool>>{{C::TabID::Jersey, false}}));
}

TEST_F(SlotBadge, ClickingAnItemWithoutARecordAddsASeenDefaultRecord) {
    // The store starts empty, so the click takes the append path of the fake; the "default" tag is
    // the one the controller passes in.
    controller->UpdateNotificationToAlreadySeen(Slot("jersey_c"));
    ASSERT_EQ(notifications.records.size(), 1u);
    EXPECT_EQ(notifications.records[0].Id, "jersey_c");
    EXPECT_EQ(notifications.records[0].GroupTag, "default");
    EXPECT_TRUE(notifications.records[0].IsAlreadySeen);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace CharactersTest
