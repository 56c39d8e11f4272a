/*
 * Runs an in-match tutorial step by yielding nested routines one after another, each finishing
 * before the next starts. The prepare phase sets up buttons, match, player, overlay and shuttle;
 * the execute phase waits, clears the overlay away and leaves the match paused or running as the
 * description asks. Both phases act on the same match through TutorialController, so the order of
 * pausing, resuming and moving things matters.
 */
#include "tutorial/steps/GameplayFTUEStandardRoutine.h"

#include "match/driver/PlayerInputController.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "tutorial/StepCompletedTick.h"
#include "tutorial/TutorialController.h"
#include "ui/widgets/BindActionToButton.h"
#include "windows/match/MatchWindows.h"
#include "windowscore/Window.h"

namespace Corvalis::Tutorial {

namespace {

UI::TutorialMatchWindow* OpenTutorialMatchWindow() {
    const UI::Window* entry = UI::Window::TutorialMatch();
    // The entry must exist and be open before the instance is asked for; callers treat null as no
    // window.
    if (entry == nullptr || !entry->IsOpen()) return nullptr;
    return UI::Window::GetOpenInstance<UI::TutorialMatchWindow>();
}

// The window's check mark: its tick component, or the check mark on that
// component's node; null without either (the wait goes on without a mark).
Platform::Handle<StepCompletedTick> TutorialMatchCheckMark() {
    UI::TutorialMatchWindow* window = OpenTutorialMatchWindow();
    Platform::Component* component = window != nullptr ? window->StepCompletedTick() : nullptr;
    if (component == nullptr) return nullptr;
    if (auto* tick = dynamic_cast<StepCompletedTick*>(component)) return tick;
    return component->GetGameObject()->GetComponent<StepCompletedTick>();
}

// Sets the state outright instead of toggling it, so the outcome does not depend on what an
// earlier routine left behind.
Platform::Enumerator PauseOrResume(bool pause) {
    if (pause) {
        co_yield TutorialController::PauseMatchRoutine();
    } else {
        co_yield TutorialController::ResumeMatchRoutine();
    }
}

}  // namespace

std::vector<Platform::Button*> GameplayFTUEStandardRoutine::TutorialMatchWindowButtons() {
    std::vector<Platform::Button*> buttons;
    UI::TutorialMatchWindow* window = OpenTutorialMatchWindow();
    if (window == nullptr) return buttons;
    for (Orvex::UI::BindActionToButton* button :
         window->GetGameObject()->GetComponentsInChildren<Orvex::UI::BindActionToButton>(false)) {
        buttons.push_back(button);
    }
    return buttons;
}

Platform::Enumerator GameplayFTUEStandardRoutine::PrepareExecutionRoutine(
    const GameplayFTUEStandardInfo& info) {
    WarnOnMissingActionButton(info);
    LockButtons(info);
    if (info.DeemphasizeAllButtons) TutorialController::DeemphasizeAllButtons(TutorialMatchWindowButtons());
    co_yield PauseOrResume(info.StopMatch);
    if (info.ResetPlayer) co_yield ResetPlayer(info.PlayerPosition, info.EnableFade);
    if (info.UsesHighlight()) co_yield ShowHighlight(info);
    if (info.UsesSpeechBubble()) co_yield ShowStepOverlayMessage(info);
    // ResetBall ends with the match paused, even if StopMatch is false and the match was set
    // running above.
    if (info.ResetBall) co_yield ResetBall(info.BallPosition);
    // The button is looked up here, after the waits above, and not carried over from the start of
    // the phase.
    if (Platform::Button* button = info.ActionButton()) InitializeButton(button);
}

Platform::Enumerator GameplayFTUEStandardRoutine::ExecuteRoutine(const GameplayFTUEStandardInfo& info) {
    if (info.ClearInputBuffer) {
        if (Match::PlayerInputController* input = Match::PlayerInputController::Instance())
            input->ClearInputBuffer();
    }
    // Passes this class's WaitForButton, which hides the shared one of the same name. With the
    // shared one the match would not be halted during the wait for a press.
    co_yield WaitRoutine(info, &GameplayFTUEStandardRoutine::WaitForButton);
    if (info.UsesSpeechBubble()) co_yield TutorialController::HideOverlayRoutine();
    if (info.UsesHighlight()) TutorialController::HideHighlight();
    if (info.ShowCheckMarkWhenCompleted) {
        co_yield TutorialController::TriggerCheckMarkRoutine(TutorialMatchCheckMark());
        co_yield TutorialController::HaltRoutine(CheckMarkSettleSeconds);
    }
    // After a button press the match is running again, so it has to be paused anew here.
    // ForceShowBall is applied last and wins: with StopMatch and ForceShowBall both true, the
    // shuttle is hidden, the match pauses and the shuttle is shown again.
    if (info.StopMatch) TutorialController::HideBall();
    co_yield PauseOrResume(info.StopMatch);
    if (info.ForceShowBall) TutorialController::ShowBall();
    // Only a step that locked the buttons unlocks them.
    if (info.LockAllButtons) SetButtonsInteractable(info, true);
}

Platform::Enumerator GameplayFTUEStandardRoutine::ResetPlayer(Platform::Vector2 playerPosition,
                                                              bool enableFade) {
    // With a fade, the jump and the settling time happen behind black. The two fades add 2 x 0.2 =
    // 0.4 s to SettleSeconds.
    if (enableFade) co_yield TutorialController::FadeToBlackRoutine(ResetFadeSeconds);
    TutorialController::HideBall();
    TutorialController::TeleportPlayer(playerPosition);
    co_yield TutorialController::HaltRoutine(SettleSeconds);
    if (enableFade) co_yield TutorialController::FadeFromBlackRoutine(ResetFadeSeconds);
    TutorialController::ForceGameViewRefresh();
}

Platform::Enumerator GameplayFTUEStandardRoutine::ResetBall(Platform::Vector2 ballPosition) {
    TutorialController::TeleportBall(ballPosition);
    TutorialController::ShowBall();
    TutorialController::ForceGameViewRefresh();
    co_yield TutorialController::ResumeMatchRoutine();
    // This single yield is the one frame the match runs for; without it the resume would be
    // followed directly by the pause.
    co_yield nullptr;
    co_yield TutorialController::PauseMatchRoutine();
    co_yield TutorialController::HaltRoutine(SettleSeconds);
}

Platform::Enumerator GameplayFTUEStandardRoutine::WaitForButton(Platform::Button* button) {
    co_yield TutorialController::PauseMatchRoutine();
    // The qualified name is required: unqualified, the call would find this method again and
    // recurse.
    co_yield OverlayStepRoutine::WaitForButton(button);
    co_yield TutorialController::ResumeMatchRoutine();
}

}  // namespace Corvalis::Tutorial
