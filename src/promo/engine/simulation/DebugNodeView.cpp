/*
 * Draws a debugging view of the promotion simulation with an immediate-mode GUI: a canvas of nodes
 * and trigger links that can be panned, under a panel for dates, reset and posting events. Start
 * fills in dates still at zero, computes the rectangles and binds the simulation to the promotion
 * system; OnEnable repeats the layout and refresh once that has happened. Each OnGUI pass draws
 * the canvas, lets the panel edit the timestamps and then gives the current time to the promotion
 * system. Timestamps are kept in seconds and become local date text only for the text fields.
 */
#include "promo/engine/simulation/DebugNodeView.h"

#include <chrono>
#include <cstdio>

#include "platform/imgui/ImmediateGui.h"
#include "platform/ui/Screen.h"
#include "platform/util/WallClock.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

namespace {

using namespace std::chrono;

struct LegendEntry {
    const char* text;
    const char* style;
};
// DrawPanel indexes this by position in legendRects, so it needs at least as many entries as there
// are rectangles.
constexpr LegendEntry Legend[] = {{"NotStarted", "flow node 0"}, {"WaitStartTrigger", "flow node 4"},
                                  {"Active", "flow node 2"},     {"WaitWakeUpTrigger", "flow node 5"},
                                  {"Killed", "flow node 6"},     {"Interrupted", "flow node 1"}};

constexpr Platform::Gui::GuiColor ResetTint{1.0f, 0.5f, 0.5f, 1.0f};

// The offset in force at the time of the call, whatever date is being converted. Formatting and
// parsing both use it, so a text turns back into the same timestamp while the offset is unchanged.
std::int64_t LocalOffsetSeconds() { return Platform::WallClock::Current().LocalUtcOffset().count(); }

// Two calendar months later; a day past the month's end becomes its last day.
std::int64_t AddTwoMonths(std::int64_t timestamp) {
    const sys_seconds time{seconds(timestamp)};
    const sys_days day = floor<days>(time);
    const year_month_day date{day};
    year_month_day later = date + months(2);
    // 31 December plus two months is 31 February, which is not a valid date and becomes the 28th
    // or 29th. The time of day is added back below.
    if (!later.ok()) later = year_month_day_last(later.year(), month_day_last(later.month()));
    return (sys_days(later) + (time - day)).time_since_epoch().count();
}

}  // namespace

