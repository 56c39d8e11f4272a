#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/util/EventSource.h"

namespace Platform {

// A headless button: a node that can be tapped. Listeners are added in code
// (the object template's bindings are code here too); a test or a program
// taps it with Click. Main thread only.
class Button : public Component {
public:
    // Adds a listener called on every tap; dropping the subscription removes it.
    [[nodiscard]] Subscription SubscribeClick(std::function<void()> listener) {
        return onClick_.Subscribe(std::move(listener));
    }

    [[nodiscard]] bool Interactable() const noexcept { return interactable_; }
    void SetInteractable(bool value) noexcept { interactable_ = value; }

    // A tap: calls the listeners, in the order they were added, when the
    // button is interactable, enabled and on an active node; otherwise the
    // tap is lost, as on screen. A listener's failure reaches the caller.
    void Click() {
        if (!interactable_ || !IsActiveAndEnabled()) return;
        onClick_.Raise();
    }

    [[nodiscard]] std::size_t ListenerCount() const { return onClick_.HandlerCount(); }

private:
    EventSource<> onClick_;
    bool interactable_ = true;
};

}  // namespace Platform
