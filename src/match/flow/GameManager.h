#pragma once

#include <memory>

#include "core/util/SceneReference.h"
#include "match/driver/MatchInfo.h"
#include "match/driver/MatchSeams.h"
#include "match/flow/MatchFlowSeams.h"
#include "platform/di/DiContainer.h"
#include "platform/routines/Enumerator.h"
#include "platform/tasks/Task.h"
#include "services/SceneBoundSingletonBehaviour.h"

namespace Orvex::Framework::Routines {
class Routine;
}

namespace Corvalis::Match {

class GameMode;

// The game scene's owner of the road into and out of a match: it starts a
// match for a mode and a tier card, moves the application into matchmaking,
// runs the match driver's start routine, enters matchmaking on the backend,
// cancels matchmaking, and takes the application from a finished or abandoned
// match to the results state or, through an optional interstitial ad, to the
// match-unload state.
//
// It is the match driver's flow exits (MatchServices::Flow) while it lives:
// installed at Awake, removed at OnDestroy. Its seams come from Construct or,
// when the scene is injected, from the container (GameManagerServices).
//
// Routines: the match flow runs on the shared routine runner and holds this
// component weakly; the driver's start routine runs on the driver's own
// component; the way to the unload state runs on this component. Main thread.
class GameManager final : public Services::SceneBoundSingletonBehaviour<GameManager>,
                          public IMatchFlow,
                          public Platform::IInjectable {
public:
    static constexpr int TargetFrameRate = 60;

    GameManager();
    ~GameManager() override;

    void Construct(GameManagerServices services) noexcept { services_ = services; }
    // IInjectable: the seams bound in the container.
    void Inject(Platform::DiContainer& container) override;

    // Once configuration is loaded: the ball settings, multi-touch off, the
    // reward-token claim manager (initialised, asked to claim a stored token)
    // and the rate-the-app service.
    void Initialize();

    // A new (not rematch) match flow for the mode and the card (may be null).
    void StartMatch(GameMode* gameMode, std::shared_ptr<const CorvaTierCardData> tierCard);
    // The match flow again on the current match, with the rematch flag.
    void TransitionToMatchMaking(bool isRematch);
    // The player cancels the start: CancelMatchmaking, and no backend entry.
    void CancelStartMatch();
    // Stops the match flow and publishes GlobalEvents::MatchMakingCancelled.
    // The driver's start routine keeps running; the caller ends the match
    // through the driver.
    void CancelMatchmaking();
    // After a refused entry, each step awaited: the loading splash, the
    // matchmaking window's layer closed, the road to the main menu, then the
    // driver's forced end (whose own call of the main-menu road is ignored).
    [[nodiscard]] Platform::Task<void> CancelMatchmakingAsync();

    // IMatchFlow
    void TransitionToMatchResults() override;
    // Once per match (until the next StartMatch): the interstitial test, then
    // a transition to the unload state and one frame.
    void TransitionMatchToMainMenu() override;

    [[nodiscard]] const Orvex::Core::SceneReference& MatchScene() const noexcept { return matchScene; }
    void SetMatchScene(Orvex::Core::SceneReference scene) { matchScene = std::move(scene); }
    [[nodiscard]] const Match::MatchInfo& CurrentMatchInfo() const noexcept { return matchInfo; }
    void SetMatchInfo(Match::MatchInfo info) { matchInfo = std::move(info); }
    [[nodiscard]] bool PlayerCanceledMatchmaking() const noexcept { return playerCanceledMatchmaking; }
    [[nodiscard]] bool IsTransitionMatchToMainMenuCalled() const noexcept {
        return isTransitionMatchToMainMenuCalled;
    }
    // The running match flow; null when none runs.
    [[nodiscard]] const std::shared_ptr<Orvex::Framework::Routines::Routine>& NormalMatchFlowRoutine()
        const noexcept {
        return normalMatchFlowRoutine;
    }
    [[nodiscard]] const GameManagerServices& Services() const noexcept { return services_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StartMatchFlow(bool isRematch);
    void ContinueToMatchUnload();
    [[nodiscard]] static Platform::Enumerator MatchFlowRoutine(Platform::Handle<GameManager> self);
    [[nodiscard]] static Platform::Task<void> EnterMatchmakingAsync(Platform::Handle<GameManager> self);
    [[nodiscard]] static Platform::Task<void> CancelAfterRefusalAsync(Platform::Handle<GameManager> self);
    [[nodiscard]] static Platform::Enumerator MatchUnloadRoutine(Platform::Handle<GameManager> self);

    Orvex::Core::SceneReference matchScene;
    Match::MatchInfo matchInfo;
    bool playerCanceledMatchmaking = false;
    std::shared_ptr<Orvex::Framework::Routines::Routine> normalMatchFlowRoutine;
    bool isTransitionMatchToMainMenuCalled = false;
    GameManagerServices services_;
};

// The game scene, loaded while matches are played and their results shown:
// one node holding the game manager and one holding the wallet's change
// history that the results window and the currency counters read (it
// follows the wallet installed when the scene is built).
class GameScene {
public:
    static constexpr const char* SceneName = "Game";
    static constexpr const char* ManagerNodeName = "GameManager";
    static constexpr const char* WalletHistoryNodeName = "WalletHistoryManager";

    GameScene() = delete;

    // Registers the scene's builder with the engine under SceneName. Idempotent.
    static void Register();
    static void Build(Platform::Scene& scene);
};

}  // namespace Corvalis::Match
