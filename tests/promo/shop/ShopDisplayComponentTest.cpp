/*
 * Checks how the shop list turns registered offers into cards, grids, separators, spacers and
 * backgrounds, and how it scrolls between sections. A test first creates offers for a display
 * type, then makes the list and builds it with the segments of each section. That order matters,
 * because the list keeps the offers it had at registration. Expected positions are worked out from
 * card size, spacing, padding and a viewport of 1000.
 */
#include <gtest/gtest.h>

#include "ShopListFixture.h"
#include "platform/log/Log.h"
#include "platform/ui/Screen.h"
#include "support/LogCapture.h"

namespace ShopTest {
namespace {

TEST_F(ShopListTest, SegmentsTakeTheirCardCountsInOfferOrder) {
    struct Case {
        const char* name;
        PS::DisplayType type;  // one section type per case; the offers are named after it
        std::vector<int> cardCounts;
        int offers;
        std::vector<std::string> items;
        // NumberPromotions and StartingIndex per bookkept segment.
        std::vector<std::pair<int, int>> segments;
    };
    // A count of -1 takes the offers that remain: of five, the first segment takes 2 and the
    // second takes 3 from index 2. When the first segment uses up both offers, the second gets no
    // entry at all.
    const Case cases[] = {
        {"2 and -1 over five",
         Popup,
         {2, -1},
         5,
         {"card:Popup0", "card:Popup1", "card:Popup2", "card:Popup3", "card:Popup4"},
         {{2, 0}, {3, 2}}},
        {"3 and 3 over two", Badge, {3, 3}, 2, {"card:Badge0", "card:Badge1"}, {{2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (int i = 0; i < c.offers; ++i) names.push_back(c.type.GetName() + std::to_string(i));
        Offers(names, c.type);
        Shop::ShopDisplayComponent* list = MakeList();
        std::vector<Shop::SectionSegment> segments;
        for (int count : c.cardCounts) segments.push_back(Simple(count));
        Build(*list, {{c.type, segments}});

        EXPECT_EQ(Items(*list), c.items);
        const Shop::SegmentInformationMap& section = list->SectionsInformation().at(c.type);
        // Fatal, since the loop indexes the expected segments by the same count.
        ASSERT_EQ(section.Count(), static_cast<int>(c.segments.size()));
        for (int i = 0; i < section.Count(); ++i) {
            EXPECT_EQ(section.At(i).first, std::to_string(i));
            EXPECT_EQ(section.At(i).second.NumberPromotions, c.segments[static_cast<std::size_t>(i)].first);
            EXPECT_EQ(section.At(i).second.StartingIndex, c.segments[static_cast<std::size_t>(i)].second);
        }
        // Cards of 200 with spacing 10, no content padding.
        EXPECT_FLOAT_EQ(list->ShopLength(), static_cast<float>(c.offers) * 210 - Spacing);
        // Five cards give 5 * 210 - 10 = 1040 and two give 410, because no spacing follows the
        // last card.
        EXPECT_FLOAT_EQ(list->ContentSize(), list->ShopLength());
        // Removed at once, so the next case does not run beside this list.
        Platform::Object::DestroyImmediate(list->GetGameObject());
    }
}

TEST_F(ShopListTest, ASimpleSegmentWithABackgroundWrapsItsCardsBetweenTwoSpacers) {
    Offers({"A0", "A1", "A2"}, Popup);
    Offers({"B0"}, Badge);
    Shop::ShopDisplayComponent* list =
        MakeList(true, [](Shop::ShopDisplayComponent& shop) { shop.parameters.contentPaddingStart = 30; });
    Platform::GameObject* separator = Template("Separator", {1000, 50});
    // Sections follow the order given here, not the order in which the offers were created. The
    // separator comes after the card of its segment.
    Build(*list, {{Badge, {Simple(-1, nullptr, separator)}}, {Popup, {Simple(-1, BackgroundTemplate(20))}}});

    EXPECT_EQ(Items(*list), (std::vector<std::string>{"card:B0", "separator", "spacer:10", "card:A0",
                                                      "card:A1", "card:A2", "spacer:10"}));
    EXPECT_FLOAT_EQ(list->ItemSize(2), 10);
    const Shop::SegmentInformation* segment = SegmentOf(*list, Popup, "0");
    ASSERT_NE(segment, nullptr);
    // The segment begins at its opening spacer: the Badge card is item 0, the separator 1, the
    // spacer 2 and the first Popup card 3.
    EXPECT_EQ(segment->StartingIndex, 2);
    ASSERT_NE(segment->SegmentBackground, nullptr);
    Shop::SegmentBackground& background = *segment->SegmentBackground;
    // Each end is 20: a spacer of 10 plus the list spacing of 10. With three cards and the two
    // gaps between them, that makes 660.
    EXPECT_FLOAT_EQ(background.Length, 20 + 200 * 3 + 10 * 2 + 20);
    EXPECT_FLOAT_EQ(background.Object()->GetComponent<Platform::RectTransform>()->sizeDelta.y, 660);
    // It starts where its first spacer starts: after the padding, the card and the separator.
    EXPECT_FLOAT_EQ(background.Decorator()->Inset, 30 + 210 + 60);
    EXPECT_EQ(list->Viewport()->Children().front(), background.Object()) << "drawn behind the items";
    EXPECT_TRUE(background.Object()->ActiveSelf());
    EXPECT_EQ(SegmentOf(*list, Badge, "0")->SegmentBackground, nullptr);
}

// Sections of a vertical list of 1000 with 1000 of end padding: Badge (six
// cards, 1200 long, items 0 to 5), Third (a grid of two, item 6), Popup (two
// cards, 400 long, items 7 and 8 at 1690 and 1900).
class ShopRedirectTest : public ShopListTest {
protected:
    void SetUp() override {
        Offers({"B0", "B1", "B2", "B3", "B4", "B5"}, Badge);
        Offers({"G0", "G1"}, Third);
        Offers({"P0", "P1"}, Popup);
        // Without the end padding the content would stop at 2100, and a viewport of 1000 could
        // scroll no further than 1100, short of the 1400 that centring Popup needs.
        list = MakeList(true,
                        [](Shop::ShopDisplayComponent& shop) { shop.parameters.contentPaddingEnd = 1000; });
        Platform::GameObject* grid = GridTemplate(400, {300, 300}, {20, 20}, {10, 10, 10, 10}, 2);
        Build(*list, {{Badge, {Simple()}},
                      {Third, {Segment(Shop::SegmentTypeLayout::Grid, -1, grid)}},
                      {Popup, {Simple()}}});
        // The positions used by the tests rest on these two facts. A fatal failure in SetUp skips
        // the test body.
        ASSERT_EQ(Items(*list)[6], "grid:G0,G1");
        ASSERT_FLOAT_EQ(list->ItemSize(6), 420);
    }
    Shop::ShopDisplayComponent* list = nullptr;
};

TEST_F(ShopRedirectTest, AShortSectionIsCentredALongOneStartsTheViewportAndAGridOfferGoesToTheFirstItem) {
    // Half of 400 is reached inside the second card, at its start: it sits at the middle.
    list->RedirectToShopSection(Popup, -1, nullptr, true, 0);
    // Half the viewport, 500, is taken off the start of the second card at 1900, which gives 1400.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1900 - 500);
    // The grid came into view: one child per offer under its cells' node, each offer presented.
    auto* grid = dynamic_cast<Shop::GridLayoutViewsHolder*>(list->GetItemViewsHolderIfVisible(6));
    // The cast yields null if the item is out of view or is not a grid, so the test stops here.
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->layoutObjectsList.size(), 2u);
    EXPECT_EQ(grid->layoutObjectsList[1].Get()->Parent(), grid->gridLayoutTransform.Get());
    EXPECT_EQ(grid->gridLayoutTransform.Get()->Name(), "Cells");
    EXPECT_TRUE(OfferNamed("G0").GetDisplay(Third)->Shown);
    EXPECT_TRUE(OfferNamed("G1").GetDisplay(Third)->Shown);
    list->RedirectToShopSection(Badge, -1, nullptr, true, 0);
    // Badge is 1200 long and does not fit in 1000, so its start is aligned with the viewport
    // instead of its middle.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    list->RedirectToShopSection(Badge, 0, &OfferNamed("B3"), true, 0);
    // B3 starts at 3 * 210 = 630, and its middle at 730 lands on the viewport's middle, so the
    // scroll is 230.
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 630 + 100 - 500) << "the card is centred";
    // Moves away from the start first, so that the next redirect to 0 is a visible move.
    list->RedirectToShopSection(Popup, -1, nullptr, true, 0);
    list->RedirectToShopSection(Third, -1, &OfferNamed("G1"), true, 0);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "the list's first item, centred (clamped at the start)";
    list->RedirectToShopSection(PS::DisplayType{99}, -1, nullptr, true, 0);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0) << "no section: nothing happens";
    // With no type given, Popup is used although Badge was built first. Segment 7 is past the end
    // and falls back to the last one.
    list->RedirectToShopSection(std::nullopt, 7, nullptr, true, 0);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1400) << "the first display type, Popup, and its last segment";
    EXPECT_FALSE(list->IsAnimating());
}

TEST_F(ShopRedirectTest, AnAnimatedRedirectHoldsTheFocusEventBackUntilItEnds) {
    std::vector<PS::DisplayType> focused;
    auto subscription =
        list->OnFocusedSectionChanged.Subscribe([&](PS::DisplayType type) { focused.push_back(type); });
    list->RedirectToShopSection(Popup, -1, nullptr, false, 0.5f);
    EXPECT_TRUE(list->IsAnimating());
    // The focused tab changes as soon as the redirect starts, not when the scrolling ends.
    EXPECT_EQ(list->FocusedDisplayTypeTab(), Popup);
    Frames(1);
    list->CalculateCurrentSection(0.5f);  // Badge cards are in view, but the animation runs
    EXPECT_TRUE(focused.empty());
    // The frame limit keeps a stuck animation from hanging the test.
    ASSERT_TRUE(FramesUntil([&] { return !list->IsAnimating(); }, 40));
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1400);
    list->CalculateCurrentSection(0.5f);
    EXPECT_TRUE(focused.empty()) << "Popup is the focused section already";

