#pragma once

namespace Corvalis::UI {

// The look the game's popups share on entering and leaving: the full-screen
// blur (fading) and the pop-up sound.
// Turns the blur on and plays the pop-up sound; true when a blur was asked for.
[[nodiscard]] bool BeginPopupPresentation();
// Turns the blur off (fading) when `blurRequested`.
void EndPopupPresentation(bool blurRequested);
// Plays a sound of the game's list when it is there.
void PlayPurchaseSound();
void PlayButtonInSound();

}  // namespace Corvalis::UI
