/*
 * Runs the tier carousel: it loads the card data, fills recycled holders with it, derives the
 * selection from reported card positions and turns taps into scrolls. The scrolling methods never
 * set the selected index themselves; it changes only when a card is reported near the middle.
 * Scrolls that forbid dragging are counted, and dragging returns when the count falls to zero.
 */
#include "ui/widgets/TierScrollAdapter.h"

#include <cmath>
#include <limits>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/WorldPosition.h"
#include "platform/util/Exceptions.h"

namespace Orvex::ZQTierSelector {

namespace {

// A card counts as in the middle when its centre is closer than this to
// half the viewport (in viewport sizes).
constexpr float SelectionTolerance = 0.02f;

}  // namespace

// ---- TierCardViewsHolder ---------------------------------------------------------

void TierCardViewsHolder::CollectViews() {
    ItemViewsHolder::CollectViews();
    Platform::GameObject* root = Root();
    // A root without a TierCard leaves the handle empty, so users of tierCard() test it for null.
    tierCard_ = Platform::Handle<TierCard>(root != nullptr ? root->GetComponent<TierCard>() : nullptr);
    if (TierCard* card = tierCard_.Get()) {
        cardClicked_ = card->OnCardClickedEvent().Subscribe([this] { onCardClickedEvent_.Raise(*this); });
    }
}

// ---- TierScrollAdapter: start and end --------------------------------------------

void TierScrollAdapter::Start() {
    // Comes before the base start so that the start already finds the widened spacing.
    WidenSpacingForWideScreens();
    SingleTouchScrollAdapter::Start();
    if (TierCardDataLoader* loader = tierCardDataLoader.Get()) {
        // Injection precedes loading because the loader may need its dependencies to build the
        // cards. A loader that is not injectable, or a carousel without a container, goes straight
        // to loading.
        if (auto* injectable = dynamic_cast<Platform::IInjectable*>(loader);
            injectable != nullptr && container_) {
            injectable->Inject(*container_);
        }
        tiersCardData_ = loader->LoadTierCardData();
    } else {
        Platform::Log::Error(
            "[TierScrollAdapter] No tier card data loader is set: the carousel shows no cards.");
    }
    rectNode_ = Platform::Handle<Platform::RectTransform>(GetComponent<Platform::RectTransform>());
    // Needs the loaded list, since the item count is its size; without a loader the count is 0.
    ResetItems(NumberOfTiers(), false);
    onInitialized_.Raise();
    // The delta is the smallest positive float: a scroll request that is not zero but covers
    // practically no distance.
    pointerClick_ = OnPointerClickEvent().Subscribe(
        [this] { ScrollByAbstractDelta(std::numeric_limits<float>::denorm_min()); });
}

void TierScrollAdapter::OnDestroy() {
    SingleTouchScrollAdapter::OnDestroy();
    pointerClick_.Reset();
}

void TierScrollAdapter::WidenSpacingForWideScreens() {
    const Platform::RectTransform* window = parentWindow.Get();
    if (window == nullptr) return;
    const auto* scaler = window->GetComponent<Platform::CanvasScaler>();
    if (scaler == nullptr || scaler->referenceResolution.y <= 0) return;
    const float referenceAspect = scaler->referenceResolution.x / scaler->referenceResolution.y;
    const Platform::Rect rect = window->LocalRect();
    if (rect.height <= 0) return;
    const float windowAspect = rect.width / rect.height;
    if (windowAspect > referenceAspect) {
        // For example, a reference of 1600 × 800 (aspect 2) and a window of 2000 × 800 (aspect
        // 2.5) with an item size of 400 add 0.5 × 400 × 0.5 = 100. The amount is added to the
        // current spacing, so a second call would widen it again.
        parameters.contentSpacing += (windowAspect - referenceAspect) * parameters.defaultItemSize * 0.5f;
    }
}

// ---- holders ---------------------------------------------------------------------

std::unique_ptr<TierCardViewsHolder> TierScrollAdapter::CreateViewsHolder(int itemIndex) {
    const Platform::GameObject* itemTemplate = parameters.itemPrefab.Get();
    if (itemTemplate == nullptr)
        throw Platform::InvalidOperationException("The carousel has no item template.");
    auto holder = std::make_unique<TierCardViewsHolder>();
    holder->Init(*itemTemplate, *Content(), itemIndex, true, true);
    if (TierCard* card = holder->tierCard())
        card->ScrollViewCenter = Platform::WorldPosition(*GetGameObject());
    // The subscription is kept under the holder's address, so it can be dropped for that holder
    // alone when the scroll view discards it.
    holderClicks_[holder.get()] = holder->OnCardClickedEvent().Subscribe(
        [this](TierCardViewsHolder& clicked) { OnCardClicked(clicked); });
    return holder;
}

void TierScrollAdapter::UpdateViewsHolder(TierCardViewsHolder& holder) {
    const int index = holder.ItemIndex();
    // An index outside the loaded list neither fills the card nor raises the event.
    if (index < 0 || index >= NumberOfTiers()) return;
    if (TierCard* card = holder.tierCard()) card->FillCard(tiersCardData_[static_cast<std::size_t>(index)]);
    onViewsHolderUpdated_.Raise(holder);
}

void TierScrollAdapter::OnBeforeDestroyViewsHolder(TierCardViewsHolder& holder) {
    // Must happen while the holder still exists, otherwise the map would keep a key to a destroyed
    // object.
    holderClicks_.erase(&holder);
}

void TierScrollAdapter::OnViewsHolderPositionChanged(TierCardViewsHolder& holder,
                                                     float itemCenterDistFromStart) {
    if (TierCard* card = holder.tierCard()) card->UpdateBasedOnPosition(itemCenterDistFromStart);
    // A centre at 0.51 is 0.01 off and selects the card; one at 0.53 does not. The index test
    // raises the event once per change, however often a middle card reports its position. Between
    // two cards the previous selection stays.
    if (std::abs(itemCenterDistFromStart - 0.5f) < SelectionTolerance &&
        holder.ItemIndex() != selectedIndex_) {
        selectedIndex_ = holder.ItemIndex();
        onSelectedTierUpdated_.Raise();
    }
}

// ---- selection and scrolling -----------------------------------------------------

std::shared_ptr<const ITierCardData> TierScrollAdapter::GetCurrentSelectedTierCardData() const {
    // The index starts at 0 even with no cards, so the upper bound also covers the empty list.
    if (selectedIndex_ < 0 || selectedIndex_ >= NumberOfTiers()) return nullptr;
    return tiersCardData_[static_cast<std::size_t>(selectedIndex_)];
}

int TierScrollAdapter::GetLastIndexOfUnlockedTier(std::uint32_t playerLevel) const {
    int last = -1;
    for (int i = 0; i < NumberOfTiers(); ++i) {
        const auto& card = tiersCardData_[static_cast<std::size_t>(i)];
        // Both sides are widened to 64 bits because comparing signed with unsigned 32-bit values
        // would turn a negative unlock level into a huge one. The loop does not stop at the first
        // locked card: unlock levels 1, 10, 5 at player level 7 give index 2.
        if (card && static_cast<std::int64_t>(card->LevelUnlock()) <= static_cast<std::int64_t>(playerLevel))
            last = i;
    }
    return last;
}

void TierScrollAdapter::StartOnTier(int index) { ScrollTo(index, 0.5f, 0.5f); }

void TierScrollAdapter::ScrollToNextTier() {
    if (selectedIndex_ + 1 >= NumberOfTiers()) return;
    SmoothScrollToTierHandlingDrag(selectedIndex_ + 1, scrollToTierTime, nullptr);
}

void TierScrollAdapter::ScrollToPreviousTier() {
    if (selectedIndex_ <= 0) return;
    SmoothScrollToTierHandlingDrag(selectedIndex_ - 1, scrollToTierTime, nullptr);
}

void TierScrollAdapter::SmoothScrollToTier(int index, Completion onComplete) {
    SmoothScrollToTier(index, smoothScrollTime, std::move(onComplete));
}

void TierScrollAdapter::SmoothScrollToTier(int index, float scrollTime, Completion onComplete) {
    // The wrapper gives the scroll view a callable target even when onComplete is empty.
    SmoothScrollTo(index, scrollTime, 0.5f, 0.5f, [onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
    });
}

void TierScrollAdapter::SmoothScrollToTierHandlingDrag(int index, float scrollTime, Completion onComplete) {
    // The lock is taken and counted before the scroll starts, so an end callback that runs during
    // the call already finds it counted.
    SetDragEnabled(false);
    ++dragLockedScrolls_;
    // The callbacks hold a handle instead of this, so one that runs after the carousel is gone
    // skips the unlock.
    Platform::Handle<TierScrollAdapter> self(this);
    bool started = false;
    try {
        started = SmoothScrollTo(
            index, scrollTime, 0.5f, 0.5f,
            [self, onComplete = std::move(onComplete)] {
                // This scroll's lock is released first, so onComplete may start another locked
                // scroll that takes its own.
                if (TierScrollAdapter* carousel = self.Get()) carousel->EndDragLockedScroll();
                if (onComplete) onComplete();
            },
            false,
            [self] {
                // A scroll cut short gives its lock back but does not call onComplete.
                if (TierScrollAdapter* carousel = self.Get()) carousel->EndDragLockedScroll();
            });
    } catch (...) {
        // On an exception the lock is given back here before the error travels on; otherwise
        // dragging would stay forbidden.
        EndDragLockedScroll();
        throw;
    }
    // A scroll that was refused gives its lock back here.
    if (!started) EndDragLockedScroll();
}

void TierScrollAdapter::EndDragLockedScroll() {
    // With two locked scrolls the first end lowers the count to 1 and dragging stays off; the
    // second reaches 0 and turns it on. The test keeps the count from going negative.
    if (dragLockedScrolls_ > 0) --dragLockedScrolls_;
    if (dragLockedScrolls_ == 0) SetDragEnabled(true);
}

void TierScrollAdapter::OnCardClicked(TierCardViewsHolder& holder) {
    // A tap during a drag is ignored, so it neither announces a tier nor starts a scroll against
    // the finger.
    if (IsDragging()) return;
    if (holder.ItemIndex() == selectedIndex_) {
        onSelectedTierClicked_.Raise();
        return;
    }
    SmoothScrollToTierHandlingDrag(holder.ItemIndex(), scrollToTierTime, nullptr);
}

}  // namespace Orvex::ZQTierSelector
