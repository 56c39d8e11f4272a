#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/graphics/Color.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Image.h"

namespace Platform {

// The looks of a selectable element, by its state. The shown colour is the
// state's colour times colorMultiplier; a change of look cross-fades over
// fadeDuration seconds.
struct ColorBlock {
    Graphics::Color normalColor{1, 1, 1, 1};
    Graphics::Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Graphics::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Graphics::Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Graphics::Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

// The state an element shows: a pointer over it (highlighted), a pointer
// down on it (pressed), not interactable (disabled).
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// How a selectable element shows its state.
enum class SelectableTransition { None, ColorTint, SpriteSwap, Animation };

// The base of the interface's interactive elements (buttons, toggles,
// drop-downs, input fields): the interactable flag, the looks by state and
// the target graphic they apply to (held weakly, may be empty), and the
// pointer handling that moves the state. Pointer events count only while
// the element is interactable, enabled and on an active node.
//
// Every pointer event it takes, every change of the interactable flag and
// its becoming enabled (instantly) call DoStateTransition with the state the
// element is left in; disabling it calls InstantClearState. The base draws no look of its own headless:
// elements that show their state override DoStateTransition. Main thread only.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    ColorBlock colors;
    Handle<Graphic> targetGraphic;
    SelectableTransition transition = SelectableTransition::ColorTint;

    [[nodiscard]] bool Interactable() const noexcept { return interactable_; }
    // Derived elements may add to it (a held button let go, its look).
    virtual void SetInteractable(bool value);

    // Whether a pointer is over the element, and whether one went down on
    // it and has not come up (kept while it is interactable).
    [[nodiscard]] bool IsPointerInside() const noexcept { return pointerInside_; }
    [[nodiscard]] bool IsPointerDown() const noexcept { return pointerDown_; }
    // The state the element shows now.
    [[nodiscard]] SelectionState CurrentSelectionState() const noexcept { return state_; }

    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] bool IsInteractableHere() const noexcept { return interactable_ && IsActiveAndEnabled(); }
    // Shows `state`; `instant` skips any fade. Nothing in the base.
    virtual void DoStateTransition(SelectionState state, bool instant) {
        (void)state;
        (void)instant;
    }
    // Drops the shown look at once (the element was disabled). The base
    // forgets the pointer and the state.
    virtual void InstantClearState();

private:
    void Evaluate(bool instant);

    SelectionState state_ = SelectionState::Normal;
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

}  // namespace Platform
