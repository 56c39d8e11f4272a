/*
 * Plays a scale punch on pointer down and a click sound on pointer up, both measured from or gated
 * by state on this component. Awake must run first, since it records the scale that sizes the
 * punch.
 */
#include "windowscore/BounceOnClick.h"

#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"
#include "ui/widgets/BindActionToButton.h"

namespace Corvalis::UI {

void BounceOnClick::Awake() {
    startScale = GetGameObject()->LocalScale();
    if (!button) button = Platform::Handle<Platform::Button>(GetComponent<Platform::Button>());
}

void BounceOnClick::OnPointerDown(const Platform::PointerEventData&) {
    Platform::Button* target = button.Get();
    if (target == nullptr || !target->Interactable()) return;
    Platform::GameObject& node = *GetGameObject();
    Platform::Tween::KillTweensOf(node, true);
    // Only the height moves: a start scale of 1.5 gives a punch of 0.2 * 1.5 = 0.3.
    Platform::Tween::PunchScale(node, {0, PunchShare * startScale.y, 0}, PunchSeconds, PunchVibrato,
                                PunchElasticity);
}

void BounceOnClick::OnPointerUp(const Platform::PointerEventData&) {
    if (!playClickSound) return;
    if (auto* sound = Orvex::UI::IButtonClickSound::Current()) sound->PlayClickSound();
}

void BounceOnClick::OnDestroy() { Platform::Tween::KillTweensOf(*GetGameObject(), false); }

}  // namespace Corvalis::UI
