/*
 * Drives the application through matchmaking, to the results state and out to match unload.
 * StartMatch or TransitionToMatchMaking launches a flow that requests the matchmaking state, waits
 * until it is active, runs the driver's start routine to its end and only then asks the backend
 * for a lobby. A refusal leads through the cancel path to the main-menu road, which a flag admits
 * once per StartMatch. The coroutines are static and hold the manager by weak handle, so they must
 * test it again after a suspension before using a member.
 */
#include "match/flow/GameManager.h"

#include <typeinfo>
#include <utility>

#include "core/audio/AudioManager.h"
#include "core/events/GlobalEventDispatcher.h"
#include "core/runtime/RoutineRunner.h"
#include "duvessa_user.pb.h"
#include "match/driver/MatchManager.h"
#include "match/driver/MatchScene.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "services/WalletHistoryManager.h"
#include "services/game/GameNetworkServicesManager.h"
#include "services/game/RewardTokenClaimManager.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/state/GameSettings.h"
#include "tables/GameTables.h"

namespace Corvalis::Match {

namespace {

using Orvex::Core::GlobalEventDispatcher;
using Orvex::Framework::Routines::RoutineRunner;
namespace GlobalEvents = Events::Global::GlobalEvents;

}  // namespace

GameManagerServices GameManagerServices::FromContainer(Platform::DiContainer& container) {
    GameManagerServices services;
    services.States = container.TryResolve<IMatchFlowStates>();
    services.Matchmaking = container.TryResolve<Services::IMatchmakingEntry>();
    services.Windows = container.TryResolve<IMatchFlowWindows>();
    services.Ads = container.TryResolve<IAdsServiceLocator>();
    services.RatePopup = container.TryResolve<IRatePopupService>();
    return services;
}

GameManager::GameManager() : matchScene(MatchScene::SceneName) {}

GameManager::~GameManager() = default;

void GameManager::Inject(Platform::DiContainer& container) {
    Construct(GameManagerServices::FromContainer(container));
}

void GameManager::Awake() {
    SceneBoundSingletonBehaviour<GameManager>::Awake();
    Platform::Application::SetTargetFrameRate(TargetFrameRate);
    // Only the component that holds the singleton becomes the flow exit; a duplicate would
    // otherwise replace the live one's seam.
    if (Instance() == this) MatchServices::Install({.Flow = this});
}

void GameManager::OnDestroy() {
    RoutineRunner::StopAndClear(normalMatchFlowRoutine);
    // Takes effect only while the seam still points at this manager, so destroying a duplicate
    // leaves the live exit installed.
    MatchServices::Remove({.Flow = this});
}

void GameManager::Initialize() {
    Simulation::GameSettings::BallSettings.LoadFromConfig();
    Platform::Input::SetMultiTouchEnabled(false);
    if (Services::RewardTokenClaimManager* claims = Services::RewardTokenClaimManager::Instance()) {
        claims->Initialize();
        claims->TryToClaimReward();
    }
    if (services_.RatePopup != nullptr) services_.RatePopup->Initialize();
}

void GameManager::StartMatch(GameMode* gameMode, std::shared_ptr<const CorvaTierCardData> tierCard) {
    // Both flags are reset before the flow starts: its routine reads one, the main-menu road the
    // other. A rematch through TransitionToMatchMaking leaves them as they are.
    isTransitionMatchToMainMenuCalled = false;
    playerCanceledMatchmaking = false;
    matchInfo = Match::MatchInfo{gameMode, std::move(tierCard), false};
    StartMatchFlow(false);
}

void GameManager::TransitionToMatchMaking(bool isRematch) { StartMatchFlow(isRematch); }

void GameManager::StartMatchFlow(bool isRematch) {
    // The rest of the match info is kept, so a rematch reuses its mode and card.
    matchInfo.IsRematch = isRematch;
    // One flow at a time: a second request replaces the running one.
    RoutineRunner::StopAndClear(normalMatchFlowRoutine);
    normalMatchFlowRoutine =
        RoutineRunner::StartRoutine(MatchFlowRoutine(Platform::Handle<GameManager>(this)));
}

Platform::Enumerator GameManager::MatchFlowRoutine(Platform::Handle<GameManager> self) {
    if (self == nullptr) co_return;
    if (self->services_.States != nullptr) self->services_.States->TransitionTo(MatchFlowState::Matchmaking);
    // The predicate also turns true when the manager is destroyed, so the wait ends and the check
    // after it leaves the routine.
    co_yield Platform::WaitUntil([self] {
        return self == nullptr || (self->services_.States != nullptr &&
                                   self->services_.States->IsActive(MatchFlowState::Matchmaking));
    });
    if (self == nullptr) co_return;
    MatchManager* driver = MatchManager::Instance();
    if (driver != nullptr) {
        Platform::Coroutine start = driver->StartCoroutine(driver->StartMatchRoutine(self->matchInfo));
        co_yield start;
        if (self == nullptr) co_return;
    }
    if (self->playerCanceledMatchmaking) co_return;
    Platform::Task<void> entry = EnterMatchmakingAsync(self);
    co_yield entry;
}

Platform::Task<void> GameManager::EnterMatchmakingAsync(Platform::Handle<GameManager> self) {
    // Without a tier card there is no tier to enter: the backend is not asked
    // (the match starts only if its mode needs no grant).
    const auto& card = self->matchInfo.CorvaTierCardData;
    // The card reference points into the manager, which may be gone after an await. It is used
    // only before the first one, and the tier id is copied out for the request.
    if (card == nullptr || card->TierInfoEntity == nullptr) co_return;
    std::string tierId = card->TierInfoEntity->Id().value_or(std::string());
    Services::IMatchmakingEntry* matchmaking = self->services_.Matchmaking;
    if (tierId.empty() || matchmaking == nullptr) co_return;
    Platform::Task<Orvex::Net::Object> request = matchmaking->EnterMatchmaking(std::move(tierId));
    Orvex::Net::Object answer = co_await request;
    // An exact type match: whatever else comes back counts as a refusal. Acceptance uses no
    // member, so it is tested ahead of the handle.
    if (answer.Type() == typeid(duvessa::user_proto::EnterLobbyResponse)) co_return;
    if (self == nullptr) co_return;
    Platform::Task<void> cancel = CancelAfterRefusalAsync(self);
    co_await cancel;
}

Platform::Task<void> GameManager::CancelMatchmakingAsync() {
    return CancelAfterRefusalAsync(Platform::Handle<GameManager>(this));
}

Platform::Task<void> GameManager::CancelAfterRefusalAsync(Platform::Handle<GameManager> self) {
    if (self == nullptr) co_return;
    // The pointer is held across both awaits, so the windows object must outlive them. Without
    // one, the task goes straight to the main-menu road.
    if (IMatchFlowWindows* windows = self->services_.Windows) {
        Platform::Task<void> splash = windows->ShowLoadingSplashAsync();
        co_await splash;
        if (self == nullptr) co_return;
        Platform::Task<void> exit = windows->ExitTopOfMatchMakingLayerAsync();
        co_await exit;
        if (self == nullptr) co_return;
    }
    self->TransitionMatchToMainMenu();
    if (MatchManager* driver = MatchManager::Instance()) driver->CancelMatchMaking();
}

void GameManager::CancelStartMatch() {
    CancelMatchmaking();
    playerCanceledMatchmaking = true;
}

void GameManager::CancelMatchmaking() {
    // Stopped before the event goes out, so a new flow started by one of its handlers is not
    // stopped here.
    RoutineRunner::StopAndClear(normalMatchFlowRoutine);
    GlobalEventDispatcher::Publish(GlobalEvents::MatchMakingCancelled{});
}

void GameManager::TransitionToMatchResults() {
    if (services_.States != nullptr) services_.States->TransitionTo(MatchFlowState::MatchResult);
}

void GameManager::TransitionMatchToMainMenu() {
    if (isTransitionMatchToMainMenuCalled) return;
    isTransitionMatchToMainMenuCalled = true;

    IInterstitialAdsManager* ads =
        services_.Ads != nullptr ? services_.Ads->GetInterstitialAdsManagerOrNull() : nullptr;
    IInterstitialConditionValidator* validator = ads != nullptr ? ads->ConditionValidator() : nullptr;
    // A dynamic_cast of null gives null, so a missing locator, ads manager or validator, or a
    // validator of another kind, ends in the direct unload below.
    auto* gameValidator = dynamic_cast<IGameInterstitialConditionValidator*>(validator);
    if (gameValidator == nullptr || !gameValidator->CanShowAd()) {
        ContinueToMatchUnload();
        return;
    }
    // The ad's completion goes on once, whatever the ad reports.
    auto done = std::make_shared<bool>(false);
    // The ads pointer cannot be null here, because gameValidator was obtained through it. On this
    // path the unload begins only from the callback.
    ads->ShowAd([self = Platform::Handle<GameManager>(this), done](bool) {
        // The exchange returns the old value: the first report reads false and goes on, a second
        // reads true and stops. The flag is shared so that copies of the callback count as one.
        if (std::exchange(*done, true)) return;
        if (self != nullptr) self->ContinueToMatchUnload();
    });
    // The direct path returns before this and leaves the music alone.
    if (auto* audio = Orvex::Audio::AudioManager::Instance())
        audio->StopAll(Orvex::Audio::AudioSourcePoolType::Music);
}

void GameManager::ContinueToMatchUnload() {
    RoutineRunner::StartRoutine(MatchUnloadRoutine(Platform::Handle<GameManager>(this)), this);
}

Platform::Enumerator GameManager::MatchUnloadRoutine(Platform::Handle<GameManager> self) {
    if (self == nullptr) co_return;
    if (self->services_.States != nullptr) self->services_.States->TransitionTo(MatchFlowState::MatchUnload);
    co_yield nullptr;
}

// The scene argument goes unused, as the nodes are created by name alone.
void GameScene::Build(Platform::Scene&) {
    Platform::GameObject::Create(ManagerNodeName)->AddComponent<GameManager>();
    Platform::GameObject::Create(WalletHistoryNodeName)->AddComponent<Services::WalletHistoryManager>();
}

void GameScene::Register() { Platform::Engine::RegisterScene(SceneName, &GameScene::Build); }

}  // namespace Corvalis::Match
