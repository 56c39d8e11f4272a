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

// Ease in and out: slow at both ends, 0 at 0 and 1 at 1.
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

// ---- ItemViewsHolder -------------------------------------------------------------

void ItemViewsHolder::Init(const GameObject& itemTemplate, GameObject& parent, int itemIndex, bool activate,
                           bool collectViews) {
    GameObject* copy = Prefab::Instantiate(&itemTemplate, &parent);
    RectTransform* rect = copy->GetComponent<RectTransform>();
    if (rect == nullptr) rect = copy->AddComponent<RectTransform>();
    root_ = Handle<GameObject>(copy);
    rootRect_ = Handle<RectTransform>(rect);
    itemIndex_ = itemIndex;
    if (activate) copy->SetActive(true);
    if (collectViews) CollectViews();
}

// ---- geometry --------------------------------------------------------------------

float VirtualizedScrollView::ViewportSize() const noexcept {
    const RectTransform* viewport = viewport_.Get();
    return viewport != nullptr ? std::max(viewport->LocalRect().width, 0.0f) : 0.0f;
}

float VirtualizedScrollView::Stride() const noexcept {
    return parameters.defaultItemSize + parameters.contentSpacing;
}

int VirtualizedScrollView::Columns() const noexcept { return std::max(parameters.cellsPerRow, 1); }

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

float VirtualizedScrollView::ItemStart(int itemIndex) const noexcept {
    return parameters.contentPaddingStart + static_cast<float>(RowOf(itemIndex)) * Stride();
}

float VirtualizedScrollView::ContentSize() const noexcept {
    const int rows = RowCount();
    const float items = static_cast<float>(rows) * parameters.defaultItemSize +
                        static_cast<float>(std::max(rows - 1, 0)) * parameters.contentSpacing;
    return parameters.contentPaddingStart + items + parameters.contentPaddingEnd;
}

float VirtualizedScrollView::MaxScroll() const noexcept {
    return std::max(ContentSize() - ViewportSize(), 0.0f);
}

float VirtualizedScrollView::TargetScroll(int itemIndex, float offset, float pivot) const {
    CheckIndex(itemIndex);
    const float target = ItemStart(itemIndex) + pivot * parameters.defaultItemSize - offset * ViewportSize();
    return std::clamp(target, 0.0f, MaxScroll());
}

float VirtualizedScrollView::ItemCenterDistanceFromStart(int itemIndex) const {
    CheckIndex(itemIndex);
    const float viewport = ViewportSize();
    if (viewport <= 0) return 0;
    return (ItemStart(itemIndex) + parameters.defaultItemSize * 0.5f - scroll_) / viewport;
}

void VirtualizedScrollView::CheckIndex(int itemIndex) const {
    if (itemIndex < 0 || itemIndex >= itemsCount_) throw ArgumentOutOfRangeException(IndexOutOfRange);
}

std::vector<ItemViewsHolder*> VirtualizedScrollView::VisibleHolders() const {
    std::vector<ItemViewsHolder*> holders;
    holders.reserve(visible_.size());
    for (const auto& [index, holder] : visible_) holders.push_back(holder.get());
    return holders;
}

// ---- lifecycle -------------------------------------------------------------------

void VirtualizedScrollView::Awake() {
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
        initialized_ = true;
        Initialized.Raise();
    }
}

void VirtualizedScrollView::OnEnable() {
    if (initialized_) Refresh();
}

void VirtualizedScrollView::OnDisable() {
    StopAnimation(true);
    dragging_ = false;
    for (auto it = visible_.begin(); it != visible_.end();) {
        OnViewsHolderRecycledUntyped(*it->second);
        if (GameObject* root = it->second->Root()) root->SetActive(false);
        recycled_.push_back(std::move(it->second));
        it = visible_.erase(it);
    }
}

void VirtualizedScrollView::Update() {
    if (!animation_) return;
    Animation& animation = *animation_;
    animation.elapsed += Time::UnscaledDeltaTime();
    // Frame times summed in single precision fall short of a whole duration
    // by rounding; what is left below the tolerance counts as done.
    const bool whole = animation.duration - animation.elapsed <= AnimationEndTolerance;
    const float t =
        animation.duration > 0 && !whole ? std::min(animation.elapsed / animation.duration, 1.0f) : 1.0f;
    const bool reached = t >= 1.0f;
    SetScroll(reached ? animation.to : animation.from + (animation.to - animation.from) * Ease(t));
    if (!reached || animation_.get() != &animation) return;
    ScrollDone onDone = std::move(animation.onDone);
    animation_.reset();
    if (onDone) onDone();
}

void VirtualizedScrollView::OnDestroy() {
    StopAnimation(false);
    auto visible = std::move(visible_);
    auto recycled = std::move(recycled_);
    for (auto& [index, holder] : visible) OnBeforeDestroyViewsHolderUntyped(*holder);
    for (auto& holder : recycled) OnBeforeDestroyViewsHolderUntyped(*holder);
}

// ---- scrolling -------------------------------------------------------------------

void VirtualizedScrollView::ResetItems(int count, bool contentPanelEndEdgeStationary) {
    if (count < 0) throw ArgumentOutOfRangeException(CountOutOfRange);
    const float fromEnd = ContentSize() - scroll_;
    itemsCount_ = count;
    rebindAll_ = true;
    float scroll = contentPanelEndEdgeStationary ? ContentSize() - fromEnd : scroll_;
    scroll_ = std::clamp(scroll, 0.0f, MaxScroll());
    Refresh();
}

void VirtualizedScrollView::ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart,
                                     float normalizedPositionOfItemPivotToUse) {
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
    if (animation_ && !overrideCurrentScrollingAnimation) return false;
    StopAnimation(true);
    auto animation = std::make_unique<Animation>();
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
    ScrollDone onCancelled = std::move(animation_->onCancelled);
    animation_.reset();
    if (notify && onCancelled) onCancelled();
}

