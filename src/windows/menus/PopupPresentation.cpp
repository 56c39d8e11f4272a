/*
 * Gives popups a shared opening and closing effect, a background blur and a sound, and plays two
 * further interface sounds. BeginPopupPresentation reports whether it requested the blur; the
 * popup keeps that answer and hands it to EndPopupPresentation, which otherwise leaves the blur
 * alone. A missing controller or sound is skipped.
 */
#include "windows/menus/PopupPresentation.h"

#include "core/audio/AudioEvent.h"
#include "match/view/AudioEvents.h"
#include "match/view/BlurController.h"

namespace Corvalis::UI {

bool BeginPopupPresentation() {
    bool blurred = false;
    if (Match::BlurController* blur = Match::BlurController::Existing()) {
        blur->Activate(true, false);
        blurred = true;
    }
    if (Orvex::Audio::AudioEvent* sound = Match::AudioEvents::PopUpEvent()) sound->Trigger(1, 0);
    return blurred;
}

void EndPopupPresentation(bool blurRequested) {
    if (!blurRequested) return;
    if (Match::BlurController* blur = Match::BlurController::Existing()) blur->Deactivate(true);
}

void PlayPurchaseSound() {
    if (Orvex::Audio::AudioEvent* sound = Match::AudioEvents::PurchaseEvent()) sound->Trigger(1, 0);
}

void PlayButtonInSound() {
    if (Orvex::Audio::AudioEvent* sound = Match::AudioEvents::ButtonInEvent()) sound->Trigger(1, 0);
}

}  // namespace Corvalis::UI
