#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Canvas.h"
#include "platform/util/EventSource.h"
#include "platform/util/Exceptions.h"

namespace Platform {

// The views of one item slot of a VirtualizedScrollView: one copy of the
// item template, which the scroll view shows for one item at a time and
// moves to another item when the first scrolls out of sight. The scroll view
// owns its holders; the copy's node is a child of the scroll view's content
// node and goes with it.
class ItemViewsHolder {
public:
    ItemViewsHolder() = default;
    ItemViewsHolder(const ItemViewsHolder&) = delete;
    ItemViewsHolder& operator=(const ItemViewsHolder&) = delete;
    virtual ~ItemViewsHolder() = default;

    // Copies `itemTemplate` under `parent` for item `itemIndex` (the copy's
    // node gets a rectangle when it has none); with `activate` the copy's
    // node is made active, with `collectViews` CollectViews runs then.
    void Init(const GameObject& itemTemplate, GameObject& parent, int itemIndex, bool activate = true,
              bool collectViews = true);

    // Takes what the holder needs from its copy. Overrides call the base first.
    virtual void CollectViews() {}

    // The copy's root node; null before Init and once destroyed.
    [[nodiscard]] GameObject* Root() const noexcept { return root_.Get(); }
    [[nodiscard]] RectTransform* RootRect() const noexcept { return rootRect_.Get(); }
    // The item the holder shows now.
    [[nodiscard]] int ItemIndex() const noexcept { return itemIndex_; }
    void SetItemIndex(int itemIndex) noexcept { itemIndex_ = itemIndex; }

private:
    Handle<GameObject> root_;
    Handle<RectTransform> rootRect_;
    int itemIndex_ = -1;
};

// The direction a scroll view scrolls in.
enum class ScrollOrientation { Horizontal, Vertical };

// The settings of a scroll view, set in its object template. Sizes are in
// canvas units along the scroll direction.
struct ScrollViewParameters {
    Handle<GameObject> itemPrefab;  // the template copied for each item slot
    ScrollOrientation orientation = ScrollOrientation::Horizontal;
    float defaultItemSize = 100;    // every item's size unless the adapter gives its own
    float contentSpacing = 0;       // the gap between two neighbouring items
    float contentPaddingStart = 0;  // room before the first item (left, or top when vertical)
    float contentPaddingEnd = 0;    // room after the last item (right, or bottom when vertical)
    bool snapToItems = true;        // after a drag, centre the item nearest the middle
    float snapDuration = 0.3f;      // seconds of a snap
    int maxRecycledHolders = 2;     // holders kept out of sight for reuse; more are destroyed
    // Cells side by side across the scroll direction: 1 is a list, 2 a
    // two-column grid. Item i sits in row i / cellsPerRow, column i %
    // cellsPerRow; rows take the place of items in the layout below.
    int cellsPerRow = 1;

    [[nodiscard]] bool IsHorizontal() const noexcept { return orientation == ScrollOrientation::Horizontal; }
};

// How the number of items changed when a scroll view asks its adapter for
// the items' sizes.
enum class ItemCountChangeMode { Insert, Remove };

// The sizes of a scroll view's items along the scroll direction, as the
// adapter sets them from CollectItemsSizes. Borrowed from the view for that
// call only.
class ItemsSizes {
public:
    explicit ItemsSizes(std::vector<float>& sizes) noexcept : sizes_(sizes) {}
    [[nodiscard]] int Count() const noexcept { return static_cast<int>(sizes_.size()); }
    // Index outside the items: ArgumentOutOfRangeException.
    [[nodiscard]] float Get(int itemIndex) const;
    // A negative size counts as 0.
    void Set(int itemIndex, float size);

private:
    std::vector<float>& sizes_;
};

// A minimal virtualised scroll view: many items, few item objects. The node
// the component sits on is the viewport; its rectangle's width (height when
// vertical) is the viewport's size. Items lie one after another on a content
// node, a child made when the component is created; only items in view have
// a holder, and holders leaving the view are recycled for items coming in.
//
// Layout: item i starts at contentPaddingStart + the sizes of the items
// before it + i × contentSpacing on the content. Every item has
// defaultItemSize, unless the items come through an item list
// (ScrollItemList) or a size change, which give each its own size (the
// adapter's CollectItemsSizes says it; list mode only, cellsPerRow 1). The
// scroll position is the content distance of the viewport's start from the
// content's start, kept within [0, content size − viewport size]. Node
// positions follow the viewport's pivot at its centre: horizontally the
// content node's anchored position x is −scroll − viewport / 2 and each
// holder's root sits at x = its item's centre on the content; vertically the
// content's y is scroll + viewport / 2 and a root sits at y = −its item's
// centre (the start is the top). So WorldPosition gives an item centred in
// the view the viewport's own position. With sizes of their own, a holder's
// root also takes its item's size along the scroll direction.
//
// After every change of position (a jump, an animation step, a drag, a new
// item count) the view binds holders to the items in view and then reports,
// for each visible holder in item order, its centre as a distance from the
// viewport's start in viewport sizes (0 at the start, 1 at the end).
// Animations step in Update on the unscaled clock. There is no inertia and
// no gallery effect. After each such pass ScrollPositionChanged is raised
// with NormalizedPosition().
//
// Grid mode (cellsPerRow above 1): sizes and positions along the scroll
// direction are those of rows; a row in view brings every cell of the row
// into view (the last row may have fewer), a holder's root is placed at its
// row's centre and, across, at column × defaultItemSize (anchoredPosition.y,
// downwards), and a scroll to an item scrolls to its row.
//
// Recycling: a holder out of sight is given to an item coming into view only
// when IsRecyclable says it fits; otherwise a new one is made.
//
// A subclass (ScrollViewAdapter) makes, fills and forgets the holders;
// input arrives through the pointer operations, which a program's input
// system or a test calls. Main thread only.
class VirtualizedScrollView : public Component {
public:
    using ScrollDone = std::function<void()>;

