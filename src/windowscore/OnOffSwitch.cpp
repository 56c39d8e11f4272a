/*
 * Clicks go through SetIsOn too, so one path stores the value and repaints both masks.
 */
#include "windowscore/OnOffSwitch.h"

namespace Corvalis::UI {

namespace {

void SetAlpha(const Platform::Handle<Platform::Image>& image, float alpha) {
    if (Platform::Image* shown = image.Get()) {
        Platform::Graphics::Color color = shown->GetColor();
        color.a = alpha;
        shown->SetColor(color);
    }
}

}  // namespace

void OnOffSwitch::Start() {
    if (auto* target = button.Get()) clicked = target->SubscribeClick([this] { OnClick(); });
}

void OnOffSwitch::SetIsOn(bool value) {
    isOn = value;
    SetAlpha(onMask, value ? 1.0f : 0.0f);
    SetAlpha(offMask, value ? 0.0f : 1.0f);
}

void OnOffSwitch::OnClick() {
    SetIsOn(!isOn);
    // Raised last, so a listener that reads IsOn already sees the new value.
    OnValueChangedEvent.Raise(isOn);
}

}  // namespace Corvalis::UI
