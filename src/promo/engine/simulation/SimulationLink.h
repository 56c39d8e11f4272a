#pragma once

#include <memory>
#include <vector>

#include "promo/engine/simulation/SimulationNode.h"
#include "promo/engine/triggers/MultiTriggerEvent.h"

namespace Orvex::PromoSystem {

class TriggerOnEventConfig;

// A box between two nodes showing which follow-up events of a trigger of the
// start node an event trigger of the end node awaits. The nodes are borrowed
// from the simulation, which keeps them for its whole life.
class SimulationLink final : public Drawable {
public:
    static constexpr float leftMargin = 3, rightMargin = 3, topMargin = 10, botMargin = 3,
                           eventNameHeight = 20;
    static constexpr float Width = 100, Height = 50;

    // The rectangle (Width × Height) is centred between the nodes' positions.
    SimulationLink(SimulationNode& startNode, std::shared_ptr<TriggerConfig> startTrigger,
                   SimulationNode& endNode, std::shared_ptr<TriggerOnEventConfig> endTrigger,
                   std::vector<TriggerEventInfo> matchedEvents);

    // The box moved by `windowOffset` with one read-only text field per
    // matched name; the rows' anchor points are computed, no curve is drawn.
    void Draw(Platform::Vector2 windowOffset);

    void AddOffset(Platform::Vector2 offset) override;
    [[nodiscard]] bool OverlapsPosition(Platform::Vector2 position) const override;

    SimulationNode* StartNode;
    std::shared_ptr<TriggerConfig> StartTrigger;
    SimulationNode* EndNode;
    std::shared_ptr<TriggerOnEventConfig> EndTrigger;
    std::vector<TriggerEventInfo> MatchedEvents;
    Platform::Rect rect;
};

}  // namespace Orvex::PromoSystem