    ScrollViewParameters parameters;

    [[nodiscard]] int ItemsCount() const noexcept { return itemsCount_; }
    [[nodiscard]] float ViewportSize() const noexcept;
    [[nodiscard]] float ContentSize() const noexcept;
    [[nodiscard]] float ScrollPosition() const noexcept { return scroll_; }
    [[nodiscard]] GameObject* Content() const noexcept { return content_.Get(); }
    // The viewport: the node the view sits on.
    [[nodiscard]] GameObject* Viewport() const noexcept { return GetGameObject(); }
    [[nodiscard]] RectTransform* ViewportRect() const noexcept { return viewport_.Get(); }
    [[nodiscard]] bool IsHorizontal() const noexcept { return parameters.IsHorizontal(); }
    // Item `itemIndex`'s size along the scroll direction. Index outside the
    // items: ArgumentOutOfRangeException.
    [[nodiscard]] float ItemSize(int itemIndex) const;
    // Where the content's start lies from the viewport's start (−scroll), and
    // its end from the viewport's end (viewport − content size + scroll):
    // negative while the content reaches past that edge.
    [[nodiscard]] float ContentVirtualInsetFromViewportStart() const noexcept { return -scroll_; }
    [[nodiscard]] float ContentVirtualInsetFromViewportEnd() const noexcept;
    // The scroll position as a fraction of the scrollable length in the
    // engine's convention: horizontally 0 at the start (left) and 1 at the
    // end; vertically 1 at the start (top) and 0 at the end. A content that
    // fits the viewport reads as the start.
    [[nodiscard]] double NormalizedPosition() const noexcept;
    // Raised after every layout pass (see above) with NormalizedPosition().
    EventSource<double> ScrollPositionChanged;
    // The visible holder whose point `itemNormalizedPivot` (0 its start, 1
    // its end) lies nearest to `normalizedPointFromViewportStart` of the
    // viewport (0 its start, 1 its end); the earlier item on a tie; null when
    // nothing is in view.
    [[nodiscard]] ItemViewsHolder* GetViewsHolderClosestToViewportPoint(
        float normalizedPointFromViewportStart, float itemNormalizedPivot = 0) const;
    // The holders in view, in item order.
    [[nodiscard]] std::vector<ItemViewsHolder*> VisibleHolders() const;
    [[nodiscard]] std::size_t RecycledHolderCount() const noexcept { return recycled_.size(); }
    // Where item `itemIndex`'s centre is now, in viewport sizes from the viewport's start.
    [[nodiscard]] float ItemCenterDistanceFromStart(int itemIndex) const;

    // Rows of items (ceil(items / cellsPerRow)) and whether row `row` has a holder in view.
    [[nodiscard]] int RowCount() const noexcept;
    [[nodiscard]] bool IsRowVisible(int row) const;
    // The holder of item `itemIndex` when it is in view; null otherwise.
    [[nodiscard]] ItemViewsHolder* GetItemViewsHolderIfVisible(int itemIndex) const;

    // True once the view has laid itself out (its Start ran); Initialized
    // is raised then, once.
    [[nodiscard]] bool IsInitialized() const noexcept { return initialized_; }
    EventSource<> Initialized;

