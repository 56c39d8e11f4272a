#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/events/TypedEventDispatcher.h"
#include "simulation/rules/AGameEvent.h"

namespace Events::Game {

// A match's queue of frame-stamped game events. The simulation queues events
// inside the fixed step and never calls views, sounds or services itself;
// once per rendered frame the match driver delivers the events the
// simulation has reached (OnUpdate) and drops them at the end of the frame
// (OnLateUpdate). A rollback cancels the queued events of the frames it
// simulates again.
//
// The match driver owns the queue and keeps it as long as the match; the
// state history and the controllers borrow it. Main thread only: queuing in
// the fixed step and in window handlers, delivery in the per-frame update.
// Subscribers run during OnUpdate, outside the step that raised the event; a
// subscriber that throws is logged and the others still run.
class KRNGameEventDispatcher {
public:
    using EventPointer = std::shared_ptr<AGameEvent>;

    KRNGameEventDispatcher() = default;
    KRNGameEventDispatcher(const KRNGameEventDispatcher&) = delete;
    KRNGameEventDispatcher& operator=(const KRNGameEventDispatcher&) = delete;

    // The typed bus the events are delivered on, created on first use.
    [[nodiscard]] Orvex::Core::TypedEventDispatcher& Dispatcher();

    // Appends the event to the queue. An event object may be queued more than
    // once; each entry is delivered. A null event throws
    // Platform::NullReferenceException.
    void Enqueue(EventPointer event);

    // Subscriptions by the event's exact type: a subscriber of a base type
    // (ConsumableUsed) is not called for its kinds. The subscriber object
    // removes itself with RemoveSubscriber before it goes.
    template <class T, class F>
    requires std::invocable<F&, const T&>
    void AddSubscriber(F callback, Orvex::Core::Subscriber subscriber) {
        Dispatcher().AddSubscriber<T>(std::move(callback), subscriber);
    }
    template <class T>
    void RemoveSubscriber(Orvex::Core::Subscriber subscriber) {
        Dispatcher().RemoveSubscriber<T>(subscriber);
    }
    // Delivers at once, keyed by the event's run-time type.
    template <class T>
    void Publish(const T& event) {
        Dispatcher().Publish(event);
    }

    // Delivery: every queued event with KeyFrame <= keyFrame, in queue order.
    // Events queued by subscribers during the pass are visited too. Delivered
    // events stay queued until OnLateUpdate.
    void OnUpdate(std::int32_t keyFrame);
    // Drops every event with KeyFrame <= the frame of the last delivery, also
    // one queued after that delivery (which is then never delivered).
    void OnLateUpdate();
    // Removes the trailing run of events stamped later than lowestFrameKey:
    // from the end back to the last event stamped lowestFrameKey or earlier,
    // which stays with everything before it.
    void CancelGameEvents(std::int32_t lowestFrameKey);

    [[nodiscard]] const std::vector<EventPointer>& QueuedEvents() const noexcept { return gameEvents; }
    // The frame passed to the last OnUpdate; 0 before the first.
    [[nodiscard]] std::int32_t LastDeliveredKeyFrame() const noexcept { return lastKeyFrame; }

private:
    std::unique_ptr<Orvex::Core::TypedEventDispatcher> LazyDispatcher;
    std::vector<EventPointer> gameEvents;
    std::int32_t lastKeyFrame = 0;
};

}  // namespace Events::Game
