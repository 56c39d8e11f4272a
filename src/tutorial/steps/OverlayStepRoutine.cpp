/*
 * Turns a step's description into the routines and direct calls that the standard steps are built
 * from. The waiting routines poll: each tests a condition, yields for a pass and tests again.
 * Where a callback supplies the answer, it shares a heap flag with the routine, so a callback that
 * comes after the routine's frame is gone still writes to live memory. The two button waits also
 * share one static handle that names the button being waited for, and AwaitedButton reads it.
 */
#include "tutorial/steps/OverlayStepRoutine.h"

#include <memory>
#include <utility>

#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "core/localization/LocalizationService.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "tutorial/TutorialController.h"
#include "ui/UIManager.h"
#include "windowscore/Window.h"

namespace Corvalis::Tutorial {

namespace {

// The fallback node for a step that names no object of its own. It is null while no UI manager
// exists, so callers have to accept null.
Platform::GameObject* UIManagerNode() {
    auto* manager = Orvex::UI::UIManager<UI::GameUILayers, UI::GameUIGroups>::Instance();
    return manager != nullptr ? manager->GetGameObject() : nullptr;
}

std::string Localized(const std::string& key) {
    return key.empty() ? std::string() : Orvex::Localization::LocalizationService::GetLocalizedText(key);
}

// The button of the listener alive last, for AwaitedButton.
Platform::Handle<Platform::Button>& Awaited() {
    static Platform::Handle<Platform::Button> awaited;
    return awaited;
}

// A click listener that marks the button pressed and turns its own
// highlight off; the subscription ends with the waiting routine. While it
// lives and its press has not come, its button is the awaited one.
struct PressListener {
    explicit PressListener(Platform::Button* button) : button(button) {
        if (button == nullptr) return;
        // The callback copies the flag and the handle and does not capture `this`, so it holds no
        // pointer into the waiting routine's frame. `this->button` is the member handle; plain
        // `button` would be the raw constructor parameter.
        subscription = button->SubscribeClick([pressed = pressed, handle = this->button] {
            *pressed = true;
            // The test keeps a press from clearing an awaited button that a later listener has set
            // in the meantime.
            if (Awaited().Get() == handle.Get()) Awaited() = nullptr;
            TutorialController::DisableButtonHighlight(handle.Get());
        });
        // Published only after the subscription exists, so whoever presses the awaited button
        // finds the listener registered.
        Awaited() = this->button;
    }
    // Covers a wait that ends without a press, such as one whose overlay closed or whose routine
    // was stopped. A destroyed button needs no clearing, since its handle already reads as null.
    ~PressListener() {
        if (button.Get() != nullptr && Awaited().Get() == button.Get()) Awaited() = nullptr;
    }
    // A copy would clear the awaited button in its own destructor while the first listener still
    // waits.
    PressListener(const PressListener&) = delete;
    PressListener& operator=(const PressListener&) = delete;
    // The press came, or the button is gone and no press can come.
    [[nodiscard]] bool Done() const {
        // The flag is tested before the button, so a press whose handling also destroys the button
        // counts as a press and logs no warning. A listener made with a null button is done at the
        // first test, by the warning path.
        if (*pressed) return true;
        if (button.Get() != nullptr) return false;
        Platform::Log::Warning(
            "[Tutorial] The step's action button was destroyed during its wait; the wait ends.");
        return true;
    }

