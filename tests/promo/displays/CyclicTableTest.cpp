/*
 * Checks how a table of rotating offers requests layouts, shows and slides them, draws its dots
 * and arrows, and keeps its cooldown. The tests load their offers first and then call MakeTable,
 * because the table goes to work as soon as MakeTable activates its node. From there the fake
 * delivery answers at once or holds layouts until CompleteLayouts, and Pass moves time on. The
 * expectations read back the table's state, the delivery's request list, the stored cooldown time
 * and the analytics lines.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RotationFixture.h"
#include "promo/displays/CyclicTable.h"
#include "promo/displays/DefaultCyclicTableManager.h"

namespace RotationTest {
namespace {

using Platform::GameObject;
using Platform::Vector3;
using PS::CyclicTable;
using PS::DefaultCyclicTableManager;
using PS::DisplayDirection;
using Strings = std::vector<std::string>;
using Indexes = std::vector<std::int32_t>;

// Dot widths: a dot 8 wide on a table of scale 1, a selected dot 12 wide at
// scale 1.5; margin 25. Dot k sits at 0, 43, 76, 109, ...
constexpr float DotWidth = 8;
// The selected template's width 12 times its scale 1.5, as MakeTable builds it; change both
// together.
constexpr float SelectedWidth = 18;
// The panel expectations count one margin per dot, the last included: two dots make 8 + 18 + 2 *
// 25 = 76. The second dot stands at 18 + 25 = 43 and each later one 8 + 25 = 33 further. The tests
// expect the same places when the selected dot is not the first.
constexpr float Margin = 25;
// The width of the table's parent: a first frame starts 10 to the right of
// its place; a slide moves 2.5 per frame of 0.25 s.
constexpr float ScreenWidth = 20;

// Gives bare JSON members without braces. The comma goes in only when something follows, so Auto()
// leaves no dangling comma.
std::string Auto(const std::string& more = "") {
    return R"("isAuto": true)" + (more.empty() ? std::string() : ", " + more);
}
// An offer that is both automatic and triggered; the text reads "isAuto": true, "offerType": 150.
const std::string TriggeredAuto = Auto(R"("offerType": 150)");

class CyclicTableTest : public RotationFixture {
protected:
    // Plain pointers that own nothing and do not notice destruction. A test that asks whether an
    // object still lives takes a Handle to it beforehand.
    struct Table {
        GameObject* node = nullptr;
        GameObject* placeholder = nullptr;
        GameObject* previousArrowParent = nullptr;
        GameObject* nextArrowParent = nullptr;
        GameObject* dotsParent = nullptr;
        CyclicTable* table = nullptr;
        DefaultCyclicTableManager* manager = nullptr;
    };

    // An automatic table of the main type TableType (cooldown key "Table",
    // cooldown 100 s) with arrows, dots and an exit button; `setUp` changes
    // its fields before it is enabled.
    Table MakeTable(const std::function<void(CyclicTable&)>& setUp = {}) {
        Table t;
        // A sliding layout starts half of this node's width away, 20 / 2 = 10, so the table needs
        // a parent of known size.
        GameObject* screen = RectNode("Screen", nullptr, ScreenWidth, 100);
        t.node = GameObject::Create("TableSlot");
        t.node->SetParent(screen, false);
        // The node stays inactive while its components and fields are put in place, so the table
        // is not enabled with templates still missing.
        t.node->SetActive(false);
        t.node->AddComponent<Platform::RectTransform>();
        t.manager = t.node->AddComponent<DefaultCyclicTableManager>();
        t.placeholder = RectNode("Placeholder", t.node);
        t.previousArrowParent = RectNode("PreviousArrowParent", t.node);
        t.nextArrowParent = RectNode("NextArrowParent", t.node);
        t.dotsParent = RectNode("DotsParent", t.node);
        t.manager->displayPlaceholderTransform = t.placeholder->GetComponent<Platform::RectTransform>();
        t.manager->previousOfferArrowTransform =
            t.previousArrowParent->GetComponent<Platform::RectTransform>();
        t.manager->nextOfferArrowTransform = t.nextArrowParent->GetComponent<Platform::RectTransform>();
        t.manager->dotsParentTransform = t.dotsParent->GetComponent<Platform::RectTransform>();
        t.table = t.node->AddComponent<CyclicTable>();
        t.table->displayTypes = {PS::DisplayType(TableType)};
        t.table->promotionComponentName = "Table";
        t.table->autoCooldownSeconds = 100;
        t.table->showsAutoDisplays = true;
        t.table->nextOfferArrowTemplate = Template("NextArrow", 10, 1, true);
        t.table->previousOfferArrowTemplate = Template("PreviousArrow", 10, 1, true);
        t.table->dotTemplate = Template("Dot", DotWidth);
        t.table->selectedDotTemplate = Template("SelectedDot", 12, 1.5f);
        t.table->exitButtonTemplate = Template("ExitButton", 5, 1, true);
        // Runs after the defaults, so a test's values win, and before activation, so the table
        // starts with them.
        if (setUp) setUp(*t.table);
        // Enables the table. With two or more ready offers the tests find requests made as soon as
        // MakeTable returns, and a layout shown too unless layouts are held or a cooldown runs.
        t.node->SetActive(true);
        return t;
    }

    // An empty string stands for no layout, so a test can compare without checking for null.
    static std::string Shown(const Table& t) {
        const GameObject* shown = t.table->CurrentDisplayObject();
        return shown != nullptr ? shown->Name() : std::string();
    }
    // Each dot as "S@x" (selected) or "d@x"; "-" for a destroyed one.
    static Strings DotRow(const Table& t) {
        Strings row;
        for (const GameObject* dot : t.table->Dots()) {
            if (dot == nullptr) {
                row.push_back("-");
                continue;
            }
            const char kind = dot->Name() == "SelectedDot" ? 'S' : 'd';
            // The cast cuts off any fraction, so 43.9 would also read as 43; the expected places
            // are whole numbers.
            row.push_back(std::string(1, kind) + "@" +
                          std::to_string(static_cast<int>(dot->LocalPosition().x)));
        }
        return row;
    }
    static float PanelWidth(const Table& t) {
        return t.table->dotsPanel->GetComponent<Platform::RectTransform>()->sizeDelta.x;
    }
    // The assertion leaves only this helper, not the calling test, which goes on to its own
    // expectations after a null node.
    static void Click(const Platform::Handle<GameObject>& node) {
        ASSERT_TRUE(node);
        node->GetComponent<Platform::Button>()->Click();
    }
    std::vector<std::string> Clicks() const {
        std::vector<std::string> result;
        for (const std::string& line : analytics->events) {
            // The trailing space ends the event's name, so "promo_table_click T1 auto close" is
            // kept, while a name that merely continues after "_click" is not.
            if (line.find("_click ") != std::string::npos) result.push_back(line);
        }
        return result;
    }
};

TEST_F(CyclicTableTest, TwoOffersRequestOnceShowArrowsAndDotsAndTurnOnRealTime) {
    // Held layouts separate asking from arriving, so the request list can be checked before
    // anything is shown.
    delivery->layoutAnswer = FakeDelivery::Answer::Held;
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto())});
    Table t = MakeTable([](CyclicTable& table) {
        table.secondsForOfferCycling = 5;
        table.nextDisplayDirection = DisplayDirection::FromRight;
    });
    // The previous and the next offer are the same: requested once.
    EXPECT_EQ(delivery->RequestedOffers(), (Strings{"A", "B"}));
    EXPECT_EQ(t.table->AutoDisplaysIndexes(), (Indexes{0, 1}));
    delivery->CompleteLayouts();

    GameObject* first = t.table->CurrentDisplayObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "ALayout");
    EXPECT_EQ(first->Parent(), t.placeholder);
    EXPECT_TRUE(t.manager->IsSliding(first));
    EXPECT_GT(first->LocalPosition().x, 0.0f);
    EXPECT_EQ(Impressions("Table"), Strings{"A auto"});
    EXPECT_TRUE(t.table->nextOfferArrow->ActiveSelf());
    EXPECT_TRUE(t.table->previousOfferArrow->ActiveSelf());
    EXPECT_EQ(t.table->nextOfferArrow->Parent(), t.nextArrowParent);
    EXPECT_EQ(t.table->previousOfferArrow->Parent(), t.previousArrowParent);
    EXPECT_EQ(t.table->dotsPanel->Name(), CyclicTable::DotsPanelName);
    EXPECT_EQ(t.table->dotsPanel->Parent(), t.dotsParent);
    EXPECT_EQ(DotRow(t), (Strings{"S@0", "d@43"}));
    EXPECT_FLOAT_EQ(PanelWidth(t), DotWidth + SelectedWidth + 2 * Margin);
    // The way of 10 at 2.5 per 0.25 s frame takes at most four frames, so the slide is over after
    // one second.
    Pass(1);
    EXPECT_EQ(first->LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_FALSE(t.manager->IsSliding(first));

    // A page turn after 5 s of real time: B slides in from the right, A out to the left.
    Pass(3.75);
    // 1 + 3.75 = 4.75 s have passed, short of the 5 s for a page turn, so there is no new request
    // yet. The next half second makes it 5.25 s.
    EXPECT_EQ(delivery->RequestedOffers().size(), 2u);
    Pass(0.5);
    EXPECT_EQ(delivery->RequestedOffers(), (Strings{"A", "B", "B"}));  // A's instance is kept
    delivery->CompleteLayouts();
    GameObject* second = t.table->CurrentDisplayObject();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Name(), "BLayout");
    // A layout brought in by a page turn hangs under the table's own node, while the first one
    // went under the placeholder.
    EXPECT_EQ(second->Parent(), t.node);
    EXPECT_EQ(DotRow(t), (Strings{"d@0", "S@43"}));
    EXPECT_EQ(t.table->SelectedDotIndex(), 1);
    // A has been shown automatically, so its index 0 is gone from the list and B's index 1 is
    // left.
    EXPECT_EQ(t.table->AutoDisplaysIndexes(), Indexes{1});
    Pass(2.5);
    EXPECT_EQ(second->LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(Impressions("Table"), (Strings{"A auto", "B auto"}));

    // Back to A's kept instance, which keeps its one exit button.
    Pass(3);
    // The same object comes back and the request count stays at 3, so this turn used the kept
    // instance and asked for nothing.
    EXPECT_EQ(t.table->CurrentDisplayObject(), first);
    EXPECT_EQ(delivery->RequestedOffers().size(), 3u);
    EXPECT_EQ(first->GetComponentsInChildren<Platform::Button>(true).size(), 1u);
}

TEST_F(CyclicTableTest, GoingFromTwoOffersToOneDestroysTheDotsAndHidesTheArrows) {
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto())});
    Table t = MakeTable();
    ASSERT_EQ(Shown(t), "ALayout");
    const std::vector<GameObject*> dots = t.table->Dots();
    ASSERT_EQ(dots.size(), 2u);
    // The handles are taken while the dots still live, because the raw pointers could not tell
    // afterwards that their objects are gone.
    const Platform::Handle<GameObject> dot0(dots[0]), dot1(dots[1]);

    Withdraw("B");
    EXPECT_TRUE(t.table->Dots().empty());
    EXPECT_FALSE(t.table->nextOfferArrow->ActiveSelf());
    EXPECT_FALSE(t.table->previousOfferArrow->ActiveSelf());
    EXPECT_EQ(Shown(t), "ALayout");
    // The table's list empties at once, but the dot objects are checked only after a frame has
    // run.
    Pass(0.25);
    EXPECT_FALSE(dot0);
    EXPECT_FALSE(dot1);
}

TEST_F(CyclicTableTest, ATableWithOneOfferRequestsAndShowsNothing) {
    Load({Config("A", TableType, 10, Auto())});
    Table t = MakeTable();
    // One offer gives nothing to turn to, so not even its layout is requested. This differs from
    // the test above, where a layout already on show stays when the second offer leaves.
    EXPECT_TRUE(delivery->RequestedOffers().empty());
    EXPECT_EQ(t.table->CurrentDisplayObject(), nullptr);
    EXPECT_FALSE(t.table->nextOfferArrow->ActiveSelf());
}

TEST_F(CyclicTableTest, ACooldownStoredPartWayHoldsTheLayoutUntilItEnds) {
    // The entry under the table's component name holds the time the cooldown counts from. Of the
    // 100 s, 10 are over and 90 are left.
    storage.displayStates["Table"] = std::to_string(Start - 10);
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto())});
    Table t = MakeTable();
    EXPECT_FALSE(t.table->CanCycleStateValue());
    EXPECT_TRUE(t.table->IsTimerRunning());
    EXPECT_EQ(t.table->CurrentDisplayObject(), nullptr);
    EXPECT_TRUE(t.table->HasOfferInQueue());
    // 89.5 s is still inside the remaining 90; the next 0.75 s makes 90.25 and ends the cooldown.
    Pass(89.5);
    EXPECT_EQ(t.table->CurrentDisplayObject(), nullptr);
    Pass(0.75);
    EXPECT_EQ(Shown(t), "ALayout");
    EXPECT_EQ(delivery->RequestedOffers(), (Strings{"A", "B"}));  // the held instance is shown
}

TEST_F(CyclicTableTest, ATriggeredAutomaticOfferOpensAtOnceAlsoRightAfterAClose) {
    // The same running cooldown that holds back the plain offers in the test above; here T1 must
    // open in spite of it.
    storage.displayStates["Table"] = std::to_string(Start - 10);
    Load({Config("T1", TableType, 10, TriggeredAuto), Config("T2", TableType, 5, TriggeredAuto),
          Config("A", TableType, 1, Auto())});
    Table t = MakeTable();
    GameObject* first = t.table->CurrentDisplayObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "T1Layout");

    // The exit button sits on the frame's upper right corner (pivot centred).
    GameObject* exitButton = nullptr;
    // Looks at direct children only, since the exit button is expected right under the layout's
    // root.
    for (GameObject* child : first->Children()) {
        if (child->GetComponent<Platform::Button>() != nullptr) exitButton = child;
    }
    ASSERT_NE(exitButton, nullptr);
    // With a centred pivot the corner lies half the size away from the origin, so (20, 10) belongs
    // to a frame of 40 by 20.
    EXPECT_EQ(exitButton->LocalPosition(), (Vector3{20, 10, 0}));
    EXPECT_EQ(exitButton->LocalScale(), (Vector3{1, 1, 0}));

    // Moves the clock off Start, so that the time stored by the close can be told from the opening
    // time.
    Pass(3);
    exitButton->GetComponent<Platform::Button>()->Click();
    EXPECT_EQ(storage.displayStates["Table"], std::to_string(Start + 3));
    EXPECT_EQ(first->Parent(), nullptr);
    // The close has just stored a new time, yet T2 opens in the same click because it is triggered
    // as well.
    EXPECT_EQ(Shown(t), "T2Layout");
    EXPECT_EQ(t.manager->DisplayHolder(), t.table->CurrentDisplayObject());
    EXPECT_EQ(t.table->AutoDisplaysIndexes(), (Indexes{1, 2}));
    EXPECT_EQ(Clicks(), Strings{"promo_table_click T1 auto close"});
    EXPECT_EQ(Impressions("Table"), (Strings{"T1 auto", "T2 auto"}));
}

TEST_F(CyclicTableTest, AnOfferReadyBeforeTheCurrentOneKeepsItsPlaceAndContinuesTheDotRow) {
    // N stays unready until MakeReady, so the table starts with A and B alone.
    delivery->heldBack = {"N"};
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto()),
          Config("N", TableType, 20, Auto())});
    Table t = MakeTable();
    GameObject* shown = t.table->CurrentDisplayObject();
    ASSERT_EQ(Shown(t), "ALayout");

    MakeReady("N");
    EXPECT_EQ(t.table->CurrentDisplayObject(), shown);
    EXPECT_EQ(t.table->GetCurrentOffer(), &OfferNamed("A"));
    // N's priority 20 beats A's 10, so N takes index 0 and A moves from 0 to 1. The shown object
    // must stay the same instance.
    EXPECT_EQ(t.table->CurrentOfferIndex(), 1);
    EXPECT_EQ(t.table->GetOffersOfType().size(), 3u);
    EXPECT_EQ(t.table->GetDisplaysToShow()->size(), 3u);
    EXPECT_EQ((*t.table->GetDisplaysToShow())[0].OfferId, "N");
    // The added dot goes after the row's last place; the selected dot moves
    // to the current offer.
    EXPECT_EQ(DotRow(t), (Strings{"d@0", "S@43", "d@76"}));
    // 2 * 8 + 18 + 3 * 25 = 109.
    EXPECT_FLOAT_EQ(PanelWidth(t), 2 * DotWidth + SelectedWidth + 3 * Margin);
}

TEST_F(CyclicTableTest, AnOfferLeavingBeforeTheCurrentOneShortensTheRowBehindTheSelectedDot) {
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto()),
          Config("C", TableType, 1, Auto())});
    Table t = MakeTable();
    ASSERT_EQ(DotRow(t), (Strings{"S@0", "d@43", "d@76"}));
    Click(t.table->nextOfferArrow);
    ASSERT_EQ(Shown(t), "BLayout");
    ASSERT_EQ(DotRow(t), (Strings{"d@0", "S@43", "d@76"}));
    // Watches the dot at 76. Although the first offer leaves, it is the row's last dot that is
    // destroyed, and the selected dot moves back to place 0.
    const Platform::Handle<GameObject> last(t.table->Dots().back());

    Withdraw("A");
    EXPECT_EQ(Shown(t), "BLayout");
    EXPECT_EQ(t.table->CurrentOfferIndex(), 0);
    EXPECT_EQ(DotRow(t), (Strings{"S@0", "d@43"}));
    EXPECT_EQ(t.table->SelectedDotIndex(), 0);
    EXPECT_FLOAT_EQ(PanelWidth(t), DotWidth + SelectedWidth + 2 * Margin);
    Pass(0.25);
    EXPECT_FALSE(last);
}

TEST_F(CyclicTableTest, DeactivatingAnUnseenOfferAtPositionZeroDropsZeroFromTheAutomaticList) {
    delivery->layoutAnswer = FakeDelivery::Answer::Held;
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto()),
          Config("C", TableType, 1, Auto())});
    Table t = MakeTable();
    ASSERT_EQ(t.table->AutoDisplaysIndexes(), (Indexes{0, 1, 2}));
    // Moves the table to B while A's layout is still held, so A can leave without having been
    // seen.
    ASSERT_TRUE(t.table->ShowOffer(OfferNamed("B")));

    Withdraw("A");
    EXPECT_EQ(t.table->GetCurrentOffer(), &OfferNamed("B"));
    EXPECT_EQ(t.table->CurrentOfferIndex(), 0);
    EXPECT_EQ(t.table->GetDisplaysToShow()->size(), 2u);
    EXPECT_EQ((*t.table->GetDisplaysToShow())[0].OfferId, "B");
    // The other entries keep their values.
    EXPECT_EQ(t.table->AutoDisplaysIndexes(), (Indexes{1, 2}));
}

TEST_F(CyclicTableTest, TheCurrentOfferLeavingBeforeItsLayoutArrivesGivesWayToTheNext) {
    delivery->layoutAnswer = FakeDelivery::Answer::Held;
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto()),
          Config("C", TableType, 1, Auto())});
    Table t = MakeTable();
    ASSERT_EQ(t.table->GetCurrentOffer(), &OfferNamed("A"));

    // A is current but has no layout yet. B takes over both the turn and index 0, so the layout
    // shown after CompleteLayouts must be B's.
    Withdraw("A");
    EXPECT_EQ(t.table->GetCurrentOffer(), &OfferNamed("B"));
    EXPECT_EQ(t.table->CurrentOfferIndex(), 0);
    delivery->CompleteLayouts();  // A's late layout is dropped
    EXPECT_EQ(Shown(t), "BLayout");
}

TEST_F(CyclicTableTest, DisablingClosesStoresTheTimeAndForgetsTheDots) {
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto())});
    Table t = MakeTable();
    GameObject* shown = t.table->CurrentDisplayObject();
    ASSERT_NE(shown, nullptr);
    const Platform::Handle<GameObject> layoutAlive(shown);
    const Platform::Handle<GameObject> dot(t.table->Dots().front());
    // Puts seven seconds between opening and closing, so the stored time shows that it is the
    // closing time.
    Pass(7);

    t.table->SetEnabled(false);
    EXPECT_EQ(t.table->CurrentDisplayObject(), nullptr);
    EXPECT_EQ(t.table->GetCurrentOffer(), nullptr);
    EXPECT_EQ(t.manager->DisplayHolder(), nullptr);
    EXPECT_EQ(storage.displayStates["Table"], std::to_string(Start + 7));
    EXPECT_FALSE(t.table->IsTimerRunning());
    EXPECT_TRUE(t.table->Dots().empty());
    EXPECT_EQ(t.table->SelectedDotIndex(), 0);
    // After a frame the layout is destroyed, but the dot lives on: disabling empties the table's
    // list without destroying the dot objects.
    Pass(0.25);
    EXPECT_FALSE(layoutAlive);
    EXPECT_TRUE(dot);  // left to the panel
}

TEST_F(CyclicTableTest, APageTurnSlidesOnlyFromTheSides) {
    // For the sides, start is plus or minus half the parent's width. From the top or bottom there
    // is no slide, and both layouts stay at x = 0.
    struct Case {
        DisplayDirection direction;
        float start;  // where the new frame comes in
        bool slides;
    };
    const Case cases[] = {
        {DisplayDirection::FromTop, 0, false},
        {DisplayDirection::FromBottom, 0, false},
        {DisplayDirection::FromRight, ScreenWidth / 2, true},
        {DisplayDirection::FromLeft, -ScreenWidth / 2, true},
    };
    delivery->layoutAnswer = FakeDelivery::Answer::Held;
    Load({Config("A", TableType, 10, Auto()), Config("B", TableType, 5, Auto())});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        Table t = MakeTable([&](CyclicTable& table) { table.nextDisplayDirection = c.direction; });
        // Asks for A by name, so in each round B is the page the next arrow leads to.
        ASSERT_TRUE(t.table->ShowOffer(OfferNamed("A")));
        delivery->CompleteLayouts();
        GameObject* first = t.table->CurrentDisplayObject();
        ASSERT_NE(first, nullptr);
        Pass(1);
        // Drops what showing A reported, so the lists below hold the page turn's events alone.
        analytics->events.clear();

        Click(t.table->nextOfferArrow);
        delivery->CompleteLayouts();
        GameObject* second = t.table->CurrentDisplayObject();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->Name(), "BLayout");
        EXPECT_EQ(second->Parent(), t.node);
        EXPECT_EQ(t.manager->IsSliding(second), c.slides);
        EXPECT_EQ(t.manager->IsSliding(first), c.slides);
        // The first step of a slide is taken at once: 10 x the last frame's time (0.25 s).
        const float firstStep = c.start > 0 ? -2.5f : 2.5f;
        EXPECT_FLOAT_EQ(second->LocalPosition().x, c.slides ? c.start + firstStep : 0.0f);
        EXPECT_FLOAT_EQ(first->LocalPosition().x, c.slides ? firstStep : 0.0f);
        EXPECT_EQ(Clicks(), Strings{"promo_table_click B cycle cycle"});
        EXPECT_EQ(Impressions("Table"), Strings{"B cycle"});
        // The new layout has 7.5 left, three more frames, so both slides have ended well within
        // this time.
        Pass(2.5);
        EXPECT_EQ(second->LocalPosition(), (Vector3{0, 0, 0}));
        // From a side the old frame leaves and is detached; otherwise it stays.
        EXPECT_EQ(first->Parent(), c.slides ? nullptr : t.placeholder);
        // The parent is the screen node made by MakeTable, so the whole table goes with it. The
        // frame that follows lets the destruction finish before the next round builds its own
        // table.
        Platform::Object::Destroy(t.node->Parent());
        Pass(0.25);
    }
}

}  // namespace
}  // namespace RotationTest
