#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Vector.h"
#include "promo/engine/simulation/SimulationLink.h"
#include "promo/engine/simulation/SimulationNode.h"

namespace Platform::Gui {
class IImmediateGui;
}

namespace Orvex::PromoSystem {

// The data of the promotion simulation view: the offers to simulate (as
// authored), one node per offer, the links between their triggers and the
// event names they publish or await. Nodes are added, never removed; links
// are rebuilt by Refresh. Main thread only.
class SimulationSystem {
public:
    static constexpr float NodeX = 500, NodeY = 500, NodeWidth = 200, NodeHeight = 100;

    SimulationSystem() = default;
    SimulationSystem(const SimulationSystem&) = delete;
    SimulationSystem& operator=(const SimulationSystem&) = delete;

    // Keeps the system (borrowed: the running one lives for the process),
    // loads the listed offers into it (restored from storage or created) and
    // adds a node for every listed config that has none yet (nodes match
    // offers by position).
    void Initialize(PromoSystem& systemInstance);
    // Lists every node's trigger configs again, rebuilds the links over
    // every ordered pair of nodes (a node with itself included) and gathers
    // the known events.
    void Refresh();
    void CheckLinkedTriggers(SimulationNode& source, SimulationNode& target);
    // Adds the node's follow-up and awaited event names not known yet.
    void GatherKnownEvents(const SimulationNode& node);

    // The touch handling of the canvas: only the first touch counts. Began
    // deselects, then selects and drags the first node under the touch (less
    // the offset), else drags the first link under it; Moved moves what is
    // dragged and consumes the event; Ended stops dragging.
    void ProcessEvents(Platform::Gui::IImmediateGui& gui, Platform::Vector2 offset);

    PromoSystem* promoSystem = nullptr;
    std::vector<std::string> KnownEvents;
    std::vector<std::shared_ptr<OfferConfig>> offers;
    std::vector<std::unique_ptr<SimulationNode>> nodes;
    std::vector<std::unique_ptr<SimulationLink>> linkedTriggers;
    SimulationNode* selectedNode = nullptr;
    Drawable* draggingDrawable = nullptr;
};

}  // namespace Orvex::PromoSystem
