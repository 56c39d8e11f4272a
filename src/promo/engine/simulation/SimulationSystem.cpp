/*
 * Builds the node graph from the authored offers and lets touches select and drag its parts.
 * Initialize loads the offers and creates the nodes, then Refresh derives the links and event
 * names from the nodes' trigger configurations. ProcessEvents works on the same nodes and links
 * through raw pointers, so whatever destroys a link must first release a drag that points to it.
 */
#include "promo/engine/simulation/SimulationSystem.h"

#include <algorithm>

#include "platform/imgui/ImmediateGui.h"
#include "promo/engine/OfferConfig.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/triggers/TriggerOnEvent.h"

namespace Orvex::PromoSystem {

void SimulationSystem::Initialize(PromoSystem& systemInstance) {
    promoSystem = &systemInstance;
    systemInstance.LoadStateWithConfiguration(offers);
    // Starting at the node count makes a repeated call add only the missing tail: with three nodes
    // and five offers, indexes 3 and 4 are added. Existing nodes keep their dragged positions.
    for (std::size_t i = nodes.size(); i < offers.size(); ++i) {
        nodes.push_back(
            std::make_unique<SimulationNode>(Platform::Rect{NodeX, NodeY, NodeWidth, NodeHeight}, offers[i]));
    }
}

void SimulationSystem::Refresh() {
    // The configurations must be listed first, because both the links and the known events are
    // read from them.
    for (const auto& node : nodes) node->UpdateTriggerConfigs();
    // Clearing the links destroys them, so a drag on a link has to end before that. A dragged node
    // survives and keeps its drag.
    const bool draggingLink =
        std::any_of(linkedTriggers.begin(), linkedTriggers.end(),
                    [this](const auto& link) { return link.get() == draggingDrawable; });
    if (draggingLink) draggingDrawable = nullptr;
    linkedTriggers.clear();
    for (const auto& source : nodes)
        for (const auto& target : nodes) CheckLinkedTriggers(*source, *target);
    for (const auto& node : nodes) GatherKnownEvents(*node);
}

void SimulationSystem::CheckLinkedTriggers(SimulationNode& source, SimulationNode& target) {
    for (const std::shared_ptr<TriggerConfig>& published : source.TriggerConfigs) {
        for (const std::shared_ptr<TriggerConfig>& candidate : target.TriggerConfigs) {
            auto awaiting = std::dynamic_pointer_cast<TriggerOnEventConfig>(candidate);
            if (!awaiting) continue;
            std::vector<TriggerEventInfo> matches;
            // Published "a", "b" against awaited "b", "c" gives one match, "b". A name repeated in
            // either list matches once per pair.
            for (const std::string& name : published->onActivateEvents)
                for (const std::string& awaited : awaiting->activationEventConfig.EventsNames)
                    if (name == awaited) matches.push_back(TriggerEventInfo{name, false});
            if (!matches.empty())
                linkedTriggers.push_back(std::make_unique<SimulationLink>(source, published, target, awaiting,
                                                                          std::move(matches)));
        }
    }
}

void SimulationSystem::GatherKnownEvents(const SimulationNode& node) {
    auto add = [this](const std::string& name) {
        // A linear search keeps names unique in the order first seen. Names are only appended, so
        // an index into the list keeps its meaning across refreshes.
        if (std::find(KnownEvents.begin(), KnownEvents.end(), name) == KnownEvents.end())
            KnownEvents.push_back(name);
    };
    for (const std::shared_ptr<TriggerConfig>& config : node.TriggerConfigs) {
        for (const std::string& name : config->onActivateEvents) add(name);
        if (const auto* onEvent = dynamic_cast<const TriggerOnEventConfig*>(config.get()))
            for (const std::string& name : onEvent->activationEventConfig.EventsNames) add(name);
    }
}

void SimulationSystem::ProcessEvents(Platform::Gui::IImmediateGui& gui, Platform::Vector2 offset) {
    if (gui.TouchCount() == 0) return;
    const Platform::Gui::Touch touch = gui.GetTouch(0);
    switch (touch.phase) {
        case Platform::Gui::TouchPhase::Began: {
            if (selectedNode != nullptr) {
                selectedNode->IsSelected = false;
                selectedNode = nullptr;
            }
            // Nodes and links store positions without the window offset, so it is taken off the
            // touch: (620, 560) with offset (100, 40) becomes (520, 520), inside a node still at
            // its initial place.
            const Platform::Vector2 position{touch.position.x - offset.x, touch.position.y - offset.y};
            for (const auto& node : nodes) {
                if (node->OverlapsPosition(position)) {
                    selectedNode = node.get();
                    node->IsSelected = true;
                    draggingDrawable = node.get();
                    // Returning at the first hit lets the earliest node in the list win where
                    // several overlap, and puts nodes before links.
                    return;
                }
            }
            for (const auto& link : linkedTriggers) {
                if (link->OverlapsPosition(position)) {
                    draggingDrawable = link.get();
                    return;
                }
            }
            break;
        }
        case Platform::Gui::TouchPhase::Moved:
            if (draggingDrawable != nullptr) {
                // The movement is a difference between positions, so no window offset is
                // subtracted here.
                draggingDrawable->AddOffset(touch.deltaPosition);
                gui.CurrentEvent().Use();
            }
            break;
        case Platform::Gui::TouchPhase::Ended:
            draggingDrawable = nullptr;
            break;
        case Platform::Gui::TouchPhase::Stationary:
        case Platform::Gui::TouchPhase::Canceled:
            break;
    }
}

}  // namespace Orvex::PromoSystem