    [[nodiscard]] bool DragEnabled() const noexcept { return dragEnabled_; }
    void SetDragEnabled(bool enabled) noexcept { dragEnabled_ = enabled; }
    [[nodiscard]] bool IsDragging() const noexcept { return dragging_; }
    [[nodiscard]] bool IsAnimating() const noexcept { return animation_ != nullptr; }

    // Item-list changes (ScrollItemList calls them after changing its own
    // items): `count` items inserted at `index` (0 to ItemsCount()) or
    // removed from it. Each asks CollectItemsSizes at once; an insertion's
    // new items start at defaultItemSize. Holders of later items move with
    // their items (they are not bound again); the removed items' holders are
    // recycled. The distance of the viewport from the content's start is
    // kept. Indexes or counts outside the items: ArgumentOutOfRangeException;
    // in grid mode (cellsPerRow above 1): InvalidOperationException.
    void InsertItems(int index, int count);
    void RemoveItems(int index, int count);

    // Gives item `itemIndex` the size `requestedSize` (negative: 0) and lays
    // the view out again, binding holders to items coming into view. With
    // `itemEndEdgeStationary` the item's end keeps its place in the viewport
    // (the content before it moves), otherwise its start does. Returns the
    // size set. Index outside the items: ArgumentOutOfRangeException; grid
    // mode: InvalidOperationException.
    float RequestChangeItemSizeAndUpdateLayout(int itemIndex, float requestedSize,
                                               bool itemEndEdgeStationary = false);
    // The same for the item a visible holder shows.
    float RequestChangeItemSizeAndUpdateLayout(ItemViewsHolder& holder, float requestedSize,
                                               bool itemEndEdgeStationary = false);

    // A new number of items: every holder in view is bound again. With
    // `contentPanelEndEdgeStationary` the distance of the viewport from the
    // content's end is kept, otherwise the distance from its start. Negative
    // counts throw ArgumentOutOfRangeException. Every item takes
    // defaultItemSize again (sizes of their own are dropped).
    void ResetItems(int count, bool contentPanelEndEdgeStationary = false);

    // Jumps so that the point `normalizedPositionOfItemPivotToUse` of item
    // `itemIndex` (0 its start, 1 its end) lies at
    // `normalizedOffsetFromViewportStart` of the viewport; stops a running
    // animation (its onCancelled is called). An index outside the items
    // throws ArgumentOutOfRangeException.
    void ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart = 0,
                  float normalizedPositionOfItemPivotToUse = 0);

    // The same as an animation of `duration` seconds (eased at both ends).
    // While another animation runs it starts only with
    // `overrideCurrentScrollingAnimation` (the other one's onCancelled is
    // called), otherwise it returns false and calls nothing. `onDone` is
    // called once the target is reached, `onCancelled` when the animation is
    // stopped before (by a jump, a drag, another animation or
    // CancelAnimations). An index outside the items throws
    // ArgumentOutOfRangeException.
    bool SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart,
                        float normalizedPositionOfItemPivotToUse, ScrollDone onDone = nullptr,
                        bool overrideCurrentScrollingAnimation = false, ScrollDone onCancelled = nullptr);
    void CancelAnimations();

    // Scrolls by a fraction of the scrollable length (content size −
    // viewport size) without stopping an animation; the positions are
    // reported even when the position cannot move. When nothing is dragged
    // or animated afterwards, a snap follows.
    void ScrollByAbstractDelta(float abstractDelta);

    // Pointer input. A finger down (nothing to stop: there is no inertia),
    // the start of a drag (refused while dragging is forbidden; stops a
    // running animation), a drag (moves the content with the finger), its
    // end (snaps) and a click (nothing in the base).
    virtual void OnInitializePotentialDrag(const PointerEventData& eventData);
    virtual void OnBeginDrag(const PointerEventData& eventData);
    virtual void OnDrag(const PointerEventData& eventData);
    virtual void OnEndDrag(const PointerEventData& eventData);
    virtual void OnPointerClick(const PointerEventData& eventData);

