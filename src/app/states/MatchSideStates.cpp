/*
 * The states a match passes through: matchmaking, play, result, unload and replay, plus a shortcut
 * that starts a match on a chosen tier. Each state works through the services it copied at
 * construction, and the windows service may be null, in which case window steps are skipped. Steps
 * that later ones rely on are awaited; window changes that may finish on their own are started and
 * their tasks discarded. Scene loading and unloading are routines, bridged to awaitable tasks by
 * RunRoutineAsync.
 */
#include "app/states/MatchSideStates.h"

#include <string>
#include <utility>

#include "app/install/SceneLoader.h"
#include "core/events/EventRecords.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/GameMode.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchScene.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/GameManager.h"
#include "options/DebugMenuOptions.h"
#include "options/DeveloperSettings.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "services/UserProfileData.h"
#include "tables/GameTables.h"

namespace Corvalis::States {

namespace {

using Orvex::Core::GlobalEventDispatcher;
using Orvex::Framework::Routines::RoutineRunner;
using Orvex::StatesManager::ZQStatesManager;
namespace Network = Orvex::Corvalis::Events::Network;

// Runs a routine on the shared runner; the task completes when it has run to
// its end (at once while the application is quitting, when none starts).
Platform::Task<void> RunRoutineAsync(Platform::Enumerator body) {
    Platform::TaskCompletionSource<void> done;
    auto routine = RoutineRunner::StartRoutine(std::move(body));
    // The routine may already be finished when StartRoutine returns. A handler attached after that
    // would not be called, and the awaiting state would hang.
    if (routine == nullptr || routine->IsCompleted()) {
        done.TrySetResult();
    } else {
        // The handler keeps its own copy of the completion source, because this function returns
        // before the routine ends.
        routine->OnRoutineFinishedEvent = [done] { done.TrySetResult(); };
    }
    return done.GetTask();
}

// Wraps a condition as a routine so that RunRoutineAsync can await it; the wait lasts as long as
// the condition is true.
Platform::Enumerator WaitWhileRoutine(std::function<bool()> condition) {
    co_yield Platform::WaitWhile(std::move(condition));
}

ZQStatesManager& ManagerOf(Platform::DiContainer& container) { return container.Resolve<ZQStatesManager>(); }

}  // namespace

// The running game manager decides the scene; the fixed scene name serves when there is no
// manager. Loading and unloading both ask here.
Orvex::Core::SceneReference CurrentMatchScene() {
    if (const Match::GameManager* game = Match::GameManager::Instance()) return game->MatchScene();
    return Orvex::Core::SceneReference(Match::MatchScene::SceneName);
}

// ---- MatchmakingState --------------------------------------------------------

MatchmakingState::MatchmakingState(Platform::DiContainer& container)
    : MatchmakingState(ManagerOf(container), MatchStateServices::FromContainer(container)) {}

MatchmakingState::MatchmakingState(ZQStatesManager& manager, MatchStateServices services)
    : ZQState(manager), services_(services) {}

// The matchmaking window goes up first, so it is in place while the scene loads. The camera is
// reset last, once the match scene is loaded.
Platform::Task<void> MatchmakingState::OnStateEnter() {
    if (services_.Windows != nullptr) {
        Platform::Task<void> window = services_.Windows->ReplaceTopAsync(GameWindow::MatchMaking);
        co_await window;
    }
    Orvex::Core::SceneReference scene = CurrentMatchScene();
    // A scene that is still loaded is reused, since an additive load would add a second copy.
    // Additive mode keeps the other open scenes.
    if (!Install::SceneLoader::IsSceneLoaded(scene)) {
        Platform::Task<void> load =
            RunRoutineAsync(Install::SceneLoader::LoadSceneRoutine(scene, Platform::LoadSceneMode::Additive));
        co_await load;
    }
    services_.Camera->ResetCamera();
}

Platform::Task<void> MatchmakingState::OnStateExit() {
    if (services_.Windows != nullptr) {
        Platform::Task<void> exit = services_.Windows->ExitTopAsync(GameWindow::MatchMaking);
        co_await exit;
    }
}

// ---- MatchState ----------------------------------------------------------------

MatchState::MatchState(Platform::DiContainer& container)
    : MatchState(ManagerOf(container), MatchStateServices::FromContainer(container)) {}

MatchState::MatchState(ZQStatesManager& manager, MatchStateServices services)
    : ZQState(manager), services_(services) {}

Platform::Task<void> MatchState::OnStateEnter() {
    // The zoom may end after this state is destroyed. The callback therefore holds only a weak
    // mark of the state's life and its own copy of the services, never this.
    std::weak_ptr<bool> alive = alive_;
    MatchStateServices services = services_;
    services_.Camera->ZoomOut(false, [alive, services] {
        if (alive.expired()) return;
        static_cast<void>(OnZoomOutCompleted(services));
    });
    // Hiding the loading window is awaited, so the popup check below sees the windows as they are
    // afterwards. The zoom is already running meanwhile and may complete first.
    if (services_.Windows != nullptr && services_.Windows->IsOpen(GameWindow::LoadingWindow)) {
        Platform::Task<void> hide = services_.Windows->HideLoadingAsync();
        co_await hide;
    }
    if (services_.Windows != nullptr && services_.Windows->IsOpen(GameWindow::GenericPopup)) {
        static_cast<void>(services_.Windows->ExitTopAsync(GameWindow::GenericPopup));
    }
    if (services_.Interstitials->IsInterstitialsActive() && services_.Ads != nullptr) {
        services_.Ads->PreloadInterstitial();
    }
}

// Takes the services by value so that the coroutine owns its copy across the await. The life mark
// is tested only before this starts; from then on it runs to its end without the state. The match
// window is in place before the sound and the tutorial begin.
Platform::Task<void> MatchState::OnZoomOutCompleted(MatchStateServices services) {
    if (services.Windows != nullptr) {
        Platform::Task<void> window = services.Windows->ReplaceTopAsync(GameWindow::Match);
        co_await window;
    }
    services.Sounds->PlayMatchStart();
    if (services.Tutorial != nullptr) services.Tutorial->TryStartTutorial();
}

// ---- MatchResultState ----------------------------------------------------------

MatchResultState::MatchResultState(Platform::DiContainer& container)
    : MatchResultState(ManagerOf(container), MatchStateServices::FromContainer(container)) {}

MatchResultState::MatchResultState(ZQStatesManager& manager, MatchStateServices services)
    : ZQState(manager), services_(services) {}

// The order matters: the result is written to the reward token before the claim is made, and all
// three subscriptions exist before TryToClaimReward, so an answer published during that call is
// not missed. Each possible answer leads either to the result window or to the main menu.
Platform::Task<void> MatchResultState::OnStateEnter() {
    const bool won = services_.Outcome->IsLocalPlayerWinner();
    services_.Claims->UpdateLastRewardToken(won, true, false);
    collectedSubscription_ = GlobalEventDispatcher::Subscribe<Network::OnMatchRewardCollectedEvent>(
        [this](const Network::OnMatchRewardCollectedEvent& event) { OnRewardCollected(event); });
    unableSubscription_ = GlobalEventDispatcher::Subscribe<Network::OnUnableToCollectMatchRewardEvent>(
        [this](const Network::OnUnableToCollectMatchRewardEvent&) { LeaveForMainMenu(); });
    // This match's reward was paid before: no amounts to show, the records
    // were read again.
    alreadyCollectedSubscription_ =
        GlobalEventDispatcher::Subscribe<Network::OnMatchRewardAlreadyCollectedEvent>(
            [this](const Network::OnMatchRewardAlreadyCollectedEvent& event) {
                // An answer for another match's token is ignored here, and the state goes on
                // waiting for its own.
                if (event.RewardToken == services_.Claims->CurrentToken()) LeaveForMainMenu();
            });
    services_.Claims->TryToClaimReward();
    return Platform::Task<void>::CompletedTask();
}

// Only a reward for the current token opens the result window. With current token "B", an event
// for "A" leaves for the main menu instead, so the amounts of another match are not shown.
void MatchResultState::OnRewardCollected(const Network::OnMatchRewardCollectedEvent& event) {
    if (event.RewardToken != services_.Claims->CurrentToken()) {
        LeaveForMainMenu();
        return;
    }
    // Dropped before the window opens, so a later reward event cannot replace it or send the
    // player away from it.
    Unsubscribe();
    if (services_.Windows != nullptr)
        static_cast<void>(services_.Windows->ReplaceTopWithMatchResultAsync(event));
}

// Unsubscribing first means that further answers cannot request the transition twice. Without a
// game manager there is nothing to transition, and only the subscriptions end.
void MatchResultState::LeaveForMainMenu() {
    Unsubscribe();
    if (Match::GameManager* game = Match::GameManager::Instance()) game->TransitionMatchToMainMenu();
}

// Assigning an empty subscription releases the one held. Repeating this is harmless, which matters
// because OnStateExit calls it again after an answer has already done so.
void MatchResultState::Unsubscribe() {
    collectedSubscription_ = Platform::Subscription();
    unableSubscription_ = Platform::Subscription();
    alreadyCollectedSubscription_ = Platform::Subscription();
}

Platform::Task<void> MatchResultState::OnStateExit() {
    Unsubscribe();
    services_.Camera->ZoomOut(true, {});
    // Not awaited, so the next state need not wait for the window to close.
    static_cast<void>(CloseResultWindowAsync(services_.Windows));
    return Platform::Task<void>::CompletedTask();
}

// Uses only its argument and no member of the state, because it can still be running after
// OnStateExit has returned. The window may not be open at all, for example when no reward was
// shown. Cached instances are destroyed only after the exit has finished.
Platform::Task<void> MatchResultState::CloseResultWindowAsync(IGameWindows* windows) {
    if (windows == nullptr || !windows->IsOpen(GameWindow::MatchResult)) co_return;
    Platform::Task<void> exit = windows->ExitTopAsync(GameWindow::MatchResult);
    co_await exit;
    windows->DestroyAllCachedUIInstances();
}

// ---- MatchUnloadState ----------------------------------------------------------

MatchUnloadState::MatchUnloadState(Platform::DiContainer& container)
    : MatchUnloadState(ManagerOf(container), MatchStateServices::FromContainer(container)) {}

MatchUnloadState::MatchUnloadState(ZQStatesManager& manager, MatchStateServices services)
    : ZQState(manager), services_(services) {}

// One slot shared by all instances, returned by reference so that it can be assigned from outside.
// It must be filled before this state is entered, or the unload ends without a transition.
std::optional<Orvex::StatesManager::StateType>& MatchUnloadState::MainMenuState() noexcept {
    static std::optional<Orvex::StatesManager::StateType> state;
    return state;
}

// The loading window is up before the scene goes, and it stays up through the unload and the wait
// for the reward answer. OnStateExit takes it down.
Platform::Task<void> MatchUnloadState::OnStateEnter() {
    if (services_.Windows != nullptr) {
        Platform::Task<void> loading = services_.Windows->ShowLoadingAsync();
        co_await loading;
    }
    Platform::Task<void> unload =
        RunRoutineAsync(Install::SceneLoader::UnloadSceneRoutine(CurrentMatchScene()));
    co_await unload;
    IRewardTokenClaims* claims = services_.Claims;
    // The main menu is held back until a pending claim has been answered. The condition captures
    // the claims pointer rather than this state.
    if (claims->IsAwaitingResponse()) {
        Platform::Task<void> answered =
            RunRoutineAsync(WaitWhileRoutine([claims] { return claims->IsAwaitingResponse(); }));
        co_await answered;
    }
    // Without a main menu state there is nowhere to go: the error is logged, this state remains
    // current and the loading window stays up.
    if (!MainMenuState().has_value()) {
        Platform::Log::Error(LogPrefix() + MissingMainMenuError);
        co_return;
    }
    TransitionTo(*MainMenuState());
}

Platform::Task<void> MatchUnloadState::OnStateExit() {
    if (services_.Windows != nullptr) {
        Platform::Task<void> hide = services_.Windows->HideLoadingAsync();
        co_await hide;
    }
}

// ---- MatchReplayState ----------------------------------------------------------

MatchReplayState::MatchReplayState(Platform::DiContainer& container)
    : MatchReplayState(ManagerOf(container), MatchStateServices::FromContainer(container)) {}

MatchReplayState::MatchReplayState(ZQStatesManager& manager, MatchStateServices services)
    : ZQState(manager), services_(services) {}

// Completes at once, without waiting for the replay window to open.
Platform::Task<void> MatchReplayState::OnStateEnter() {
    if (services_.Windows != nullptr)
        static_cast<void>(services_.Windows->ReplaceTopAsync(GameWindow::Replay));
    return Platform::Task<void>::CompletedTask();
}

// ---- InstantGameplayState ------------------------------------------------------

InstantGameplayState::InstantGameplayState(Platform::DiContainer& container)
    : InstantGameplayState(ManagerOf(container), MatchStateServices::FromContainer(container)) {}

InstantGameplayState::InstantGameplayState(ZQStatesManager& manager, MatchStateServices services)
    : ZQState(manager), services_(services) {}

// Checks the player against the tier chosen in the debug menu, first the unlock level and then the
// entry fee. When neither needs adjusting, it starts a normal match and moves on to matchmaking. A
// missing card or tier entity ends the attempt with a warning.
Platform::Task<void> InstantGameplayState::OnStateEnter() {
    std::shared_ptr<const Match::CorvaTierCardData> card =
        services_.TierCards != nullptr
            ? services_.TierCards->GetTierCardData(DevTools::DebugMenuOptions::PlayOnTier)
            : nullptr;
    if (card == nullptr || card->TierInfoEntity == nullptr) {
        Platform::Log::Warning(MissingTierCardWarning);
        co_return;
    }
    const std::uint32_t level = services_.Profiles != nullptr ? services_.Profiles->PlayerProfile().Level : 0;
    // Widening the unsigned level keeps the comparison signed. Level 3 is below an unlock of 5,
    // but not below a negative one, which an unsigned comparison would turn into a huge number.
    // Without a profile service the level counts as 0.
    if (static_cast<std::int64_t>(level) < card->LevelUnlock) {
        Platform::Task<void> step = SetLevel(card->LevelUnlock);
        co_await step;
        needsReconnection_ = true;
    }
    const std::string entryFee = card->TierInfoEntity->EntryFee().value_or(std::string());
    std::string product;
    std::int64_t missing = 0;
    // No entry fee means nothing to pay, so the wallet is not asked. Otherwise the call reports
    // the shortfall through its last argument; the product it names is not used here.
    if (!entryFee.empty() && !services_.Wallet->HasEnoughCurrency(entryFee, product, missing)) {
        Platform::Task<void> step = AddMissingCoins(missing);
        co_await step;
        needsReconnection_ = true;
    }
    if (needsReconnection_) {
        needsReconnection_ = false;
        Platform::Task<void> step = Reconnect();
        co_await step;
        co_return;
    }
    if (Match::GameManager* game = Match::GameManager::Instance()) {
        game->StartMatch(Match::GameMode::NormalMode(), card);
    }
    // Turned off only on the path that goes on to matchmaking; the earlier returns leave the
    // setting as it was.
    DevTools::DeveloperSettings::InstantGameplayState.SetValue(false);
    TransitionTo<MatchmakingState>();
}

Platform::Task<void> InstantGameplayState::SetLevel(std::int32_t) {
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> InstantGameplayState::AddMissingCoins(std::int64_t) {
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> InstantGameplayState::Reconnect() { return Platform::Task<void>::CompletedTask(); }

}  // namespace Corvalis::States
