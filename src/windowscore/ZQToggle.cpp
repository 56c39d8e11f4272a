/*
 * Keeps two objects in opposite active states by sending value changes, activation and silent sets
 * through one redraw.
 */
#include "windowscore/ZQToggle.h"

#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

void ZQToggle::Awake() {
    Platform::Toggle* own = GetComponent<Platform::Toggle>();
    toggle = Platform::Handle<Platform::Toggle>(own);
    if (own != nullptr) valueChanged = own->OnValueChanged.Subscribe([this](bool isOn) { Redraw(isOn); });
}

void ZQToggle::OnEnable() {
    if (auto* own = toggle.Get()) Redraw(own->IsOn());
}

void ZQToggle::SetIsOnWithoutNotify(bool value) {
    auto* own = toggle.Get();
    if (own == nullptr) return;
    own->SetIsOnWithoutNotify(value);
    // The silent set raises no event, so the listener from Awake does not run. The value is read
    // back from the toggle instead of reusing the argument.
    Redraw(own->IsOn());
}

void ZQToggle::Redraw(bool isOn) const {
    if (auto* on = objectOn.Get()) on->SetActive(isOn);
    if (auto* off = objectOff.Get()) off->SetActive(!isOn);
}

}  // namespace Corvalis::UI
