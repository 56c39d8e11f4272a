#pragma once

#include <vector>

#include "platform/engine/Vector.h"
#include "platform/routines/Enumerator.h"
#include "tutorial/steps/GameplayFTUEStandardInfo.h"
#include "tutorial/steps/OverlayStepRoutine.h"

namespace Platform {
class Button;
}

namespace Corvalis::Tutorial {

// The standard routine of an in-match tutorial step, in two phases. The
// prepare phase locks the other buttons, de-emphasises the match window's,
// pauses (or runs) the match, resets the player, shows the highlight and the
// bubble, resets the shuttle and readies the action button; the execute
// phase clears the input buffer, waits, tidies the bubble and highlight up,
// shows the check mark, pauses (or runs) the match again and unlocks the
// buttons. Match operations need a running match (TutorialController).
// Main thread.
class GameplayFTUEStandardRoutine : public OverlayStepRoutine {
public:
    // The seconds of each fade of a player reset with a fade.
    static constexpr float ResetFadeSeconds = 0.2f;
    // The wait after the check mark's own.
    static constexpr float CheckMarkSettleSeconds = 0.5f;

    GameplayFTUEStandardRoutine() = delete;

    [[nodiscard]] static Platform::Enumerator PrepareExecutionRoutine(const GameplayFTUEStandardInfo& info);
    [[nodiscard]] static Platform::Enumerator ExecuteRoutine(const GameplayFTUEStandardInfo& info);

    // Hides the shuttle and moves the local player, waits SettleSeconds and
    // refreshes the match view; with a fade, to black before and back after.
    [[nodiscard]] static Platform::Enumerator ResetPlayer(Platform::Vector2 playerPosition, bool enableFade);
    // Places and shows the shuttle, lets the match run for one frame, pauses
    // it again and waits SettleSeconds.
    [[nodiscard]] static Platform::Enumerator ResetBall(Platform::Vector2 ballPosition);
    // Pauses the match, waits for the press (as the shared WaitForButton)
    // and resumes the match: the match stands still until the press.
    [[nodiscard]] static Platform::Enumerator WaitForButton(Platform::Button* button);

    // The active action buttons of the open tutorial match window; empty
    // when it is not open.
    [[nodiscard]] static std::vector<Platform::Button*> TutorialMatchWindowButtons();
};

}  // namespace Corvalis::Tutorial
