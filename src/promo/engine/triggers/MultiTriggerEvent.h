#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orvex::PromoSystem {

// The promotion events a watcher waits for, and whether the first of them suffices.
struct MultiTriggerEventInfo {
    std::vector<std::string> EventsNames;
    bool ActivateOnFirstEvent = false;

    friend bool operator==(const MultiTriggerEventInfo&, const MultiTriggerEventInfo&) = default;
};

// One awaited event and whether it arrived in the current cycle.
struct TriggerEventInfo {
    std::string EventName;
    bool WasTriggered = false;

    friend bool operator==(const TriggerEventInfo&, const TriggerEventInfo&) = default;
};

// Watches a set of promotion events on the promotion bus. It completes when
// the first awaited event arrives (ActivateOnFirstEvent) or once every
// awaited name arrived, in any order, a repeated arrival counting once; it
// then clears the flags and calls Callback with the name that completed it.
// A name listed twice is one awaited event.
//
// Main thread only. It subscribes with itself as owner while Enabled, so it
// keeps its address (its trigger owns it) and unsubscribes when destroyed;
// a delivery already under way when it is disabled or destroyed does not
// reach it.
class MultiTriggerEvent {
public:
    using EventCallback = std::function<void(const std::string& eventName)>;

    MultiTriggerEvent();
    MultiTriggerEvent(const MultiTriggerEventInfo& sourceConfig, EventCallback callback);
    ~MultiTriggerEvent();
    MultiTriggerEvent(const MultiTriggerEvent&) = delete;
    MultiTriggerEvent& operator=(const MultiTriggerEvent&) = delete;

    // Subscribes or unsubscribes; nothing when the value is unchanged.
    void SetEnabled(bool value);
    // Subscribes each awaited name while Enabled, removes the subscriptions otherwise.
    void RegisterForEvents();
    // Marks the event at `index` as arrived and completes the watcher when
    // CheckForActivation holds and a callback is set. An index out of range
    // is ignored.
    void EventReceived(std::size_t index);
    // True when ActivateOnFirstEvent is set or every awaited event arrived
    // (an empty list counts as complete).
    [[nodiscard]] bool CheckForActivation() const;
    void ResetTriggerEvents();
    // After a load: the callback again and the subscriptions of the stored
    // Enabled state. The stored names and flags are kept.
    void SetConfigAfterLoad(EventCallback delegateMethod);

    // Stored state.
    MultiTriggerEventInfo Config;
    std::vector<TriggerEventInfo> Events;
    bool Enabled = false;
    // Not stored.
    EventCallback Callback;

private:
    void OnEvent(const std::string& eventName);
    void Unsubscribe();

    // Expires when the watcher goes or unsubscribes; subscriptions hold it weakly.
    std::shared_ptr<MultiTriggerEvent*> self_;
};

}  // namespace Orvex::PromoSystem
