#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "promo/displays/IPromotionComponentManager.h"
#include "promo/displays/PromotionComponent.h"

namespace Orvex::PromoSystem {

// The promotion component of a paged offer table: one offer at a time in a
// frame, previous and next arrows, a row of page dots with one selected dot,
// and slides between offers (DefaultCyclicTableManager places the frame,
// the arrows and the dots and plays the slides). It needs two offers to
// show anything.
//
// It opens by itself for automatic offers (at most once per cooldown, at
// once for a triggered one), turns a page by itself every
// secondsForOfferCycling seconds of real time while open, turns pages on the
// arrows and closes with its exit button. The close time is the cooldown
// state under the component's cooldown key.
//
// Dots: entry i of the dot list stands for offer i; the dot at
// selectedDotIndex is the selected one. Dot k sits at x = 0 for k = 0 and at
// selected width + dotMargin + (k - 1) x (dot width + dotMargin) otherwise;
// exchanging the selected dot swaps two entries together with their places,
// so every place stays taken. Dots added to a row that has dots continue
// after its last place.
//
// autoDisplaysIndexes keeps indexes into OffersOfType of the offers due for
// an automatic display; removing an offer drops its own index but does not
// shift the others, so an entry may name another offer or none (an index
// past the list reads as no offer).
//
// Arrow, dot and panel instances are owned by the table's scene (the table
// keeps weak handles). Main thread only; the timer is a routine of the table.
class CyclicTable : public PromotionComponent, public IPromotionComponentAutoCycling {
public:
    static constexpr const char* DotsPanelName = "Dots Panel";

    // Set in the screen's layout. Page turns while open: 0 or less, none.
    std::int32_t secondsForOfferCycling = 0;
    // Object templates (template objects, see Platform::Prefab). Both arrows
    // or none; both dots or no dots.
    Platform::Handle<Platform::GameObject> nextOfferArrowTemplate;
    Platform::Handle<Platform::GameObject> previousOfferArrowTemplate;
    Platform::Handle<Platform::GameObject> dotTemplate;
    Platform::Handle<Platform::GameObject> selectedDotTemplate;
    // The instances; the dots' parent is made when missing.
    Platform::Handle<Platform::GameObject> nextOfferArrow;
    Platform::Handle<Platform::GameObject> previousOfferArrow;
    Platform::Handle<Platform::GameObject> dotsPanel;
    DisplayDirection previousDisplayDirection = DisplayDirection::FromTop;
    DisplayDirection nextDisplayDirection = DisplayDirection::FromTop;
    // The gap between two dots, in canvas units.
    std::uint32_t dotMargin = 25;

    // Always -1: the table takes every offer.
    [[nodiscard]] std::int32_t NumberOfDisplays() const override { return -1; }
    [[nodiscard]] PromotionComponentKind Kind() const override { return PromotionComponentKind::CyclicTable; }
    // The table may open or turn a page now, or its current offer is triggered.
    [[nodiscard]] bool CanCycle() const;
    [[nodiscard]] bool CanAutoCycling() const { return ShowsAutoDisplays() && CanCycle(); }
    [[nodiscard]] bool CanCycleWhileOpened() const { return secondsForOfferCycling > 0 && CanCycle(); }
    // (CanAutoCycling or CanCycleWhileOpened), displays to show, and no other
    // component of the scene is showing (the layout hook's rule).
    [[nodiscard]] bool CanShow() const override;

    void OnRegister(const std::vector<Offer*>& offers) override;
    void OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) override;
    void OnOfferDeactivated(Offer& offer) override;
    // A manual display: the offer becomes current and its layout and its
    // neighbours' are requested; false for an offer the table does not hold.
    bool ShowOffer(Offer& offer) override;
    void ReceivedLayout(const LayoutTemplate& layoutTemplate, const std::string& offerId,
                        DisplayType displayType) override;
    void AddDisplayToScene(Platform::GameObject* object, const std::string& offerId) override;
    // Closes the table: stores the close time, detaches the table's parts and
    // schedules the next opening (at once for a triggered automatic offer).
    void CloseDisplay() override;
    void Refresh() override;
    // The next page (wrapping to the first), or the first page to open on.
    void GetNextOffer() override;

    // The timer: waits `seconds` of real time, then may turn the page.
    [[nodiscard]] virtual Platform::Enumerator Cycle(double seconds);
    virtual void LoadCyclingState();
    virtual void SaveCyclingState(const std::string& lastShownOfferId);

    // The manager seen as a cyclic table manager; null for none or another kind.
    [[nodiscard]] IPromotionCyclicTableComponentManager* PromotionComponentManager() const;

    // Bound to the arrows.
    void ShowNextOffer();
    void ShowPreviousOffer();
    void GetPreviousOffer();
    // Requests the current offer's layout and its neighbours' (each once).
    void RequestSurroundingOffersAssets();
    void UpdateAutoDisplaysIndexesList();
    // Makes the arrows (both or none), binds them, places arrows and dots.
    void SetupAssets();
    void UpdateArrows();
    void UpdateDots();
    void ScheduleAutoDisplay();
    void ScheduleTableOfferCycling();
    void RemoveCurrentOfferFromAutoList();
    void DestroyDots(std::size_t dotsCount);
    void AddMissingDots(std::size_t dotsCount, float selectDotWidth, float dotWidth);
    void RemoveExtraDots(float selectDotWidth, float dotWidth);
    void ExchangeSelectedDot();

    [[nodiscard]] bool CanCycleStateValue() const noexcept { return canCycleStateValue; }
    [[nodiscard]] const std::vector<std::int32_t>& AutoDisplaysIndexes() const noexcept {
        return autoDisplaysIndexes;
    }
    [[nodiscard]] DisplayDirection CurrentDirection() const noexcept { return currentDirection; }
    [[nodiscard]] std::vector<Platform::GameObject*> Dots() const;
    [[nodiscard]] std::int32_t SelectedDotIndex() const noexcept { return selectedDotIndex; }
    [[nodiscard]] bool IsTimerRunning() const noexcept { return !showDisplayRoutine.IsDone(); }

protected:
    // Reports displays as automatic until a manual or arrow display, then registers.
    void EnableHook() override;
    // Unregisters, stops the timer, closes, destroys the layouts and forgets the dots.
    void DisableHook() override;

private:
    static Platform::Enumerator CycleBody(Platform::Handle<CyclicTable> self, double seconds);
    void StopTimer();
    void StartTimer(double seconds);
    void DropFromAutoList(std::int32_t index);
    [[nodiscard]] bool IsTriggered(const Offer* offer) const;
    // The place of dot k in the row.
    [[nodiscard]] float DotPlace(std::size_t k, float selectDotWidth, float dotWidth) const;
    void SetPanelWidth(float selectDotWidth, float dotWidth);
    Platform::GameObject* MakeDot(const Platform::Handle<Platform::GameObject>& dotTemplateToUse, float x);
    void SendCycleClickEvent();

    Platform::Coroutine showDisplayRoutine;
    bool canCycleStateValue = false;
    std::vector<std::int32_t> autoDisplaysIndexes;
    bool closing = false;
    DisplayDirection currentDirection = DisplayDirection::FromTop;
    std::vector<Platform::Handle<Platform::GameObject>> dots;
    std::int32_t selectedDotIndex = 0;
    Platform::Subscription nextArrowClick_;
    Platform::Subscription previousArrowClick_;
};

}  // namespace Orvex::PromoSystem
