#pragma once

#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/routines/Enumerator.h"
#include "promo/displays/IPromotionComponentManager.h"

namespace Platform {
class RectTransform;
}

namespace Orvex::PromoSystem {

class AutoRotatingDisplaysComponent;

// The display manager of an auto-rotating displays component, on the same
// node. It puts each layout under its placeholder, stretched over it, and
// plays the layout's entrance and exit through the layout's animator.
//
// Animator contract of every layout it shows: a trigger "EntranceTrigger"
// (set on entry), a trigger "ExitTrigger" (set on exit) and a bool
// "ExitEnded" that the layout's animation sets once the exit state has
// finished (ExitStateMachine does it when the exit state is left). A layout
// without an animator raises "Animator is necessary." when it is shown; one
// whose exit never sets "ExitEnded" stops the rotation on that display.
//
// The component owns the layout instances; the manager keeps only a weak
// handle to the animator of the one on screen. Main thread only; the exit
// animation is a routine of the manager.
class DefaultAutoRotatingDisplaysManager : public Platform::Component, public IPromotionComponentManager {
public:
    static constexpr const char* EntranceTrigger = "EntranceTrigger";
    static constexpr const char* ExitTrigger = "ExitTrigger";
    static constexpr const char* ExitEnded = "ExitEnded";
    static constexpr const char* AnimatorIsNecessary = "Animator is necessary.";

    // Set in the screen's layout: the parent of the shown layout.
    Platform::Handle<Platform::RectTransform> displayPlaceholderTransform;

    // False when the layout hook does not allow the component; otherwise the
    // layout enters (EnterDisplayAnimation) and true. Throws
    // Platform::InvalidOperationException "Animator is necessary." for a
    // layout without an animator.
    bool ShowDisplay(Platform::GameObject* newDisplayHolder) override;
    // Nothing without a display on screen. Forced: the display goes off at
    // once (animator disabled, layout deactivated) and the component closes
    // it. Otherwise the exit animation starts, unless one is running.
    void RemoveDisplay(bool forceExit) override;
    // The rotating slot has no exit button of its own: none.
    [[nodiscard]] Platform::GameObject* GetExitButton() const { return nullptr; }
    // For a close button placed in a layout: a close click event, then the
    // display exits.
    void OnExitButtonPress();
    // Puts the holder under the placeholder keeping its local placement,
    // activates and stretches it and sets its animator's entrance trigger.
    void EnterDisplayAnimation(Platform::GameObject* newDisplayHolder);
    // Sets the exit trigger, waits for "ExitEnded", then deactivates the
    // layout; HasExitAnimationEnded is clear meanwhile.
    [[nodiscard]] Platform::Enumerator ExitDisplayAnimation();

    // No exit animation is running.
    [[nodiscard]] bool HasExitAnimationEnded() const noexcept { return hasExitAnimationEnded_; }
    // The animator of the layout on screen; null when none is.
    [[nodiscard]] Platform::Animator* DisplayHolderAnimator() const noexcept {
        return displayHolderAnimator.Get();
    }
    // The component on the same node (looked up on first use).
    [[nodiscard]] AutoRotatingDisplaysComponent* RotatingComponent() const;

protected:
    void Start() override;

private:
    static Platform::Enumerator ExitBody(Platform::Handle<DefaultAutoRotatingDisplaysManager> self);

    mutable Platform::Handle<AutoRotatingDisplaysComponent> component;
    Platform::Handle<Platform::Animator> displayHolderAnimator;
    Platform::Coroutine exitRoutine_;
    bool hasExitAnimationEnded_ = true;
};

}  // namespace Orvex::PromoSystem
