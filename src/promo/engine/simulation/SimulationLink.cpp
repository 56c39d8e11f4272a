/*
 * Places and draws the box that stands for matching events between two nodes. The constructor
 * takes its position from the nodes once; after that the box moves only through AddOffset, so
 * dragging a node does not carry its links along. Positions are kept in canvas coordinates, and
 * the window offset is added only while drawing.
 */
#include "promo/engine/simulation/SimulationLink.h"

#include <string>

#include "platform/imgui/ImmediateGui.h"
#include "promo/engine/triggers/TriggerOnEvent.h"

namespace Orvex::PromoSystem {

SimulationLink::SimulationLink(SimulationNode& startNode, std::shared_ptr<TriggerConfig> startTrigger,
                               SimulationNode& endNode, std::shared_ptr<TriggerOnEventConfig> endTrigger,
                               std::vector<TriggerEventInfo> matchedEvents)
    : StartNode(&startNode),
      StartTrigger(std::move(startTrigger)),
      EndNode(&endNode),
      EndTrigger(std::move(endTrigger)),
      MatchedEvents(std::move(matchedEvents)) {
    // The midpoint is taken between the nodes' top-left corners, not their centres. Two nodes both
    // at (500, 500) give a link rectangle at (450, 475).
    const float centreX = (startNode.rect.x + endNode.rect.x) / 2;
    const float centreY = (startNode.rect.y + endNode.rect.y) / 2;
    rect = Platform::Rect{centreX - Width / 2, centreY - Height / 2, Width, Height};
}

void SimulationLink::Draw(Platform::Vector2 windowOffset) {
    Platform::Gui::IImmediateGui& gui = Platform::Gui::ImmediateGui::Current();
    // The drawn height follows the number of matches: two names give 20 * 2 + 10 + 3 = 53.
    const Platform::Rect box{
        rect.x + windowOffset.x, rect.y + windowOffset.y, rect.width,
        eventNameHeight * static_cast<float>(MatchedEvents.size()) + topMargin + botMargin};
    gui.Box(box, {}, SimulationNode::DefaultStyle);
    for (std::size_t i = 0; i < MatchedEvents.size(); ++i) {
        const Platform::Rect field{box.x + leftMargin,
                                   box.y + topMargin + eventNameHeight * static_cast<float>(i),
                                   box.width - leftMargin - rightMargin, eventNameHeight};
        (void)gui.TextField(field, MatchedEvents[i].EventName, "NodeRow");
    }
    // The anchors of a connecting curve; no curve is drawn.
    (void)StartNode->TriggerPosition(StartTrigger.get(), true);
    (void)EndNode->TriggerPosition(EndTrigger.get(), false);
}

void SimulationLink::AddOffset(Platform::Vector2 offset) {
    rect.x += offset.x;
    rect.y += offset.y;
}

bool SimulationLink::OverlapsPosition(Platform::Vector2 position) const {
    return Platform::Gui::Contains(rect, position);
}

}  // namespace Orvex::PromoSystem
