#pragma once

#include <any>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"

namespace Orvex::PromoSystem {

// The promotion event bus: named promotion events (game events, trigger
// follow-up events, action and dismissal events) and a start-up queue that
// holds game events back until the campaigns have loaded.
//
// Contract:
// - Main thread only. The bus itself is the core's string-keyed dispatcher:
//   one callback per (event name, owner), subscribing again replaces it;
//   subscribers run synchronously on the publishing thread and may subscribe
//   and unsubscribe from inside a delivery (a subscription added during a
//   delivery is not called by it). A failing subscriber is logged and the
//   others still run. The argument is always empty.
// - Queuing is on from start-up and after each CleanUp until
//   PublishQueuedEvents. Only the promotion manager's publish consults it
//   (AddEventToQueue); the engine's own events go to PublishPromoEvent.
// - Every publication first runs the enabled-switch refresh the promotion
//   system installs (every offer re-evaluates its enabled switch).
// - Publications nest (a subscriber's follow-up events publish from inside a
//   delivery). Nesting deeper than MaxPublishDepth means content that
//   triggers itself in a loop: the event is dropped with an error log
//   instead of exhausting the stack.
class PromoEventDispatcher {
public:
    using Bus = Core::EventDispatcher<std::string, const std::any&>;
    using Callback = Bus::Callback;

    static constexpr int MaxPublishDepth = 32;

    PromoEventDispatcher() = delete;

    // The bus. Created on first use and never destroyed.
    [[nodiscard]] static Bus& Instance();

    // While queuing: appends the event and returns true; otherwise false.
    static bool AddEventToQueue(const std::string& eventName);
    [[nodiscard]] static bool IsQueuing();

    // Publishes every queued event in arrival order (also those queued by a
    // subscriber meanwhile), then stops queuing.
    static void PublishQueuedEvents();

    // Refreshes the enabled switches, then delivers the name to its subscribers.
    static void PublishPromoEvent(const std::string& eventName);
    // PublishPromoEvent for each name, in order.
    static void PublishPromoEvents(const std::vector<std::string>& eventNames);

    // Removes every subscriber, empties the queue and starts queuing again.
    static void CleanUp();

    // The refresh run before every publication (PromoSystem.UpdateIsEnabled);
    // an empty function runs nothing. The promotion system installs it.
    static void SetEnabledSwitchRefresh(std::function<void()> refresh);
};

}  // namespace Orvex::PromoSystem
