/*
 * Pages through a list of offers one at a time. Choosing an index requests the layouts of the
 * current offer and its neighbours; the current offer's answer becomes an instance, which the
 * manager puts into the frame. canCycleStateValue gates that last step: the timer, an arrow or a
 * manual display raises it, and starting a page timer lowers it. Closing resets the current offer,
 * saves the time and schedules the next automatic opening. The current index, the automatic
 * indexes and the dots all count positions in OffersOfType, so a change to that list must be
 * carried into each.
 */
#include "promo/displays/CyclicTable.h"

#include <algorithm>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "promo/engine/Offer.h"
#include "promo/engine/PromoAnalytics.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

namespace {

float RectWidth(const Platform::GameObject* node) {
    const auto* rectangle = node != nullptr ? node->GetComponent<Platform::RectTransform>() : nullptr;
    return rectangle != nullptr ? rectangle->Size().x : 0.0f;
}

Platform::Button* ButtonOf(Platform::GameObject& node) {
    if (auto* own = node.GetComponent<Platform::Button>()) return own;
    return node.AddComponent<Platform::Button>();
}

}  // namespace

// ---- derived values ----------------------------------------------------------------

bool CyclicTable::IsTriggered(const Offer* offer) const {
    return offer != nullptr && offer->Config() && offer->Config()->offerType == OfferType::Triggered;
}

// A triggered current offer passes even while a cooldown or page timer holds the gate closed.
bool CyclicTable::CanCycle() const { return canCycleStateValue || IsTriggered(CurrentOffer); }

bool CyclicTable::CanShow() const {
    return (CanAutoCycling() || CanCycleWhileOpened()) && HasDisplaysToShow() && LayoutAllowsShowing();
}

IPromotionCyclicTableComponentManager* CyclicTable::PromotionComponentManager() const {
    return dynamic_cast<IPromotionCyclicTableComponentManager*>(componentManager);
}

std::vector<Platform::GameObject*> CyclicTable::Dots() const {
    std::vector<Platform::GameObject*> result;
    result.reserve(dots.size());
    for (const auto& dot : dots) result.push_back(dot.Get());
    return result;
}

// ---- life ---------------------------------------------------------------------------

void CyclicTable::EnableHook() {
    // Set before the base hook, which registers the table: OnRegister already picks an offer and
    // may bring a display on screen.
    displayGenerationType = ::Orvex::PromoSystem::DisplayGenerationType::Auto;
    PromotionComponent::EnableHook();
}

void CyclicTable::DisableHook() {
    // While this is set SaveCyclingState stores the close time but schedules no new opening, so
    // CloseDisplay cannot bring the table back during shutdown.
    disabling = true;
    PromoManager::UnregisterDisplayComponent(*this);
    canCycleStateValue = false;
    // Needed besides CloseDisplay, which returns before its own StopTimer when nothing is on
    // screen.
    StopTimer();
    CloseDisplay();
    DestroyLayouts();
    // The dot objects stay with their parent; the table forgets them.
    dots.clear();
    selectedDotIndex = 0;
    disabling = false;
}

void CyclicTable::OnRegister(const std::vector<Offer*>& offers) {
    numberOfDisplays = -1;
    PromotionComponent::OnRegister(offers);
    // LoadCyclingState reads the automatic list, and GetNextOffer reads the IsCurrentDisplayAuto
    // flag it sets, so these steps depend on this order.
    UpdateAutoDisplaysIndexesList();
    SetupAssets();
    LoadCyclingState();
    GetNextOffer();
}

// ---- automatic displays and timers -----------------------------------------------------

void CyclicTable::UpdateAutoDisplaysIndexesList() {
    if (!showsAutoDisplays) return;
    autoDisplaysIndexes.clear();
    const DisplayType mainType = GetMainDisplayType(false);
    for (std::size_t i = 0; i < OffersOfType.size(); ++i) {
        Offer* offer = OffersOfType[i];
        if (offer != nullptr && offer->IsAutoDisplay(mainType, offer == CurrentOffer)) {
            autoDisplaysIndexes.push_back(static_cast<std::int32_t>(i));
        }
    }
}

void CyclicTable::DropFromAutoList(std::int32_t index) { std::erase(autoDisplaysIndexes, index); }

void CyclicTable::RemoveCurrentOfferFromAutoList() { DropFromAutoList(currentOfferIndex); }

