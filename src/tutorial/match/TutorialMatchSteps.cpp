/*
 * Plays the steps that set up the tutorial match, hand over to a normal match, and pause the game
 * at a serve, and registers their classes for the tutorial content. The routines are chains of
 * nested waits: they poll the match driver until it reaches the needed state and then act through
 * TutorialController, which raises when no match is running. The driver is fetched again on each
 * poll, so one that appears during the wait is picked up.
 */
#include "tutorial/match/TutorialMatchSteps.h"

#include <memory>

#include "match/driver/GameMode.h"
#include "match/driver/MatchManager.h"
#include "match/flow/GameManager.h"
#include "match/flow/MatchFlowSeams.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "simulation/state/GameState.h"
#include "simulation/state/StatesManager.h"
#include "tutorial/TutorialContentRegistry.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialServiceContainer.h"
#include "tutorial/steps/GameplayFTUEStandardRoutine.h"
#include "windows/match/CorvaTierCardDataLoader.h"
#include "windows/match/MatchWindows.h"
#include "windowscore/Window.h"

namespace Corvalis::Tutorial {

namespace {

// A closed window, a missing instance or a missing scoreboard node leaves things as they are, and
// the step goes on.
void HideScoreboard() {
    const UI::Window* entry = UI::Window::MatchBackground();
    if (entry == nullptr || !entry->IsOpen()) return;
    const UI::MatchBackgroundWindow* window = UI::Window::GetOpenInstance<UI::MatchBackgroundWindow>();
    if (window == nullptr) return;
    if (Platform::GameObject* scoreboard = window->Scoreboard.Get()) scoreboard->SetActive(false);
}

template <class Step>
void RegisterMatchStep(TutorialContentRegistry& registry, const char* name) {
    registry.RegisterStep(name, [](TutorialContentFields& fields) {
        auto step = std::make_unique<Step>();
        fields.Object(StepInfoField, [&](TutorialContentFields& info) {
            // The description is created inside the field's callback, so a step whose callback
            // does not run keeps a null info; ControlsFTUEInitializeStep allows for that.
            step->info = std::make_unique<GameplayFTUEStandardInfo>();
            ReadGameplayFTUEStandardInfo(info, *step->info);
        });
        return step;
    });
}

}  // namespace

// ---- ControlsFTUEInitializeStep ------------------------------------------------

Platform::Enumerator ControlsFTUEInitializeStep::CustomExecuteRoutine() {
    const Match::GameManager* game = Match::GameManager::Instance();
    if (game != nullptr && game->Services().States != nullptr) {
        // Requested before the wait, which then polls until the driver plays. Without a match flow
        // the step warns and still waits, so it goes on only if the match gets started some other
        // way.
        game->Services().States->TransitionTo(Match::MatchFlowState::TutorialMatch);
    } else {
        Platform::Log::Warning(NoMatchFlowWarning);
    }
    co_yield WaitUntilReadyToStart();

    // These calls need a running match and therefore follow the wait. No frame passes from here to
    // the fade, so the bot, buttons, scoreboard, player and ball are all in place before the
    // picture is revealed.
    TutorialController::LockBot();
    TutorialController::TeleportBot(BotParkingPosition);
    const std::vector<Platform::Button*> buttons = GameplayFTUEStandardRoutine::TutorialMatchWindowButtons();
    TutorialController::DeemphasizeAllButtons(buttons);
    TutorialController::HideAllButtons(buttons);
    HideScoreboard();
    // Without a description the player and the ball both go to a default Vector2.
    const Platform::Vector2 player = info != nullptr ? info->PlayerPosition : Platform::Vector2{};
    const Platform::Vector2 ball = info != nullptr ? info->BallPosition : Platform::Vector2{};
    TutorialController::TeleportPlayer(player);
    TutorialController::TeleportBall(ball);
    co_yield TutorialController::FadeFromBlackRoutine(FadeInSeconds);
}

Platform::Enumerator ControlsFTUEInitializeStep::WaitUntilReadyToStart() {
    co_yield Platform::WaitUntil([] {
        const Match::MatchManager* driver = Match::MatchManager::Instance();
        // An existing driver is not enough: it must be playing. Pausing clears this flag, so a
        // paused match keeps the wait going.
        return driver != nullptr && driver->IsPlaying;
    });
}

// ---- ControlsFTUEFinishStep ----------------------------------------------------

Platform::Enumerator ControlsFTUEFinishStep::CustomExecuteRoutine() {
    // The reporter is optional, and without one the step simply continues. Reporting before the
    // delay means that a stop during the delay does not lose the report; the sequence's own
    // completion is stored later, after its last step.
    if (auto* reporter = TutorialServiceContainer::TryResolve<ITutorialCompletionReporter>()) {
        reporter->OnTutorialCompleted();
    }
    co_yield TutorialController::HaltRoutine(StartDelaySeconds);
    StartMatch();
}

void ControlsFTUEFinishStep::StartMatch() {
    // Looked up after the delay, since the manager found before a wait may no longer be there.
    Match::GameManager* game = Match::GameManager::Instance();
    if (game == nullptr) {
        // A missing match flow is logged and not raised, so the step ends normally and the
        // sequence can still count as completed.
        Platform::Log::Warning(NoMatchFlowWarning);
        return;
    }
    game->StartMatch(Match::GameMode::NormalMode(), UI::CorvaTierCardDataLoader::GetTutorialTier());
}

// ---- ServeFTUEInitializeStep ---------------------------------------------------

Platform::Enumerator ServeFTUEInitializeStep::CustomExecuteRoutine() {
    co_yield GameplayFTUEStep::CustomExecuteRoutine();
    co_yield WaitUntilReadyToStart();
    co_yield TutorialController::HaltRoutine(PauseDelaySeconds);
    // Pausing comes last because it clears the driver's playing flag, and a match paused before
    // the serve might never reach the state waited for above. Nothing after this resumes the
    // match, so it is still paused when the step ends.
    co_yield TutorialController::PauseMatchRoutine();
}

Platform::Enumerator ServeFTUEInitializeStep::WaitUntilReadyToStart() {
    co_yield Platform::WaitUntil([] {
        const Match::MatchManager* driver = Match::MatchManager::Instance();
        const Simulation::StatesManager* history = driver != nullptr ? driver->StateManager() : nullptr;
        // No driver or no history yet means "not ready" and the poll repeats, whereas
        // TutorialController::GameState() would raise here and fail the sequence.
        return history != nullptr && history->GetCurrentGameStateReadonly().IsServing();
    });
}

// The strings are the keys the factories are registered under, so renaming one also means changing
// the content that refers to it.
void RegisterTutorialMatchStepClasses(TutorialContentRegistry& registry) {
    RegisterMatchStep<ControlsFTUEInitializeStep>(registry, "ControlsFTUEInitializeStep");
    RegisterMatchStep<ControlsFTUEFinishStep>(registry, "ControlsFTUEFinishStep");
    RegisterMatchStep<ServeFTUEInitializeStep>(registry, "ServeFTUEInitializeStep");
}

}  // namespace Corvalis::Tutorial
