#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace Vox_ServicesUtils {

// A first-in first-out queue of actions that native libraries fill from
// their own threads and the main thread drains once per frame.
//
// AddEvent may be called from any thread, including from inside an action
// that the drain is running: the lock is held only to enqueue or to take
// the next action, never while an action runs.
class CallbackEvents {
public:
    CallbackEvents() = default;
    CallbackEvents(const CallbackEvents&) = delete;
    CallbackEvents& operator=(const CallbackEvents&) = delete;

    // Queues `evt` (an empty function is ignored). Any thread.
    void AddEvent(std::function<void()> evt);
    // Runs the queued actions one after the other in arrival order until the
    // queue is empty; an action queued while the drain runs is run by the
    // same drain. An action that throws ends the drain: the error leaves
    // this call and the actions still queued run on the next call. Main
    // thread.
    void TryInvokeEvents();

private:
    std::mutex thisLock;
    std::deque<std::function<void()>> eventsQueue;
};

}  // namespace Vox_ServicesUtils
