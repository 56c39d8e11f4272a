/*
 * Turns pointer events into calls on the components of an element, and scripts a finger that
 * produces those events in a fixed order. ScriptedPointer keeps the element under the finger and
 * the one it went down on as separate weak handles, and passes each step to Pointer::Send, which
 * picks the handler interface for the kind and delivers to the matching components.
 */
#include "platform/input/Pointer.h"

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"

namespace Platform {

namespace {

template <class Handler, class Call>
void Deliver(GameObject& target, Call call) {
    if (!target.ActiveInHierarchy()) return;
    // A handler may add or remove components; the list is taken first and
    // each component is asked again whether it still takes the event.
    std::vector<Handle<Component>> receivers;
    // Handler interfaces are not derived from Component, so the dynamic_cast looks across the
    // component's own type for the interface.
    for (Component* component : target.Components()) {
        if (dynamic_cast<Handler*>(component) != nullptr) receivers.emplace_back(component);
    }
    for (const Handle<Component>& held : receivers) {
        Component* component = held.Get();
        // An earlier receiver may have destroyed or disabled this one in the meantime.
        if (component == nullptr || !component->IsActiveAndEnabled()) continue;
        call(*dynamic_cast<Handler*>(component));
    }
}

}  // namespace

void Pointer::Send(GameObject& target, PointerEventKind kind, const PointerEventData& eventData) {
    switch (kind) {
        case PointerEventKind::Enter:
            Deliver<IPointerEnterHandler>(target, [&](auto& h) { h.OnPointerEnter(eventData); });
            break;
        case PointerEventKind::Exit:
            Deliver<IPointerExitHandler>(target, [&](auto& h) { h.OnPointerExit(eventData); });
            break;
        case PointerEventKind::Down:
            // Reported before delivery, so a handler already sees the press in Input, and it
            // counts even if the target is inactive. Other fingers leave the primary pointer
            // alone.
            if (eventData.pointerId == 0) Input::PressMouseButton(0);
            Deliver<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(eventData); });
            break;
        case PointerEventKind::Up:
            Deliver<IPointerUpHandler>(target, [&](auto& h) { h.OnPointerUp(eventData); });
            break;
        case PointerEventKind::Click:
            Deliver<IPointerClickHandler>(target, [&](auto& h) { h.OnPointerClick(eventData); });
            break;
    }
}

void Pointer::PressPrimaryOnNothing() { Input::PressMouseButton(0); }

void ScriptedPointer::PressOn(GameObject* target) {
    // Release also leaves the old element, so pressing the same element again sends it a new Enter
    // before the Down.
    if (down) Release();
    MoveTo(target);
    down = true;
    pressed = Handle<GameObject>(target);
    if (target != nullptr) {
        Pointer::Send(*target, PointerEventKind::Down, eventData);
    } else if (eventData.pointerId == 0) {
        Pointer::PressPrimaryOnNothing();
    }
}

void ScriptedPointer::MoveTo(GameObject* target) {
    GameObject* current = over.Get();
    if (current == target) return;
    // Updated before the events go out, so a handler that asks Over gets the new element.
    over = Handle<GameObject>(target);
    if (current != nullptr) Pointer::Send(*current, PointerEventKind::Exit, eventData);
    if (target != nullptr) Pointer::Send(*target, PointerEventKind::Enter, eventData);
}

void ScriptedPointer::Release() {
    if (!down) return;
    // Cleared before any event is sent, so a handler that calls Release again finds nothing to
    // lift.
    down = false;
    GameObject* pressedOn = pressed.Get();
    pressed = Handle<GameObject>();
    if (pressedOn != nullptr) {
        Pointer::Send(*pressedOn, PointerEventKind::Up, eventData);
        // Looked up again after Up: if that handler moved the finger away or destroyed the
        // element, no click follows. Pressing A and sliding to B gives Up on A, no click, then
        // Exit on B.
        if (over.Get() == pressedOn) Pointer::Send(*pressedOn, PointerEventKind::Click, eventData);
    }
    // A finger that lifts leaves the screen: nothing is under it any more.
    MoveTo(nullptr);
}

}  // namespace Platform
