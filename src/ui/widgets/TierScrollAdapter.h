#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"
#include "platform/util/EventSource.h"
#include "ui/UIEvent.h"
#include "ui/widgets/TierCard.h"

namespace Orvex::ZQTierSelector {

// The scroll view's holder of one recycled card object: the TierCard on the
// copy's root, whose clicks it passes on with itself.
class TierCardViewsHolder : public Platform::ItemViewsHolder {
public:
    [[nodiscard]] TierCard* tierCard() const noexcept { return tierCard_.Get(); }
    [[nodiscard]] Orvex::UI::UIEvent<TierCardViewsHolder, TierCardViewsHolder&>&
    OnCardClickedEvent() noexcept {
        return onCardClickedEvent_;
    }

    // Takes the card of the root and listens to its clicks until the holder goes.
    void CollectViews() override;

private:
    Platform::Handle<TierCard> tierCard_;
    Orvex::UI::UIEvent<TierCardViewsHolder, TierCardViewsHolder&> onCardClickedEvent_;
    Platform::Subscription cardClicked_;
};

// A scroll view that follows one finger: pointer events of the first finger
// (pointer id 0) raise the matching event and then reach the scroll view
// (a click reaches only the event); every other finger's events are dropped.
template <class THolder>
class SingleTouchScrollAdapter : public Platform::ScrollViewAdapter<THolder> {
public:
    using Event = Orvex::UI::UIEvent<SingleTouchScrollAdapter>;

    [[nodiscard]] Event& OnPotentialStartToDragEvent() noexcept { return onPotentialStartToDrag_; }
    [[nodiscard]] Event& OnBeginDragEvent() noexcept { return onBeginDrag_; }
    [[nodiscard]] Event& OnDragEvent() noexcept { return onDrag_; }
    [[nodiscard]] Event& OnEndDragEvent() noexcept { return onEndDrag_; }
    [[nodiscard]] Event& OnPointerClickEvent() noexcept { return onPointerClick_; }

    void OnInitializePotentialDrag(const Platform::PointerEventData& eventData) override {
        if (eventData.pointerId != 0) return;
        onPotentialStartToDrag_.Raise();
        Platform::ScrollViewAdapter<THolder>::OnInitializePotentialDrag(eventData);
    }
    void OnBeginDrag(const Platform::PointerEventData& eventData) override {
        if (eventData.pointerId != 0) return;
        onBeginDrag_.Raise();
        Platform::ScrollViewAdapter<THolder>::OnBeginDrag(eventData);
    }
    void OnDrag(const Platform::PointerEventData& eventData) override {
        if (eventData.pointerId != 0) return;
        onDrag_.Raise();
        Platform::ScrollViewAdapter<THolder>::OnDrag(eventData);
    }
    void OnEndDrag(const Platform::PointerEventData& eventData) override {
        if (eventData.pointerId != 0) return;
        onEndDrag_.Raise();
        Platform::ScrollViewAdapter<THolder>::OnEndDrag(eventData);
    }
    // A tap that hit no card.
    void OnPointerClick(const Platform::PointerEventData& eventData) override {
        if (eventData.pointerId != 0) return;
        onPointerClick_.Raise();
    }

private:
    Event onPotentialStartToDrag_;
    Event onBeginDrag_;
    Event onDrag_;
    Event onEndDrag_;
    Event onPointerClick_;
};

// The tier selector's carousel: the cards of the data loader side by side,
// the card whose centre comes within 0.02 of the viewport's middle is the
// selected tier; a tap on a side card scrolls it to the middle with dragging
// forbidden until the scroll ends, a tap on the middle card announces it.
// On wide screens the cards stand further apart: when the window's aspect
// exceeds its canvas scaler's reference aspect, the spacing grows by the
// difference × the item size × 0.5 (node scales are not modelled: a
// window's width and height are those of its rectangle).
//
// The item template (parameters.itemPrefab) carries a TierCard on its root.
// The container given through Inject outlives the carousel. Main thread only.
class TierScrollAdapter : public SingleTouchScrollAdapter<TierCardViewsHolder>, public Platform::IInjectable {
public:
    using TierCardDataList = std::vector<std::shared_ptr<const ITierCardData>>;
    using Completion = std::function<void()>;

