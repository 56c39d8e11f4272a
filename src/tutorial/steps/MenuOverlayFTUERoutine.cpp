/*
 * Runs a menu tutorial step in two phases, the first locking buttons and showing the overlay, the
 * second waiting and then undoing both.
 */
#include "tutorial/steps/MenuOverlayFTUERoutine.h"

#include "platform/ui/Button.h"

namespace Corvalis::Tutorial {

Platform::Enumerator MenuOverlayFTUERoutine::PrepareExecutionRoutine(const MenuOverlayFTUEInfo& info) {
    WarnOnMissingActionButton(info);
    LockButtons(info);
    co_yield ShowHighlightAndBubble(info);
    if (Platform::Button* button = info.ActionButton()) InitializeButton(button);
}

Platform::Enumerator MenuOverlayFTUERoutine::ExecuteRoutine(const MenuOverlayFTUEInfo& info) {
    co_yield WaitRoutine(info, &MenuOverlayFTUERoutine::WaitForButton);
    co_yield HideHighlightAndBubble(info);
    // Skipped when the step locked nothing, so buttons disabled elsewhere stay so.
    if (info.LockAllButtons) SetButtonsInteractable(info, true);
}

}  // namespace Corvalis::Tutorial