protected:
    // Takes the viewport's rectangle (adding one when missing) and makes the content node.
    void Awake() override;
    // Lays out the items. Overrides call the base.
    void Start() override;
    void Update() override;
    // Forgets every holder (OnBeforeDestroyViewsHolder for each). Overrides call the base.
    void OnDestroy() override;

    // The subclass's side, called by the view (ScrollViewAdapter gives them types).
    [[nodiscard]] virtual std::unique_ptr<ItemViewsHolder> CreateViewsHolderUntyped(int itemIndex) = 0;
    virtual void UpdateViewsHolderUntyped(ItemViewsHolder& holder) = 0;
    virtual void OnBeforeDestroyViewsHolderUntyped(ItemViewsHolder& holder) = 0;
    virtual void OnViewsHolderPositionChangedUntyped(ItemViewsHolder& holder,
                                                     float itemCenterDistFromStart) = 0;
    // A holder leaves the view (recycled, or the view is disabled); it may
    // be bound again later. Called before it is deactivated.
    virtual void OnViewsHolderRecycledUntyped(ItemViewsHolder& holder) { (void)holder; }
    // Whether a holder out of sight may show item `itemIndex` of size
    // `itemSize`; true unless the adapter says otherwise.
    [[nodiscard]] virtual bool IsRecyclableUntyped(ItemViewsHolder& holder, int itemIndex, double itemSize) {
        (void)holder;
        (void)itemIndex;
        (void)itemSize;
        return true;
    }
    // The item sizes after a change of the item list: `count` items inserted
    // at or removed from `indexIfInsertingOrRemoving`. Called synchronously
    // by InsertItems and RemoveItems before the view lays itself out, with
    // one size per item (an insertion's new ones at defaultItemSize); an
    // adapter sets the sizes of the new items. Nothing in the base.
    virtual void CollectItemsSizes(ItemCountChangeMode changeMode, int count, int indexIfInsertingOrRemoving,
                                   ItemsSizes& itemsSizes);
    // Recycles every holder in view. Overrides call the base.
    void OnDisable() override;
    void OnEnable() override;

private:
    struct Animation {
        float from = 0;
        float to = 0;
        float duration = 0;
        float elapsed = 0;
        ScrollDone onDone;
        ScrollDone onCancelled;
    };

    [[nodiscard]] int Columns() const noexcept;
    [[nodiscard]] int RowOf(int itemIndex) const noexcept { return itemIndex / Columns(); }
    [[nodiscard]] float ItemStart(int itemIndex) const noexcept;
    [[nodiscard]] float RowStart(int row) const noexcept;
    [[nodiscard]] float RowSize(int row) const noexcept;
    [[nodiscard]] float Stride() const noexcept;
    [[nodiscard]] bool HasOwnSizes() const noexcept { return ownSizes_; }
    // Switches to sizes of their own (each item's current size); grid mode throws.
    void UseOwnSizes();
    void RebuildStarts();
    void CheckInsertIndex(int index, int count) const;
    [[nodiscard]] float MaxScroll() const noexcept;
    [[nodiscard]] float TargetScroll(int itemIndex, float offset, float pivot) const;
    void CheckIndex(int itemIndex) const;
    void SetScroll(float scroll);
    void StopAnimation(bool notify);
    void Snap();
    // Binds holders to the items in view, places them and reports their
    // positions; a call from inside a hook is carried out after the running one.
    void Refresh();
    void RefreshOnce();
    // A holder leaving the view: told, deactivated and kept for reuse.
    void Recycle(std::unique_ptr<ItemViewsHolder> holder);
    void DestroyHolder(std::unique_ptr<ItemViewsHolder> holder);

    Handle<RectTransform> viewport_;
    Handle<GameObject> content_;
    Handle<RectTransform> contentRect_;
    int itemsCount_ = 0;
    // One size per item once the items have sizes of their own (ownSizes_),
    // and where each row starts on the content; empty otherwise.
    std::vector<float> sizes_;
    std::vector<float> starts_;
    bool ownSizes_ = false;
    float scroll_ = 0;
    bool dragEnabled_ = true;
    bool dragging_ = false;
    bool rebindAll_ = false;
    bool refreshing_ = false;
    bool refreshAgain_ = false;
    bool initialized_ = false;
    std::unique_ptr<Animation> animation_;
    std::map<int, std::unique_ptr<ItemViewsHolder>> visible_;
    std::vector<std::unique_ptr<ItemViewsHolder>> recycled_;
};

