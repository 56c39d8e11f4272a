#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Vector.h"

namespace Platform {

class GameObject;

// What a pointer (finger) event carries.
struct PointerEventData {
    int pointerId = 0;   // 0 is the first finger down
    Vector2 position{};  // on the screen, in pixels
    Vector2 delta{};     // movement since the previous event, in canvas units
};

// The pointer events an interface element can take. A component of the
// element's node implements the ones it wants; the pointer input calls them
// on the main thread, during a frame or between frames.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

enum class PointerEventKind { Enter, Exit, Down, Up, Click };

// Delivery of one pointer event to one element: every component of the
// node that takes that kind and is active and enabled gets it, in the
// node's component order; an inactive node or a disabled component gets
// nothing. A Down of pointer 0 also reports the primary pointer going down
// (Input::GetMouseButtonDown(0)) for the frame, wherever it lands.
class Pointer {
public:
    Pointer() = delete;

    static void Send(GameObject& target, PointerEventKind kind, const PointerEventData& eventData = {});
    // Pointer 0 went down on no element (an empty part of the screen).
    static void PressPrimaryOnNothing();
};

// A scripted finger, as the engine's input system would report it: it goes
// down on an element (enter, down), slides to another or off every element
// (exit from the old, enter on the new), and lifts (up on the element it went
// down on, a click when it lifts over that same element, then exit). For
// tests and programs that drive the interface. Elements are held weakly: a
// destroyed one takes nothing. Main thread only.
class ScriptedPointer {
public:
    explicit ScriptedPointer(int pointerId = 0) noexcept { eventData.pointerId = pointerId; }

    // Goes down on `target` (null: on nothing). A finger already down lifts first.
    void PressOn(GameObject* target);
    // Slides to `target` (null: off every element) while down or hovering.
    void MoveTo(GameObject* target);
    // Lifts the finger; nothing when it is not down.
    void Release();
    // Down and up on `target` at once.
    void Tap(GameObject& target) {
        PressOn(&target);
        Release();
    }

    [[nodiscard]] bool IsDown() const noexcept { return down; }
    [[nodiscard]] GameObject* Over() const noexcept { return over.Get(); }

private:
    PointerEventData eventData;
    Handle<GameObject> over;
    Handle<GameObject> pressed;
    bool down = false;
};

}  // namespace Platform
