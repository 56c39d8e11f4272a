/*
 * Carries the game from a finished set either through a break and back to play, or to the end of
 * the match. A phase does what one-time work it has in InternalEnter, and its InternalUpdate hands
 * over through GamePhaseController::SetPhase: SetEnd to MatchEnd or SetBreak, SetBreak to
 * LeaveSetBreak, that one to Repositioning, and MatchEnd to NoPhase. The scores link the ends of
 * this path: SetEnd must leave them standing when the match is over, because MatchEnd asks the
 * game state for the winner afterwards.
 */
#include "simulation/phases/SetPhases.h"

#include "core/events/GlobalEventDispatcher.h"
#include "simulation/phases/GamePhaseController.h"
#include "simulation/phases/PhaseTools.h"
#include "simulation/phases/RallyPhases.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/GlobalEvents.h"
#include "simulation/rules/ISetBreakWindows.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/stamina/StaminaState.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"

namespace Gameplay::Phases {

using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::WorldBoundaries;
using Orvex::Tornel::Physics::ZRFloat;
namespace GameEvents = Events::Game::GameEvents;

namespace {

// A player without a stamina state counts as 0.
std::int32_t IntegerStamina(const PlayerState& player) {
    return player.StaminaState() != nullptr ? player.StaminaState()->BarState.Current.IntValue() : 0;
}

// Whether the player is back within 1 of its start x; walks it there otherwise.
bool WalkToStart(PlayerState& player) {
    const ZRFloat startX = WorldBoundaries::GetPlayerMatchStartPosition(player.Id).X();
    if (ZRFloat::Abs(player.Position.X() - startX) <= ZRFloat::One) {
        // Drops the direction set by earlier steps, which would otherwise keep the player walking.
        player.ResetMovementInput();
        return true;
    }
    // The distance is above 1 here, so the two x values differ and exactly one direction is held:
    // from -3 towards a start at -5, left.
    player.IsLeftDown = player.Position.X() > startX;
    player.IsRightDown = !player.IsLeftDown;
    return false;
}

}  // namespace

void SetEnd::InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // An id of -1 stands for a tied set. The set score has to rise before the match-end condition
    // below is tested, or the set just won would not count.
    if (setWinnerPlayerId != -1)
        GameStateExtensions::GetPlayerState(gameState, setWinnerPlayerId).SetScore += 1;
    // Built before the scores can be reset, so that it is given the finished set's points.
    gameEvents.Enqueue(std::make_shared<GameEvents::SetEnded>(
        gameState.PlayerOne.Score, IntegerStamina(gameState.PlayerOne), gameState.PlayerTwo.Score,
        IntegerStamina(gameState.PlayerTwo)));
    // Without a condition the match is never over and a break follows.
    const GameEndConditionPointer matchEnd = GameSettings::MatchEndCondition;
    isMatchOver = matchEnd != nullptr && matchEnd->IsSatisfied(gameState);
    if (!isMatchOver) gameState.ResetCurrentScore();
}

void SetEnd::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    if (isMatchOver) {
        GamePhaseController::SetPhase(std::make_shared<MatchEnd>(), gameState, gameEvents);
    } else {
        GamePhaseController::SetPhase(std::make_shared<SetBreak>(), gameState, gameEvents);
    }
}

SetBreak::SetBreak() : playersReadyState(std::make_shared<std::array<bool, 2>>()) {}

SetBreak::~SetBreak() = default;

// The range test comes first, so an id other than 0 or 1 gives false and never indexes the array.
bool SetBreak::IsPlayerReady(std::int32_t playerId) const noexcept {
    return playerId >= 0 && playerId < 2 && (*playersReadyState)[static_cast<std::size_t>(playerId)];
}

void SetBreak::InternalEnter(GameState&, Events::Game::KRNGameEventDispatcher&) {
    ISetBreakContext* context = ISetBreakContext::Current();
    const std::int64_t played = context != nullptr ? context->LocalPlayerTotalMatches() : 0;
    // The comparison is strict: with a threshold of 3, a player with 2 matches skips the break and
    // one with 3 gets it.
    shouldSkip = played < Orvex::Corvalis::Debug::GameplayParameters::TotalMatchesToSkipSetBreak().Value();
    if (shouldSkip) return;
    *playersReadyState = {false, false};
    setBreakBotController = context->CreateSetBreakBot();
    // With a 2 s message the clock is set back by 2.6 s. The break's duration is measured from
    // zero, so the message takes nothing away from it.
    ElapsedTime -= ZRFloat::FromNumber(context->SetBreakMessageDuration()) + ZRFloat::FromNumber(0.6f);
    // Ready presses of ids other than 0 and 1 are not players of this match.
    readySubscription =
        Orvex::Core::GlobalEventDispatcher::Subscribe<Events::Global::GlobalEvents::SetReadyPressed>(
            [ready = playersReadyState](const Events::Global::GlobalEvents::SetReadyPressed& pressed) {
                if (pressed.PlayerId == 0 || pressed.PlayerId == 1) {
                    (*ready)[static_cast<std::size_t>(pressed.PlayerId)] = true;
                }
            });
}

void SetBreak::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    if (!shouldSkip) {
        // IsOpen makes this a single request, and it is set even when there is no window service
        // to ask.
        if (!IsOpen && ElapsedTime > ZRFloat::Zero) {
            if (ISetBreakWindows* windows = ISetBreakWindows::Current())
                windows->ReplaceTop(MatchWindow::SetBreak);
            IsOpen = true;
        }
        // Does not depend on the clock: two early presses end the break even before its window was
        // asked for.
        const bool bothReady = (*playersReadyState)[0] && (*playersReadyState)[1];
        if (ElapsedTime < ZRFloat(GameSettings::SetBreakDuration()) && !bothReady) {
            if (setBreakBotController != nullptr) setBreakBotController->Update(ElapsedTime);
            return;
        }
    }
    GamePhaseController::SetPhase(std::make_shared<LeaveSetBreak>(), gameState, gameEvents);
}

void SetBreak::InternalLeave(GameState&, Events::Game::KRNGameEventDispatcher&) {
    // A skipped break made no bot and no subscription, so there is nothing to undo.
    if (shouldSkip) return;
    if (setBreakBotController != nullptr) setBreakBotController->StopListening();
    readySubscription.Reset();
}

void LeaveSetBreak::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    if (ElapsedTime >= ZRFloat::FromNumber(Duration)) {
        GamePhaseController::SetPhase(std::make_shared<Repositioning>(), gameState, gameEvents);
    }
}

void LeaveSetBreak::InternalLeave(GameState&, Events::Game::KRNGameEventDispatcher&) {
    ISetBreakWindows* windows = ISetBreakWindows::Current();
    if (windows != nullptr && !windows->IsOpen(MatchWindow::Match)) windows->ReplaceTop(MatchWindow::Match);
}

void MatchEnd::InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Stored now so that InternalLeave can put it into GameEnded.
    gameState.WinnerID = gameState.GetMatchWinnerPlayerId();
    Tools::LockAllInput(gameState, gameEvents);
}

void MatchEnd::InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    // Both calls are made before the test: joined directly by &&, the second player would not
    // start walking until the first was back.
    const bool firstBack = WalkToStart(gameState.PlayerOne);
    const bool secondBack = WalkToStart(gameState.PlayerTwo);
    if (firstBack && secondBack) {
        GamePhaseController::SetPhase(std::make_shared<NoPhase>(), gameState, gameEvents);
    }
}

void MatchEnd::InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) {
    gameEvents.Enqueue(std::make_shared<GameEvents::GameEnded>(gameState.WinnerID));
}

}  // namespace Gameplay::Phases
