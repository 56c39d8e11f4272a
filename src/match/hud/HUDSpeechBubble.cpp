/*
 * Shows an info bubble and closes it through a delayed routine. Activate fills the bubble and may
 * schedule the close, while a tap or Deactivate replaces any pending close with one of zero delay.
 * The routine starts the outro, and a message sent by the animation then runs the outro callback.
 * At most one close routine is tracked at a time, so StopClosing comes before each StartClosing.
 */
#include "match/hud/HUDSpeechBubble.h"

#include "core/localization/LocalizationService.h"
#include "core/runtime/RoutineRunner.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/routines/Enumerator.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Button.h"

namespace Corvalis::Match {

using Orvex::Framework::Routines::RoutineRunner;

void HUDSpeechBubble::Start() {
    if (auto* button = GetComponent<Platform::Button>()) {
        Platform::Handle<HUDSpeechBubble> self(this);
        clickSubscription = button->SubscribeClick([self] {
            if (HUDSpeechBubble* bubble = self.Get()) bubble->OnPointerClick();
        });
    }
}

void HUDSpeechBubble::SetTrigger(const char* trigger) {
    Platform::Animator* animator = bubbleAnimator.Get();
    if (animator == nullptr) return;
    // A trigger stays set until a transition consumes it, so both are reset to keep a leftover
    // intro or outro from firing later.
    animator->ResetTrigger(Platform::Animator::StringToHash(TriggerIntro));
    animator->ResetTrigger(Platform::Animator::StringToHash(TriggerOutro));
    animator->SetTrigger(trigger);
}

void HUDSpeechBubble::Activate(HUDSpeechBubbleInfo info) {
    outroCallback = std::move(info.OutroCallback);
    if (auto* text = bodyText.Get()) text->SetText(info.BodyText);
    if (auto* text = closeText.Get()) text->SetText(info.CloseText);
    if (info.Position) {
        if (auto* node = container.Get()) node->SetWorldPosition(*info.Position);
    }
    canInteract = info.IsInteractable;
    // Cancels the previous timer first: a bubble shown for 3 s and shown again for 5 s after 2 s
    // would otherwise close 1 s into its second showing.
    StopClosing();
    if (info.OnScreenDuration > 0) StartClosing(info.OnScreenDuration);
    SetTrigger(TriggerIntro);
    isActive = true;
}

void HUDSpeechBubble::Deactivate() {
    // isActive turns false when the outro starts, so a call during the outro does not restart it.
    if (!isActive) return;
    StopClosing();
    StartClosing(0);
}

void HUDSpeechBubble::ActivateSpeechBubbleWithNextPointWins() {
    isInNextPointWins = true;
    HUDSpeechBubbleInfo info;
    info.BodyText = Orvex::Localization::LocalizationService::GetLocalizedText(TieBreakInfoKey);
    info.CloseText = "";
    info.IsInteractable = false;
    info.OnScreenDuration = NextPointWinsSeconds;
    Activate(std::move(info));
}

void HUDSpeechBubble::OnOutroAnimationCompleted() {
    // Moved out and cleared before the call, so the callback may activate the bubble again and the
    // new callback is kept.
    auto callback = std::move(outroCallback);
    outroCallback = nullptr;
    if (callback) callback();
}

void HUDSpeechBubble::OnPointerClick() {
    if (canInteract) Deactivate();
}

bool HUDSpeechBubble::IsClosing() const { return closingRoutine != nullptr && closingRoutine->IsRunning(); }

void HUDSpeechBubble::StartClosing(float delay) {
    closingRoutine =
        RoutineRunner::StartRoutine(CloseRoutine(Platform::Handle<HUDSpeechBubble>(this), delay));
}

void HUDSpeechBubble::StopClosing() {
    if (closingRoutine != nullptr) RoutineRunner::StopAndClear(closingRoutine);
    closingRoutine = nullptr;
}

// The handle is read again after each wait, since the bubble may be destroyed meanwhile. With a
// delay of 3 s the outro starts at 3 s and the routine ends at 4 s.
Platform::Enumerator HUDSpeechBubble::CloseRoutine(Platform::Handle<HUDSpeechBubble> self, float delay) {
    co_yield Platform::WaitForSecondsRealtime{delay};
    HUDSpeechBubble* bubble = self.Get();
    if (bubble == nullptr) co_return;
    // Taps are ignored from the start of the outro.
    bubble->canInteract = false;
    bubble->SetTrigger(TriggerOutro);
    bubble->isActive = false;
    co_yield Platform::WaitForSecondsRealtime{outroAnimLength};
    if (HUDSpeechBubble* shown = self.Get()) shown->closingRoutine = nullptr;
}

void HUDSpeechBubble::OnDestroy() {
    StopClosing();
    clickSubscription.Reset();
}

bool HUDSpeechBubble::ReceiveMessage(std::string_view method, const Platform::MessageArgument&) {
    if (method != "OnOutroAnimationCompleted") return false;
    OnOutroAnimationCompleted();
    return true;
}

}  // namespace Corvalis::Match
