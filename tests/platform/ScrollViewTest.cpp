/*
 * Drives scroll views through jumps, animations, item changes and resizes, and checks positions
 * against sums done by hand. Two small adapters stand between the tests and the view: it calls
 * them to make, bind, recycle and destroy holders, and they count those calls. One fixture gives a
 * horizontal list of equal items, which some tests turn into a grid; the other gives a vertical
 * list whose items have their own sizes. Both set the view's parameters before running a first
 * frame, and items come after that. One test in between covers the store review client instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/store/FakeStoreReview.h"
#include "platform/store/StoreReview.h"
#include "platform/ui/ScrollView.h"
#include "platform/util/Exceptions.h"
#include "support/EngineFixture.h"

namespace {

using Platform::ItemViewsHolder;

// Notes the holders it makes and forgets, and every position report.
class ListView final : public Platform::ScrollViewAdapter<ItemViewsHolder> {
public:
    int created = 0;
    int destroyed = 0;
    std::vector<std::pair<int, float>> reports;
    // Called from inside the view's own position report, which lets a test call back into the view
    // while it is still laying out.
    std::function<void(int, float)> onReport;

protected:
    std::unique_ptr<ItemViewsHolder> CreateViewsHolder(int itemIndex) override {
        ++created;
        auto holder = std::make_unique<ItemViewsHolder>();
        // Init builds the holder's node from the item prefab under the content node; binding it to
        // an item's data is left to UpdateViewsHolder.
        holder->Init(*parameters.itemPrefab.Get(), *Content(), itemIndex);
        return holder;
    }
    void UpdateViewsHolder(ItemViewsHolder& holder) override {
        holder.Root()->SetName(std::to_string(holder.ItemIndex()));
    }
    void OnBeforeDestroyViewsHolder(ItemViewsHolder&) override { ++destroyed; }
    void OnViewsHolderRecycled(ItemViewsHolder&) override { ++recycled; }

public:
    int recycled = 0;

protected:
    void OnViewsHolderPositionChanged(ItemViewsHolder& holder, float itemCenterDistFromStart) override {
        reports.emplace_back(holder.ItemIndex(), itemCenterDistFromStart);
        if (onReport) onReport(holder.ItemIndex(), itemCenterDistFromStart);
    }
};

// A viewport of 1000 over items of 100 with no padding: items 0 to 9 fill it.
class ScrollViewTest : public CorvaTest::EngineTest {
protected:
    ScrollViewTest() {
        Platform::Prefab::Register("Row", [](Platform::GameObject&) {});
        rowTemplate = Platform::Prefab::LoadTemplate("Row");
        auto* node = Platform::GameObject::Create("List");
        node->AddComponent<Platform::RectTransform>()->sizeDelta = {1000, 300};
        view = node->AddComponent<ListView>();
        view->parameters.itemPrefab = rowTemplate;
        view->parameters.defaultItemSize = 100;
        // With snapping off, a position between two item starts, such as 5050, stays where a test
        // puts it.
        view->parameters.snapToItems = false;
        Frames(1);
    }
    // Registrations are kept by name outside the fixture, so the name is taken back when the test
    // ends.
    ~ScrollViewTest() override { Platform::Prefab::Unregister("Row"); }

    // Keeps the order of VisibleHolders, so the tests read front and back as the first and last
    // item in view.
    std::vector<int> VisibleIndices() const {
        std::vector<int> indices;
        for (auto* holder : view->VisibleHolders()) indices.push_back(holder->ItemIndex());
        return indices;
    }

    Platform::GameObject* rowTemplate = nullptr;
    ListView* view = nullptr;
};

}  // namespace

TEST_F(ScrollViewTest, RecyclesHoldersAsItemsScrollBy) {
    // Ten items of 100 fill the viewport exactly; item 10 starts at 1000, on its edge, and gets no
    // holder.
    view->ResetItems(100);
    EXPECT_EQ(VisibleIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(view->created, 10);
    view->ScrollTo(50);
    EXPECT_EQ(VisibleIndices().front(), 50);
    EXPECT_EQ(view->created, 10) << "holders going out of view serve the items coming in";
    // The last argument picks the point within the item that is aligned: 5000 + 0.5 * 100 = 5050.
    // The viewport then spans 5050 to 6050 and cuts items 50 and 60, so one more holder is needed.
    view->ScrollTo(50, 0, 0.5f);  // half an item on: 11 items overlap the viewport
    EXPECT_EQ(VisibleIndices().size(), 11u);
    EXPECT_EQ(view->created, 11);
    // The content moves against the scroll position, with a further shift of 500, half the
    // viewport's length.
    EXPECT_EQ(view->Content()->GetComponent<Platform::RectTransform>()->anchoredPosition.x, -5050 - 500);
    // Valid indices end at 99, so the item count itself is already out of range.
    EXPECT_THROW(view->ScrollTo(100), Platform::ArgumentOutOfRangeException);
    EXPECT_THROW(view->ResetItems(-1), Platform::ArgumentOutOfRangeException);

    // Three items take 300 of the 1000, so nothing can scroll and the position falls back to 0. Of
    // the 11 holders 3 stay in use and 2 are kept spare, which leaves 6 to destroy.
    view->ResetItems(3);
    EXPECT_EQ(VisibleIndices(), (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0);
    EXPECT_EQ(view->destroyed, 11 - 3 - 2) << "two recycled holders are kept, the others destroyed";
}

TEST_F(ScrollViewTest, EndEdgeStationaryKeepsTheDistanceFromTheEnd) {
    view->ResetItems(30);
    view->ScrollTo(10);
    // With true, the distance to the end is kept: the content grows from 3000 to 4000, so the
    // position moves from 1000 to 2000. With false, as in the next call, the distance from the
    // start is kept and the position does not change.
    view->ResetItems(40, true);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 2000);
    view->ResetItems(50, false);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 2000);
}

TEST_F(ScrollViewTest, AnimationsRefuseToBeOverriddenUnlessAsked) {
    view->ResetItems(30);
    std::vector<std::string> calls;
    // The false before the last callback says that this call may not override a running animation.
    // That last callback runs if the animation is itself overridden.
    EXPECT_TRUE(view->SmoothScrollTo(
        10, 0.5f, 0, 0, [&] { calls.push_back("first done"); }, false,
        [&] { calls.push_back("first cancelled"); }));
    // Refused because the first animation is still running: the call returns false, and its
    // completion callback never runs.
    EXPECT_FALSE(view->SmoothScrollTo(5, 0.5f, 0, 0, [&] { calls.push_back("second done"); }));
    Frames(10);
    // After 10 frames, 0.2 s of the first animation's 0.5 s have passed, so this call overrides it
    // midway. The first one's cancel callback runs and its completion does not. Item 20 starts at
    // 2000, which is also the furthest position 30 items allow: 3000 - 1000.
    EXPECT_TRUE(view->SmoothScrollTo(
        20, 0.5f, 0, 0, [&] { calls.push_back("third done"); }, true));
    ASSERT_TRUE(FramesUntil([&] { return !view->IsAnimating(); }, 100));
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 2000) << "clamped to the content";
    EXPECT_EQ(calls, (std::vector<std::string>{"first cancelled", "third done"}));
}

TEST_F(ScrollViewTest, AJumpFromInsideAReportRunsAfterIt) {
    view->ResetItems(30);
    bool jumped = false;
    view->onReport = [&](int index, float) {
        if (index == 12 && !jumped) {
            // Set before the jump, so another report for item 12 cannot ask for a second one.
            jumped = true;
            view->ScrollTo(0);
        }
    };
    // The report for item 12 asks for position 0 while this scroll is still at work. The request
    // waits until the scroll is finished; run in the middle, it could be overwritten by the rest
    // of the outer layout.
    view->ScrollTo(12);
    EXPECT_TRUE(jumped);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0);
    EXPECT_EQ(VisibleIndices().front(), 0);
}

TEST(StoreReview, ADeviceWithoutAStoreFailsEveryRequest) {
    auto client = Platform::StoreReview::CreateClient();
    // The request is complete on return and carries its error, so a caller need not wait for a
    // frame.
    auto request = client->RequestReviewFlow();
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Error(), Platform::UnavailableStoreReviewClient::UnavailableError);

    auto fake = std::make_shared<Platform::FakeStoreReviewClient>();
    // The factory captures the shared pointer, so CreateClient hands out this same instance and
    // the pointers can be compared.
    Platform::StoreReview::SetClientFactory([fake] { return fake; });
    EXPECT_EQ(Platform::StoreReview::CreateClient(), fake);
    // A null factory brings the default client back, so the fake does not stay in place for later
    // tests.
    Platform::StoreReview::SetClientFactory(nullptr);
    EXPECT_NE(Platform::StoreReview::CreateClient(), fake);
}

TEST_F(ScrollViewTest, GridModeLaysOutRowsOfTwoAndScrollsToAnItemsRow) {
    view->parameters.cellsPerRow = 2;
    // Set after cellsPerRow, the 41 items make 20 full rows and one with a single cell, 21 * 100 =
    // 2100 long.
    view->ResetItems(41);  // 21 rows, the last with one cell
    EXPECT_EQ(view->RowCount(), 21);
    EXPECT_FLOAT_EQ(view->ContentSize(), 2100);
    EXPECT_EQ(VisibleIndices().size(), 20u);  // rows 0 to 9
    EXPECT_TRUE(view->IsRowVisible(9));
    EXPECT_FALSE(view->IsRowVisible(10));
    EXPECT_FLOAT_EQ(view->VisibleHolders()[1]->RootRect()->anchoredPosition.y, -100);  // the right cell

    // Item 25 sits in row 12: centring it centres its row.
    view->ScrollTo(25, 0.5f, 0.5f);
    // Row 12 starts at 1200 and has its middle at 1250; putting that at the viewport's middle,
    // 500, gives 750. Item 24 shares the row and is visible too.
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 1200 + 50 - 500);
    EXPECT_NE(view->GetItemViewsHolderIfVisible(24), nullptr);
    EXPECT_EQ(view->GetItemViewsHolderIfVisible(0), nullptr);
    EXPECT_GT(view->recycled, 0);

    // Item 40 is in row 20, which starts at 2000, but the position can go no further than 2100 -
    // 1000 = 1100. The row is then the last one in view.
    view->ScrollTo(40);  // the lone cell of the last row
    EXPECT_EQ(VisibleIndices().back(), 40);
}

TEST_F(ScrollViewTest, AnimatedScrollCallsItsCompletionAndDisablingRecyclesEveryHolder) {
    view->parameters.cellsPerRow = 2;
    view->ResetItems(60);
    bool done = false;
    // Item 30 is in row 15 of the 30 rows, so the scroll ends at 1500.
    ASSERT_TRUE(view->SmoothScrollTo(30, 1.0f, 0, 0, [&] { done = true; }));
    Frames(49);
    EXPECT_FALSE(done);
    Frames(1);  // 50 frames of 0.02 s: the whole second, within rounding
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 1500);

    // Taken after the scroll, which recycled holders too, so the difference counts only those
    // given up by deactivation: 10 visible rows of 2 cells.
    const int before = view->recycled;
    view->GetGameObject()->SetActive(false);
    EXPECT_TRUE(view->VisibleHolders().empty());
    EXPECT_EQ(view->recycled, before + 20);
    // Reactivating lays the items out again without another ResetItems.
    view->GetGameObject()->SetActive(true);
    EXPECT_EQ(VisibleIndices().size(), 20u);
}

namespace {

// A vertical list whose items carry their own sizes; holders show only
// items of their own parity when `parityRecycling` is set.
class SizedListView final : public Platform::ScrollViewAdapter<ItemViewsHolder> {
public:
    std::vector<float> data;
    // Holds the item sizes. The callbacks below read it, so it must be set before the first item
    // is inserted.
    std::unique_ptr<Platform::ScrollItemList<float>> items;
    int created = 0;
    int bound = 0;
    bool parityRecycling = false;
    std::vector<std::string> sizeCalls;

protected:
    std::unique_ptr<ItemViewsHolder> CreateViewsHolder(int itemIndex) override {
        ++created;
        auto holder = std::make_unique<ItemViewsHolder>();
        holder->Init(*parameters.itemPrefab.Get(), *Content(), itemIndex);
        return holder;
    }
    void UpdateViewsHolder(ItemViewsHolder& holder) override {
        ++bound;
        // The node is named after the item's size, not its index, because IsRecyclable later reads
        // the parity from this name.
        holder.Root()->SetName(std::to_string(static_cast<int>((*items)[holder.ItemIndex()])));
    }
    // Compares the size a holder last showed with that of the item it would serve: one that showed
    // 500 may take 502 but not 501. It relies on the holder having been bound, since the name must
    // parse as a number.
    bool IsRecyclable(ItemViewsHolder& holder, int itemIndex, double) override {
        return !parityRecycling ||
               std::stoi(holder.Root()->Name()) % 2 == static_cast<int>((*items)[itemIndex]) % 2;
    }
    void CollectItemsSizes(Platform::ItemCountChangeMode mode, int count, int index,
                           Platform::ItemsSizes& sizes) override {
        sizeCalls.push_back((mode == Platform::ItemCountChangeMode::Insert ? "insert " : "remove ") +
                            std::to_string(index) + "+" + std::to_string(count));
        // The list already contains the new item when this is called, so its size can be read by
        // index. One size is set, which suits the one-at-a-time inserts used here; a removal needs
        // none.
        if (mode == Platform::ItemCountChangeMode::Insert) sizes.Set(index, (*items)[index]);
    }
};

class SizedScrollViewTest : public CorvaTest::EngineTest {
protected:
    SizedScrollViewTest() {
        Platform::Prefab::Register("Cell", [](Platform::GameObject&) {});
        cellTemplate = Platform::Prefab::LoadTemplate("Cell");
        auto* node = Platform::GameObject::Create("Column");
        // The view scrolls vertically, so the height of 1000 is the length that counts.
        node->AddComponent<Platform::RectTransform>()->sizeDelta = {300, 1000};
        view = node->AddComponent<SizedListView>();
        view->parameters.itemPrefab = cellTemplate;
        view->parameters.orientation = Platform::ScrollOrientation::Vertical;
        view->parameters.contentSpacing = 10;
        view->parameters.contentPaddingStart = 20;
        view->parameters.snapToItems = false;
        Frames(1);
        view->items = std::make_unique<Platform::ScrollItemList<float>>(*view);
    }
    ~SizedScrollViewTest() override { Platform::Prefab::Unregister("Cell"); }

    std::vector<int> Visible() const {
        std::vector<int> indices;
        for (auto* holder : view->VisibleHolders()) indices.push_back(holder->ItemIndex());
        return indices;
    }

    Platform::GameObject* cellTemplate = nullptr;
    SizedListView* view = nullptr;
};

}  // namespace

TEST_F(SizedScrollViewTest, AnItemListGivesEachItemItsOwnSizeDownAVerticalView) {
    std::vector<double> positions;
    auto subscription =
        view->ScrollPositionChanged.Subscribe([&](double position) { positions.push_back(position); });
    // The content is 20 of padding, 1500 of items and four gaps of 10, with no gap after the last
    // item: 1560.
    for (float size : {300.0f, 200.0f, 400.0f, 100.0f, 500.0f}) view->items->InsertOneAtEnd(size);
    EXPECT_EQ(view->sizeCalls.front(), "insert 0+1");
    // Items start at 20, 330, 540, 950 and 1060: four reach into the viewport of 1000.
    EXPECT_FLOAT_EQ(view->ContentSize(), 1560);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));
    auto* third = view->GetItemViewsHolderIfVisible(2);
    // A holder is placed by its middle, and y grows upwards: item 2 starts at 540 and is 400 long,
    // so its middle lies 740 below the top.
    EXPECT_FLOAT_EQ(third->RootRect()->anchoredPosition.y, -(540 + 200));
    EXPECT_FLOAT_EQ(third->RootRect()->sizeDelta.y, 400);
    EXPECT_DOUBLE_EQ(positions.back(), 1.0) << "a vertical view reads 1 at its start";

    // Removing item 1 moves the later holders with their items, unbound.
    const int bound = view->bound;
    // Items 2 to 4 become 1 to 3, and their starts become 330, 740 and 850. The holder that showed
    // item 2 keeps its content and only takes index 1; the one new bind is for the item of 500.
    view->items->RemoveOne(1);
    EXPECT_EQ(view->sizeCalls.back(), "remove 1+1");
    EXPECT_EQ(view->GetItemViewsHolderIfVisible(1), third);
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3})) << "item 3 (500, at 850) came into view";
    EXPECT_EQ(view->bound, bound + 1);
    EXPECT_THROW(view->items->RemoveOne(4), Platform::ArgumentOutOfRangeException);

    // Sizes 300, 400, 100, 500 from 20: the content is 1350 long, 350 scrollable.
    view->ScrollTo(3);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 350) << "clamped to the content's end";
    EXPECT_DOUBLE_EQ(positions.back(), 0.0) << "and the end reads 0";

    // Resizing keeps the item's start in place unless its end is asked to stay.
    view->ScrollTo(1);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 330);
    // `third` still shows item 1. Shrinking it by 50 leaves 1300 of content, so the position can
    // be at most 300 and 330 is pulled back to it.
    EXPECT_FLOAT_EQ(view->RequestChangeItemSizeAndUpdateLayout(*third, 350), 350);
    EXPECT_FLOAT_EQ(view->ContentSize(), 1300);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 300) << "the start stays, within the shorter content";
    // The item ended at 330 + 350 = 680, which is 380 into the viewport. It now ends at 730, so
    // the position moves on by the same 50, from 300 to 350.
    view->RequestChangeItemSizeAndUpdateLayout(1, 400, true);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 350) << "the item's end stayed where it was";
    EXPECT_FLOAT_EQ(view->ItemSize(1), 400);

    // Items now start at 20, 330, 740 and 850; the viewport's middle is at 850.
    EXPECT_EQ(view->GetViewsHolderClosestToViewportPoint(0.5f)->ItemIndex(), 3);
    // Passing 1 compares the items' ends with the middle at 850: item 2's 840 is 10 away, item 1's
    // 730 is 120 away and item 3's 1350 is 500 away.
    EXPECT_EQ(view->GetViewsHolderClosestToViewportPoint(0.5f, 1)->ItemIndex(), 2);  // item 2 ends at 840
    // The start inset is the scroll position negated. The end inset is 0 because 350 + 1000
    // reaches the content's end at 1350.
    EXPECT_FLOAT_EQ(view->ContentVirtualInsetFromViewportStart(), -350);
    EXPECT_FLOAT_EQ(view->ContentVirtualInsetFromViewportEnd(), 0);
}

TEST_F(SizedScrollViewTest, AHolderIsReusedOnlyWhereTheAdapterAllows) {
    // Leaves room to keep holders that do not fit for later, where a small limit could destroy
    // them and force new ones to be made.
    view->parameters.maxRecycledHolders = 10;
    for (float size : {500.0f, 502.0f, 504.0f, 501.0f, 503.0f, 505.0f}) view->items->InsertOneAtEnd(size);
    ASSERT_EQ(Visible(), (std::vector<int>{0, 1}));
    view->parityRecycling = true;
    // Item 3 starts at 1556 and item 4 at 2067, with sizes 501 and 503. The spare holders last
    // showed 500 and 502, so two new ones are made and the count goes from 2 to 4.
    view->ScrollTo(3);  // two odd items: the two even holders do not fit
    ASSERT_EQ(Visible(), (std::vector<int>{3, 4}));
    EXPECT_EQ(view->created, 4);
    EXPECT_EQ(view->RecycledHolderCount(), 2u);
    view->ScrollTo(0);
    EXPECT_EQ(view->created, 4) << "the even holders come back";
    // With the parity rule off, any spare holder will do, so the way back to item 3 makes none.
    view->parityRecycling = false;
    view->ScrollTo(3);
    EXPECT_EQ(view->created, 4);
}

TEST_F(ScrollViewTest, SizesOfTheirOwnNeedAList) {
    view->parameters.cellsPerRow = 2;
    view->ResetItems(4);
    // With two cells to a row, neither a size for one item nor an insert is accepted. The refusal
    // comes before anything is changed, so the count stays 4.
    EXPECT_THROW(view->RequestChangeItemSizeAndUpdateLayout(0, 50), Platform::InvalidOperationException);
    EXPECT_THROW(view->InsertItems(0, 1), Platform::InvalidOperationException);
    EXPECT_EQ(view->ItemsCount(), 4);
}
