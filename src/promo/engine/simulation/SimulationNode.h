#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Vector.h"
#include "platform/ui/Canvas.h"
#include "promo/engine/PromoSystem.h"

namespace Orvex::PromoSystem {

// Something on the simulation canvas the developer can drag.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void AddOffset(Platform::Vector2 offset) = 0;
    [[nodiscard]] virtual bool OverlapsPosition(Platform::Vector2 position) const = 0;
};

// One simulated offer on the canvas: its trigger configurations, the live
// triggers of its offer, and a box drawn in the style of the offer's state.
// Holds its offer configuration; the live triggers are borrowed from the
// offer found by name and listed again at every draw, so they never outlive
// it (a reset of the promotion system rebuilds triggers).
class SimulationNode final : public Drawable {
public:
    static constexpr float leftMargin = 5, rightMargin = 5, topMargin = 30, botMargin = 5, triggerHeight = 30;
    static constexpr const char* DefaultStyle = "flow node 0";

    SimulationNode(Platform::Rect rect, std::shared_ptr<OfferConfig> offerRef);
    SimulationNode(const SimulationNode&) = delete;
    SimulationNode& operator=(const SimulationNode&) = delete;

    // The configuration's trigger configs that are present, in the order
    // start, badge-end, wake-up, interrupt, resume, popup, reset, kill; the
    // live-trigger list is emptied.
    void UpdateTriggerConfigs();
    // The offer's live triggers that are present, in the same order.
    void UpdateTriggers(const Offer& offer);

    // Draws the box moved by `windowOffset`: style by the offer's state
    // ("flow node 1" when the offer is not found or interrupted; " on"
    // appended when selected), titled with the offer name, one row per live
    // trigger.
    void Draw(Platform::Vector2 windowOffset, const PromoSystem& promoSystem);

    // Where a link meets the row of `config`: the row's right edge less 5 on
    // the source side, its left edge plus 5 on the target side, at the row's
    // middle. A config that is not on the node logs "Trigger not found" and
    // gives the origin.
    [[nodiscard]] Platform::Vector2 TriggerPosition(const TriggerConfig* config, bool isSource) const;

    void AddOffset(Platform::Vector2 offset) override;
    [[nodiscard]] bool OverlapsPosition(Platform::Vector2 position) const override;

    std::shared_ptr<OfferConfig> offerRef;
    std::vector<std::shared_ptr<TriggerConfig>> TriggerConfigs;
    std::vector<const Trigger*> Triggers;
    bool IsSelected = false;
    Platform::Rect rect;
    std::string nodeStyle = DefaultStyle;
};

}  // namespace Orvex::PromoSystem
