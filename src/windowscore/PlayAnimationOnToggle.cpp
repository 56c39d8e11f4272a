/*
 * Two components that start an animation sequence from input: one from a toggle's value changes
 * and presses, the other from presses on an interactable selectable. Awake fills only the handles
 * that are still unset, so a sequence assigned beforehand wins over the node's own. Handles are
 * resolved at each use, and an empty one makes playing or stopping a no-op.
 */
#include "windowscore/PlayAnimationOnToggle.h"

#include "platform/animation/Tween.h"
#include "platform/engine/GameObject.h"

namespace Corvalis::UI {

void PlayAnimationOnToggle::Awake() {
    if (!sequencePlayer) {
        sequencePlayer =
            Platform::Handle<Platform::AnimationSequence>(GetComponent<Platform::AnimationSequence>());
    }
    // With only playOnToggleOn set, a change to true plays the sequence and a change to false does
    // nothing.
    valueChanged = OnValueChanged.Subscribe([this](bool isOn) {
        if ((isOn && playOnToggleOn) || (!isOn && playOnToggleOff)) Play();
    });
}

void PlayAnimationOnToggle::OnPointerDown(const Platform::PointerEventData& eventData) {
    Toggle::OnPointerDown(eventData);
    Play();
}

void PlayAnimationOnToggle::Play() {
    if (auto* sequence = sequencePlayer.Get()) sequence->Play();
}

void PlaySequenceOnPointerDown::Awake() {
    if (!sequencePlayer) {
        sequencePlayer =
            Platform::Handle<Platform::AnimationSequence>(GetComponent<Platform::AnimationSequence>());
    }
    if (!selectable)
        selectable = Platform::Handle<Platform::Selectable>(GetComponent<Platform::Selectable>());
}

void PlaySequenceOnPointerDown::OnPointerDown(const Platform::PointerEventData&) {
    Platform::Selectable* target = selectable.Get();
    // A missing selectable counts as not interactable, so the press is ignored.
    if (target == nullptr || !target->Interactable()) return;
    if (auto* sequence = sequencePlayer.Get()) sequence->Play();
}

void PlaySequenceOnPointerDown::OnDestroy() {
    if (auto* sequence = sequencePlayer.Get()) sequence->Stop();
    Platform::Tween::KillTweensOf(*GetGameObject(), true);
}

}  // namespace Corvalis::UI