void CyclicTable::LoadCyclingState() {
    if (!showsAutoDisplays) {
        canCycleStateValue = false;
        return;
    }
    // The test keeps canCycleStateValue as it was when nothing is due; ScheduleAutoDisplay would
    // clear it for an empty list, which matters when Refresh runs on an open table.
    if (!autoDisplaysIndexes.empty()) ScheduleAutoDisplay();
}

void CyclicTable::ScheduleAutoDisplay() {
    if (autoDisplaysIndexes.empty()) {
        canCycleStateValue = false;
        return;
    }
    // An index left past the list by a removal names no offer.
    const std::int32_t first = autoDisplaysIndexes.front();
    const Offer* firstAuto =
        OfferIndexInListIsValid(first) ? OffersOfType[static_cast<std::size_t>(first)] : nullptr;
    if (IsTriggered(firstAuto)) {
        canCycleStateValue = true;
        IsCurrentDisplayAuto = true;
        // Right after a close, the triggered offer follows at once.
        if (closing) GetNextOffer();
        return;
    }
    // No stored time, or text that ParseTime cannot read, counts as no cooldown and opens the gate
    // below.
    const std::optional<std::string> stored = LoadCooldownState();
    const std::optional<double> closedAt = stored ? ParseTime(*stored) : std::nullopt;
    // Set during a cooldown too, so that when the timer ends GetNextOffer opens on the first
    // automatic index instead of 0.
    IsCurrentDisplayAuto = true;
    if (closedAt) {
        // Example: closed at 1000 with a cooldown of 300 gives 1300; at 1100 the timer gets the
        // remaining 200 seconds, and from 1300 on the gate opens at once.
        const double due = *closedAt + static_cast<double>(autoCooldownSeconds);
        const double now = static_cast<double>(CurrentTime());
        if (due > now) {
            canCycleStateValue = false;
            StartTimer(due - now);
            return;
        }
    }
    canCycleStateValue = true;
}

void CyclicTable::SaveCyclingState(const std::string& lastShownOfferId) {
    (void)lastShownOfferId;
    // CloseDisplay comes here after resetting the current offer and takes this branch;
    // AddDisplayToScene comes with an offer on screen and goes on to the page timer.
    if (CurrentOffer == nullptr || disabling) {
        canCycleStateValue = false;
        // Saved before scheduling, because ScheduleAutoDisplay loads this value back; the other
        // way round it would count from the previous close.
        SaveCooldownState(std::to_string(CurrentTime()));
        if (!disabling) ScheduleAutoDisplay();
        return;
    }
    StopTimer();
    ScheduleTableOfferCycling();
}

void CyclicTable::ScheduleTableOfferCycling() {
    if (secondsForOfferCycling < 1) return;
    StartTimer(static_cast<double>(secondsForOfferCycling));
    IsCurrentDisplayAuto = false;
    // A layout that arrives before the timer ends is now held back, unless the current offer is
    // triggered or an arrow or ShowOffer raises the gate.
    canCycleStateValue = false;
}

void CyclicTable::StartTimer(double seconds) {
    StopTimer();
    showDisplayRoutine = StartCoroutine(Cycle(seconds));
}

void CyclicTable::StopTimer() {
    StopCoroutine(showDisplayRoutine);
    showDisplayRoutine = {};
}

Platform::Enumerator CyclicTable::Cycle(double seconds) {
    // The routine is static and holds a weak handle, so its frame does not depend on the table
    // outliving the wait.
    return CycleBody(Platform::Handle<CyclicTable>(this), seconds);
}

Platform::Enumerator CyclicTable::CycleBody(Platform::Handle<CyclicTable> self, double seconds) {
    co_yield Platform::WaitForSecondsRealtime{static_cast<float>(seconds)};
    CyclicTable* table = self.Get();
    if (table == nullptr) co_return;
    table->canCycleStateValue = true;
    if (table->OffersOfType.size() > 1 && table->HasDisplaysToShow()) {
        table->currentDirection = table->nextDisplayDirection;
        // A queued offer was chosen but could not be shown, so its layout is asked for again
        // rather than paging past it.
        if (table->hasOfferInQueue) {
            table->RequestCurrentOfferLayout();
        } else {
            table->GetNextOffer();
        }
    }
}

// ---- choosing the page ------------------------------------------------------------------

