#pragma once

#include <functional>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Selectable.h"
#include "platform/util/EventSource.h"

namespace Platform {

// A headless button: a node that can be tapped. Listeners are added in code
// (the object template's bindings are code here too); a test or a program
// taps it with Click or through the pointer input (ScriptedPointer). Its
// looks and target graphic are the selectable's, which derived buttons use.
// Main thread only.
class Button : public Selectable, public IPointerClickHandler {
public:
    // Adds a listener called on every tap; dropping the subscription removes it.
    [[nodiscard]] Subscription SubscribeClick(std::function<void()> listener) {
        return onClick_.Subscribe(std::move(listener));
    }

    // A tap: selects the button in the current event system, then calls the
    // listeners, in the order they were added, then OnClicked, when the
    // button is interactable, enabled and on an active node; otherwise the
    // tap is lost, as on screen. A listener's failure reaches the caller.
    void Click() {
        if (!IsInteractableHere()) return;
        EventSystem::SelectInCurrent(GetGameObject());
        onClick_.Raise();
        OnClicked();
    }

    [[nodiscard]] std::size_t ListenerCount() const { return onClick_.HandlerCount(); }

    void OnPointerClick(const PointerEventData&) override { Click(); }

protected:
    // After the listeners of an accepted tap.
    virtual void OnClicked() {}

private:
    EventSource<> onClick_;
};

}  // namespace Platform
