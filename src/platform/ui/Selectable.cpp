#include "platform/ui/Selectable.h"

#include "platform/ui/EventSystem.h"

namespace Platform {

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    Evaluate(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    if (!IsInteractableHere()) return;
    pointerInside_ = true;
    Evaluate(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    if (IsInteractableHere()) Evaluate(false);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractableHere()) return;
    EventSystem::SelectInCurrent(GetGameObject());
    pointerDown_ = true;
    Evaluate(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    if (IsInteractableHere()) Evaluate(false);
}

void Selectable::OnEnable() { Evaluate(true); }

void Selectable::OnDisable() { InstantClearState(); }

void Selectable::InstantClearState() {
    pointerInside_ = false;
    pointerDown_ = false;
    state_ = SelectionState::Normal;
}

void Selectable::Evaluate(bool instant) {
    if (!interactable_) {
        state_ = SelectionState::Disabled;
    } else if (pointerDown_) {
        state_ = SelectionState::Pressed;
    } else if (pointerInside_) {
        state_ = SelectionState::Highlighted;
    } else {
        state_ = SelectionState::Normal;
    }
    DoStateTransition(state_, instant);
}

}  // namespace Platform
