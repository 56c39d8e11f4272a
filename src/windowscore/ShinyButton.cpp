/*
 * Keeps a button and its shine effect in step, tolerating the absence of either. Awake looks up
 * only the handles not already set.
 */
#include "windowscore/ShinyButton.h"

#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

void ShinyButton::Awake() {
    if (!button) button = Platform::Handle<Platform::Button>(GetComponent<Platform::Button>());
    if (!uiShiny) uiShiny = Platform::Handle<Platform::ShineEffect>(GetComponent<Platform::ShineEffect>());
}

Platform::Subscription ShinyButton::OnClick(std::function<void()> listener) {
    Platform::Button* target = button.Get();
    return target != nullptr ? target->SubscribeClick(std::move(listener)) : Platform::Subscription();
}

void ShinyButton::SetInteractable(bool isInteractable) {
    // The two handles are checked separately, so a missing button does not stop the shine from
    // being switched.
    if (auto* target = button.Get()) target->SetInteractable(isInteractable);
    if (auto* shine = uiShiny.Get()) shine->SetEnabled(isInteractable);
}

}  // namespace Corvalis::UI
