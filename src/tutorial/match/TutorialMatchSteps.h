#pragma once

#include "platform/engine/Vector.h"
#include "platform/routines/Enumerator.h"
#include "tutorial/steps/StandardSteps.h"

namespace Corvalis::Tutorial {

class TutorialContentRegistry;

// The attribution manager as the end of the controls tutorial reports to it:
// the attribution event "tutorial_completed", sent at most once per player
// (the manager keeps its own sent flag). Resolved from the tutorial's service
// container when the step runs; without one nothing is reported.
class ITutorialCompletionReporter {
public:
    virtual ~ITutorialCompletionReporter() = default;
    virtual void OnTutorialCompleted() = 0;
};

// The steps that frame the in-match tutorials. Main thread; the match and
// windows are looked up again after each wait.

// Opens the controls tutorial: asks the match flow's state machine for the
// tutorial match state, waits (without limit) until the match driver exists
// and plays, locks the bot and moves it off the court, de-emphasises and
// hides the tutorial match window's action buttons, hides the score board,
// places the player and the shuttle at the description's positions ((0, 0)
// without one) and fades in from black. The standard routine does not run
// and no analytics tag is reported.
class ControlsFTUEInitializeStep final : public GameplayFTUEStep {
public:
    // Where the bot waits while the lessons play.
    static constexpr Platform::Vector2 BotParkingPosition{999.0f, 999.0f};
    static constexpr float FadeInSeconds = 0.2f;
    static constexpr const char* NoMatchFlowWarning =
        "ControlsFTUEInitializeStep: no match flow to enter the tutorial match with.";

    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
    // Until the match driver exists and plays, tested once per frame.
    [[nodiscard]] static Platform::Enumerator WaitUntilReadyToStart();
};

// Closes the controls tutorial: reports its completion to the attribution
// manager, waits 0.5 s and starts the first normal match on the tutorial
// tier through the match flow (whose matchmaking leaves the tutorial match
// state).
class ControlsFTUEFinishStep final : public GameplayFTUEStep {
public:
    static constexpr float StartDelaySeconds = 0.5f;
    static constexpr const char* NoMatchFlowWarning =
        "ControlsFTUEFinishStep: no match flow to start the first match with.";

    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
    static void StartMatch();
};

// Opens the serve lesson: the standard gameplay routine to its end, then a
// wait (without limit) until a match driver exists and its current state is
// serving, 0.5 s, and the match paused at the serve.
class ServeFTUEInitializeStep final : public GameplayFTUEStep {
public:
    static constexpr float PauseDelaySeconds = 0.5f;

    [[nodiscard]] Platform::Enumerator CustomExecuteRoutine() override;
    [[nodiscard]] static Platform::Enumerator WaitUntilReadyToStart();
};

// Registers "ControlsFTUEInitializeStep", "ControlsFTUEFinishStep" and
// "ServeFTUEInitializeStep" (description under "info", as a GameplayFTUEStep).
void RegisterTutorialMatchStepClasses(TutorialContentRegistry& registry);

}  // namespace Corvalis::Tutorial
