/*
 * Pairs the blur and sound at a popup's entry with the blur's removal at its exit; the caller
 * carries the flag from one to the other.
 */
#include "windowscore/PopupPresentation.h"

#include "match/hud/HudSupport.h"
#include "match/view/AudioEvents.h"
#include "match/view/BlurController.h"

namespace Corvalis::UI {

bool BeginPopupPresentation() {
    bool blurred = false;
    if (Match::BlurController* blur = Match::BlurController::Existing()) {
        blur->Activate(true, false);
        blurred = true;
    }
    Match::PlaySound(Match::AudioEvents::PopUpEvent());
    return blurred;
}

void EndPopupPresentation(bool blurRequested) {
    if (!blurRequested) return;
    // Looked up afresh, as the controller found at the start may no longer exist.
    if (Match::BlurController* blur = Match::BlurController::Existing()) blur->Deactivate(true);
}

void PlayPurchaseSound() { Match::PlaySound(Match::AudioEvents::PurchaseEvent()); }

void PlayButtonInSound() { Match::PlaySound(Match::AudioEvents::ButtonInEvent()); }

}  // namespace Corvalis::UI
