/*
 * Delivers named promotion events to the bus's subscribers and holds early ones back. While
 * queuing is on, AddEventToQueue collects names; PublishQueuedEvents drains them through
 * PublishPromoEvent, which runs the installed refresh and then the bus. CleanUp returns bus and
 * queue to their starting state but keeps the refresh. All of it shares one DispatcherState
 * without a lock.
 */
#include "promo/engine/PromoEventDispatcher.h"

#include <deque>
#include <new>
#include <utility>

#include "platform/log/Log.h"

namespace Orvex::PromoSystem {

namespace {

struct DispatcherState {
    bool addEventsToQueue = true;
    std::deque<std::string> eventQueue;
    std::function<void()> enabledSwitchRefresh;
    // Publications now on the stack, not a total. CleanUp leaves it alone because the running ones
    // still count it down.
    int publishDepth = 0;
    // Grows with every CleanUp, so a drain interrupted by one leaves queuing on.
    std::size_t cleanUpCount = 0;
};

DispatcherState& State() {
    static DispatcherState state;
    return state;
}

}  // namespace

PromoEventDispatcher::Bus& PromoEventDispatcher::Instance() {
    // In static storage and never destroyed, so that objects torn down at exit
    // can still unsubscribe.
    alignas(Bus) static unsigned char storage[sizeof(Bus)];
    static Bus* const bus = new (storage) Bus();
    return *bus;
}

bool PromoEventDispatcher::AddEventToQueue(const std::string& eventName) {
    DispatcherState& state = State();
    if (!state.addEventsToQueue) return false;
    state.eventQueue.push_back(eventName);
    return true;
}

bool PromoEventDispatcher::IsQueuing() { return State().addEventsToQueue; }

void PromoEventDispatcher::PublishQueuedEvents() {
    DispatcherState& state = State();
    const std::size_t cleanUps = state.cleanUpCount;
    // Queuing stays on during the drain, so an event a subscriber publishes through
    // PromoManager::Publish joins the back: with A and B queued and A's subscriber publishing C,
    // the order is A, B, C.
    while (!state.eventQueue.empty()) {
        std::string eventName = std::move(state.eventQueue.front());
        state.eventQueue.pop_front();
        PublishPromoEvent(eventName);
        if (state.cleanUpCount != cleanUps) return;
    }
    state.addEventsToQueue = false;
}

void PromoEventDispatcher::PublishPromoEvent(const std::string& eventName) {
    DispatcherState& state = State();
    // The 32nd nested publication still runs; the 33rd finds a depth of 32 and is dropped.
    if (state.publishDepth >= MaxPublishDepth) {
        Platform::Log::Error("PromoEventDispatcher: event " + eventName +
                             " dropped: publications nested deeper than " + std::to_string(MaxPublishDepth));
        return;
    }
    ++state.publishDepth;
    // Counts down on every way out, an exception included.
    struct DepthGuard {
        int& depth;
        ~DepthGuard() { --depth; }
    } guard{state.publishDepth};
    if (state.enabledSwitchRefresh) {
        try {
            // Runs a copy, so a refresh that installs another one does not destroy the function
            // being executed. A throwing refresh is logged and the event still goes out.
            std::function<void()> refresh = state.enabledSwitchRefresh;
            refresh();
        } catch (...) {
            Platform::Log::Exception(std::current_exception());
        }
    }
    Instance().Publish(eventName, std::any());
}

void PromoEventDispatcher::PublishPromoEvents(const std::vector<std::string>& eventNames) {
    // A copy: a subscriber may rewrite the list (a trigger config's follow-up
    // events are rewritten by their data access).
    const std::vector<std::string> names = eventNames;
    for (const std::string& name : names) PublishPromoEvent(name);
}

void PromoEventDispatcher::CleanUp() {
    DispatcherState& state = State();
    Instance().RemoveAllSubscribers();
    state.eventQueue.clear();
    state.addEventsToQueue = true;
    ++state.cleanUpCount;
}

void PromoEventDispatcher::SetEnabledSwitchRefresh(std::function<void()> refresh) {
    State().enabledSwitchRefresh = std::move(refresh);
}

}  // namespace Orvex::PromoSystem