void CyclicTable::GetNextOffer() {
    if (CurrentOffer != nullptr) {
        // Both calls work on the offer being left, so they come before the index moves.
        RemoveCurrentOfferFromAutoList();
        SendGotDismissedEvents();
        SetCurrentOfferIndex(currentOfferIndex + 1);
        RequestSurroundingOffersAssets();
        return;
    }
    if (OffersOfType.empty()) {
        SetCurrentOfferIndex(ResetOfferValue);
        return;
    }
    // Opening page: with automatic indexes {2, 4} an automatic opening starts at 2, any other at
    // 0.
    SetCurrentOfferIndex(IsCurrentDisplayAuto && !autoDisplaysIndexes.empty() ? autoDisplaysIndexes.front()
                                                                              : 0);
    RequestSurroundingOffersAssets();
}

// Unlike GetNextOffer this neither opens a closed table nor relies on the caller for the slide
// direction.
void CyclicTable::GetPreviousOffer() {
    if (CurrentOffer == nullptr) return;
    SendGotDismissedEvents();
    RemoveCurrentOfferFromAutoList();
    currentDirection = previousDisplayDirection;
    SetCurrentOfferIndex(currentOfferIndex - 1);
    RequestSurroundingOffersAssets();
}

void CyclicTable::SendCycleClickEvent() {
    if (CurrentOffer == nullptr || !CurrentOffer->Config()) return;
    PromoAnalytics::SendClickEvent(InteractionType::Cycle, CurrentOffer->AnalyticsIds(),
                                   MainDisplayTypeName(), ::Orvex::PromoSystem::DisplayGenerationType::Cycle);
}

void CyclicTable::ShowNextOffer() {
    currentDirection = nextDisplayDirection;
    // The page timer may have lowered the gate; without raising it here AddDisplayToScene would
    // refuse the new page.
    canCycleStateValue = true;
    GetNextOffer();
    if (IPromotionCyclicTableComponentManager* manager = PromotionComponentManager()) {
        manager->OnNextOfferButtonClick();
    }
    displayGenerationType = ::Orvex::PromoSystem::DisplayGenerationType::Cycle;
    SendCycleClickEvent();
}

void CyclicTable::ShowPreviousOffer() {
    currentDirection = previousDisplayDirection;
    canCycleStateValue = true;
    GetPreviousOffer();
    if (IPromotionCyclicTableComponentManager* manager = PromotionComponentManager()) {
        manager->OnPreviousOfferButtonClick();
    }
    displayGenerationType = ::Orvex::PromoSystem::DisplayGenerationType::Cycle;
    SendCycleClickEvent();
}

void CyclicTable::RequestSurroundingOffersAssets() {
    const auto count = static_cast<std::int32_t>(OffersOfType.size());
    // The same index is used for both lists, so their sizes must agree; fewer than two offers
    // request nothing.
    if (CurrentOffer == nullptr || count < 2 || !DisplaysToShow ||
        static_cast<std::int32_t>(DisplaysToShow->size()) != count) {
        return;
    }
    // The neighbours wrap: with 4 offers and current index 0, previous is 3 and next is 1; with 2
    // offers both are 1, and the test below requests it once.
    const std::int32_t previous = currentOfferIndex == 0 ? count - 1 : currentOfferIndex - 1;
    const std::int32_t next = currentOfferIndex == count - 1 ? 0 : currentOfferIndex + 1;
    // Copies: a request may reach AddDisplayToScene, which may change the list.
    const PromotionDisplay current = (*DisplaysToShow)[static_cast<std::size_t>(currentOfferIndex)];
    const PromotionDisplay before = (*DisplaysToShow)[static_cast<std::size_t>(previous)];
    const PromotionDisplay after = (*DisplaysToShow)[static_cast<std::size_t>(next)];
    RequestLayoutFromPromotionDisplay(&current);
    RequestLayoutFromPromotionDisplay(&before);
    if (next != previous) RequestLayoutFromPromotionDisplay(&after);
}

bool CyclicTable::ShowOffer(Offer& offer) {
    displayGenerationType = ::Orvex::PromoSystem::DisplayGenerationType::Manual;
    const auto found = std::find(OffersOfType.begin(), OffersOfType.end(), &offer);
    if (found == OffersOfType.end()) return false;
    StopTimer();
    IsCurrentDisplayAuto = false;
    SetCurrentOfferIndex(static_cast<std::int32_t>(found - OffersOfType.begin()));
    // Raised before the request, which may put the display on screen before it returns.
    canCycleStateValue = true;
    RequestSurroundingOffersAssets();
    return true;
}

