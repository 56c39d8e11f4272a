/*
 * Shows and hides a speech bubble by playing two animator states; no separate open flag is kept,
 * as the animator's current state tells whether there is anything to close. A tap, the timed close
 * and another bubble's showing all end in ForceCloseBubble, while a delayed show goes through
 * ShowBubble. The routines and the shared notification hold handles and look the bubble up again
 * when they run.
 */
#include "match/hud/SpeechBubble.h"

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/routines/Enumerator.h"

namespace Corvalis::Match {

namespace {

// The bubble-shown notification: the instance id of the bubble being shown.
Platform::EventSource<std::uint64_t>& BubbleShown() {
    static Platform::EventSource<std::uint64_t> shown;
    return shown;
}

Platform::Enumerator CloseAfter(Platform::Handle<SpeechBubble> self, float seconds) {
    co_yield Platform::WaitForSeconds{seconds};
    if (SpeechBubble* bubble = self.Get()) bubble->ForceCloseBubble();
}

Platform::Enumerator ShowAfter(Platform::Handle<SpeechBubble> self, float delay, float showTime) {
    co_yield Platform::WaitForSeconds{delay};
    if (SpeechBubble* bubble = self.Get()) bubble->ShowBubble(showTime);
}

}  // namespace

void SpeechBubble::Awake() {
    Platform::Handle<SpeechBubble> self(this);
    shownSubscription = BubbleShown().Subscribe([self](std::uint64_t shownId) {
        SpeechBubble* bubble = self.Get();
        if (bubble != nullptr && bubble->InstanceId() != shownId) bubble->ForceCloseBubble();
    });
}

Platform::Animator* SpeechBubble::BubbleAnimator() {
    if (animator.Get() == nullptr) {
        animator = Platform::Handle<Platform::Animator>(GetComponent<Platform::Animator>());
    }
    return animator.Get();
}

void SpeechBubble::ShowBubble(float showTime) {
    // If the opening press made the count 5, Update compares 5 > 5 and ignores it; the next press
    // makes it 6 and closes the bubble.
    pressesWhenShown = Platform::Input::MouseButtonPressCount(0);
    BubbleShown().Raise(InstanceId());
    if (Platform::Animator* bubbleAnimator = BubbleAnimator()) bubbleAnimator->Play(AppearState);
    // Without this stop, a 5-second showing repeated after 3 seconds would be closed 2 seconds
    // into the second one.
    if (closeRoutine.IsValid()) StopCoroutine(closeRoutine);
    closeRoutine = {};
    if (showTime > 0) {
        closeRoutine = StartCoroutine(CloseAfter(Platform::Handle<SpeechBubble>(this), showTime));
    }
}

void SpeechBubble::ShowBubbleDelayed(float delay, float showTime) {
    delayedShowRoutine = StartCoroutine(ShowAfter(Platform::Handle<SpeechBubble>(this), delay, showTime));
}

void SpeechBubble::ForceCloseBubble() {
    Platform::Animator* bubbleAnimator = BubbleAnimator();
    if (bubbleAnimator == nullptr) return;
    // A timed close still pending after a tap finds a state other than the appear one here and
    // does nothing.
    const std::string* state = bubbleAnimator->CurrentState();
    if (state != nullptr && *state == AppearState) bubbleAnimator->Play(DisappearState);
}

void SpeechBubble::Update() {
    if (closeOnTap && Platform::Input::GetMouseButtonDown(0) &&
        Platform::Input::MouseButtonPressCount(0) > pressesWhenShown) {
        ForceCloseBubble();
    }
}

void SpeechBubble::OnDestroy() { shownSubscription.Reset(); }

}  // namespace Corvalis::Match
