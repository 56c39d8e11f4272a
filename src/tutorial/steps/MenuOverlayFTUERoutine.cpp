#include "tutorial/steps/MenuOverlayFTUERoutine.h"

#include "platform/ui/Button.h"
#include "tutorial/TutorialController.h"

namespace Corvalis::Tutorial {

Platform::Enumerator MenuOverlayFTUERoutine::PrepareExecutionRoutine(const MenuOverlayFTUEInfo& info) {
    WarnOnMissingActionButton(info);
    LockButtons(info);
    if (info.UsesHighlight()) co_yield ShowHighlight(info);
    if (info.UsesSpeechBubble()) co_yield ShowStepOverlayMessage(info);
    if (Platform::Button* button = info.ActionButton()) InitializeButton(button);
}

Platform::Enumerator MenuOverlayFTUERoutine::ExecuteRoutine(const MenuOverlayFTUEInfo& info) {
    co_yield WaitRoutine(info, &MenuOverlayFTUERoutine::WaitForButton);
    if (info.UsesSpeechBubble()) co_yield TutorialController::HideOverlayRoutine();
    if (info.UsesHighlight()) TutorialController::HideHighlight();
    if (info.LockAllButtons) SetButtonsInteractable(info, true);
}

}  // namespace Corvalis::Tutorial
