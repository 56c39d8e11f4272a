/*
 * Guards one deque with a mutex, so adding and draining may overlap.
 */
#include "accounts/services/CallbackEvents.h"

#include <utility>

namespace Vox_ServicesUtils {

void CallbackEvents::AddEvent(std::function<void()> evt) {
    if (!evt) return;
    std::lock_guard lock(thisLock);
    eventsQueue.push_back(std::move(evt));
}

void CallbackEvents::TryInvokeEvents() {
    for (;;) {
        std::function<void()> next;
        {
            std::lock_guard lock(thisLock);
            if (eventsQueue.empty()) return;
            // Moved out before the pop destroys the slot, and run unlocked because std::mutex is
            // not recursive.
            next = std::move(eventsQueue.front());
            eventsQueue.pop_front();
        }
        next();
    }
}

}  // namespace Vox_ServicesUtils