// ---- showing and closing ----------------------------------------------------------------

void CyclicTable::ReceivedLayout(const LayoutTemplate& layoutTemplate, const std::string& offerId,
                                 DisplayType displayType) {
    (void)displayType;
    // Answers for a neighbour, or for a page left meanwhile, stop here, so only the current offer
    // gets an instance.
    if (layoutTemplate == nullptr || CurrentOffer == nullptr || CurrentOffer->OfferId() != offerId) {
        return;
    }
    Platform::GameObject* instance = LayoutFor(offerId);
    if (instance == nullptr) {
        // A second load of the same layout (two requests before the first
        // answer) reuses the instance made for the first.
        instance = InstantiateLayout(layoutTemplate, *CurrentOffer, nullptr);
        if (instance == nullptr) return;
        offerIdToLayout[offerId] = Platform::Handle<Platform::GameObject>(instance);
    }
    if (CanShow()) {
        AddDisplayToScene(instance, offerId);
    } else {
        // Cycle and Refresh look at this flag and request the layout again once showing is
        // allowed.
        hasOfferInQueue = true;
    }
}

void CyclicTable::AddDisplayToScene(Platform::GameObject* object, const std::string& offerId) {
    if (CurrentOffer == nullptr || CurrentOffer->OfferId() != offerId) return;
    // A repeated answer for the page on screen must not slide it in again or restart the page
    // timer.
    if (object != nullptr && object == currentDisplayObject.Get()) return;
    if (object == nullptr) {
        Platform::Log::Debug("AddDisplayToScene: the display object of offer " + offerId + " is missing");
        return;
    }
    if (!CanShow() || !CanCycle()) return;
    IPromotionCyclicTableComponentManager* manager = PromotionComponentManager();
    if (manager == nullptr) {
        hasOfferInQueue = true;
        return;
    }
    if (!manager->SwitchDisplay(object, currentDirection)) return;
    UpdateDots();
    UpdateArrows();
    currentDisplayObject = object;
    SetOfferDisplayed(object, offerId);
    hasOfferInQueue = false;
    SaveCyclingState(offerId);
}

void CyclicTable::CloseDisplay() {
    if (CurrentOffer == nullptr || !IsShowingDisplay()) return;
    // Tells ScheduleAutoDisplay to fetch a triggered offer itself; during registration OnRegister
    // calls GetNextOffer instead.
    closing = true;
    // These steps need the old index and offer, so they run before the reset; the offer just seen
    // leaves the list, and what remains decides whether the next opening is automatic.
    RemoveCurrentOfferFromAutoList();
    IsCurrentDisplayAuto = !autoDisplaysIndexes.empty();
    SendGotDismissedEvents();
    StopTimer();
    SetCurrentOfferIndex(ResetOfferValue);
    currentDisplayObject.Reset();
    // The table's parts are taken down before the state is saved: saving
    // may open the table again at once (a triggered automatic offer whose
    // instance is still held), and that frame must not be taken down with
    // the old one.
    if (IPromotionCyclicTableComponentManager* manager = PromotionComponentManager()) manager->RemoveTable();
    SaveCyclingState(std::string());
    closing = false;
}

void CyclicTable::Refresh() {
    if (showsAutoDisplays) {
        LoadCyclingState();
        return;
    }
    if (hasOfferInQueue && !IsShowingDisplay() && CurrentOffer != nullptr && CanCycle() && CanShow()) {
        RequestCurrentOfferLayout();
    }
}

// ---- offers arriving and leaving ----------------------------------------------------------

void CyclicTable::OnOfferIsReady(Offer& offer, const std::vector<Offer*>& offers) {
    PromotionComponent::OnOfferIsReady(offer, offers);
    if (!OfferMeetsRequirementsToShow(offer) || CurrentOffer == nullptr) return;
    if (std::find(OffersOfType.begin(), OffersOfType.end(), &offer) == OffersOfType.end()) return;
    UpdateAutoDisplaysIndexesList();
    UpdateArrows();
    UpdateDots();
}