    Platform::Handle<Platform::Button> button;
    std::shared_ptr<bool> pressed = std::make_shared<bool>(false);
    Platform::Subscription subscription;
};

}  // namespace

Platform::Enumerator OverlayStepRoutine::ShowHighlight(const OverlayStepInfo& info) {
    HighlightManager::HighlightInfo highlight;
    Platform::GameObject* target = info.HighlightObject();
    highlight.TargetTransform = target != nullptr ? target : UIManagerNode();
    if (info.UseHighlight) {
        HighlightManager::HighlightMaskInfo mask;
        mask.HighlightSize = info.HighlightSize;
        mask.PositionOffset = info.PositionOffset;
        mask.TransitionDuration = info.TransitionDuration;
        highlight.MaskInfo = mask;
    }
    // UseHighlightHand without an authored HighlightHandInfo still shows a hand, with the default
    // offset and angles.
    if (info.UseHighlightHand)
        highlight.HandInfo = info.HighlightHandInfo.value_or(HighlightManager::HighlightHandInfo{});
    auto shown = std::make_shared<bool>(false);
    highlight.OnComplete = [shown] { *shown = true; };
    HighlightManager* manager = HighlightManager::Instance();
    if (manager == nullptr || manager->highlightOverlayTemplate.empty()) {
        // No highlight can show, so none would ever report completion.
        Platform::Log::Warning("[Tutorial] No highlight can show; the step goes on without its highlight.");
        co_return;
    }
    TutorialController::ShowHighlight(std::move(highlight));
    while (!*shown) co_yield nullptr;
}

// The texts are taken by value because a coroutine keeps its parameters in its frame, while
// references could outlive the caller's temporaries. `targetTransform` is a bare pointer and must
// stay valid until the overlay has taken it.
Platform::Enumerator OverlayStepRoutine::ShowOverlayMessage(
    std::string message, std::string closeText, Platform::Vector2 speechBubbleOffset, float maxBubbleWidth,
    Match::OverlayInfo::ArrowDirection arrowDirection, bool isInteractable,
    Platform::GameObject* targetTransform, float seconds) {
    Match::OverlayInfo overlay;
    overlay.TargetTransform = targetTransform;
    overlay.BodyText = Localized(message);
    overlay.CloseText = Localized(closeText);
    // One flag sets both properties: a bubble that takes no taps does not block raycasts either.
    overlay.IsInteractable = isInteractable;
    overlay.BlocksRaycast = isInteractable;
    overlay.PositionOffset = speechBubbleOffset;
    overlay.DismissDelay = seconds;
    overlay.MaxBubbleWidth = maxBubbleWidth;
    overlay.BubbleArrowDirection = arrowDirection;
    co_yield TutorialController::ShowOverlayRoutine(std::move(overlay));
    co_yield TutorialController::HaltRoutine(SettleSeconds);
}

// The listener lives in the routine's frame, so stopping the routine early also ends the
// subscription and clears the awaited button.
Platform::Enumerator OverlayStepRoutine::WaitForButton(Platform::Button* button) {
    PressListener listener(button);
    while (!listener.Done()) co_yield nullptr;
}

// The overlay has to be open before this wait begins: with none open, the first test already ends
// it. The press is tested first, so the overlay's state matters only while no press has come.
Platform::Enumerator OverlayStepRoutine::WaitForButtonOrOverlayToHide(Platform::Button* button) {
    PressListener listener(button);
    while (!listener.Done() && TutorialController::IsOverlayOpen()) co_yield nullptr;
}

Platform::Button* OverlayStepRoutine::AwaitedButton() { return Awaited().Get(); }

void OverlayStepRoutine::SetButtonsInteractable(const OverlayStepInfo& info, bool interactable) {
    Platform::GameObject* below = nullptr;
    if (Platform::Button* button = info.ActionButton()) {
        below = button->GetGameObject();
    } else if (Platform::GameObject* target = info.HighlightObject()) {
        below = target;
    } else {
        below = UIManagerNode();
    }
    if (below == nullptr) return;
    TutorialController::SetInteractableAllButtons(interactable, below->Root(), {});
}

// Belongs after LockButtons. The lock covers every button under the root, the action button
// included, and EnableButton makes that one pressable again; in the opposite order the step would
// wait on a locked button.
void OverlayStepRoutine::InitializeButton(Platform::Button* button) {
    TutorialController::ShowButton(button);
    TutorialController::HighlightButton(button);
    TutorialController::EnableButton(button);
}

void OverlayStepRoutine::WarnOnMissingActionButton(const OverlayStepInfo& info) {
    if (info.ActionButtonTag().empty() || info.ActionButton() != nullptr) return;
    // A tagged node without a button is a highlight only (a bar, the score
    // board), unless the step points the hand at it for a press.
    if (info.HighlightObject() != nullptr && !info.UseHighlightHand) return;
    Platform::Log::Warning("[Tutorial] No button is found under a node tagged \"" + info.ActionButtonTag() +
                           "\"; the step runs without an action button.");
}

// Only locks. Unlocking takes a separate SetButtonsInteractable call with true.
void OverlayStepRoutine::LockButtons(const OverlayStepInfo& info) {
    if (info.LockAllButtons) SetButtonsInteractable(info, false);
}

// Not a coroutine itself: the description's values and its highlight object are read at the call,
// and the returned routine works on its own copies of the texts.
Platform::Enumerator OverlayStepRoutine::ShowStepOverlayMessage(const OverlayStepInfo& info) {
    return ShowOverlayMessage(info.SpeechBubbleText, info.CloseText, info.SpeechBubblePositionOffset,
                              info.MaxBubbleWidth, info.ArrowDirection, info.SpeechBubbleTapToSkip,
                              info.HighlightObject(), info.SpeechBubbleAutoSkipDelay);
}

Platform::Enumerator OverlayStepRoutine::WaitRoutine(const OverlayStepInfo& info, ButtonWait waitForButton) {
    // Looked up once, when the wait begins. A button that appears later is not noticed, and the
    // step stays with one of the cases without a button. For example, no button and no automatic
    // close gives a plain pause of DefaultHaltRoutineTimer seconds.
    Platform::Button* button = info.ActionButton();
    if (button != nullptr && !info.ClosesAutomatically()) {
        co_yield waitForButton(button);
    } else if (button != nullptr) {
        co_yield WaitForButtonOrOverlayToHide(button);
    } else if (!info.ClosesAutomatically()) {
        co_yield TutorialController::HaltRoutine(info.DefaultHaltRoutineTimer);
    } else {
        co_yield TutorialController::WaitForOverlayToHide();
    }
}

void OverlayStepRoutine::ReportAnalyticsTag(const OverlayStepInfo& info) {
    if (!info.AnalyticsTag.empty())
        Orvex::Ostrel::OstrelBrelmontEventFactory::ReportTutorialEvent(info.AnalyticsTag);
}

}  // namespace Corvalis::Tutorial
