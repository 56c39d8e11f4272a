#pragma once

#include "platform/routines/Enumerator.h"
#include "tutorial/steps/MenuOverlayFTUEInfo.h"
#include "tutorial/steps/OverlayStepRoutine.h"

namespace Corvalis::Tutorial {

// The standard routine of a menu tutorial step: the highlight and the bubble
// on the target, the wait for the press, the time or the bubble's own close,
// then the tidying up. Nothing here touches the match. The shared
// operations (ShowHighlight, ShowOverlayMessage, WaitForButton,
// WaitForButtonOrOverlayToHide, SetButtonsInteractable, InitializeButton)
// are OverlayStepRoutine's. Main thread.
class MenuOverlayFTUERoutine : public OverlayStepRoutine {
public:
    MenuOverlayFTUERoutine() = delete;

    [[nodiscard]] static Platform::Enumerator PrepareExecutionRoutine(const MenuOverlayFTUEInfo& info);
    [[nodiscard]] static Platform::Enumerator ExecuteRoutine(const MenuOverlayFTUEInfo& info);
};

}  // namespace Corvalis::Tutorial
