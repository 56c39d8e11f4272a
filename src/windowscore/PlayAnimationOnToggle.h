#pragma once

#include "platform/animation/AnimationSequence.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/util/EventSource.h"

namespace Corvalis::UI {

// A toggle that plays an animation sequence when it turns on (with
// playOnToggleOn) or off (with playOnToggleOff), and on every pointer down
// after the toggle's own handling, so a press that also flips it plays the
// sequence twice. The sequence is taken from the node when created when not
// set. Main thread.
class PlayAnimationOnToggle final : public Platform::Toggle {
public:
    bool playOnToggleOn = false;
    bool playOnToggleOff = false;
    Platform::Handle<Platform::AnimationSequence> sequencePlayer;

    void OnPointerDown(const Platform::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void Play();

    Platform::Subscription valueChanged;
};

// Plays an animation sequence when a pointer goes down on its node while
// the selectable there is interactable. When destroyed it stops the
// sequence and completes the node's tweens. Both are taken from the node
// when created when not set. Main thread.
class PlaySequenceOnPointerDown final : public Platform::Component, public Platform::IPointerDownHandler {
public:
    Platform::Handle<Platform::AnimationSequence> sequencePlayer;
    Platform::Handle<Platform::Selectable> selectable;

    void OnPointerDown(const Platform::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Corvalis::UI