    list->ScrollTo(0);
    list->CalculateCurrentSection(0.5f);
    // Only a change of section raises the event, so scrolling back to the start reports Badge
    // exactly once.
    EXPECT_EQ(focused, (std::vector<PS::DisplayType>{Badge}));
}

TEST_F(ShopListTest, TheListKeepsTheOffersOfItsRegistrationAndLeavesOutThoseWithoutALayout) {
    Offers({"A0", "A1", "A2"}, Popup);
    // Taking away its prepared layout makes the load of A1 fail, while the offer itself stays
    // active.
    delivery->layouts.erase("L_A1");
    Shop::ShopDisplayComponent* list = MakeList();
    // Created before Build, since the warning is written while the list is being built.
    CorvaTest::LogCapture log;
    Build(*list, {{Popup, {Simple(2), Simple()}}});
    EXPECT_TRUE(list->ErrorOnTemplateInitialization());
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"card:A0", "card:A2"}));
    // Two offers remain and the first segment takes both, so the second gets no entry. Had A1
    // loaded, there would be two segments.
    EXPECT_EQ(list->SectionsInformation().at(Popup).Count(), 1)
        << "the segments count the offers that loaded";
    EXPECT_TRUE(
        log.Contains(Platform::LogLevel::Warning,
                     "ShopDisplayComponent: the layout of offer 'A1' for display type Popup did not load; "
                     "the offer is left out of the shop"));

    // An offer activated while the list lives is not added.
    Offers({"Late"}, Popup);
    EXPECT_NE(PS::PromoSystem::Instance().GetOffer("Late"), nullptr);
    EXPECT_EQ(Items(*list), (std::vector<std::string>{"card:A0", "card:A2"}));
    // A1 stays registered although it has no card; Late joined after registration and is missing
    // here too.
    EXPECT_EQ(Names(list->RegisteredOffers()), (std::vector<std::string>{"A0", "A1", "A2"}));
}

TEST_F(ShopListTest, AHorizontalListTakesTheUnsafeMarginsAsPadding) {
    Platform::Screen::SetResolution(2000, 1000);
    Platform::Screen::SetSafeArea({80.7f, 0, 1800, 1000});
    Offers({"A0"}, Popup);
    Shop::ShopDisplayComponent* list = MakeList(false);
    Build(*list, {{Popup, {Simple()}}});
    // Margins are cut to whole units: 80.7 becomes 80, and 2000 - 1880.7 = 119.3 becomes 119. The
    // shop length is then 80 + 300 + 119 = 499.
    EXPECT_FLOAT_EQ(list->parameters.contentPaddingStart, 80);
    EXPECT_FLOAT_EQ(list->parameters.contentPaddingEnd, 119);
    EXPECT_FLOAT_EQ(list->ShopLength(), 80 + 300 + 10 + 119 - 10) << "a card is 300 wide";
    Platform::Screen::SetResolution(1920, 1080);
}

}  // namespace
}  // namespace ShopTest