// The typed side of a scroll view over holders of type THolder (derived
// from ItemViewsHolder):
// - CreateViewsHolder makes a holder for an item coming into view when no
//   recycled one is left (Init it from parameters.itemPrefab under Content());
// - UpdateViewsHolder fills a holder with the item it now shows (after
//   creation, reuse and ResetItems);
// - OnBeforeDestroyViewsHolder runs before a holder goes (too many
//   recycled, the view destroyed);
// - OnViewsHolderPositionChanged receives each position report.
template <class THolder>
class ScrollViewAdapter : public VirtualizedScrollView {
    static_assert(std::is_base_of_v<ItemViewsHolder, THolder>, "holders derive from ItemViewsHolder");

protected:
    [[nodiscard]] virtual std::unique_ptr<THolder> CreateViewsHolder(int itemIndex) = 0;
    virtual void UpdateViewsHolder(THolder& holder) = 0;
    virtual void OnBeforeDestroyViewsHolder(THolder& holder) { (void)holder; }
    virtual void OnViewsHolderPositionChanged(THolder& holder, float itemCenterDistFromStart) {
        (void)holder;
        (void)itemCenterDistFromStart;
    }
    // A holder leaves the view: recycled while scrolling or the view disabled.
    virtual void OnViewsHolderRecycled(THolder& holder) { (void)holder; }
    // Whether a holder out of sight may show the item coming into view; true by default.
    [[nodiscard]] virtual bool IsRecyclable(THolder& potentiallyRecyclable,
                                            int indexOfItemThatWillBecomeVisible,
                                            double sizeOfItemThatWillBecomeVisible) {
        (void)potentiallyRecyclable;
        (void)indexOfItemThatWillBecomeVisible;
        (void)sizeOfItemThatWillBecomeVisible;
        return true;
    }

private:
    std::unique_ptr<ItemViewsHolder> CreateViewsHolderUntyped(int itemIndex) final {
        return CreateViewsHolder(itemIndex);
    }
    void UpdateViewsHolderUntyped(ItemViewsHolder& holder) final {
        UpdateViewsHolder(static_cast<THolder&>(holder));
    }
    void OnBeforeDestroyViewsHolderUntyped(ItemViewsHolder& holder) final {
        OnBeforeDestroyViewsHolder(static_cast<THolder&>(holder));
    }
    void OnViewsHolderPositionChangedUntyped(ItemViewsHolder& holder, float itemCenterDistFromStart) final {
        OnViewsHolderPositionChanged(static_cast<THolder&>(holder), itemCenterDistFromStart);
    }
    void OnViewsHolderRecycledUntyped(ItemViewsHolder& holder) final {
        OnViewsHolderRecycled(static_cast<THolder&>(holder));
    }
    bool IsRecyclableUntyped(ItemViewsHolder& holder, int itemIndex, double itemSize) final {
        return IsRecyclable(static_cast<THolder&>(holder), itemIndex, itemSize);
    }
};

// The items of a scroll view, bound to it: each change of the list tells the
// view at once (InsertItems / RemoveItems, which ask the adapter's
// CollectItemsSizes while the list already holds the change). Binding
// resets the view to the list's items. The list borrows the view by a weak
// handle: once the view is gone the list only keeps its items. Main thread.
template <class T>
class ScrollItemList {
public:
    explicit ScrollItemList(VirtualizedScrollView& view) : view_(&view) { view.ResetItems(0); }
    ScrollItemList(const ScrollItemList&) = delete;
    ScrollItemList& operator=(const ScrollItemList&) = delete;

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(items_.size()); }
    // Index outside the items: std::out_of_range.
    [[nodiscard]] T& operator[](int index) { return items_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] const T& operator[](int index) const { return items_.at(static_cast<std::size_t>(index)); }
    [[nodiscard]] auto begin() noexcept { return items_.begin(); }
    [[nodiscard]] auto end() noexcept { return items_.end(); }
    [[nodiscard]] auto begin() const noexcept { return items_.begin(); }
    [[nodiscard]] auto end() const noexcept { return items_.end(); }

    void InsertOneAtEnd(T item) {
        items_.push_back(std::move(item));
        if (VirtualizedScrollView* view = view_.Get()) view->InsertItems(Count() - 1, 1);
    }
    // Index outside the items: ArgumentOutOfRangeException, nothing changed.
    void RemoveOne(int index) {
        if (index < 0 || index >= Count()) throw ArgumentOutOfRangeException(RemoveIndexOutOfRange);
        // Kept alive until the view has let go of the item's holder.
        [[maybe_unused]] T removed = std::move(items_[static_cast<std::size_t>(index)]);
        items_.erase(items_.begin() + index);
        if (VirtualizedScrollView* view = view_.Get()) view->RemoveItems(index, 1);
    }

private:
    static constexpr const char* RemoveIndexOutOfRange =
        "Specified argument was out of the range of valid values. (Parameter 'index')";
    Handle<VirtualizedScrollView> view_;
    std::vector<T> items_;
};

}  // namespace Platform

namespace Platform {

// A plain scrolling area: its content's position along each axis as a
// normalised value (0 bottom or left, 1 top or right). Main thread.
class ScrollRect final : public Component {
public:
    float verticalNormalizedPosition = 1.0f;
    float horizontalNormalizedPosition = 0.0f;
};

}  // namespace Platform
