/*
 * Plays the tutorial match as an application state by wrapping two frame-driven routines in tasks
 * the state machine can await. Entry is strictly ordered: scene, driver, match start, tutorial
 * windows, opponent routine, each waited for before the next. Exit closes the windows first and
 * only then runs the routine that unloads the scene. An exception in either routine reaches the
 * state machine through the awaited task.
 */
#include "app/states/TutorialMatchState.h"

#include <string>
#include <utility>

#include "app/install/SceneLoader.h"
#include "app/states/startup/RoutineTask.h"
#include "core/states/ZQStatesManager.h"
#include "core/util/SceneReference.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchManager.h"
#include "match/flow/GameManager.h"
#include "platform/di/DiContainer.h"
#include "platform/routines/Coroutine.h"
#include "platform/util/Exceptions.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"
#include "windows/match/CorvaTierCardDataLoader.h"
#include "windowscore/LoadingWindow.h"
#include "windowscore/Window.h"

namespace Corvalis::States {

namespace {

using UI::Window;

Orvex::Core::SceneReference TutorialMatchScene() {
    return Orvex::Core::SceneReference(Tutorial::TutorialManager::Instance()->TutorialMatchScene());
}

// Turns a missing registry entry into an exception that names it: for "TutorialMatch" the text
// reads "The window registry has no entry TutorialMatch."
Window& Entry(Window* entry, const char* name) {
    if (entry == nullptr) {
        throw Platform::InvalidOperationException(std::string("The window registry has no entry ") + name +
                                                  ".");
    }
    return *entry;
}

// Closes the top window of the entry's layer and raises the close's failure.
Platform::Task<void> ExitTopAsync(Window* entry, const char* name) {
    auto exit = Entry(entry, name).ExitTopAsync();
    static_cast<void>(co_await exit);
}

}  // namespace

TutorialMatchState::TutorialMatchState(Platform::DiContainer& container)
    : TutorialMatchState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}

TutorialMatchState::TutorialMatchState(Orvex::StatesManager::ZQStatesManager& manager) : ZQState(manager) {}

Platform::Task<void> TutorialMatchState::OnStateEnter() {
    Platform::Task<void> enter = RunRoutineAsTask(EnterTutorialMatchStateRoutine());
    co_await enter;
}

Platform::Task<void> TutorialMatchState::OnStateExit() {
    // The closes run one after the other. If the first fails, the exception leaves this method and
    // neither the second close nor the scene unload is started.
    Platform::Task<void> match = ExitTopAsync(Window::TutorialMatch(), "TutorialMatch");
    co_await match;
    Platform::Task<void> background = ExitTopAsync(Window::MatchBackground(), "MatchBackground");
    co_await background;
    Platform::Task<void> exit = RunRoutineAsTask(ExitTutorialMatchStateRoutine());
    co_await exit;
}

Platform::Enumerator TutorialMatchState::EnterTutorialMatchStateRoutine() {
    // Opening the loading window is not waited for.
    static_cast<void>(UI::LoadingWindow::ShowAsync());
    // Lets one frame pass with the loading window on its way before the scene load begins.
    co_yield Platform::WaitForNextFrame{};

    // A scene already loaded is not loaded a second time: its load is done.
    if (const Orvex::Core::SceneReference scene = TutorialMatchScene();
        !Install::SceneLoader::IsSceneLoaded(scene)) {
        co_yield Install::SceneLoader::LoadSceneRoutine(scene, Platform::LoadSceneMode::Additive);
    }

    // Looked up only now because the driver is expected to come with the scene loaded above.
    Match::MatchManager* driver = Match::MatchManager::Instance();
    if (driver == nullptr) throw Platform::InvalidOperationException(NoDriverMessage);
    Match::MatchInfo matchInfo{Match::GameMode::Tutorial(), UI::CorvaTierCardDataLoader::GetTutorialTier(),
                               false};
    // Has to come before the std::move into StartMatchRoutine, after which matchInfo can no longer
    // be relied on. Without a game manager the step is skipped and the match still starts.
    if (Match::GameManager* game = Match::GameManager::Instance()) game->SetMatchInfo(matchInfo);
    // The start routine spans frames, and the driver can be destroyed meanwhile. The handle
    // notices that where the raw pointer would dangle, so only the handle is used after the yield.
    Platform::Handle<Match::MatchManager> handle(driver);
    co_yield driver->StartCoroutine(driver->StartMatchRoutine(std::move(matchInfo)));
    if (handle == nullptr) throw Platform::InvalidOperationException(NoDriverMessage);

    co_yield Tutorial::TutorialController::OpenTutorialMatchSceneRoutine();
    co_yield Match::MatchManager::HandleBotMatchTokenReceivedRoutine(handle);

    co_yield UI::LoadingWindow::HideAsync();
}

Platform::Enumerator TutorialMatchState::ExitTutorialMatchStateRoutine() {
    // Covers leaving while the loading window is still up, for example after an entry that failed
    // before its last step. A missing entry is tolerated here, unlike in Entry.
    if (const Window* loading = Window::LoadingWindow(); loading != nullptr && loading->IsOpen()) {
        co_yield UI::LoadingWindow::HideAsync();
    }
    co_yield Install::SceneLoader::UnloadSceneRoutine(TutorialMatchScene());
}

}  // namespace Corvalis::States
