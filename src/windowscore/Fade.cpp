/*
 * Drives one image's colour with tweens. Both fades first kill the tweens targeting that image, so
 * two fades never compete for its colour.
 */
#include "windowscore/Fade.h"

#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

namespace {

Platform::Tween* ColorTween(Platform::GameObject& host, Platform::Image& image, Platform::Graphics::Color to,
                            float seconds) {
    Platform::Handle<Platform::Image> held(&image);
    Platform::Tween* tween =
        Platform::Tween::To(host, image.GetColor(), to, seconds, [held](Platform::Graphics::Color color) {
            if (Platform::Image* shown = held.Get()) shown->SetColor(color);
        });
    // The image is set as target because the fades kill running tweens by that target.
    tween->SetEase(Platform::DefaultEase).SetTarget(&image);
    return tween;
}

}  // namespace

void Fade::FadeOutFromBlack(float duration, float delay) {
    Platform::Image* shown = image.Get();
    if (shown == nullptr) return;
    Platform::GameObject& node = *shown->GetGameObject();
    Platform::Tween::KillTweensOf(node, shown, false);
    // This must precede ColorTween, which reads the current colour as its starting point. With a
    // delay of 1 and a duration of 2, the image stays black for 1 s and is clear at 3 s.
    shown->SetColor(Black);
    Platform::TweenSequence::Create(node)->SetTarget(shown).AppendInterval(delay).Append(
        *ColorTween(node, *shown, Clear, duration));
}

void Fade::FadeIn(float duration) {
    Platform::Image* shown = image.Get();
    if (shown == nullptr) return;
    Platform::GameObject& node = *shown->GetGameObject();
    Platform::Tween::KillTweensOf(node, shown, false);
    // Starts from the colour the image has now, so interrupting a fade-out causes no jump.
    ColorTween(node, *shown, Black, duration);
}

}  // namespace Corvalis::UI
