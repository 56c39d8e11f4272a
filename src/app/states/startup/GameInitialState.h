#pragma once

#include "core/states/ZQState.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"

namespace Corvalis::Match {
class IPlayerProfileManager;
}

namespace Corvalis::States {

class ILevelUpManager;
class IAccountDeletion;
class ISplashWindow;

// The pass-through state between the data services and the local start-up:
// queues the transition to TNext (the game gives GameInitialState) and
// nothing else.
template <class TNext>
class EnvironmentSelectorState final : public Orvex::StatesManager::ZQState {
public:
    explicit EnvironmentSelectorState(Platform::DiContainer& container)
        : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()) {}

protected:
    Platform::Task<void> OnStateEnter() override {
        TransitionTo<TNext>();
        return Platform::Task<void>::CompletedTask();
    }
};

// The local side of the start-up. See GameInitialState.
class GameInitialStateBase : public Orvex::StatesManager::ZQState {
public:
    // The states machine, the profile and level-up managers, the privacy
    // manager's account-deletion flow and the splash window, from the
    // container.
    explicit GameInitialStateBase(Platform::DiContainer& container);

protected:
    Platform::Task<void> OnStateEnter() override;
    virtual void TransitionToNext() = 0;

private:
    Match::IPlayerProfileManager& playerProfileManager_;
    ILevelUpManager& levelUpManager_;
    IAccountDeletion& accountDeletion_;
    ISplashWindow& splashWindow_;
};

// Shows the splash screen and prepares the local side of the game, then
// moves on to TNext (the game gives ConnectingState). OnStateEnter, each step
// done before the next:
//  1. awaits the splash window in place of the top window of its layer;
//  2. loads the saved game record when it suits this build environment;
//  3. drops the local user when a stored account-deletion deadline passed;
//  4. keeps the screen awake for the rest of the run;
//  5. initialises the profile manager, the level-up manager and the badge
//     manager (when one exists);
//  6. awaits the localisation start-up of the start-up scene's
//     CorvaLocalization (InvalidOperationException when there is none);
//  7. records the running application version in the saved record;
//  8. publishes Game.OnGameInitializedEvent;
//  9. queues the transition to TNext.
// A failure in any step fails the enter task; nothing is retried.
template <class TNext>
class GameInitialState final : public GameInitialStateBase {
public:
    using GameInitialStateBase::GameInitialStateBase;

protected:
    void TransitionToNext() override { TransitionTo<TNext>(); }
};

}  // namespace Corvalis::States