    // Set in the object template.
    Platform::Handle<TierCardDataLoader> tierCardDataLoader;
    Platform::Handle<Platform::RectTransform> parentWindow;  // the window's root, with the canvas scaler
    float smoothScrollTime = 2.0f;                           // seconds
    float scrollToTierTime = 0.2f;                           // seconds

    [[nodiscard]] Orvex::UI::UIEvent<TierScrollAdapter>& OnTierScrollAdapterInitializedEvent() noexcept {
        return onInitialized_;
    }
    [[nodiscard]] Orvex::UI::UIEvent<TierScrollAdapter, TierCardViewsHolder&>&
    OnViewsHolderUpdatedEvent() noexcept {
        return onViewsHolderUpdated_;
    }
    [[nodiscard]] Orvex::UI::UIEvent<TierScrollAdapter>& OnSelectedTierClickedEvent() noexcept {
        return onSelectedTierClicked_;
    }
    [[nodiscard]] Orvex::UI::UIEvent<TierScrollAdapter>& OnSelectedTierUpdatedEvent() noexcept {
        return onSelectedTierUpdated_;
    }

    void Inject(Platform::DiContainer& container) override { container_ = &container; }

    [[nodiscard]] const TierCardDataList& TiersCardData() const noexcept { return tiersCardData_; }
    // The selected card's data; null while there are no cards.
    [[nodiscard]] std::shared_ptr<const ITierCardData> GetCurrentSelectedTierCardData() const;
    [[nodiscard]] int NumberOfTiers() const noexcept { return static_cast<int>(tiersCardData_.size()); }
    // The index of the selected card; 0 until a card reaches the middle.
    [[nodiscard]] int SelectedIndex() const noexcept { return selectedIndex_; }

    // The last index whose card unlocks at `playerLevel` or below; −1 when none does.
    [[nodiscard]] int GetLastIndexOfUnlockedTier(std::uint32_t playerLevel) const;
    // Jumps so that card `index` is centred.
    void StartOnTier(int index);
    // Scrolls, dragging forbidden, to the next (previous) card over
    // scrollToTierTime; nothing on the last (first) card.
    void ScrollToNextTier();
    void ScrollToPreviousTier();
    // Scrolls card `index` to the middle over smoothScrollTime and calls
    // `onComplete` (may be empty) once there. Nothing starts while another
    // scroll animation runs.
    void SmoothScrollToTier(int index, Completion onComplete = nullptr);

protected:
    // Widens the spacing for wide screens, runs the scroll view's start,
    // loads the cards (the container injects the loader first), resets the
    // items to them, raises the initialised event and listens to taps off the cards.
    void Start() override;
    void OnDestroy() override;

    [[nodiscard]] std::unique_ptr<TierCardViewsHolder> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(TierCardViewsHolder& holder) override;
    void OnBeforeDestroyViewsHolder(TierCardViewsHolder& holder) override;
    void OnViewsHolderPositionChanged(TierCardViewsHolder& holder, float itemCenterDistFromStart) override;

private:
    void WidenSpacingForWideScreens();
    void OnCardClicked(TierCardViewsHolder& holder);
    void SmoothScrollToTier(int index, float scrollTime, Completion onComplete);
    // Forbids dragging until no scroll started here runs any more, whether
    // it reached its card, was cut short or could not start.
    void SmoothScrollToTierHandlingDrag(int index, float scrollTime, Completion onComplete);
    void EndDragLockedScroll();

    Orvex::UI::UIEvent<TierScrollAdapter> onInitialized_;
    Orvex::UI::UIEvent<TierScrollAdapter, TierCardViewsHolder&> onViewsHolderUpdated_;
    Orvex::UI::UIEvent<TierScrollAdapter> onSelectedTierClicked_;
    Orvex::UI::UIEvent<TierScrollAdapter> onSelectedTierUpdated_;

    Platform::DiContainer* container_ = nullptr;
    Platform::Handle<Platform::RectTransform> rectNode_;
    TierCardDataList tiersCardData_;
    int selectedIndex_ = 0;
    int dragLockedScrolls_ = 0;
    std::map<const TierCardViewsHolder*, Platform::Subscription> holderClicks_;
    Platform::Subscription pointerClick_;
};

}  // namespace Orvex::ZQTierSelector