std::string DebugNodeView::FormatLocalDate(std::int64_t timestamp) {
    // The offset is added first, so the calendar arithmetic, which knows no time zones, yields
    // local fields.
    const sys_seconds local{seconds(timestamp + LocalOffsetSeconds())};
    const sys_days day = floor<days>(local);
    const year_month_day date{day};
    const hh_mm_ss<seconds> time{local - day};
    char text[40];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::int64_t DebugNodeView::ParseLocalDate(const std::string& text) {
    unsigned monthValue = 0, dayValue = 0;
    int yearValue = 0, hour = 0, minute = 0, second = 0, consumed = 0;
    // %n stores how many characters were read and does not count among the six fields. Comparing
    // it with the length rejects text with anything after the seconds.
    if (std::sscanf(text.c_str(), "%2u/%2u/%4d %2d:%2d:%2d%n", &monthValue, &dayValue, &yearValue, &hour,
                    &minute, &second, &consumed) != 6 ||
        static_cast<std::size_t>(consumed) != text.size())
        return EarliestTimestamp;
    const year_month_day date{year(yearValue), month(monthValue), day(dayValue)};
    // date.ok() rejects days that the month does not have, such as 02/30.
    if (yearValue < 1 || !date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return EarliestTimestamp;
    const sys_seconds local = sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
    return local.time_since_epoch().count() - LocalOffsetSeconds();
}

void DebugNodeView::ComputeLayout() {
    const auto width = static_cast<float>(Platform::Screen::Width());
    const auto height = static_cast<float>(Platform::Screen::Height());
    windowRect = {horizontalPadding, verticalPadding, width - 2 * horizontalPadding,
                  height - 2 * verticalPadding};
    panelRect = {windowRect.x, windowRect.y, windowRect.width, panelHeight};

    constexpr float inset = 5, rowHeight = 20, rowGap = 25;
    const float rowX = panelRect.x + inset;
    const float rowWidth = panelRect.width - 2 * inset;
    const float rowY = panelRect.y + inset;
    startDateRect = {rowX, rowY, 145, rowHeight};
    // The slider fills the space between the date fields with a gap of 5 on both sides: with a row
    // 800 wide it runs from 150 to 645, and the end date starts at 650.
    sliderRect = {rowX + 145 + inset, rowY, rowWidth - 300 - inset, rowHeight};
    endDateRect = {rowX + rowWidth - 150, rowY, 150, rowHeight};

    const float cell = rowWidth / 4;
    const float row2Y = rowY + rowGap;
    currentDateRect = {rowX, row2Y, cell - inset, rowHeight};
    resetRect = {rowX + cell, row2Y, cell - inset, rowHeight};
    eventsRect = {rowX + 2 * cell, row2Y, cell - inset, rowHeight};
    postRect = {rowX + 3 * cell, row2Y, cell, rowHeight};

    for (std::size_t i = 0; i < legendRects.size(); ++i)
        legendRects[i] = {LegendX, LegendTop + LegendStep * static_cast<float>(i), LegendWidth, LegendHeight};
}

void DebugNodeView::Refresh() {
    if (simulation) simulation->Refresh();
}

void DebugNodeView::Start() {
    started_ = true;
    ComputeLayout();
    // Zero means not set yet. A start date set beforehand is kept, and the current time is then
    // left as it is too.
    if (startTimestamp == 0) {
        startTimestamp = PromoManager::GetDeviceTimestamp();
        currentTimestamp = startTimestamp;
    }
    if (endTimestamp == 0) endTimestamp = AddTwoMonths(startTimestamp);
    if (simulation) simulation->Initialize(PromoSystem::Instance());
    Refresh();
}

void DebugNodeView::OnEnable() {
    // Before Start has run, the dates and the simulation are not set up, and Start does this
    // layout and refresh itself.
    if (!started_) return;
    ComputeLayout();
    Refresh();
}

void DebugNodeView::OnGUI() {
    Platform::Gui::IImmediateGui& gui = Platform::Gui::ImmediateGui::Current();
    if (skin) gui.SetSkin(*skin);
    gui.Box(windowRect, {}, "flow background");
    if (!simulation) return;
    // Binds the simulation if it has no promotion system yet; the drawing below dereferences that
    // pointer.
    if (simulation->promoSystem == nullptr) simulation->Initialize(PromoSystem::Instance());

    for (const auto& node : simulation->nodes) node->Draw(offset, *simulation->promoSystem);
    for (const auto& link : simulation->linkedTriggers) link->Draw(offset);

    // Drawn after the nodes and links so that it covers those panned beneath it. The timestamp is
    // passed on afterwards, so a change made in the panel takes effect in this same pass.
    DrawPanel(gui);
    simulation->promoSystem->SetCurrentTimestamp(currentTimestamp);

    if (gui.CurrentEvent().mousePosition.y > panelHeight) {
        // The simulation sees the event first; one that it marks as used does not pan the canvas
        // as well.
        simulation->ProcessEvents(gui, offset);
        ProcessMouseEvents(gui);
    }
}

void DebugNodeView::DrawPanel(Platform::Gui::IImmediateGui& gui) {
    gui.Box(panelRect, {}, "box");
    // Read before the slider is drawn, so an edited start date already bounds it in this pass.
    // Text that does not parse gives EarliestTimestamp.
    startTimestamp = ParseLocalDate(gui.TextField(startDateRect, FormatLocalDate(startTimestamp), {}));
    const float slid =
        gui.HorizontalSlider(sliderRect, static_cast<float>(currentTimestamp),
                             static_cast<float>(startTimestamp), static_cast<float>(endTimestamp));
    currentTimestamp = static_cast<std::int64_t>(slid);
    endTimestamp = ParseLocalDate(gui.TextField(endDateRect, FormatLocalDate(endTimestamp), {}));
    // Formatted after the slider, so the field shows the time just chosen there, and text typed
    // here has the last word.
    currentTimestamp = ParseLocalDate(gui.TextField(currentDateRect, FormatLocalDate(currentTimestamp), {}));

    const Platform::Gui::GuiColor tint = gui.Color();
    gui.SetColor(ResetTint);
    // The click is kept in a variable so that the previous colour is restored before the reset
    // work starts.
    const bool reset = gui.Button(resetRect, "Reset", {});
    gui.SetColor(tint);
    if (reset) {
        currentTimestamp = startTimestamp;
        simulation->promoSystem->Reset();
        // Run after the promotion system's reset, so the simulation is set up from the state that
        // the reset leaves.
        simulation->Initialize(*simulation->promoSystem);
    }

    selectedEvent =
        popup.Draw(eventsRect, simulation->KnownEvents, "DropDown", "DropDownBackground", "DropDownItem");
    if (gui.Button(postRect, "Post", {})) {
        const auto& known = simulation->KnownEvents;
        // An index that is negative or past the end of the known events posts nothing.
        if (selectedEvent >= 0 && static_cast<std::size_t>(selectedEvent) < known.size())
            PromoEventDispatcher::PublishPromoEvent(known[static_cast<std::size_t>(selectedEvent)]);
    }

    for (std::size_t i = 0; i < legendRects.size(); ++i)
        gui.Box(legendRects[i], Legend[i].text, Legend[i].style);
}

void DebugNodeView::ProcessMouseEvents(Platform::Gui::IImmediateGui& gui) {
    if (gui.TouchCount() == 0) return;
    const Platform::Gui::Touch touch = gui.GetTouch(0);
    if (touch.phase == Platform::Gui::TouchPhase::Moved &&
        gui.CurrentEvent().type != Platform::Gui::GuiEventType::Used) {
        // The offset adds up the movement of the first touch and persists between passes, so the
        // canvas stays where it was dragged.
        offset.x += touch.deltaPosition.x;
        offset.y += touch.deltaPosition.y;
    }
    // A new touch outside the panel area takes the keyboard focus away from a date field being
    // edited.
    if (touch.phase == Platform::Gui::TouchPhase::Began) gui.ClearKeyboardFocus();
}

}  // namespace Orvex::PromoSystem
