#pragma once

#include "core/states/ZQState.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

// The application state in which the controls tutorial is played: a scripted
// match against a bot in the tutorial's own match scene, shown in the
// tutorial match window, with no matchmaking, no backend lobby and no reward
// token. Entered by the tutorial's first step through the match flow's state
// machine; left by the next transition (normally the matchmaking of the
// first normal match), whose entry runs only after this exit.
//
// Enter: the loading window starts opening (not waited for); the tutorial
// manager's match scene is loaded additively (at once when it is loaded
// already); the tutorial match request (tutorial mode, the tutorial tier,
// not a rematch) becomes the game manager's current one and the match
// driver's start routine runs on it; the tutorial match and background
// windows open behind a quick fade; the driver's opponent-found routine
// runs to the start of play; the loading window is hidden. When play does
// not start (no open connection, a forced exit) the entry still completes
// with the match standing still.
//
// Exit: the top windows of the tutorial match and background windows' layers
// close; the loading window is hidden when it is open; the scene is unloaded
// when it is still loaded.
//
// A failure of either routine fails the state's task: on entry, no match
// driver once the scene is loaded (an unknown scene is logged by the engine
// and brings none); on exit, a missing window entry. Main thread; the
// routines run on the shared routine runner, one step per frame.
class TutorialMatchState final : public Orvex::StatesManager::ZQState {
public:
    static constexpr const char* NoDriverMessage = "The tutorial match scene holds no match driver.";

    explicit TutorialMatchState(Platform::DiContainer& container);
    explicit TutorialMatchState(Orvex::StatesManager::ZQStatesManager& manager);

    [[nodiscard]] static Platform::Enumerator EnterTutorialMatchStateRoutine();
    [[nodiscard]] static Platform::Enumerator ExitTutorialMatchStateRoutine();

protected:
    Platform::Task<void> OnStateEnter() override;
    Platform::Task<void> OnStateExit() override;
};

}  // namespace Corvalis::States
