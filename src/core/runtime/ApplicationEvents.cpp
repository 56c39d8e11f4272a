/*
 * Raises one event source per engine callback, and separately runs a per-frame loop over raw
 * listener pointers. The quitting flag is static: it is set by the subscription made in OnAwake,
 * not by OnApplicationQuitting, and cleared on awake and at engine teardown.
 */
#include "core/runtime/ApplicationEvents.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Core {

std::atomic<bool> ApplicationEvents::isQuitting{false};

namespace {
const bool applicationEventsResetRegistered = [] {
    Platform::Engine::RegisterTeardownHook(&ApplicationEvents::ResetQuittingFlag);
    return true;
}();
}  // namespace

void ApplicationEvents::OnAwake() {
    (void)applicationEventsResetRegistered;
    // Cleared before subscribing, so that a quit reported from then on is not overwritten.
    isQuitting.store(false, std::memory_order_release);
    engineQuitting_ =
        Platform::Engine::Current().OnQuitting([] { isQuitting.store(true, std::memory_order_release); });
}

void ApplicationEvents::Update() { updated_.Raise(); }
void ApplicationEvents::OnApplicationFocus(bool hasFocus) { focused_.Raise(hasFocus); }
void ApplicationEvents::OnApplicationPause(bool paused) { paused_.Raise(paused); }
void ApplicationEvents::OnApplicationQuitting() { quitting_.Raise(); }

void ComponentUpdateEvents::SubscribeToUpdateLoop(IOnUpdate* listener) {
    if (listener == nullptr) throw Platform::ArgumentNullException("listener");
    onUpdateListeners_.push_back(listener);
}

void ComponentUpdateEvents::UnsubscribeToUpdateLoop(IOnUpdate* listener) {
    auto it = std::find(onUpdateListeners_.begin(), onUpdateListeners_.end(), listener);
    if (it != onUpdateListeners_.end()) onUpdateListeners_.erase(it);
}

void ComponentUpdateEvents::Update() {
    // Indexing with a reread size survives reallocation: a listener appended by OnUpdate is called
    // in the same frame.
    for (std::size_t i = 0; i < onUpdateListeners_.size(); ++i) onUpdateListeners_[i]->OnUpdate();
}

}  // namespace Orvex::Core
