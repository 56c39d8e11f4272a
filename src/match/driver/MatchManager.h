#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "match/driver/MatchInfo.h"
#include "match/results/ConsumableService.h"
#include "platform/routines/Enumerator.h"
#include "platform/util/EventSource.h"
#include "services/SceneBoundSingletonBehaviour.h"
#include "simulation/phases/ISetBreakContext.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/IMatchDriver.h"
#include "simulation/state/StatesManager.h"

namespace Corvalis::Configuration {
class GameplayTierSetting;
}
namespace Corvalis::Simulation {
class BotProfileData;
}

namespace Corvalis::Match {

class IPlayerProfileManager;

// The match scene's driver of one match at a time: it prepares a match from a
// MatchInfo, owns the match's event queue (for its whole life, across
// rematches) and its state history, steps the simulation at every engine
// fixed step while playing, takes the input keys of every source and ends the
// match through the flow's exits. It is the simulation's IMatchDriver and
// ISetBreakContext while it lives (installed at Awake, removed at OnDestroy).
//
// Routines: StartMatchRoutine runs where its caller starts it (on this
// component in the match flow, so it stops with it); the opponent-found and
// end routines run on the shared routine runner, hold this driver weakly and
// end when it is gone. Seams come from MatchServices (read when used).
// Main thread.
class MatchManager final : public Services::SceneBoundSingletonBehaviour<MatchManager>,
                           public Simulation::IMatchDriver,
                           public ::Gameplay::Phases::ISetBreakContext {
public:
    static constexpr float timeToCancelMatchMaking = 2.0f;
    static constexpr float beginMatchCountdownDuration = 2.0f;
    static constexpr float cameraZoomDelay = 0.35f;
    static constexpr float matchEndDelayDuration = 2.0f;
    static constexpr std::int32_t MaxHistoryFrames = 600;
    // Seconds the set-break message shows when the message catalogue has no
    // set-break message.
    static constexpr float DefaultSetBreakMessageDuration = 1.0f;
    static constexpr const char* MissingTierCardWarning =
        "Opponent Profile not loaded, matchInfo.CorvaTierCardData is null";

    MatchManager();
    ~MatchManager() override;

    // Prepares a match (the thirteen steps of the start).
    [[nodiscard]] Platform::Enumerator StartMatchRoutine(MatchInfo matchInfo);
    // Shows the opponent and starts play.
    [[nodiscard]] static Platform::Enumerator HandleBotMatchTokenReceivedRoutine(
        Platform::Handle<MatchManager> driver);
    // With hasUpdateStreak, publishes the win-streak update of the match's
    // tier first; a match without a tier (no tier card) has no streak to update.
    void EndMatch(bool forceInstantExit, bool hasUpdateStreak);
    void CancelMatchMaking();
    void ReceivedEndMatchMessage();
    void OverridePlayerId(std::int32_t playerId) noexcept { PlayerId = playerId; }
    void Play() noexcept { IsPlaying = true; }
    void Stop() noexcept { IsPlaying = false; }
    // Outside the tutorial, the pending bot-match token takes a draw or
    // player-left outcome.
    void UpdateRewardTokenMidGame();
    // The tier's five rules; nothing under OverrideTierConfig or in the tutorial.
    void ApplyTierSettings(const Configuration::GameplayTierSetting& settings) const;

    [[nodiscard]] const GameState& GetGameStateReadonly(std::int32_t frame) const;
    [[nodiscard]] bool IsTutorial() const;
    [[nodiscard]] const MatchInfo& CurrentMatchInfo() const noexcept { return currentMatchInfo; }
    [[nodiscard]] const std::optional<std::string>& TierId() const noexcept { return tierId; }
    [[nodiscard]] bool IsLocalPlayerWinner() const noexcept { return isLocalPlayerWinner; }
    [[nodiscard]] bool IsConnectionOpen() const noexcept { return isConnectionOpen; }
    [[nodiscard]] bool IsForcedExit() const noexcept { return isForcedExit; }
    [[nodiscard]] IPlayerProfileManager* PlayerProfileManager() const;
    // The bot's shown profile of the current match; null without one.
    [[nodiscard]] const std::shared_ptr<Simulation::BotProfileData>& BotProfile() const noexcept {
        return botProfile;
    }
    [[nodiscard]] ConsumableService& Consumables() noexcept { return consumables; }
    // True from this frame's delivery of the match's events to its late
    // update, which drops the events queued meanwhile without delivering them.
    [[nodiscard]] bool HasDeliveredThisFrame() const noexcept { return deliveredThisFrame; }
    // Completes at the start of the next frame's per-frame update, before its
    // delivery: what a waiter queues on resuming is delivered in that pass.
    // The waiters are dropped when the driver goes first.
    [[nodiscard]] Platform::Task<void> NextDelivery();

    // IMatchDriver
    [[nodiscard]] ::Events::Game::KRNGameEventDispatcher& GameEvents() override { return gameEvents; }
    [[nodiscard]] Simulation::StatesManager* StateManager() override { return stateManager.get(); }
    [[nodiscard]] const Simulation::StatesManager* StateManager() const override {
        return stateManager.get();
    }
    [[nodiscard]] Simulation::BotState* CurrentBotState() override { return currentBotState.get(); }
    [[nodiscard]] Simulation::IBallView* BallView() override;

    // ISetBreakContext
    [[nodiscard]] std::uint32_t LocalPlayerTotalMatches() const override;
    // The set-break message's duration in the in-game message catalogue.
    [[nodiscard]] float SetBreakMessageDuration() const override;
    [[nodiscard]] std::unique_ptr<::Gameplay::Phases::ISetBreakBot> CreateSetBreakBot() override;

    bool IsPlaying = false;
    std::int32_t PlayerId = 0;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    [[nodiscard]] Platform::Enumerator OpponentProfileRoutine(MatchInfo matchInfo);
    [[nodiscard]] static Platform::Enumerator EndMatchRoutine(Platform::Handle<MatchManager> driver);
    void CreateStatesManager();
    void RemoveMatchmakingSubscriptions();
    void OnBotMatchTokenReceived();
    void OnGameEnded(std::int32_t winnerId);
    // The backend's or the relay's connection is closing: stepping stops for good.
    void OnConnectionClosing();

    ::Events::Game::KRNGameEventDispatcher gameEvents;
    // The history's slots, lent by the process and kept from match to match
    // (a later match allocates no state memory); declared before the history,
    // which must go first.
    Simulation::StateRing::Leased ring;
    std::unique_ptr<Simulation::StatesManager> stateManager;
    std::unique_ptr<Simulation::BotState> currentBotState;
    std::shared_ptr<Simulation::BotProfileData> botProfile;
    ConsumableService consumables;
    bool deliveredThisFrame = false;
    std::optional<Platform::TaskCompletionSource<void>> nextDelivery;
    bool isConnectionOpen = true;
    bool isForcedExit = false;
    std::optional<std::string> tierId;
    bool isLocalPlayerWinner = false;
    MatchInfo currentMatchInfo;
    Platform::Subscription botTokenSubscription;
    Platform::Subscription cancelledSubscription;
    Platform::Subscription connectionClosingSubscription;
    Platform::Subscription relayClosingSubscription;
    bool subscribedToGameEnded = false;
};

}  // namespace Corvalis::Match
