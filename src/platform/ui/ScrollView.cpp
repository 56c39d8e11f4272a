/*
 * Shows a long list or grid through a small set of item holders, creating or reusing them only for
 * rows that overlap the viewport. Scrolling, resizing, inserting and removing all change the
 * scroll offset or the item sizes and then end in Refresh, which recycles holders that left, binds
 * those that came in, and positions them. Rows have one uniform size until an operation needs
 * sizes per item; from then on `sizes_` and the running offsets in `starts_` decide the layout,
 * until ResetItems drops them. Update drives at most one scroll animation, and dragging cancels
 * it. Callbacks may call back into the view, so state is settled before they run and nested
 * refreshes are postponed.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Time.h"
#include "platform/util/Exceptions.h"

namespace Platform {

namespace {

constexpr const char* IndexOutOfRange =
    "Specified argument was out of the range of valid values. (Parameter 'itemIndex')";
constexpr const char* CountOutOfRange =
    "Specified argument was out of the range of valid values. (Parameter 'count')";
// Snaps that would move less than this (canvas units) are left out.
constexpr float SnapTolerance = 0.01f;
// Seconds an animation may fall short of its duration and still end.
constexpr float AnimationEndTolerance = 1e-4f;

constexpr const char* InsertOutOfRange =
    "Specified argument was out of the range of valid values. (Parameter 'index')";
constexpr const char* OwnSizesInGridMode = "Items with sizes of their own need a list (cellsPerRow 1).";

// Ease in and out: slow at both ends, 0 at 0 and 1 at 1.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

// ---- ItemsSizes ------------------------------------------------------------------

float ItemsSizes::Get(int itemIndex) const {
    // Both ends are checked before the cast, since a negative index would turn into a huge
    // unsigned one.
    if (itemIndex < 0 || itemIndex >= Count()) throw ArgumentOutOfRangeException(IndexOutOfRange);
    return sizes_[static_cast<std::size_t>(itemIndex)];
}

void ItemsSizes::Set(int itemIndex, float size) {
    if (itemIndex < 0 || itemIndex >= Count()) throw ArgumentOutOfRangeException(IndexOutOfRange);
    // Negative sizes become 0, because RefreshOnce's bisection relies on row ends not moving
    // backwards from one row to the next.
    sizes_[static_cast<std::size_t>(itemIndex)] = std::max(size, 0.0f);
}

// ---- ItemViewsHolder -------------------------------------------------------------

void ItemViewsHolder::Init(const GameObject& itemTemplate, GameObject& parent, int itemIndex, bool activate,
                           bool collectViews) {
    GameObject* copy = Prefab::Instantiate(&itemTemplate, &parent);
    RectTransform* rect = copy->GetComponent<RectTransform>();
    // Layout writes to the root's rect, so a template without a RectTransform gets one on its
    // copy.
    if (rect == nullptr) rect = copy->AddComponent<RectTransform>();
    root_ = Handle<GameObject>(copy);
    rootRect_ = Handle<RectTransform>(rect);
    itemIndex_ = itemIndex;
    if (activate) copy->SetActive(true);
    // Comes last, so that CollectViews can already use the root, its rect and the item index.
    if (collectViews) CollectViews();
}

// ---- geometry --------------------------------------------------------------------

float VirtualizedScrollView::ViewportSize() const noexcept {
    const RectTransform* viewport = viewport_.Get();
    if (viewport == nullptr) return 0.0f;
    const Rect rect = viewport->LocalRect();
    // A missing viewport or a negative extent gives 0, which RefreshOnce takes as nothing to show.
    return std::max(IsHorizontal() ? rect.width : rect.height, 0.0f);
}

float VirtualizedScrollView::Stride() const noexcept {
    return parameters.defaultItemSize + parameters.contentSpacing;
}

// Values below 1 count as one column, which also keeps the divisions in RowCount from dividing by
// zero.
int VirtualizedScrollView::Columns() const noexcept { return std::max(parameters.cellsPerRow, 1); }

// Rounds up so that a partly filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
// rows.
int VirtualizedScrollView::RowCount() const noexcept { return (itemsCount_ + Columns() - 1) / Columns(); }

bool VirtualizedScrollView::IsRowVisible(int row) const {
    for (const auto& [index, holder] : visible_) {
        if (RowOf(index) == row) return true;
    }
    return false;
}

ItemViewsHolder* VirtualizedScrollView::GetItemViewsHolderIfVisible(int itemIndex) const {
    auto it = visible_.find(itemIndex);
    return it == visible_.end() ? nullptr : it->second.get();
}

float VirtualizedScrollView::ItemStart(int itemIndex) const noexcept { return RowStart(RowOf(itemIndex)); }

// The row is not checked, so callers must pass a valid one. With uniform sizes, padding 20, item
// size 100 and spacing 10, row 3 starts at 20 + 3 * 110 = 350.
float VirtualizedScrollView::RowStart(int row) const noexcept {
    if (HasOwnSizes()) return starts_[static_cast<std::size_t>(row)];
    return parameters.contentPaddingStart + static_cast<float>(row) * Stride();
}

float VirtualizedScrollView::RowSize(int row) const noexcept {
    // Item sizes can be looked up by row because sizes per item are only taken up with one column,
    // where row and item index are the same.
    return HasOwnSizes() ? sizes_[static_cast<std::size_t>(row)] : parameters.defaultItemSize;
}

float VirtualizedScrollView::ItemSize(int itemIndex) const {
    CheckIndex(itemIndex);
    return RowSize(RowOf(itemIndex));
}

float VirtualizedScrollView::ContentSize() const noexcept {
    const int rows = RowCount();
    // Without rows there is no last row to measure, and row -1 must not reach `starts_`.
    if (rows == 0) return parameters.contentPaddingStart + parameters.contentPaddingEnd;
    // Spacing lies between rows and not after the last: 3 rows of 100 with spacing 10 and padding
    // 20 at both ends give 240 + 100 + 20 = 360.
    return RowStart(rows - 1) + RowSize(rows - 1) + parameters.contentPaddingEnd;
}

// Negative while content remains past the viewport's end: viewport 500, content 2000 and scroll
// 300 give -1200. At the maximum scroll of 1500 it is 0.
float VirtualizedScrollView::ContentVirtualInsetFromViewportEnd() const noexcept {
    return ViewportSize() - ContentSize() + scroll_;
}

double VirtualizedScrollView::NormalizedPosition() const noexcept {
    const float max = MaxScroll();
    const double fromStart = max > 0 ? static_cast<double>(scroll_) / static_cast<double>(max) : 0.0;
    // A vertical view counts from the bottom, so its start is 1 and its end 0. Content that fits
    // the viewport reports the start position.
    return IsHorizontal() ? fromStart : 1.0 - fromStart;
}

ItemViewsHolder* VirtualizedScrollView::GetViewsHolderClosestToViewportPoint(
    float normalizedPointFromViewportStart, float itemNormalizedPivot) const {
    // The comparison is made in content coordinates: scroll 200, viewport 300 and point 0.5 look
    // for the item pivot nearest to 350. Only items that have a holder now are candidates, and the
    // result is null if there are none.
    const float point = scroll_ + normalizedPointFromViewportStart * ViewportSize();
    ItemViewsHolder* closest = nullptr;
    float best = 0;
    for (const auto& [index, holder] : visible_) {
        const float distance =
            std::abs(ItemStart(index) + itemNormalizedPivot * RowSize(RowOf(index)) - point);
        // The strict comparison leaves a tie with the item of the lower index, as the map is
        // walked in ascending order.
        if (closest == nullptr || distance < best) {
            closest = holder.get();
            best = distance;
        }
    }
    return closest;
}

// Switches from the uniform size to one size per item, starting with the default size for each, so
// the layout does not move. Callers run it before changing `itemsCount_`, because the array is
// filled from the current count.
void VirtualizedScrollView::UseOwnSizes() {
    if (ownSizes_) return;
    if (Columns() != 1) throw InvalidOperationException(OwnSizesInGridMode);
    sizes_.assign(static_cast<std::size_t>(itemsCount_), parameters.defaultItemSize);
    ownSizes_ = true;
    RebuildStarts();
}

// Turns sizes into running start offsets. It has to follow each change to `sizes_` before a
// position or the content size is read, since RowStart takes `starts_` as it is.
void VirtualizedScrollView::RebuildStarts() {
    starts_.resize(sizes_.size());
    float at = parameters.contentPaddingStart;
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
        starts_[i] = at;
        at += sizes_[i] + parameters.contentSpacing;
    }
}

void VirtualizedScrollView::CheckInsertIndex(int index, int count) const {
    if (count < 0) throw ArgumentOutOfRangeException(CountOutOfRange);
    // An index equal to the item count is valid and appends.
    if (index < 0 || index > itemsCount_) throw ArgumentOutOfRangeException(InsertOutOfRange);
}

// By default newly inserted items keep the default size; an override can set others through the
// ItemsSizes argument.
void VirtualizedScrollView::CollectItemsSizes(ItemCountChangeMode, int, int, ItemsSizes&) {}

float VirtualizedScrollView::MaxScroll() const noexcept {
    // Content shorter than the viewport cannot scroll, so the limit is 0 and not negative, which
    // the clamps elsewhere need.
    return std::max(ContentSize() - ViewportSize(), 0.0f);
}

float VirtualizedScrollView::TargetScroll(int itemIndex, float offset, float pivot) const {
    CheckIndex(itemIndex);
    // Puts the item's pivot at the given fraction of the viewport. Start 350, size 100 and
    // viewport 300 with both fractions at 0.5 give 350 + 50 - 150 = 250. Clamping means that items
    // near the ends may not reach the requested place.
    const float target = ItemStart(itemIndex) + pivot * RowSize(RowOf(itemIndex)) - offset * ViewportSize();
    return std::clamp(target, 0.0f, MaxScroll());
}

float VirtualizedScrollView::ItemCenterDistanceFromStart(int itemIndex) const {
    CheckIndex(itemIndex);
    const float viewport = ViewportSize();
    if (viewport <= 0) return 0;
    // 0 is the viewport's start and 1 its end, so items out of view give values outside that
    // range.
    return (ItemStart(itemIndex) + RowSize(RowOf(itemIndex)) * 0.5f - scroll_) / viewport;
}

void VirtualizedScrollView::CheckIndex(int itemIndex) const {
    if (itemIndex < 0 || itemIndex >= itemsCount_) throw ArgumentOutOfRangeException(IndexOutOfRange);
}

// Returns a separate list in item order, so a caller can run callbacks that change `visible_`
// while walking it. The pointers stay owned by the view.
std::vector<ItemViewsHolder*> VirtualizedScrollView::VisibleHolders() const {
    std::vector<ItemViewsHolder*> holders;
    holders.reserve(visible_.size());
    for (const auto& [index, holder] : visible_) holders.push_back(holder.get());
    return holders;
}

// ---- lifecycle -------------------------------------------------------------------

void VirtualizedScrollView::Awake() {
    // The component's own rect serves as the viewport, and the item roots are laid out relative to
    // a "Content" child that is moved to scroll. Refreshing does nothing until that child exists.
    RectTransform* viewport = GetComponent<RectTransform>();
    if (viewport == nullptr) viewport = GetGameObject()->AddComponent<RectTransform>();
    viewport_ = Handle<RectTransform>(viewport);
    GameObject* content = GameObject::Create("Content");
    content->SetParent(GetGameObject());
    content_ = Handle<GameObject>(content);
    contentRect_ = Handle<RectTransform>(content->AddComponent<RectTransform>());
}

void VirtualizedScrollView::Start() {
    Refresh();
    if (!initialized_) {
        // Set before the event is raised and never cleared here, so listeners hear it once however
        // often the view is disabled and enabled.
        initialized_ = true;
        Initialized.Raise();
    }
}

void VirtualizedScrollView::OnEnable() {
    // The first layout belongs to Start; this one brings the holders back after OnDisable put them
    // all in the pool.
    if (initialized_) Refresh();
}

void VirtualizedScrollView::OnDisable() {
    // The cancel callback runs while the holders are still in place. The pool may exceed its limit
    // after the loop, and the next refresh trims it.
    StopAnimation(true);
    dragging_ = false;
    for (auto it = visible_.begin(); it != visible_.end();) {
        Recycle(std::move(it->second));
        it = visible_.erase(it);
    }
}

void VirtualizedScrollView::Update() {
    if (!animation_) return;
    Animation& animation = *animation_;
    // Unscaled time keeps scrolling at the same speed when the game's time scale changes.
    animation.elapsed += Time::UnscaledDeltaTime();
    // Frame times summed in single precision fall short of a whole duration
    // by rounding; what is left below the tolerance counts as done.
    const bool whole = animation.duration - animation.elapsed <= AnimationEndTolerance;
    // A duration of 0 goes straight to 1, which avoids dividing by zero and ends the animation on
    // its first update.
    const float t =
        animation.duration > 0 && !whole ? std::min(animation.elapsed / animation.duration, 1.0f) : 1.0f;
    const bool reached = t >= 1.0f;
    // The last step uses `to` itself, so no rounding from the interpolation remains. From 0 to 400
    // at t = 0.25, Ease gives 0.15625 and the scroll is 62.5.
    SetScroll(reached ? animation.to : animation.from + (animation.to - animation.from) * Ease(t));
    // SetScroll runs callbacks that may cancel or replace the animation, and `animation` would
    // then refer to a freed object. Only its address is compared here before anything else is read
    // from it.
    if (!reached || animation_.get() != &animation) return;
    ScrollDone onDone = std::move(animation.onDone);
    // Cleared before the callback, which may start the next animation without cancelling this one.
    animation_.reset();
    if (onDone) onDone();
}

void VirtualizedScrollView::OnDestroy() {
    // No cancel callback on destruction, unlike in OnDisable.
    StopAnimation(false);
    // Both containers are moved into locals first, so that a hook calling back into the view
    // cannot alter the ones being walked.
    auto visible = std::move(visible_);
    auto recycled = std::move(recycled_);
    for (auto& [index, holder] : visible) OnBeforeDestroyViewsHolderUntyped(*holder);
    for (auto& holder : recycled) OnBeforeDestroyViewsHolderUntyped(*holder);
}

// ---- scrolling -------------------------------------------------------------------

void VirtualizedScrollView::ResetItems(int count, bool contentPanelEndEdgeStationary) {
    if (count < 0) throw ArgumentOutOfRangeException(CountOutOfRange);
    // Measured with the old count and sizes, so it must come before they are replaced. With
    // content 1000 and scroll 300 it is 700; if the new content is 1200, keeping the end edge in
    // place gives scroll 500.
    const float fromEnd = ContentSize() - scroll_;
    itemsCount_ = count;
    ownSizes_ = false;
    sizes_.clear();
    starts_.clear();
    // Items that stay visible keep their holders but may now show other data, so the next refresh
    // binds them again.
    rebindAll_ = true;
    float scroll = contentPanelEndEdgeStationary ? ContentSize() - fromEnd : scroll_;
    scroll_ = std::clamp(scroll, 0.0f, MaxScroll());
    Refresh();
}

void VirtualizedScrollView::InsertItems(int index, int count) {
    CheckInsertIndex(index, count);
    // Must precede the count change. Even a count of 0 switches the view to sizes per item, and a
    // grid throws here before anything has changed.
    UseOwnSizes();
    const auto at = sizes_.begin() + index;
    sizes_.insert(at, static_cast<std::size_t>(count), parameters.defaultItemSize);
    itemsCount_ += count;
    // Holders of the items from `index` on move with their items.
    std::map<int, std::unique_ptr<ItemViewsHolder>> moved;
    // The holders go into a new map because shifting keys in place could collide: inserting 2
    // items at 1 moves item 1 to key 3, which item 3 may still hold. Moved holders are not bound
    // again; only the gaps are filled by the refresh.
    for (auto& [item, holder] : visible_) {
        const int now = item >= index ? item + count : item;
        holder->SetItemIndex(now);
        moved.emplace(now, std::move(holder));
    }
    visible_ = std::move(moved);
    ItemsSizes sizes(sizes_);
    CollectItemsSizes(ItemCountChangeMode::Insert, count, index, sizes);
    // The hook above runs while `starts_` still has its old length, so positions are only valid
    // again after this call, and SetScroll needs them for its limit.
    RebuildStarts();
    // The offset itself is kept, so inserting ahead of the view pushes the visible items along.
    SetScroll(scroll_);
}

void VirtualizedScrollView::RemoveItems(int index, int count) {
    if (count < 0) throw ArgumentOutOfRangeException(CountOutOfRange);
    if (index < 0 || index + count > itemsCount_) throw ArgumentOutOfRangeException(InsertOutOfRange);
    UseOwnSizes();
    sizes_.erase(sizes_.begin() + index, sizes_.begin() + index + count);
    itemsCount_ -= count;
    std::map<int, std::unique_ptr<ItemViewsHolder>> kept;
    for (auto& [item, holder] : visible_) {
        if (item >= index && item < index + count) {
            // Holders of removed items go to the pool, where the refresh below can reuse them for
            // the items that move into view.
            Recycle(std::move(holder));
            continue;
        }
        // Removing 2 items at 1 turns item 5 into item 3, while item 0 keeps its index.
        const int now = item >= index + count ? item - count : item;
        holder->SetItemIndex(now);
        kept.emplace(now, std::move(holder));
    }
    visible_ = std::move(kept);
    ItemsSizes sizes(sizes_);
    CollectItemsSizes(ItemCountChangeMode::Remove, count, index, sizes);
    RebuildStarts();
    // The content may have become shorter, so the old offset is clamped to the new limit.
    SetScroll(scroll_);
}

float VirtualizedScrollView::RequestChangeItemSizeAndUpdateLayout(int itemIndex, float requestedSize,
                                                                  bool itemEndEdgeStationary) {
    CheckIndex(itemIndex);
    // Comes before taking the reference below, because filling `sizes_` would invalidate it.
    UseOwnSizes();
    const float size = std::max(requestedSize, 0.0f);
    float& current = sizes_[static_cast<std::size_t>(itemIndex)];
    const float grown = size - current;
    current = size;
    RebuildStarts();
    // With the end edge stationary, growing an item from 100 to 150 moves the scroll from 200 to
    // 250, so what follows the item stays in place on screen. At either limit the clamp wins.
    SetScroll(itemEndEdgeStationary ? scroll_ + grown : scroll_);
    // The size actually applied, which is 0 for a negative request.
    return size;
}

float VirtualizedScrollView::RequestChangeItemSizeAndUpdateLayout(ItemViewsHolder& holder,
                                                                  float requestedSize,
                                                                  bool itemEndEdgeStationary) {
    return RequestChangeItemSizeAndUpdateLayout(holder.ItemIndex(), requestedSize, itemEndEdgeStationary);
}

void VirtualizedScrollView::ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart,
                                     float normalizedPositionOfItemPivotToUse) {
    // Worked out before the running animation is stopped, so an invalid index throws and leaves
    // that animation going.
    const float target =
        TargetScroll(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse);
    StopAnimation(true);
    SetScroll(target);
}

bool VirtualizedScrollView::SmoothScrollTo(int itemIndex, float duration,
                                           float normalizedOffsetFromViewportStart,
                                           float normalizedPositionOfItemPivotToUse, ScrollDone onDone,
                                           bool overrideCurrentScrollingAnimation, ScrollDone onCancelled) {
    const float target =
        TargetScroll(itemIndex, normalizedOffsetFromViewportStart, normalizedPositionOfItemPivotToUse);
    // A refused request drops both of its callbacks without calling them.
    if (animation_ && !overrideCurrentScrollingAnimation) return false;
    StopAnimation(true);
    auto animation = std::make_unique<Animation>();
    // Read after the old animation's cancel callback, which may itself have scrolled. Nothing
    // moves until the next Update.
    animation->from = scroll_;
    animation->to = target;
    animation->duration = std::max(duration, 0.0f);
    animation->onDone = std::move(onDone);
    animation->onCancelled = std::move(onCancelled);
    animation_ = std::move(animation);
    return true;
}

void VirtualizedScrollView::CancelAnimations() { StopAnimation(true); }

void VirtualizedScrollView::StopAnimation(bool notify) {
    if (!animation_) return;
    // The callback is taken out and the animation cleared before the call, so the callback finds
    // no animation running and may start one.
    ScrollDone onCancelled = std::move(animation_->onCancelled);
    animation_.reset();
    if (notify && onCancelled) onCancelled();
}

void VirtualizedScrollView::ScrollByAbstractDelta(float abstractDelta) {
    // The delta is a fraction of the whole scroll range: 0.1 with a limit of 800 moves by 80.
    scroll_ = std::clamp(scroll_ + abstractDelta * MaxScroll(), 0.0f, MaxScroll());
    Refresh();
    // Snapping waits while a drag or an animation controls the position.
    if (!dragging_ && !animation_) Snap();
}

void VirtualizedScrollView::SetScroll(float scroll) {
    scroll_ = std::clamp(scroll, 0.0f, MaxScroll());
    Refresh();
}

// Starts an animation that centres the row whose middle is nearest to the viewport's middle.
void VirtualizedScrollView::Snap() {
    if (!parameters.snapToItems || itemsCount_ == 0) return;
    const float middle = scroll_ + ViewportSize() * 0.5f;
    int row = 0;
    // Uneven rows cannot be found by division, so each one is measured; a tie goes to the earlier
    // row.
    if (HasOwnSizes()) {
        float best = 0;
        for (int r = 0; r < RowCount(); ++r) {
            const float distance = std::abs(RowStart(r) + RowSize(r) * 0.5f - middle);
            if (r == 0 || distance < best) {
                best = distance;
                row = r;
            }
        }
    } else {
        const float stride = Stride();
        // Size 100, spacing 10, no padding, viewport 300 and scroll 130 put the middle at 280, and
        // (280 - 50) / 110 = 2.09 rounds to row 2. Centring that row means scrolling to 120.
        const float nearest =
            stride > 0 ? std::round((middle - ItemStart(0) - parameters.defaultItemSize * 0.5f) / stride) : 0;
        // Clamped while still a float, so a position in the padding or past the last row picks an
        // end row.
        row = static_cast<int>(std::clamp(nearest, 0.0f, static_cast<float>(RowCount() - 1)));
    }
    const int index = row * Columns();
    // Compares with the clamped target, so a view resting at either end does not keep animating
    // towards an item it cannot centre.
    if (std::abs(TargetScroll(index, 0.5f, 0.5f) - scroll_) <= SnapTolerance) return;
    SmoothScrollTo(index, parameters.snapDuration, 0.5f, 0.5f);
}

// ---- pointer input ---------------------------------------------------------------

void VirtualizedScrollView::OnInitializePotentialDrag(const PointerEventData&) {}

void VirtualizedScrollView::OnBeginDrag(const PointerEventData&) {
    if (!dragEnabled_ || dragging_) return;
    // Set before the cancel callback runs, so a ScrollByAbstractDelta call from it does not start
    // a snap.
    dragging_ = true;
    StopAnimation(true);
}

void VirtualizedScrollView::OnDrag(const PointerEventData& eventData) {
    if (!dragging_ || !dragEnabled_) return;
    SetScroll(scroll_ - eventData.delta.x);
}

void VirtualizedScrollView::OnEndDrag(const PointerEventData&) {
    // Looks only at the drag state, so a drag still ends properly if dragging was switched off
    // midway.
    if (!dragging_) return;
    dragging_ = false;
    Snap();
}

void VirtualizedScrollView::OnPointerClick(const PointerEventData&) {}

// ---- holders ---------------------------------------------------------------------

void VirtualizedScrollView::Refresh() {
    // Binding and position callbacks may scroll or change items, which leads back here. The nested
    // call only leaves a note and the outer loop runs another pass, so a callback must not ask for
    // a refresh on every pass or the loop would not end.
    if (refreshing_) {
        refreshAgain_ = true;
        return;
    }
    refreshing_ = true;
    try {
        do {
            refreshAgain_ = false;
            RefreshOnce();
        } while (refreshAgain_);
    } catch (...) {
        // If the flag stayed set after an exception, later refreshes would only be noted and never
        // run.
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
}

void VirtualizedScrollView::RefreshOnce() {
    if (!content_) return;
    const float viewport = ViewportSize();

    // The rows that overlap the viewport, and their items. Row starts and
    // ends grow with the row, so both ends are found by bisection.
    const int columns = Columns();
    const int rows = RowCount();
    int first = 0;
    // First 0 and last -1 is the empty range: the loops below then recycle all holders and bind
    // none.
    int last = -1;
    if (rows > 0 && viewport > 0) {
        int lo = 0;
        int hi = rows;
        while (lo < hi) {  // the first row whose end lies past the scroll position
            const int mid = lo + (hi - lo) / 2;
            // A row ending exactly at the scroll position is out of view. With rows of 100,
            // spacing 10, scroll 100 and viewport 220, row 0 ends at 100 and the first row is 1.
            if (RowStart(mid) + RowSize(mid) <= scroll_)
                lo = mid + 1;
            else
                hi = mid;
        }
        const int firstRow = lo;
        // `lo` stays at the first row, as the end cannot lie before it. In the same example rows 1
        // and 2 start before 320 and row 3 starts at 330, so the last row is 2.
        hi = rows;
        while (lo < hi) {  // the first row starting at or past the viewport's end
            const int mid = lo + (hi - lo) / 2;
            if (RowStart(mid) < scroll_ + viewport)
                lo = mid + 1;
            else
                hi = mid;
        }
        const int lastRow = lo - 1;
        // Fails when the viewport shows nothing but a gap between rows.
        if (firstRow <= lastRow) {
            first = firstRow * columns;
            // The last grid row may be partly filled: with 7 items in 3 columns, row 2 ends at
            // item 6 and not 8.
            last = std::min((lastRow + 1) * columns, itemsCount_) - 1;
        }
    }

    // Holders leaving the view wait in the pool for the items coming in;
    // what the pool holds beyond its size afterwards is destroyed.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first > last) {
            Recycle(std::move(it->second));
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }

    // Cleared before any callback runs, so that a ResetItems call from one sets it again for the
    // next pass.
    const bool rebind = std::exchange(rebindAll_, false);
    for (int index = first; index <= last; ++index) {
        auto found = visible_.find(index);
        if (found != visible_.end()) {
            if (rebind) UpdateViewsHolderUntyped(*found->second);
            continue;
        }
        std::unique_ptr<ItemViewsHolder> holder;
        const double size = RowSize(RowOf(index));
        // Searches from the most recently recycled holder, and the adapter decides whether a
        // holder suits this item and size.
        for (auto pooled = recycled_.rbegin(); pooled != recycled_.rend(); ++pooled) {
            if (!IsRecyclableUntyped(**pooled, index, size)) continue;
            holder = std::move(*pooled);
            // Converts the reverse iterator into a forward one to the same element. Erasing
            // invalidates `pooled`, so the loop has to break afterwards.
            recycled_.erase(std::next(pooled).base());
            holder->SetItemIndex(index);
            // Undoes the deactivation done by Recycle.
            if (GameObject* root = holder->Root()) root->SetActive(true);
            break;
        }
        if (!holder) {
            holder = CreateViewsHolderUntyped(index);
            if (!holder) throw InvalidOperationException("The scroll view's adapter made no views holder.");
            holder->SetItemIndex(index);
        }
        // The reference outlives the move below, so the holder is already registered as visible
        // when the adapter binds it and can be looked up by index.
        ItemViewsHolder& bound = *holder;
        visible_.emplace(index, std::move(holder));
        UpdateViewsHolderUntyped(bound);
    }

    // Trimmed only after binding, so holders that left in this pass had their chance of reuse. A
    // negative limit counts as 0 and keeps none.
    const auto keep = static_cast<std::size_t>(std::max(parameters.maxRecycledHolders, 0));
    while (recycled_.size() > keep) {
        auto holder = std::move(recycled_.back());
        recycled_.pop_back();
        DestroyHolder(std::move(holder));
    }

    const bool horizontal = IsHorizontal();
    // Content offset plus item centre gives the distance from the viewport's middle: scroll 200,
    // viewport 300 and centre 270 give 270 - 200 - 150 = -80. The vertical case uses the opposite
    // signs, as items run downwards.
    if (RectTransform* content = contentRect_.Get()) {
        if (horizontal)
            content->anchoredPosition.x = -scroll_ - viewport * 0.5f;
        else
            content->anchoredPosition.y = scroll_ + viewport * 0.5f;
    }
    for (auto& [index, holder] : visible_) {
        RectTransform* rect = holder->RootRect();
        if (rect == nullptr) continue;
        const float size = RowSize(RowOf(index));
        const float center = ItemStart(index) + size * 0.5f;
        // Grid cells are placed across by the default size without spacing: item 5 in 3 columns
        // lies in column 2, at 200 for a size of 100.
        const float across =
            columns > 1 ? static_cast<float>(index % columns) * parameters.defaultItemSize : 0.0f;
        if (horizontal) {
            rect->anchoredPosition.x = center;
            if (columns > 1) rect->anchoredPosition.y = -across;
            // The root's extent is written only with sizes per item; otherwise it keeps the size
            // it came with.
            if (HasOwnSizes()) rect->sizeDelta.x = size;
        } else {
            rect->anchoredPosition.y = -center;
            if (columns > 1) rect->anchoredPosition.x = across;
            if (HasOwnSizes()) rect->sizeDelta.y = size;
        }
    }
    // Runs after all holders are placed, and over a copied list because the callback may change
    // `visible_`. Holders recycled meanwhile stay alive in the pool, since a nested refresh is
    // postponed.
    for (ItemViewsHolder* holder : VisibleHolders()) {
        const float center = ItemStart(holder->ItemIndex()) + RowSize(RowOf(holder->ItemIndex())) * 0.5f;
        OnViewsHolderPositionChangedUntyped(*holder, viewport > 0 ? (center - scroll_) / viewport : 0.0f);
    }
    // Raised on each pass, even if the offset has not changed.
    ScrollPositionChanged.Raise(NormalizedPosition());
}

void VirtualizedScrollView::Recycle(std::unique_ptr<ItemViewsHolder> holder) {
    // The adapter hears of it while the root is still active, and only then is it hidden and
    // pooled.
    OnViewsHolderRecycledUntyped(*holder);
    if (GameObject* root = holder->Root()) root->SetActive(false);
    recycled_.push_back(std::move(holder));
}

void VirtualizedScrollView::DestroyHolder(std::unique_ptr<ItemViewsHolder> holder) {
    // The hook comes first, while the root can still be used; the holder itself is freed when this
    // method returns.
    OnBeforeDestroyViewsHolderUntyped(*holder);
    Object::Destroy(holder->Root());
}

}  // namespace Platform