void CyclicTable::OnOfferDeactivated(Offer& offer) {
    auto indexOf = [&]() -> std::int32_t {
        const auto it = std::find(OffersOfType.begin(), OffersOfType.end(), &offer);
        return it == OffersOfType.end() ? -1 : static_cast<std::int32_t>(it - OffersOfType.begin());
    };
    std::int32_t index = indexOf();
    if (index < 0) return;
    const PromotionDisplay* display = MainDisplayOf(offer);
    const bool shown = display != nullptr && display->Shown;
    if (&offer == CurrentOffer) {
        CloseDisplay();
        // CloseDisplay can open another offer at once and run other code, so the position is
        // looked up again.
        index = indexOf();
        if (index < 0) return;
        RemoveAt(index);
        if (CurrentOffer == &offer) {
            // The offer was current but not on screen yet: the offer that
            // took its place becomes current, so the table never keeps an
            // offer it no longer holds.
            SetCurrentOfferIndex(index);
            RequestSurroundingOffersAssets();
        } else if (currentOfferIndex > index) {
            // An offer the close chose at once keeps pointing at itself.
            --currentOfferIndex;
        }
    } else {
        // Example: current 3 and removed 1 gives 2, while removed 4 leaves 3; a negative index is
        // not shifted.
        const std::int32_t oldIndex = currentOfferIndex;
        RemoveAt(index);
        if (oldIndex >= 0 && oldIndex >= index) currentOfferIndex = oldIndex - 1;
    }
    // Only the removed index goes; the later entries keep their values.
    if (!shown) DropFromAutoList(index);
    UpdateArrows();
    UpdateDots();
}

// ---- arrows -----------------------------------------------------------------------------------

void CyclicTable::SetupAssets() {
    if (!previousOfferArrowTemplate) return;
    if (!nextOfferArrowTemplate) {
        previousOfferArrowTemplate.Reset();
        return;
    }
    // The arrows of an earlier registration are kept rather than made twice.
    if (!nextOfferArrow) nextOfferArrow = Platform::Prefab::Instantiate(nextOfferArrowTemplate.Get());
    if (!previousOfferArrow)
        previousOfferArrow = Platform::Prefab::Instantiate(previousOfferArrowTemplate.Get());
    // The click handlers capture a weak handle instead of this, so a click after the table is gone
    // does nothing.
    Platform::Handle<CyclicTable> self(this);
    nextArrowClick_ = ButtonOf(*nextOfferArrow)->SubscribeClick([self] {
        if (CyclicTable* table = self.Get()) table->ShowNextOffer();
    });
    previousArrowClick_ = ButtonOf(*previousOfferArrow)->SubscribeClick([self] {
        if (CyclicTable* table = self.Get()) table->ShowPreviousOffer();
    });
    UpdateArrows();
    UpdateDots();
}

void CyclicTable::UpdateArrows() {
    const bool active = CurrentOffer != nullptr && OffersOfType.size() >= 2;
    if (Platform::GameObject* arrow = nextOfferArrow.Get()) arrow->SetActive(active);
    if (Platform::GameObject* arrow = previousOfferArrow.Get()) arrow->SetActive(active);
}

// ---- dots -------------------------------------------------------------------------------------

float CyclicTable::DotPlace(std::size_t k, float selectDotWidth, float dotWidth) const {
    // Also keeps k - 1 from wrapping round, as k is unsigned. With widths 40 and 20 and a margin
    // of 25, dots 0, 1 and 2 sit at 0, 65 and 110.
    if (k == 0) return 0;
    const auto margin = static_cast<float>(dotMargin);
    return selectDotWidth + margin + static_cast<float>(k - 1) * (dotWidth + margin);
}

void CyclicTable::SetPanelWidth(float selectDotWidth, float dotWidth) {
    auto* panel = dotsPanel ? dotsPanel->GetComponent<Platform::RectTransform>() : nullptr;
    if (panel == nullptr) return;
    const auto n = static_cast<float>(OffersOfType.size());
    // One gap is counted per dot: three dots with widths 40 and 20 and a margin of 25 give 2 x 20
    // + 40 + 3 x 25 = 155.
    panel->sizeDelta = {(n - 1) * dotWidth + selectDotWidth + n * static_cast<float>(dotMargin), 0};
}

Platform::GameObject* CyclicTable::MakeDot(const Platform::Handle<Platform::GameObject>& dotTemplateToUse,
                                           float x) {
    Platform::GameObject* dot = Platform::Prefab::Instantiate(dotTemplateToUse.Get(), dotsPanel.Get());
    dot->SetLocalPosition({x, 0, 0});
    return dot;
}

