#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Vector.h"
#include "platform/imgui/GuiBehaviour.h"
#include "platform/ui/Canvas.h"
#include "promo/engine/simulation/GUIPopup.h"
#include "promo/engine/simulation/SimulationSystem.h"

namespace Platform::Gui {
class IImmediateGui;
}

namespace Orvex::PromoSystem {

// The developer's promotion simulation view: a full-screen canvas of the
// simulated offers' nodes and trigger links under a control panel that
// drives the running promotion system's clock (two date fields, a slider
// between them and the current date), resets the system, posts promotion
// events by hand and shows the legend of state styles. Nothing in the game
// creates it; a developer places it in a scene with a simulation asset.
//
// Dates are shown as local date-times "MM/dd/yyyy HH:mm:ss" (the timestamp
// read as universal time and moved to the device's time zone) and read back
// the same way; text that does not read gives EarliestTimestamp. The slider
// works in single precision, so the current time moves in steps of 128 s
// at present-day values. The clock it feeds never runs back: moving the
// slider back has an effect only after "Reset".
class DebugNodeView final : public Platform::Gui::GuiBehaviour {
public:
    static constexpr float horizontalPadding = 10, verticalPadding = 10, panelHeight = 100;
    static constexpr float LegendWidth = 110, LegendHeight = 22, LegendX = 20, LegendTop = 120,
                           LegendStep = 24;
    // 0001-01-01 00:00:00, the earliest representable date.
    static constexpr std::int64_t EarliestTimestamp = -62135596800;

    // Lays out the view; a zero start becomes the device's promotion-clock
    // time (the current time too), a zero end two calendar months after it;
    // then initialises the simulation with the running system and refreshes it.
    void Start() override;
    // Enabled again after it started: the layout and a refresh.
    void OnEnable() override;
    void OnGUI() override;

    void ComputeLayout();
    void Refresh();

    [[nodiscard]] static std::string FormatLocalDate(std::int64_t timestamp);
    [[nodiscard]] static std::int64_t ParseLocalDate(const std::string& text);

    // The simulation asset (shared with whoever authored it) and the skin.
    std::shared_ptr<SimulationSystem> simulation;
    std::optional<std::string> skin;

    std::int64_t startTimestamp = 0;
    std::int64_t endTimestamp = 0;
    std::int64_t currentTimestamp = 0;
    GUIPopup popup;
    std::int32_t selectedEvent = 0;
    Platform::Vector2 offset;

    Platform::Rect windowRect, panelRect, startDateRect, sliderRect, endDateRect, currentDateRect, resetRect,
        eventsRect, postRect;
    std::array<Platform::Rect, 6> legendRects{};

private:
    void DrawPanel(Platform::Gui::IImmediateGui& gui);
    void ProcessMouseEvents(Platform::Gui::IImmediateGui& gui);

    bool started_ = false;
};

}  // namespace Orvex::PromoSystem
