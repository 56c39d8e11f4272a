#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Image.h"
#include "platform/util/EventSource.h"

namespace Platform {

// The looks of a button, by its state.
struct ColorBlock {
    Graphics::Color normalColor{1, 1, 1, 1};
    Graphics::Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Graphics::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Graphics::Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Graphics::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// A headless button: a node that can be tapped. Listeners are added in code
// (the object template's bindings are code here too); a test or a program
// taps it with Click or through the pointer input (ScriptedPointer). It has
// a colour set and a target graphic (the graphic its looks apply to, held
// weakly, may be empty), which derived buttons use. Main thread only.
class Button : public Component,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    ColorBlock colors;
    Handle<Graphic> targetGraphic;

    // Adds a listener called on every tap; dropping the subscription removes it.
    [[nodiscard]] Subscription SubscribeClick(std::function<void()> listener) {
        return onClick_.Subscribe(std::move(listener));
    }

    [[nodiscard]] bool Interactable() const noexcept { return interactable_; }
    // Derived buttons may add to it (a held button let go, its look).
    virtual void SetInteractable(bool value) { interactable_ = value; }

    // A tap: calls the listeners, in the order they were added, then
    // OnClicked, when the button is interactable, enabled and on an active
    // node; otherwise the tap is lost, as on screen. A listener's failure
    // reaches the caller.
    void Click() {
        if (!IsInteractableHere()) return;
        onClick_.Raise();
        OnClicked();
    }

    [[nodiscard]] std::size_t ListenerCount() const { return onClick_.HandlerCount(); }

    // Whether a pointer is over the button, and whether one went down on it
    // and has not come up (the button's own pointer handling, kept while it
    // is interactable).
    [[nodiscard]] bool IsPointerInside() const noexcept { return pointerInside_; }
    [[nodiscard]] bool IsPointerDown() const noexcept { return pointerDown_; }

    void OnPointerEnter(const PointerEventData&) override {
        if (IsInteractableHere()) pointerInside_ = true;
    }
    void OnPointerExit(const PointerEventData&) override { pointerInside_ = false; }
    void OnPointerDown(const PointerEventData&) override {
        if (IsInteractableHere()) pointerDown_ = true;
    }
    void OnPointerUp(const PointerEventData&) override { pointerDown_ = false; }
    void OnPointerClick(const PointerEventData&) override { Click(); }

protected:
    // After the listeners of an accepted tap.
    virtual void OnClicked() {}
    [[nodiscard]] bool IsInteractableHere() const noexcept { return interactable_ && IsActiveAndEnabled(); }

private:
    EventSource<> onClick_;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace Platform
