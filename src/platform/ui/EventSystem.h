#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Platform {

class GameObject;

// The interface's event system: the one that routes input to interface
// elements is the current one (the last enabled; none while none is
// enabled), and it keeps the element the player selected last. An element
// is selected when a pointer goes down on it or a button is tapped; it stays
// selected until another one is (or the node goes). Main thread only.
class EventSystem final : public Component {
public:
    // The current event system; null when none is enabled.
    [[nodiscard]] static EventSystem* Current() noexcept;

    // The selected node; null when nothing is, or the node was destroyed.
    [[nodiscard]] GameObject* CurrentSelectedGameObject() const noexcept { return selected_.Get(); }
    // Selects `node` (null selects nothing).
    void SetSelectedGameObject(GameObject* node) noexcept { selected_ = Handle<GameObject>(node); }

    // Selects `node` in the current event system, when there is one.
    static void SelectInCurrent(GameObject* node) noexcept;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Handle<GameObject> selected_;
};

}  // namespace Platform
