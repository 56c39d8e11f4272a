/*
 * Mirrors one offer as a box with a row per trigger. It keeps two lists: the configurations, which
 * set the box height and the link anchors, and the live triggers, which supply the row texts. The
 * configurations are listed at construction and whenever UpdateTriggerConfigs runs, while the live
 * triggers are taken afresh in Draw from the offer looked up by name. Both lists skip absent
 * triggers and use the same order.
 */
#include "promo/engine/simulation/SimulationNode.h"

#include <algorithm>
#include <string>

#include "platform/imgui/ImmediateGui.h"
#include "platform/log/Log.h"
#include "promo/engine/Offer.h"
#include "promo/engine/OfferConfig.h"
#include "promo/engine/PromoSystem.h"
#include "promo/engine/triggers/TriggerOnEvent.h"

namespace Orvex::PromoSystem {

namespace {

constexpr const char* RowStyle = "NodeRow";

std::string StateStyle(const Offer* offer) {
    // The null test must come first, since the flag is read through the pointer. Interruption
    // outranks the state: an Active offer that is interrupted gets style 1, not 2.
    if (offer == nullptr || offer->IsInterrupted) return "flow node 1";
    switch (offer->OfferState) {
        case OfferState::NotStarted:
            return "flow node 0";
        case OfferState::WaitStartTrigger:
            return "flow node 4";
        case OfferState::Active:
            return "flow node 2";
        case OfferState::WaitWakeUpTrigger:
            return "flow node 5";
        case OfferState::Killed:
            return "flow node 6";
    }
    // A state value not listed above falls back to the style of an offer that has not started.
    return "flow node 0";
}

std::string RowText(const Trigger& trigger) {
    const std::string name = trigger.GetConfig() ? trigger.GetConfig()->name : std::string();
    // The type decides the row: an event trigger shows its counters, for example "x (evtCount: 2 |
    // activations: 1 )", and every other kind shows its next activation time.
    if (const auto* onEvent = dynamic_cast<const TriggerOnEvent*>(&trigger)) {
        return name + " (evtCount: " + std::to_string(onEvent->Count) +
               " | activations: " + std::to_string(onEvent->NumActivations) + " )";
    }
    return name + " (time: " + std::to_string(trigger.TimeOfNextActivation()) + " )";
}

}  // namespace

SimulationNode::SimulationNode(Platform::Rect rect, std::shared_ptr<OfferConfig> offerRef)
    : offerRef(std::move(offerRef)), rect(rect) {
    // The parameter of the same name has been moved from by now; the method reads the member,
    // which holds the configuration.
    UpdateTriggerConfigs();
}

void SimulationNode::UpdateTriggerConfigs() {
    TriggerConfigs.clear();
    if (offerRef) {
        for (const std::shared_ptr<TriggerConfig>* config :
             {&offerRef->startTriggerConfig, &offerRef->badgeEndTriggerConfig, &offerRef->wakeUpTriggerConfig,
              &offerRef->interruptTriggerConfig, &offerRef->resumeTriggerConfig,
              &offerRef->popupTriggerConfig, &offerRef->resetTriggerConfig, &offerRef->killTriggerConfig}) {
            // Null entries are left out here, so code walking TriggerConfigs can dereference each
            // element without a test.
            if (*config) TriggerConfigs.push_back(*config);
        }
    }
    // These are raw pointers owned by an offer, so they are dropped here and listed again by the
    // next Draw that finds the offer.
    Triggers.clear();
}

void SimulationNode::UpdateTriggers(const Offer& offer) {
    Triggers.clear();
    for (const std::unique_ptr<Trigger>* trigger :
         {&offer.StartTrigger, &offer.BadgeEndTrigger, &offer.WakeUpTrigger, &offer.InterruptTrigger,
          &offer.ResumeTrigger, &offer.PopupTrigger, &offer.ResetTrigger, &offer.KillTrigger}) {
        if (*trigger) Triggers.push_back(trigger->get());
    }
}

void SimulationNode::Draw(Platform::Vector2 windowOffset, const PromoSystem& promoSystem) {
    const Offer* offer = offerRef ? promoSystem.GetOffer(offerRef->offerName) : nullptr;
    // The live triggers are listed from the offer found now: a list kept from
    // an earlier draw may belong to triggers the offer has rebuilt since.
    if (offer != nullptr) {
        UpdateTriggers(*offer);
    } else {
        Triggers.clear();
    }
    nodeStyle = StateStyle(offer);
    // The suffix goes on a local copy, so nodeStyle keeps the plain state style whether or not the
    // node is selected.
    const std::string style = IsSelected ? nodeStyle + " on" : nodeStyle;

    Platform::Gui::IImmediateGui& gui = Platform::Gui::ImmediateGui::Current();
    // The height is computed from the configurations, so it does not depend on the offer being
    // found: three of them give 30 * 3 + 30 + 5 = 125.
    const Platform::Rect box{
        rect.x + windowOffset.x, rect.y + windowOffset.y, rect.width,
        triggerHeight * static_cast<float>(TriggerConfigs.size()) + topMargin + botMargin};
    gui.Box(box, offerRef ? offerRef->offerName : std::string(), style);
    for (std::size_t i = 0; i < Triggers.size(); ++i) {
        const Platform::Rect row{box.x + leftMargin,
                                 box.y + topMargin + triggerHeight * static_cast<float>(i),
                                 box.width - leftMargin - rightMargin, triggerHeight};
        gui.Label(row, RowText(*Triggers[i]), RowStyle);
    }
}

Platform::Vector2 SimulationNode::TriggerPosition(const TriggerConfig* config, bool isSource) const {
    // Matching is by address, so the caller must pass the very object the node holds; an equal
    // copy is not found.
    auto it =
        std::find_if(TriggerConfigs.begin(), TriggerConfigs.end(),
                     [config](const std::shared_ptr<TriggerConfig>& held) { return held.get() == config; });
    if (it == TriggerConfigs.end()) {
        Platform::Log::Error("Trigger not found");
        return {};
    }
    // The result is in canvas coordinates, without the window offset. For a node at (500, 500),
    // 200 wide, index 1 has its middle at 500 + 30 + 30 + 15 = 575, giving (690, 575) as source
    // and (510, 575) as target.
    const float index = static_cast<float>(it - TriggerConfigs.begin());
    const float left = rect.x + leftMargin;
    const float right = rect.x + rect.width - rightMargin;
    const float middle = rect.y + topMargin + triggerHeight * index + triggerHeight / 2;
    return isSource ? Platform::Vector2{right - 5, middle} : Platform::Vector2{left + 5, middle};
}

void SimulationNode::AddOffset(Platform::Vector2 offset) {
    rect.x += offset.x;
    rect.y += offset.y;
}

bool SimulationNode::OverlapsPosition(Platform::Vector2 position) const {
    return Platform::Gui::Contains(rect, position);
}

}  // namespace Orvex::PromoSystem
