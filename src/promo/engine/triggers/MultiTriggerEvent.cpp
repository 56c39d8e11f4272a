/*
 * Waits for one or all of a list of named events, then calls the owner's callback with the name of
 * the event that completed the wait. Enabling subscribes to the dispatcher, whose calls pass
 * through OnEvent to EventReceived; disabling or destruction unsubscribes. The flags in Events
 * carry progress between calls and start over after each activation.
 */
#include "promo/engine/triggers/MultiTriggerEvent.h"

#include <algorithm>
#include <any>
#include <utility>

#include "promo/engine/PromoEventDispatcher.h"

namespace Orvex::PromoSystem {

MultiTriggerEvent::MultiTriggerEvent() = default;

MultiTriggerEvent::MultiTriggerEvent(const MultiTriggerEventInfo& sourceConfig, EventCallback callback)
    : Config(sourceConfig), Callback(std::move(callback)) {
    Events.reserve(Config.EventsNames.size());
    for (const std::string& name : Config.EventsNames) Events.push_back(TriggerEventInfo{name, false});
}

MultiTriggerEvent::~MultiTriggerEvent() { Unsubscribe(); }

void MultiTriggerEvent::SetEnabled(bool value) {
    if (Enabled == value) return;
    Enabled = value;
    RegisterForEvents();
}

void MultiTriggerEvent::RegisterForEvents() {
    if (!Enabled) {
        Unsubscribe();
        return;
    }
    // Subscribers hold a weak reference to this cell, not to the object, so a call arriving after
    // Unsubscribe has reset it does nothing.
    if (!self_) self_ = std::make_shared<MultiTriggerEvent*>(this);
    std::weak_ptr<MultiTriggerEvent*> weak = self_;
    for (const TriggerEventInfo& event : Events) {
        PromoEventDispatcher::Instance().AddSubscriber(
            event.EventName,
            [weak](const std::string& eventName, const std::any&) {
                if (auto self = weak.lock()) (*self)->OnEvent(eventName);
            },
            this);
    }
}

void MultiTriggerEvent::Unsubscribe() {
    // The cell also marks that a subscription was made, so a repeated call, or the destructor of
    // an event never enabled, leaves the dispatcher alone.
    if (!self_) return;
    self_.reset();
    PromoEventDispatcher::Instance().RemoveSubscriber(this);
}

void MultiTriggerEvent::OnEvent(const std::string& eventName) {
    if (!Enabled) return;
    // Every entry with this name is marked, since EventReceived marks a single index; otherwise a
    // list of A, A could never be complete.
    for (std::size_t i = 0; i < Events.size(); ++i) {
        if (Events[i].EventName == eventName) Events[i].WasTriggered = true;
    }
    const auto first = std::find_if(Events.begin(), Events.end(), [&](const TriggerEventInfo& event) {
        return event.EventName == eventName;
    });
    if (first != Events.end()) EventReceived(static_cast<std::size_t>(first - Events.begin()));
}

void MultiTriggerEvent::EventReceived(std::size_t index) {
    if (index >= Events.size()) return;
    Events[index].WasTriggered = true;
    // With A and B both required, A sets its flag and stops here; B then completes the set and the
    // callback gets "B".
    if (!CheckForActivation() || !Callback) return;
    // The flags are cleared before the callback runs: the owner may store its
    // state from inside it, and an awaited event it publishes counts for the
    // next cycle.
    const std::string eventName = Events[index].EventName;
    ResetTriggerEvents();
    // The local copy keeps the running function alive if the callback replaces Callback through
    // SetConfigAfterLoad.
    EventCallback callback = Callback;
    callback(eventName);
}

bool MultiTriggerEvent::CheckForActivation() const {
    if (Config.ActivateOnFirstEvent) return true;
    return std::all_of(Events.begin(), Events.end(),
                       [](const TriggerEventInfo& event) { return event.WasTriggered; });
}

void MultiTriggerEvent::ResetTriggerEvents() {
    for (TriggerEventInfo& event : Events) event.WasTriggered = false;
}

void MultiTriggerEvent::SetConfigAfterLoad(EventCallback delegateMethod) {
    Callback = std::move(delegateMethod);
    // Registers directly because SetEnabled(true) returns early when Enabled is already true.
    RegisterForEvents();
}

}  // namespace Orvex::PromoSystem