void CyclicTable::UpdateDots() {
    if (!dotTemplate || !selectedDotTemplate) return;
    if (!dotsPanel) {
        Platform::GameObject* panel = Platform::GameObject::Create(DotsPanelName);
        panel->AddComponent<Platform::RectTransform>();
        dotsPanel = panel;
    }
    if (CurrentOffer == nullptr || OffersOfType.empty()) {
        // selectedDotIndex may go stale here; AddMissingDots sets it to 0 when it starts an empty
        // row.
        if (!dots.empty()) DestroyDots(dots.size());
        return;
    }
    const Platform::GameObject* table = GetGameObject();
    const float dotWidth = RectWidth(dotTemplate.Get()) * table->LocalScale().x;
    const float selectDotWidth = RectWidth(selectedDotTemplate.Get()) * selectedDotTemplate->LocalScale().x;
    const std::size_t n = OffersOfType.size();
    const std::size_t d = dots.size();
    if (n == d) {
        ExchangeSelectedDot();
    } else if (n > d) {
        AddMissingDots(d, selectDotWidth, dotWidth);
    } else if (d == 2 * n) {
        // The next UpdateDots builds the row again.
        DestroyDots(d);
    } else {
        RemoveExtraDots(selectDotWidth, dotWidth);
    }
    // Stored last: the calls above need the old index to know which dot to move.
    selectedDotIndex = currentOfferIndex;
}

void CyclicTable::AddMissingDots(std::size_t dotsCount, float selectDotWidth, float dotWidth) {
    const std::size_t n = OffersOfType.size();
    // A new row starts with the selected dot in place 0 and is corrected at the end: for 3 offers
    // and current index 2, entries 0 and 2 then trade places.
    if (dotsCount == 0) {
        dots.clear();
        dots.emplace_back(MakeDot(selectedDotTemplate, 0));
        selectedDotIndex = 0;
    }
    // Dots added to a row that has dots continue after its last place.
    while (dots.size() < n) {
        dots.emplace_back(MakeDot(dotTemplate, DotPlace(dots.size(), selectDotWidth, dotWidth)));
    }
    SetPanelWidth(selectDotWidth, dotWidth);
    ExchangeSelectedDot();
}

void CyclicTable::RemoveExtraDots(float selectDotWidth, float dotWidth) {
    SetPanelWidth(selectDotWidth, dotWidth);
    // The selected dot moves to the current index first, because trimming from the back could
    // destroy it: with 3 dots, the selected one at 2, and 2 offers left, it moves to 1 or 0 and a
    // plain dot goes.
    ExchangeSelectedDot();
    while (dots.size() > OffersOfType.size()) {
        Platform::Object::Destroy(dots.back().Get());
        dots.pop_back();
    }
}

void CyclicTable::DestroyDots(std::size_t dotsCount) {
    for (std::size_t i = std::min(dotsCount, dots.size()); i > 0; --i) {
        Platform::Object::Destroy(dots.back().Get());
        dots.pop_back();
    }
}

// Does not store the new index: UpdateDots does so afterwards, and a second call before that would
// swap the pair back. An index outside the row leaves it as it is.
void CyclicTable::ExchangeSelectedDot() {
    const auto count = static_cast<std::int32_t>(dots.size());
    if (selectedDotIndex == currentOfferIndex || selectedDotIndex < 0 || selectedDotIndex >= count ||
        currentOfferIndex < 0 || currentOfferIndex >= count) {
        return;
    }
    auto& selected = dots[static_cast<std::size_t>(selectedDotIndex)];
    auto& current = dots[static_cast<std::size_t>(currentOfferIndex)];
    Platform::GameObject* a = selected.Get();
    Platform::GameObject* b = current.Get();
    // A destroyed dot has no place to trade, but the entries are swapped all the same.
    if (a != nullptr && b != nullptr) {
        const Platform::Vector3 placeA = a->LocalPosition();
        const Platform::Vector3 placeB = b->LocalPosition();
        a->SetLocalPosition({placeB.x, placeB.y, 0});
        b->SetLocalPosition({placeA.x, placeA.y, 0});
    }
    std::swap(selected, current);
}

}  // namespace Orvex::PromoSystem
