/*
 * Keeps events in queue order and delivers them by frame stamp. OnUpdate publishes what is due and
 * remembers the frame; OnLateUpdate erases up to that frame. The two belong together: without the
 * erase, the next OnUpdate would deliver the same events again.
 */
#include "simulation/rules/KRNGameEventDispatcher.h"

#include <algorithm>

#include "platform/util/Exceptions.h"

namespace Events::Game {

Orvex::Core::TypedEventDispatcher& KRNGameEventDispatcher::Dispatcher() {
    if (LazyDispatcher == nullptr) LazyDispatcher = std::make_unique<Orvex::Core::TypedEventDispatcher>();
    return *LazyDispatcher;
}

void KRNGameEventDispatcher::Enqueue(EventPointer event) {
    if (event == nullptr) throw Platform::NullReferenceException();
    gameEvents.push_back(std::move(event));
}

void KRNGameEventDispatcher::OnUpdate(std::int32_t keyFrame) {
    lastKeyFrame = keyFrame;
    // The length is read again at every step: subscribers may queue events.
    for (std::size_t i = 0; i < gameEvents.size(); ++i) {
        if (gameEvents[i]->KeyFrame > keyFrame) continue;
        // A copy: a subscriber that queues may move the list's storage.
        const EventPointer event = gameEvents[i];
        Dispatcher().Publish(*event);
    }
}

void KRNGameEventDispatcher::OnLateUpdate() {
    std::erase_if(gameEvents, [this](const EventPointer& event) { return event->KeyFrame <= lastKeyFrame; });
}

void KRNGameEventDispatcher::CancelGameEvents(std::int32_t lowestFrameKey) {
    if (gameEvents.empty() || gameEvents.back()->KeyFrame <= lowestFrameKey) return;
    // Starts at the last but one, as the last is known to be later. Stamps 3, 5, 4, 7, 8 with
    // limit 4 leave 3, 5, 4: the search stops at the 4 and never looks at the 5.
    for (std::size_t i = gameEvents.size() - 1; i-- > 0;) {
        if (gameEvents[i]->KeyFrame <= lowestFrameKey) {
            gameEvents.erase(gameEvents.begin() + static_cast<std::ptrdiff_t>(i) + 1, gameEvents.end());
            return;
        }
    }
    gameEvents.clear();
}

}  // namespace Events::Game
