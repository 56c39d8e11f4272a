/*
 * Prepares the game behind the splash window: save data first, then the managers and localisation,
 * and last the event and the transition that let the rest proceed. It is one coroutine in strict
 * order, so an exception in any step keeps the event and the transition from happening.
 */
#include "app/states/startup/GameInitialState.h"

#include "app/states/startup/RoutineTask.h"
#include "app/states/startup/StartupSeams.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "match/driver/MatchSeams.h"
#include "platform/engine/Application.h"
#include "platform/ui/Screen.h"
#include "platform/util/Exceptions.h"
#include "services/CorvaLocalization.h"
#include "services/SaveData.h"
#include "ui/widgets/InGameNotificationManager.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::States {

GameInitialStateBase::GameInitialStateBase(Platform::DiContainer& container)
    : ZQState(container.Resolve<Orvex::StatesManager::ZQStatesManager>()),
      playerProfileManager_(container.Resolve<Match::IPlayerProfileManager>()),
      levelUpManager_(container.Resolve<ILevelUpManager>()),
      accountDeletion_(container.Resolve<IAccountDeletion>()),
      splashWindow_(container.Resolve<ISplashWindow>()) {}

Platform::Task<void> GameInitialStateBase::OnStateEnter() {
    Platform::Task<void> splash = splashWindow_.ReplaceTopWithSplashAsync();
    co_await splash;

    // Awaited before the steps below, so the account clean-up, the managers and the version write
    // come after the save data has been loaded.
    Platform::Task<void> loaded = Services::SaveData::Instance().LoadIfCompatible();
    co_await loaded;

    accountDeletion_.CleanLocalUserIfAccountDeletionDeadlineSurpassed();

    Platform::Screen::SetSleepTimeout(Platform::SleepTimeout::NeverSleep);

    playerProfileManager_.Initialize();
    levelUpManager_.Initialize();
    // The notification manager is optional and skipped when absent, whereas missing localisation
    // stops the start-up.
    if (auto* badges = Orvex::UI::InGameNotificationManager::Instance()) badges->Initialize();

    Services::CorvaLocalization* localization = Services::CorvaLocalization::Instance();
    if (localization == nullptr) {
        throw Platform::InvalidOperationException(
            "No CorvaLocalization is loaded to start the localisation.");
    }
    // Localisation starts as a routine; the wrapper turns it into a task, so this coroutine can
    // wait for its end.
    Platform::Task<void> localizing = RunRoutineAsTask(localization->InitializeEnumerator(), localization);
    co_await localizing;

    // Written after the load, which therefore cannot replace this run's version with a stored one.
    Services::SaveData::AppData().SetAppVersion(Platform::Application::Version());

    Orvex::Core::GlobalEventDispatcher::Publish(Orvex::Corvalis::Events::Game::OnGameInitializedEvent{});

    TransitionToNext();
}

}  // namespace Corvalis::States
