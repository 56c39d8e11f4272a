/*
 * Checks how notification flags travel from the leaves of a tree to its parents and on to badge
 * icons. Most tests build the same five-node tree, change leaves through the manager and read the
 * parents back. Two ways of writing a flag matter throughout: SetNotify recomputes the parents,
 * while SetNotifyInternal only stores the flag and leaves them stale until UpdateNotifications.
 * Start and destruction need a frame to pass, which is why some tests call Frames between steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "support/CoreFixture.h"
#include "ui/widgets/InGameNotificationManager.h"

using namespace Orvex::UI;
using Type = InGameNotificationType;

namespace {

// The two overrides that do nothing keep the subclass from touching the flags, so what a test
// reads comes from its own calls and the base class.
class GameNotifications final : public InGameNotificationManager {
public:
    // Read through UpdateNotificationOnStart when the manager starts, so it has to be set before
    // the first frame.
    bool updateOnStart = false;
    void Initialize() override {}
    void ValidateNotifications() override {}

protected:
    [[nodiscard]] bool UpdateNotificationOnStart() const override { return updateOnStart; }
};

// Raises its custom action on demand.
class PromoDisplay final : public Platform::Component, public ICustomAction {
public:
    [[nodiscard]] Platform::Subscription SubscribeCustomAction(std::function<void()> handler) override {
        return action_.Subscribe(std::move(handler));
    }
    void Raise() { action_.Raise(); }

private:
    Platform::EventSource<> action_;
};

class BadgesTest : public CorvaTest::CoreTest {
protected:
    // Home → {Characters → {CharactersTab, JerseyTab}, Shop}
    GameNotifications* MakeManager(bool updateOnStart = false) {
        auto* node = Platform::GameObject::Create("Notifications");
        // The node stays inactive until the tree and its roots are filled in, so activation finds
        // a complete manager.
        node->SetActive(false);
        auto* manager = node->AddComponent<GameNotifications>();
        manager->updateOnStart = updateOnStart;
        manager->inGameNotifications = {
            Node(Type::HomeNotification, {Type::CharactersNotification, Type::ShopNotification}),
            Node(Type::CharactersNotification,
                 {Type::CharactersTabNotification, Type::JerseyTabNotification}),
            Node(Type::CharactersTabNotification),
            Node(Type::JerseyTabNotification),
            Node(Type::ShopNotification),
        };
        // Home is the single root; the other nodes are reached through ChildrenTypes.
        manager->rootNotificationTypes = {Type::HomeNotification};
        node->SetActive(true);
        return manager;
    }
    static InGameNotificationInfo Node(Type type, std::vector<Type> children = {}) {
        InGameNotificationInfo info;
        info.Type = type;
        info.ChildrenTypes = std::move(children);
        return info;
    }
    // Dereferences the node directly, so the type must be in the tree: GetNotification returns
    // null for one that is not.
    static bool Lit(InGameNotificationManager& manager, Type type) {
        return manager.GetNotification(type)->Notify();
    }

    // A badge icon for `type`, enabled or not.
    InGameNotificationComponent* MakeBadge(Type type, Platform::GameObject*& icon, bool active = true) {
        auto* node = Platform::GameObject::Create("Badge");
        node->SetActive(false);
        // The icon is an object of its own, handed back through the reference parameter, so tests
        // can read its ActiveSelf flag apart from the badge's node.
        icon = Platform::GameObject::Create("Icon");
        icon->SetParent(node);
        auto* badge = node->AddComponent<InGameNotificationComponent>();
        badge->notificationType = type;
        badge->notificationIcon = icon;
        node->SetActive(active);
        return badge;
    }
};

}  // namespace

TEST_F(BadgesTest, ParentsFollowTheirLeaves) {
    struct Case {
        std::vector<Type> lit;  // leaves set, in order, on a cleared tree
        bool characters;
        bool home;
    };
    const Case cases[] = {
        {{}, false, false},
        {{Type::JerseyTabNotification}, true, true},
        {{Type::CharactersTabNotification}, true, true},
        {{Type::ShopNotification}, false, true},
        {{Type::JerseyTabNotification, Type::ShopNotification}, true, true},
    };
    GameNotifications* manager = MakeManager();
    // Gets the manager's start out of the way before the table runs.
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lit.size() << " leaves");
        // The rows share one manager, so the leaves of the previous row are put out first. This
        // does not recompute, and the parents may still show the old row here.
        for (Type leaf :
             {Type::CharactersTabNotification, Type::JerseyTabNotification, Type::ShopNotification}) {
            manager->SetNotifyInternal(leaf, false);
        }
        for (Type leaf : c.lit) manager->SetNotify(leaf, true);
        // Needed for the row without leaves, where no SetNotify has run to bring the parents up to
        // date.
        manager->UpdateNotifications();
        EXPECT_EQ(Lit(*manager, Type::CharactersNotification), c.characters);
        EXPECT_EQ(Lit(*manager, Type::HomeNotification), c.home);
    }

    // Clearing the jersey tab turns both parents off again, unless another leaf holds them.
    manager->SetNotify(Type::JerseyTabNotification, false);
    // Continues from the table's last row, which left the jersey tab and the shop lit; a new last
    // row would change what these checks start from.
    EXPECT_FALSE(Lit(*manager, Type::CharactersNotification));
    EXPECT_TRUE(Lit(*manager, Type::HomeNotification)) << "the shop is still lit";
    manager->SetNotify(Type::ShopNotification, false);
    EXPECT_FALSE(Lit(*manager, Type::HomeNotification));
}

TEST_F(BadgesTest, ParentFlagsLastUntilTheNextRecomputation) {
    GameNotifications* manager = MakeManager();
    // Writes straight to a parent. The flag holds only until a recomputation derives it again from
    // the two tabs, both dark.
    manager->SetNotifyInternal(Type::CharactersNotification, true);
    EXPECT_TRUE(Lit(*manager, Type::CharactersNotification));
    manager->UpdateNotifications();
    EXPECT_FALSE(Lit(*manager, Type::CharactersNotification));

    manager->SetNotify(Type::JerseyTabNotification, true);
    // Clears the leaves as well as the parents, so the recomputation below has nothing left to
    // light Home with.
    manager->ClearCachedInfo();
    for (const auto& node : manager->InGameNotifications()) EXPECT_FALSE(node.Notify());
    manager->UpdateNotifications();
    EXPECT_FALSE(Lit(*manager, Type::HomeNotification)) << "cleared leaves keep the parents off";

    // A type without a node is reported in two ways: the lookup returns null, while setting it
    // throws.
    EXPECT_EQ(manager->GetNotification(Type::PrizeRoadNotification), nullptr);
    EXPECT_THROW(manager->SetNotify(Type::PrizeRoadNotification, true), Platform::ArgumentException);
}

TEST_F(BadgesTest, IconsFollowRecomputationsWhileEnabled) {
    GameNotifications* manager = MakeManager();
    // Lit before any badge exists, so the Home badge has to read the current state on being
    // enabled; no later event would tell it.
    manager->SetNotify(Type::JerseyTabNotification, true);

    Platform::GameObject* homeIcon = nullptr;
    MakeBadge(Type::HomeNotification, homeIcon);
    EXPECT_TRUE(homeIcon->ActiveSelf()) << "a badge enabled while lit shows at once";

    Platform::GameObject* shopIcon = nullptr;
    InGameNotificationComponent* shop = MakeBadge(Type::ShopNotification, shopIcon);
    EXPECT_FALSE(shopIcon->ActiveSelf());
    manager->SetNotify(Type::ShopNotification, true);
    EXPECT_TRUE(shopIcon->ActiveSelf());

    // Only the component is disabled. Its node stays active and the icon keeps the state it last
    // had.
    shop->SetEnabled(false);
    manager->SetNotify(Type::ShopNotification, false);
    EXPECT_TRUE(shopIcon->ActiveSelf()) << "a disabled badge no longer follows";
    shop->SetEnabled(true);
    EXPECT_FALSE(shopIcon->ActiveSelf()) << "and is brought up to date when enabled again";

    // The shop went dark above, so the jersey tab is the last lit leaf and Home turns off with it.
    manager->SetNotify(Type::JerseyTabNotification, false);
    EXPECT_FALSE(homeIcon->ActiveSelf());
}

TEST_F(BadgesTest, CustomActionSetsItsBadgeAndRecomputes) {
    GameNotifications* manager = MakeManager();
    // Lights the shop first, so that the action's effect, writing false, shows as a change in both
    // the leaf and Home.
    manager->SetNotify(Type::ShopNotification, true);
    ASSERT_TRUE(Lit(*manager, Type::HomeNotification));

    auto* node = Platform::GameObject::Create("Promo");
    // Display and adapter share one node, and both are in place before it is activated, so the
    // adapter can find the action to listen to.
    node->SetActive(false);
    auto* display = node->AddComponent<PromoDisplay>();
    auto* adapter = node->AddComponent<InGameNotificationAdapter>();
    adapter->notificationType = Type::ShopNotification;
    // This is the value the adapter writes to the shop's flag when the action is raised.
    adapter->showNotificationIcon = false;
    node->SetActive(true);

    display->Raise();
    EXPECT_FALSE(Lit(*manager, Type::ShopNotification));
    EXPECT_FALSE(Lit(*manager, Type::HomeNotification)) << "the tree was recomputed";

    // With true set, an adapter still listening would light the shop, so a dark shop shows that
    // the action was not heard.
    adapter->showNotificationIcon = true;
    adapter->SetEnabled(false);
    display->Raise();
    EXPECT_FALSE(Lit(*manager, Type::ShopNotification)) << "a disabled adapter does not listen";
}

TEST_F(BadgesTest, StartRecomputesWhenTheSubclassAsks) {
    for (bool updateOnStart : {false, true}) {
        SCOPED_TRACE(updateOnStart);
        int refreshes = 0;
        // The event is static, so it can be subscribed to before the manager exists. The
        // subscription is declared after the counter and is therefore destroyed before it, as the
        // handler refers to the counter.
        auto subscription =
            InGameNotificationManager::OnNotificationsRefreshedEvent().Subscribe([&] { ++refreshes; });
        GameNotifications* manager = MakeManager(updateOnStart);
        // Stores the leaf without recomputing or raising the event. Home can then light only
        // through the manager's own start, and the count is 1 with the flag and 0 without it.
        manager->SetNotifyInternal(Type::ShopNotification, true);
        Frames(1);
        EXPECT_EQ(Lit(*manager, Type::HomeNotification), updateOnStart);
        EXPECT_EQ(refreshes, updateOnStart ? 1 : 0);
        // Removes the manager and lets a frame pass before the next round creates its own.
        Platform::Object::Destroy(manager->GetGameObject());
        Frames(1);
    }
}

TEST_F(BadgesTest, BrokenTreesAreLoggedAndDoNotHang) {
    GameNotifications* manager = MakeManager();
    // Shop → Home closes a cycle; Characters names a type without a node.
    manager->GetNotification(Type::ShopNotification)->ChildrenTypes = {Type::HomeNotification};
    // Appended after the two valid tabs, which must still count although this link leads nowhere.
    manager->GetNotification(Type::CharactersNotification)->ChildrenTypes.push_back(Type::PowersNotification);
    // Recomputes over both faults: Home lights through Characters and the jersey tab, while the
    // shop, whose only child link is skipped, stays dark.
    manager->SetNotify(Type::JerseyTabNotification, true);
    EXPECT_TRUE(Lit(*manager, Type::HomeNotification));
    EXPECT_FALSE(Lit(*manager, Type::ShopNotification));
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "[InGameNotificationManager] HomeNotification is among its own descendants; its link "
                     "under ShopNotification is skipped."));
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Error,
                     "[InGameNotificationManager] CharactersNotification lists PowersNotification, which has "
                     "no node."));
}
