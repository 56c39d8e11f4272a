/*
 * Checks that the shop manager keeps tabs, focused section and scroll position in step with the
 * offers, and how a build ends when it waits or fails. Tests take a screen from ThreeSections or
 * Screen, open it and compare tabs, items and focus, often after a lost offer, a tab press or a
 * scroll. Two parameterized suites cover the looks of the tabs, one after the build and one after
 * a section has gone. Removals are given a frame before the tabs are read, whereas presses and
 * scrolls must move the focus at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShopManagerFixture.h"
#include "platform/tasks/Task.h"

namespace ShopManagerTest {
namespace {

using ShopTabTest::LookOf;
using ShopTabTest::ToggleTab;

// Gives one text per tab in the order of the bar, such as "BeginningTab TAB_A". A null tab gets an
// empty name tag after the space.
std::vector<std::string> Looks(const ShopScreen& screen) {
    std::vector<std::string> looks;
    for (Shop::ShopTab* tab : screen.Tabs()) {
        looks.push_back(LookOf(tab) + " " + (tab != nullptr ? tab->SectionNameTag() : ""));
    }
    return looks;
}

// A position past the last tab throws from at(), which fails the test there; a tab of another
// class gives null.
ToggleTab* TabAt(const ShopScreen& screen, std::size_t position) {
    return dynamic_cast<ToggleTab*>(screen.Tabs().at(position));
}

// Expects every tab to be a ToggleTab, as the cast result is used directly.
std::vector<bool> Selected(const ShopScreen& screen) {
    std::vector<bool> on;
    for (Shop::ShopTab* tab : screen.Tabs()) on.push_back(dynamic_cast<ToggleTab*>(tab)->IsOn());
    return on;
}

class ShopManagerTest : public ShopTest {
protected:
    // Sections A, B and C ("TAB_A"...) of one simple segment each; each
    // section listed in `offersOf` gets `perSection` offers "O<value>_<n>".
    ShopScreen ThreeSections(const std::vector<int>& offersOf, int perSection = 1, bool hasTabs = true) {
        // Loads the offers of each type with a call of its own before the screen exists. All three
        // sections are declared whatever offersOf holds, so {1, 3} leaves B as a section without
        // offers. With perSection 2, type 1 gets "O1_0" and "O1_1".
        for (int type : offersOf) {
            std::vector<std::string> names;
            for (int n = 0; n < perSection; ++n)
                names.push_back("O" + std::to_string(type) + "_" + std::to_string(n));
            Offers(names, {type});
        }
        return Screen({Section(A, "TAB_A", {Simple()}), Section(B, "TAB_B", {Simple()}),
                       Section(C, "TAB_C", {Simple()})},
                      hasTabs);
    }
};

struct LooksCase {
    const char* name;
    std::vector<int> offersOf;
    std::vector<std::string> looks;
};

class ShopManagerLooks : public ShopManagerTest, public ::testing::WithParamInterface<LooksCase> {};

TEST_P(ShopManagerLooks, SectionsWithOffersGetOneTabEachInTheFirstInnerAndLastLooks) {
    const LooksCase& c = GetParam();
    ShopScreen screen = ThreeSections(c.offersOf);
    ASSERT_TRUE(Open(screen));
    EXPECT_EQ(Looks(screen), c.looks);
    // Compares the objects in the scene as well as the manager's list, so a tab object that was
    // made but not listed would show up.
    EXPECT_EQ(screen.tabsParent->ChildCount(), c.looks.size());
    // Sections without offers get no list items either.
    ASSERT_GT(screen.ItemCount(), 0);
    // The check above for at least one item matters here, because with an empty list this loop
    // would pass without testing anything.
    for (int i = 0; i < screen.ItemCount(); ++i) {
        const int type = screen.Item(i).DisplayType.LayoutType();
        EXPECT_NE(std::find(c.offersOf.begin(), c.offersOf.end(), type), c.offersOf.end()) << i;
    }
    // One build must announce the shop exactly once; Open itself is content with one or more.
    EXPECT_EQ(screen.initialized, 1);
}

// OnlyB shows the order of choice: a tab that is first and last at once gets the beginning look.
// The lambda makes the case name the test's suffix, so names must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabs, ShopManagerLooks,
    ::testing::Values(
        LooksCase{"AAndC", {1, 3}, {"BeginningTab TAB_A", "EndingTab TAB_C"}},
        LooksCase{"OnlyB", {2}, {"BeginningTab TAB_B"}},
        LooksCase{"AllThree", {1, 2, 3}, {"BeginningTab TAB_A", "MiddleTab TAB_B", "EndingTab TAB_C"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RemovalCase {
    const char* name;
    const char* removedOffer;
    // With "Last", for example, position 2 held the tab of C. That object stays, keeps the ending
    // look and stands for B afterwards, because it is the middle object that is destroyed.
    std::size_t keptPosition;  // of a tab object that stays, before the removal
    std::vector<std::string> looks;
    PS::DisplayType keptStandsFor;
};

class ShopManagerSectionRemoval : public ShopManagerTest,
                                  public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(ShopManagerSectionRemoval, OuterTabObjectsKeepTheirLooksAndTheInnerOneGoes) {
    const RemovalCase& c = GetParam();
    ShopScreen screen = ThreeSections({1, 2, 3});
    ASSERT_TRUE(Open(screen));
    const std::vector<Shop::ShopTab*> before = screen.Tabs();
    // Handles are taken because the raw pointers in before cannot tell whether their object still
    // exists; a handle tests false once its object is destroyed.
    const Platform::Handle<Shop::ShopTab> kept(before.at(c.keptPosition));
    const Platform::Handle<Shop::ShopTab> inner(before.at(1));

    // Removes the only offer of one section, so the whole section goes and three tabs become two.
    screen.list->OnOfferDeactivated(OfferNamed(c.removedOffer));
    Frames(1);

    EXPECT_EQ(Looks(screen), c.looks);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(inner) << "the inner tab object is the one destroyed";
    EXPECT_EQ(screen.tabsParent->ChildCount(), 2u);
    EXPECT_EQ(kept->DisplayType(), c.keptStandsFor);
    // One press callback, redirecting to the section the tab now stands for.
    EXPECT_EQ(kept->PressCallbackCount(), 1u);
    // Pressing proves that the callback was rebound: in case "First" the kept object redirected to
    // A before and must now focus B.
    dynamic_cast<ToggleTab*>(kept.Get())->Press();
    EXPECT_EQ(screen.list->FocusedDisplayTypeTab(), c.keptStandsFor);
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, ShopManagerSectionRemoval,
    ::testing::Values(RemovalCase{"First", "O1_0", 0, {"BeginningTab TAB_B", "EndingTab TAB_C"}, B},
                      RemovalCase{"Last", "O3_0", 2, {"BeginningTab TAB_A", "EndingTab TAB_B"}, B},
                      RemovalCase{"Inner", "O2_0", 0, {"BeginningTab TAB_A", "EndingTab TAB_C"}, A}),
    [](const auto& info) { return std::string(info.param.name); });

// With two tabs there is no inner object to give up, so the tab of A itself goes. The one left
// keeps its ending look, although a shop built with a single section starts with the beginning
// look.
TEST_F(ShopManagerTest, WithTwoTabsARemovedSectionTakesItsOwnTab) {
    ShopScreen screen = ThreeSections({1, 3});
    ASSERT_TRUE(Open(screen));
    screen.list->OnOfferDeactivated(OfferNamed("O1_0"));
    Frames(1);
    EXPECT_EQ(Looks(screen), (std::vector<std::string>{"EndingTab TAB_C"}));
}

TEST_F(ShopManagerTest, ATabPressAnimatesForHalfASecondWhileTheOpeningRedirectJumps) {
    // Six cards of 200 with gaps of 10 put the first card of C at least 12 × 210 = 2520 down the
    // list, so both the jump to C and the way back cover a real distance.
    ShopScreen screen = ThreeSections({1, 2, 3}, 6);
    ASSERT_TRUE(Open(screen, Shop::ShopRedirectOptions(C, -1, nullptr)));
    EXPECT_FALSE(screen.list->IsAnimating());
    const float atC = screen.list->ScrollPosition();
    EXPECT_GT(atC, 0);

    TabAt(screen, 0)->Press();
    EXPECT_TRUE(screen.list->IsAnimating());
    EXPECT_EQ(screen.list->FocusedDisplayTypeTab(), A);
    // Frames are 0.02 s long: 20 of them stop short of the half second, and the 6 more below bring
    // the total to 0.52 s, just past it.
    Frames(20);  // 0.4 s
    EXPECT_TRUE(screen.list->IsAnimating());
    Frames(6);
    EXPECT_FALSE(screen.list->IsAnimating());
    EXPECT_FLOAT_EQ(screen.list->ScrollPosition(), 0);
}

TEST_F(ShopManagerTest, WithoutATargetTheListStaysAtItsStartAndTheShopIsStillAnnounced) {
    ShopScreen screen = ThreeSections({1, 2, 3}, 6);
    ASSERT_TRUE(Open(screen, Shop::ShopRedirectOptions(std::nullopt, 0, nullptr)));
    EXPECT_EQ(screen.initialized, 1);
    EXPECT_FLOAT_EQ(screen.list->ScrollPosition(), 0);
    // Further frames would reveal a second announcement arriving late.
    Frames(5);
    EXPECT_EQ(screen.initialized, 1);
}

TEST_F(ShopManagerTest, ScrollStepsAtOrBelowAThousandthMoveNoProbeAndTheEndsProbeTheirOwnEdge) {
    // The six cards of a section and their gaps measure 6 × 200 + 5 × 10 = 1250, more than the
    // viewport of 1000, so a single section fills the view at either end of the list.
    ShopScreen screen = ThreeSections({1, 2, 3}, 6);
    screen.manager->normalizedViewportOffsetForSectionUpdate = 0.25f;
    ASSERT_TRUE(Open(screen));
    Shop::ShopManager& manager = *screen.manager;

    // The step up to 0.5 counts as growing, so the probe is 1 - 0.25 = 0.75.
    manager.OnScrollPositionChanged(0.5);  // growing: the probe is mirrored
    EXPECT_FLOAT_EQ(manager.ViewportOffsetBasedOnScrollDirection(), 0.75f);
    EXPECT_DOUBLE_EQ(manager.PreviousNormPos(), 0.5);
    // Both calls lie 0.0005 from the stored 0.5. The first leaves the stored value alone, so the
    // second is measured from 0.5 too and not from 0.5005.
    manager.OnScrollPositionChanged(0.5005);
    manager.OnScrollPositionChanged(0.4995);
    EXPECT_DOUBLE_EQ(manager.PreviousNormPos(), 0.5) << "steps of at most 0.001 move nothing";
    manager.OnScrollPositionChanged(0.4);  // shrinking: the probe as configured
    EXPECT_FLOAT_EQ(manager.ViewportOffsetBasedOnScrollDirection(), 0.25f);
    EXPECT_DOUBLE_EQ(manager.PreviousNormPos(), 0.4);

    // The list's own scroll events: at its end (a vertical list reads 0
    // there) the item at the viewport's end decides, at its start the one
    // at the start; neither moves the stored scroll position.
    screen.list->ScrollTo(screen.ItemCount() - 1, 1, 1);
    EXPECT_EQ(screen.list->FocusedDisplayTypeTab(), C);
    // Focus and tab selection must agree, with exactly one tab switched on.
    EXPECT_EQ(Selected(screen), (std::vector<bool>{false, false, true}));
    screen.list->ScrollTo(0);
    EXPECT_EQ(screen.list->FocusedDisplayTypeTab(), A);
    EXPECT_EQ(Selected(screen), (std::vector<bool>{true, false, false}));
    EXPECT_DOUBLE_EQ(manager.PreviousNormPos(), 0.4);
}

TEST_F(ShopManagerTest, ATemplateThatNeverArrivesKeepsTheShopWaiting) {
    // Has to be set before the screen is opened, as the build requests the layouts. Held means the
    // answer does not come, so Open runs through all 30 frames and returns false.
    delivery->layoutAnswer = CorvaTest::FakePromoDelivery::Answer::Held;
    ShopScreen screen = ThreeSections({1, 2});
    EXPECT_FALSE(Open(screen, {}, 30));
    EXPECT_EQ(screen.ItemCount(), 0);
    EXPECT_EQ(screen.Tabs().size(), 2u) << "the tabs exist while the templates load";
    // Separates a build that is still waiting from one that ended without announcing the shop.
    EXPECT_FALSE(build.IsCompleted());
}

TEST_F(ShopManagerTest, ADisplayTypeOfTwoSectionsFailsTheBuildAfterTheTemplatesLoaded) {
    Offers({"O1"}, {1});
    ShopScreen screen = Screen({Section(A, "TAB_A", {Simple()}), Section(A, "TAB_A2", {Simple()})});
    EXPECT_FALSE(Open(screen));
    // Must be an ASSERT: rethrow_exception needs a real exception, and a build that did not fail
    // has none to give.
    ASSERT_TRUE(build.IsFaulted());
    try {
        std::rethrow_exception(build.Exception());
    } catch (const Platform::ArgumentException& error) {
        // The key in the message is the display type's name, so A reads as Popup.
        EXPECT_STREQ(error.what(), "An item with the same key has already been added. Key: Popup");
    } catch (...) {
        ADD_FAILURE() << "not an ArgumentException";
    }
    // Together with the empty list below, this places the failure after the loading of the
    // templates and before any item is added.
    EXPECT_TRUE(screen.list->ShopTemplatesAreInitialized);
    EXPECT_EQ(screen.ItemCount(), 0);
    EXPECT_EQ(screen.initialized, 0);
}

TEST_F(ShopManagerTest, TabsAreFoundByNameTagOnlyWhenTheShopHasTabs) {
    {
        ShopScreen screen = ThreeSections({1, 2}, 1, true);
        ASSERT_TRUE(Open(screen));
        EXPECT_EQ(screen.manager->GetTabBySectionNameTagOrNull("TAB_B"), TabAt(screen, 1));
        EXPECT_EQ(screen.manager->GetTabBySectionNameTagOrNull("tab_b"), nullptr) << "ordinal";
        // The first shop is taken down at once, so that the second one is alone in the scene. The
        // second uses Screen directly and relies on the offers loaded for the first.
        Platform::Object::DestroyImmediate(screen.root);
    }
    ShopScreen screen = Screen({Section(A, "TAB_A", {Simple()}), Section(B, "TAB_B", {Simple()})}, false);
    ASSERT_TRUE(Open(screen));
    EXPECT_TRUE(screen.Tabs().empty());
    EXPECT_EQ(screen.tabsParent->ChildCount(), 0u);
    EXPECT_EQ(screen.manager->GetTabBySectionNameTagOrNull("TAB_A"), nullptr);
}

TEST_F(ShopManagerTest, ExitShopDeactivatesTheListWhichLeavesThePromotionEngine) {
    ShopScreen screen = ThreeSections({1});
    ASSERT_TRUE(Open(screen));
    screen.manager->ExitShop();
    // Checks the node's own flag as well as the component's effective state.
    EXPECT_FALSE(screen.list->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(screen.list->isActiveAndEnabled());
}

TEST_F(ShopManagerTest, APlaceholderShopShowsOnceBuiltAndItsTabsFollowNothing) {
    Offers({"O1"}, {1});
    Offers({"O2"}, {2});
    Platform::CanvasGroup* group = nullptr;
    ShopScreen screen = Screen<Shop::PlaceholderShopManager>(
        {Section(A, "TAB_A", {Simple()}), Section(B, "TAB_B", {Simple()})}, true,
        [&group](Shop::PlaceholderShopManager& manager) {
            // The group is added in configure, before activation, and remembered in a local
            // because the screen only offers the manager as a ShopManager.
            group = manager.GetGameObject()->AddComponent<Platform::CanvasGroup>();
            manager.canvasGroup = group;
        });
    // The manager has been active for one frame by now and the group is still invisible; only the
    // finished build raises the alpha to 1.
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    ASSERT_TRUE(Open(screen));
    EXPECT_FLOAT_EQ(group->Alpha(), 1);

    screen.list->OnOfferDeactivated(OfferNamed("O1"));
    Frames(1);
    EXPECT_EQ(screen.Tabs().size(), 2u) << "a removed section keeps its tab";
    // The section itself is gone from the list, so the two tabs above are not explained by a
    // removal that never happened.
    EXPECT_EQ(screen.list->SectionsInformation().count(A), 0u);
}

}  // namespace
}  // namespace ShopManagerTest
