#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/ShineEffect.h"
#include "platform/util/EventSource.h"

namespace Corvalis::UI {

// A button with a moving shine (the play buttons of the main menu and the
// tier selector): the shine runs exactly while the button is interactable.
// Both are on the same node, taken when created when not set. Main thread.
class ShinyButton final : public Platform::Component {
public:
    Platform::Handle<Platform::Button> button;
    Platform::Handle<Platform::ShineEffect> uiShiny;

    [[nodiscard]] Platform::Button* Button() const noexcept { return button.Get(); }
    // Listens to the button's click; an empty subscription without a button.
    [[nodiscard]] Platform::Subscription OnClick(std::function<void()> listener);
    // The button's interactable flag and the shine's enabled flag both become `isInteractable`.
    void SetInteractable(bool isInteractable);

protected:
    void Awake() override;
};

}  // namespace Corvalis::UI
