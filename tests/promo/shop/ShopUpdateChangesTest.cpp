/*
 * Takes deactivated offers out of a shop list that is already open and checks that its items,
 * sizes, segment indices, backgrounds, tabs and section events still agree. The tests open a
 * screen through a shared fixture, call OnOfferDeactivated and compare the list with what it held
 * before. Starting indices and background insets count from the start of the whole list, so
 * whatever one segment loses has to be taken off those after it. The fixture also records the type
 * of each section the list reports as removed, in the order reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShopManagerFixture.h"
#include "promo/shop/SegmentBackground.h"
#include "promo/shop/ShopViewsHolder.h"

namespace ShopManagerTest {
namespace {

// Removing a deactivated offer from an open shop list in place.
class ShopOfferRemoval : public ShopTest {
protected:
    ShopScreen OpenScreen(std::vector<Shop::ShopSection> sections) {
        ShopScreen screen = Screen(std::move(sections));
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. The subscription comes after opening, so only removals from the open
        // list are recorded.
        EXPECT_TRUE(Open(screen));
        removed = screen.list->OnSectionRemoved.Subscribe(
            [this](PS::DisplayType type) { removedSections.push_back(type.LayoutType()); });
        return screen;
    }
    // The list and its scroll view agree on the items and their sizes.
    static void ExpectConsistent(const ShopScreen& screen) {
        // The counts are compared first and fatally, because the loop uses the model's indices to
        // ask the scroll view for sizes. A failure here leaves only this helper; the calling test
        // goes on.
        ASSERT_EQ(screen.list->ItemsCount(), screen.ItemCount());
        for (int i = 0; i < screen.ItemCount(); ++i) {
            EXPECT_FLOAT_EQ(screen.list->ItemSize(i), screen.Item(i).GetTemplateLength()) << i;
        }
    }
    // The segment must exist and have a background. The reference belongs to the segment's
    // information, so the tests fetch it again after a removal instead of keeping it.
    static const Shop::SegmentBackground& Background(const ShopScreen& screen, PS::DisplayType type, int id) {
        const Shop::SegmentInformation* segment = screen.Segment(type, id);
        EXPECT_NE(segment, nullptr);
        EXPECT_NE(segment->SegmentBackground, nullptr);
        return *segment->SegmentBackground;
    }
    static float InsetOf(const Shop::SegmentBackground& background) { return background.Decorator()->Inset; }

    // Holds the callback that OpenScreen registers, which writes to this fixture. A second
    // OpenScreen would replace it.
    Platform::Subscription removed;
    std::vector<int> removedSections;
};

TEST_F(ShopOfferRemoval, OneOfferOfASimpleSegmentShrinksItsBackgroundAndShiftsLaterSegments) {
    Offers({"O1", "O2", "O3", "O4", "O5"}, {1});
    Offers({"P1"}, {2});
    Platform::GameObject* background = BackgroundTemplate(20);
    // The first segment takes three offers and −1 takes those left over. With a spacer at both
    // ends of each segment that makes 5 + 4 + 3 = 12 items.
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", {Simple(3, background), Simple(-1, background)}),
                                    Section(B, "TAB_B", {Simple(-1, background)})});
    // spacer, O1..O3, spacer | spacer, O4, O5, spacer | spacer, P1, spacer
    ASSERT_EQ(screen.ItemCount(), 12);
    EXPECT_FLOAT_EQ(Background(screen, A, 0).Length, 660);
    // The insets are read before the removal, since the checks below are about how far they move.
    const float secondInset = InsetOf(Background(screen, A, 1));
    const float thirdInset = InsetOf(Background(screen, B, 0));

    screen.list->OnOfferDeactivated(OfferNamed("O2"));

    EXPECT_EQ(screen.ItemCount(), 11);
    // 660 − 450 = 210, one card and one gap. With 20 of padding at both ends, three cards take 620
    // and two take 410.
    EXPECT_FLOAT_EQ(Background(screen, A, 0).Length, 450);
    EXPECT_EQ(screen.Segment(A, 0)->NumberPromotions, 2);
    // The first segment now holds items 0 to 3 (spacer, O1, O3, spacer), the second 4 to 7 and the
    // last 8 to 10. Those after the removed card move down by one; the segment that lost it keeps
    // its start.
    EXPECT_EQ(screen.Segment(A, 0)->StartingIndex, 0);
    EXPECT_EQ(screen.Segment(A, 1)->StartingIndex, 4);
    EXPECT_EQ(screen.Segment(B, 0)->StartingIndex, 8);
    EXPECT_FLOAT_EQ(InsetOf(Background(screen, A, 1)), secondInset - 210);
    EXPECT_FLOAT_EQ(InsetOf(Background(screen, B, 0)), thirdInset - 210);
    EXPECT_EQ(screen.list->RegisteredOffers().size(), 5u);
    EXPECT_TRUE(removedSections.empty());
    ExpectConsistent(screen);
}

struct WholeSegmentCase {
    const char* name;
    bool secondSegment;  // the section keeps a segment after the removal
    // A section is reported only when its last segment goes: {1} if the segment was alone, nothing
    // if another one stays.
    std::vector<int> sectionsRemoved;
};

class ShopWholeSegmentRemoval : public ShopOfferRemoval,
                                public ::testing::WithParamInterface<WholeSegmentCase> {};

TEST_P(ShopWholeSegmentRemoval, TheOnlyOfferOfASegmentTakesItsSpacersSeparatorAndBackgroundWithIt) {
    const WholeSegmentCase& c = GetParam();
    Offers({"Only", "Next"}, {1});
    Offers({"Later"}, {2});
    // The segment takes one offer only. "Next" goes to the second segment when there is one and
    // otherwise gets no item.
    std::vector<Shop::SectionSegment> segments{Simple(1, BackgroundTemplate(20), SeparatorTemplate())};
    if (c.secondSegment) segments.push_back(Simple());
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", segments), Section(B, "TAB_B", {Simple()})});
    // spacer, Only, spacer, separator [| Next] | Later
    ASSERT_EQ(screen.Segment(A, 0)->NumberPromotions, 1);
    const int before = screen.ItemCount();
    // A handle rather than a pointer, because it can be tested after the object is destroyed. The
    // frame after the removal lets a delayed destruction happen first.
    const Platform::Handle<Platform::GameObject> backgroundObject(Background(screen, A, 0).Object());

    screen.list->OnOfferDeactivated(OfferNamed("Only"));
    Frames(1);

    // The offer, its two spacers and the separator go together: 5 items become 1, or 6 become 2
    // when "Next" is shown.
    EXPECT_EQ(screen.ItemCount(), before - 4);
    EXPECT_FALSE(backgroundObject);
    EXPECT_EQ(screen.Segment(A, 0), nullptr);
    EXPECT_EQ(screen.list->SectionsInformation().count(A), c.secondSegment ? 1u : 0u);
    EXPECT_EQ(removedSections, c.sectionsRemoved);
    EXPECT_EQ(screen.Segment(B, 0)->StartingIndex, c.secondSegment ? 1 : 0);
    // The remaining segment is still found under id 1 although it is now the section's first. Ids
    // aren't renumbered; only the starting index moves, here from 4 to 0.
    if (c.secondSegment) EXPECT_EQ(screen.Segment(A, 1)->StartingIndex, 0);
    ExpectConsistent(screen);
}

// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Removal, ShopWholeSegmentRemoval,
                         ::testing::Values(WholeSegmentCase{"OnlySegment", false, {1}},
                                           WholeSegmentCase{"OneOfTwo", true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopOfferRemoval, TheOnlyOfferOfTheLastSectionEndsTheWalkAtTheListsEnd) {
    Offers({"O1", "O2"}, {1});
    Offers({"Last"}, {2});
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", {Simple()}), Section(B, "TAB_B", {Simple()})});
    ASSERT_EQ(screen.ItemCount(), 3);

    // The removed item is the last in the list, so no item of another segment follows to mark
    // where this one ends.
    screen.list->OnOfferDeactivated(OfferNamed("Last"));

    // An entry reads "type:segment", so both items left belong to segment 0 of type 1.
    EXPECT_EQ(screen.ItemSegments(), (std::vector<std::string>{"1:0", "1:0"}));
    EXPECT_EQ(removedSections, (std::vector<int>{2}));
    EXPECT_EQ(screen.Tabs().size(), 1u);
    ExpectConsistent(screen);
}

struct GridCase {
    const char* name;
    int offers;
    float lengthBefore;
    float lengthAfter;
};

class ShopGridRemoval : public ShopOfferRemoval, public ::testing::WithParamInterface<GridCase> {};

// Two columns of cells 300 high, 20 apart, padding 10 and 10, own height
// 400: length = 400 − 300 + 20 + 300 n + 20 (n − 1).
TEST_P(ShopGridRemoval, AGridShrinksOnlyWhenItLosesARowAndMovesLaterBackgroundsByTheFall) {
    const GridCase& c = GetParam();
    std::vector<std::string> names;
    for (int i = 0; i < c.offers; ++i) names.push_back("G" + std::to_string(i));
    Offers(names, {1});
    Offers({"P1"}, {2});
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", {Grid(GridTemplate(2))}),
                                    Section(B, "TAB_B", {Simple(-1, BackgroundTemplate(20))})});
    // A grid is a single item however many offers it holds. The other three are the spacer, P1 and
    // spacer of the second section.
    ASSERT_EQ(screen.ItemSegments(), (std::vector<std::string>{"1:0", "2:0", "2:0", "2:0"}));
    EXPECT_FLOAT_EQ(screen.list->ItemSize(0), c.lengthBefore);
    const float laterInset = InsetOf(Background(screen, B, 0));

    screen.list->OnOfferDeactivated(OfferNamed("G1"));

    EXPECT_EQ(screen.ItemCount(), 4) << "the grid item stays";
    EXPECT_EQ(screen.Segment(B, 0)->StartingIndex, 1);
    EXPECT_FLOAT_EQ(screen.list->ItemSize(0), c.lengthAfter);
    // The later background moves up by exactly what the grid lost: 0 when the row count stays, 320
    // when a row goes.
    EXPECT_FLOAT_EQ(InsetOf(Background(screen, B, 0)), laterInset - (c.lengthBefore - c.lengthAfter));
    auto& grid = dynamic_cast<Shop::GridLayoutModel&>(screen.Item(0));
    EXPECT_EQ(grid.Offers.size(), static_cast<std::size_t>(c.offers - 1));
    auto* holder = dynamic_cast<Shop::GridLayoutViewsHolder*>(screen.list->GetItemViewsHolderIfVisible(0));
    ASSERT_NE(holder, nullptr);
    // The grid is in view, so its holder has to drop the child during the removal itself; no frame
    // runs in between.
    EXPECT_EQ(holder->layoutObjectsList.size(), grid.Offers.size());
    EXPECT_EQ(screen.Segment(A, 0)->NumberPromotions, c.offers - 1);
    ExpectConsistent(screen);
}

// In the formula above n counts rows, not offers. Four and three offers both need 2 rows: 100 + 20
// + 600 + 20 = 740. Two offers need 1: 100 + 20 + 300 = 420.
INSTANTIATE_TEST_SUITE_P(Removal, ShopGridRemoval,
                         ::testing::Values(GridCase{"FourToThree", 4, 740, 740},
                                           GridCase{"ThreeToTwo", 3, 740, 420}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopOfferRemoval, AGridOutOfSightLosesTheOfferAndItsHolderIsRefilledWhenItShows) {
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) names.push_back("S" + std::to_string(i));
    Offers(names, {1});
    Offers({"G0", "G1", "G2"}, {2});
    ShopScreen screen =
        OpenScreen({Section(A, "TAB_A", {Simple()}), Section(B, "TAB_B", {Grid(GridTemplate(2))})});
    const int gridIndex = screen.ItemCount() - 1;
    // Eight cards push the grid out of view. Without a holder, the removal can only work on the
    // model and on the size the scroll view keeps.
    ASSERT_EQ(screen.list->GetItemViewsHolderIfVisible(gridIndex), nullptr);

    screen.list->OnOfferDeactivated(OfferNamed("G2"));

    EXPECT_FLOAT_EQ(screen.list->ItemSize(gridIndex), 420);
    ExpectConsistent(screen);
    // Scrolling there fills a holder from the changed model, so it must show two children and not
    // the three the grid opened with.
    screen.list->ScrollTo(gridIndex);
    auto* holder =
        dynamic_cast<Shop::GridLayoutViewsHolder*>(screen.list->GetItemViewsHolderIfVisible(gridIndex));
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->layoutObjectsList.size(), 2u);
}

// A grid keeps the action-button subscriptions of the children it holds
// now: a removed child and children made again release theirs.
TEST_F(ShopOfferRemoval, AGridKeepsTheActionSubscriptionsOfItsCurrentChildrenOnly) {
    Offers({"G0", "G1", "G2"}, {1}, {.actionButton = true});
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", {Grid(GridTemplate(2))})});
    auto* holder = dynamic_cast<Shop::GridLayoutViewsHolder*>(screen.list->GetItemViewsHolderIfVisible(0));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->ActionSubscriptionCount(), 3u);

    screen.list->OnOfferDeactivated(OfferNamed("G1"));
    ASSERT_EQ(holder->layoutObjectsList.size(), 2u);
    EXPECT_EQ(holder->ActionSubscriptionCount(), 2u);

    auto& grid = dynamic_cast<Shop::GridLayoutModel&>(screen.Item(0));
    // Reversing changes the template at each place, so the children have to be made again.
    // Templates and offers are parallel and must be reversed together. If old subscriptions
    // stayed, the count would go 4, 6, 8 instead of staying at 2.
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        std::reverse(grid.ChildrenTemplates.begin(), grid.ChildrenTemplates.end());
        std::reverse(grid.Offers.begin(), grid.Offers.end());
        holder->ProcessPromotions();
        Frames(1);
    }
    EXPECT_EQ(holder->layoutObjectsList.size(), 2u);
    EXPECT_EQ(holder->ActionSubscriptionCount(), 2u);
}

TEST_F(ShopOfferRemoval, AnOfferInTwoSectionsLeavesBothInOnePass) {
    Offers({"Both"}, {1, 2});
    Offers({"Other"}, {2});
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", {Simple()}), Section(B, "TAB_B", {Simple()})});
    ASSERT_EQ(screen.ItemSegments(), (std::vector<std::string>{"1:0", "2:0", "2:0"}));

    screen.list->OnOfferDeactivated(OfferNamed("Both"));

    // Section 1 had nothing else and goes as a whole. Section 2 keeps "Other", which moves from
    // index 2 to 0 because one item went before it and one from its own segment.
    EXPECT_EQ(screen.ItemSegments(), (std::vector<std::string>{"2:0"}));
    EXPECT_EQ(screen.Segment(B, 0)->StartingIndex, 0);
    EXPECT_EQ(removedSections, (std::vector<int>{1}));
    ExpectConsistent(screen);
}

TEST_F(ShopOfferRemoval, SegmentsEmptiedLaterInThePassAreWalkedFromWhereTheyStartedBeforeIt) {
    Offers({"Both"}, {1, 2});
    Offers({"Third"}, {3});
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", {Simple(-1, nullptr, SeparatorTemplate())}),
                                    Section(B, "TAB_B", {Simple(-1, nullptr, SeparatorTemplate())}),
                                    Section(C, "TAB_C", {Simple()})});
    // Section 2's segment starts at item 2. Once section 1's two items are taken off, its start
    // would count as 0, which in the list as it was before the pass is an item of section 1.
    ASSERT_EQ(screen.ItemSegments(), (std::vector<std::string>{"1:0", "1:0", "2:0", "2:0", "3:0"}));

    screen.list->OnOfferDeactivated(OfferNamed("Both"));

    EXPECT_EQ(screen.ItemSegments(), (std::vector<std::string>{"3:0"}));
    EXPECT_EQ(removedSections, (std::vector<int>{1, 2}));
    EXPECT_EQ(screen.Segment(C, 0)->StartingIndex, 0);
    EXPECT_EQ(screen.Tabs().size(), 1u);
    ExpectConsistent(screen);
}

TEST_F(ShopOfferRemoval, AnOfferTheListDidNotReceiveChangesNothing) {
    Offers({"O1"}, {1});
    ShopScreen screen = OpenScreen({Section(A, "TAB_A", {Simple()})});
    // Registered after the screen opened, so the list never got this offer. The removal must leave
    // items, counts and sections as they were.
    Offers({"Elsewhere"}, {2});
    const std::vector<std::string> before = screen.ItemSegments();

    screen.list->OnOfferDeactivated(OfferNamed("Elsewhere"));

    EXPECT_EQ(screen.ItemSegments(), before);
    EXPECT_EQ(screen.Segment(A, 0)->NumberPromotions, 1);
    EXPECT_TRUE(removedSections.empty());
}

}  // namespace
}  // namespace ShopManagerTest