void VirtualizedScrollView::ScrollByAbstractDelta(float abstractDelta) {
    scroll_ = std::clamp(scroll_ + abstractDelta * MaxScroll(), 0.0f, MaxScroll());
    Refresh();
    if (!dragging_ && !animation_) Snap();
}

void VirtualizedScrollView::SetScroll(float scroll) {
    scroll_ = std::clamp(scroll, 0.0f, MaxScroll());
    Refresh();
}

void VirtualizedScrollView::Snap() {
    if (!parameters.snapToItems || itemsCount_ == 0) return;
    const float middle = scroll_ + ViewportSize() * 0.5f;
    const float stride = Stride();
    float nearest =
        stride > 0 ? std::round((middle - ItemStart(0) - parameters.defaultItemSize * 0.5f) / stride) : 0;
    const int row = static_cast<int>(std::clamp(nearest, 0.0f, static_cast<float>(RowCount() - 1)));
    const int index = row * Columns();
    if (std::abs(TargetScroll(index, 0.5f, 0.5f) - scroll_) <= SnapTolerance) return;
    SmoothScrollTo(index, parameters.snapDuration, 0.5f, 0.5f);
}

// ---- pointer input ---------------------------------------------------------------

void VirtualizedScrollView::OnInitializePotentialDrag(const PointerEventData&) {}

void VirtualizedScrollView::OnBeginDrag(const PointerEventData&) {
    if (!dragEnabled_ || dragging_) return;
    dragging_ = true;
    StopAnimation(true);
}

void VirtualizedScrollView::OnDrag(const PointerEventData& eventData) {
    if (!dragging_ || !dragEnabled_) return;
    SetScroll(scroll_ - eventData.delta.x);
}

void VirtualizedScrollView::OnEndDrag(const PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    Snap();
}

void VirtualizedScrollView::OnPointerClick(const PointerEventData&) {}

// ---- holders ---------------------------------------------------------------------

void VirtualizedScrollView::Refresh() {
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
        refreshing_ = false;
        throw;
    }
    refreshing_ = false;
}

void VirtualizedScrollView::RefreshOnce() {
    if (!content_) return;
    const float viewport = ViewportSize();
    const float itemSize = parameters.defaultItemSize;
    const float stride = Stride();

    // The rows that overlap the viewport, and their items.
    const int columns = Columns();
    const int rows = RowCount();
    int first = 0;
    int last = -1;
    if (rows > 0 && viewport > 0 && itemSize > 0) {
        const float fromFirst = (scroll_ - ItemStart(0) - itemSize) / std::max(stride, itemSize);
        int firstRow = std::clamp(static_cast<int>(std::floor(fromFirst)), 0, rows - 1);
        while (firstRow < rows && ItemStart(firstRow * columns) + itemSize <= scroll_) ++firstRow;
        int lastRow = firstRow - 1;
        while (lastRow + 1 < rows && ItemStart((lastRow + 1) * columns) < scroll_ + viewport) ++lastRow;
        first = firstRow * columns;
        last = std::min((lastRow + 1) * columns, itemsCount_) - 1;
    }

    // Holders leaving the view wait in the pool for the items coming in;
    // what the pool holds beyond its size afterwards is destroyed.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (it->first < first || it->first > last) {
            OnViewsHolderRecycledUntyped(*it->second);
            if (GameObject* root = it->second->Root()) root->SetActive(false);
            recycled_.push_back(std::move(it->second));
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }

    const bool rebind = std::exchange(rebindAll_, false);
    for (int index = first; index <= last; ++index) {
        auto found = visible_.find(index);
        if (found != visible_.end()) {
            if (rebind) UpdateViewsHolderUntyped(*found->second);
            continue;
        }
        std::unique_ptr<ItemViewsHolder> holder;
        if (!recycled_.empty()) {
            holder = std::move(recycled_.back());
            recycled_.pop_back();
            holder->SetItemIndex(index);
            if (GameObject* root = holder->Root()) root->SetActive(true);
        } else {
            holder = CreateViewsHolderUntyped(index);
            if (!holder) throw InvalidOperationException("The scroll view's adapter made no views holder.");
            holder->SetItemIndex(index);
        }
        ItemViewsHolder& bound = *holder;
        visible_.emplace(index, std::move(holder));
        UpdateViewsHolderUntyped(bound);
    }

    const auto keep = static_cast<std::size_t>(std::max(parameters.maxRecycledHolders, 0));
    while (recycled_.size() > keep) {
        auto holder = std::move(recycled_.back());
        recycled_.pop_back();
        DestroyHolder(std::move(holder));
    }

    if (RectTransform* content = contentRect_.Get()) content->anchoredPosition.x = -scroll_ - viewport * 0.5f;
    for (auto& [index, holder] : visible_) {
        if (RectTransform* rect = holder->RootRect()) {
            rect->anchoredPosition.x = ItemStart(index) + itemSize * 0.5f;
            if (columns > 1) rect->anchoredPosition.y = -static_cast<float>(index % columns) * itemSize;
        }
    }
    for (ItemViewsHolder* holder : VisibleHolders()) {
        const float center = ItemStart(holder->ItemIndex()) + itemSize * 0.5f;
        OnViewsHolderPositionChangedUntyped(*holder, viewport > 0 ? (center - scroll_) / viewport : 0.0f);
    }
}

void VirtualizedScrollView::DestroyHolder(std::unique_ptr<ItemViewsHolder> holder) {
    OnBeforeDestroyViewsHolderUntyped(*holder);
    Object::Destroy(holder->Root());
}

}  // namespace Platform
