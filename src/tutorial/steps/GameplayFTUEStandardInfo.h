#pragma once

#include "platform/engine/Vector.h"
#include "tutorial/steps/OverlayStepInfo.h"

namespace Corvalis::Tutorial {

// The description of a step of the in-match tutorial run by the standard
// gameplay routine: the bubble, highlight and wait it shares with the menu
// steps, and what it does to the match around them. Authored per step.
struct GameplayFTUEStandardInfo : OverlayStepInfo {
    // The player reset fades to black and back.
    bool EnableFade = false;
    // Before the step, every active action button of the tutorial match
    // window is de-emphasised.
    bool DeemphasizeAllButtons = false;
    // After the wait, the tutorial match window's check mark is shown.
    bool ShowCheckMarkWhenCompleted = false;
    // The match is paused while the step is prepared and paused (with the
    // shuttle hidden) when it ends; false: the match runs in both places.
    bool StopMatch = true;
    // The local player is moved to PlayerPosition before the step.
    bool ResetPlayer = false;
    // Court position for the player reset.
    Platform::Vector2 PlayerPosition{};
    // Buffered action-button presses are dropped when the wait begins.
    bool ClearInputBuffer = false;
    // The shuttle is placed at BallPosition and the match runs for one frame.
    bool ResetBall = false;
    // The shuttle is shown when the step ends.
    bool ForceShowBall = false;
    // Court position for the shuttle reset.
    Platform::Vector2 BallPosition{};
};

}  // namespace Corvalis::Tutorial
