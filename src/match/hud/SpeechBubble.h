#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/util/EventSource.h"

namespace Platform {
class Animator;
}

namespace Corvalis::Match {

// A hint bubble: pops up, closes after a time (game time) or when the
// primary pointer goes down anywhere after it was shown (closeOnTap; the
// press that showed it does not close it, even within the same frame), and
// showing one bubble closes every other open bubble through one
// process-wide notification that carries the shown bubble's instance id. A
// bubble joins the notification when it is created and leaves it when
// destroyed; its timed close is a routine of the bubble and stops with it.
// The animator is the one on the bubble's node. Main thread.
class SpeechBubble final : public Platform::Component {
public:
    static constexpr const char* AppearState = "SpeechBubble_Appear";
    static constexpr const char* DisappearState = "SpeechBubble_Disappear";

    bool closeOnTap = true;

    // Closes the other bubbles, plays the appear state and, with showTime > 0,
    // closes itself after showTime seconds (a new showing replaces the
    // timed close of the previous one).
    void ShowBubble(float showTime);
    // ShowBubble(showTime) after `delay` seconds of game time.
    void ShowBubbleDelayed(float delay, float showTime);
    // Plays the disappear state while the bubble is in its appear state; otherwise nothing.
    void ForceCloseBubble();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    [[nodiscard]] Platform::Animator* BubbleAnimator();

    Platform::Handle<Platform::Animator> animator;
    Platform::Subscription shownSubscription;
    Platform::Coroutine closeRoutine;
    Platform::Coroutine delayedShowRoutine;
    // The primary pointer's press count when the bubble was last shown.
    std::uint64_t pressesWhenShown = 0;
};

}  // namespace Corvalis::Match
