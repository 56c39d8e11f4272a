#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/util/EventSource.h"
#include "simulation/phases/ISetBreakContext.h"
#include "simulation/rules/AGamePhase.h"

// The phases after a set: the set's end, the break between sets, the way
// back to the court, and the match's end.
namespace Gameplay::Phases {

// The set is over: its winner's set score rises (no set is awarded on a tie)
// and SetEnded is queued. The match-end condition is tested at once on the
// scores of the set just played; when the match goes on both scores return to
// 0 (the next step then moves to SetBreak), otherwise they stay for the
// winner by points (the next step moves to MatchEnd).
class SetEnd final : public AGamePhase {
public:
    explicit SetEnd(std::int32_t setWinnerPlayerId) noexcept : setWinnerPlayerId(setWinnerPlayerId) {}
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::SetEnd; }
    [[nodiscard]] std::int32_t SetWinnerPlayerId() const noexcept { return setWinnerPlayerId; }
    // The match-end condition held when the set ended.
    [[nodiscard]] bool IsMatchOver() const noexcept { return isMatchOver; }

protected:
    void InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalLeave(GameState&, Events::Game::KRNGameEventDispatcher&) override {}

private:
    std::int32_t setWinnerPlayerId;
    bool isMatchOver = false;
};

// The break between sets. Skipped for a local player with fewer matches
// than TotalMatchesToSkipSetBreak. Otherwise the clock starts below zero by
// the set-break message's duration + 0.6 s; once it passes zero the set-break
// window is asked for; the break lasts SetBreakDuration seconds or until both
// players pressed ready (SetReadyPressed on the global bus), the set-break
// bot stepped meanwhile.
class SetBreak final : public AGamePhase {
public:
    SetBreak();
    ~SetBreak() override;
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::SetBreak; }

    // The set-break window was asked for.
    bool IsOpen = false;
    [[nodiscard]] bool ShouldSkip() const noexcept { return shouldSkip; }
    [[nodiscard]] bool IsPlayerReady(std::int32_t playerId) const noexcept;

protected:
    void InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;

private:
    // Shared with the ready handler, which may outlive a phase that never left.
    std::shared_ptr<std::array<bool, 2>> playersReadyState;
    std::unique_ptr<ISetBreakBot> setBreakBotController;
    Platform::Subscription readySubscription;
    bool shouldSkip = false;
};

// 1.5 s back to the court, then Repositioning. Leaving brings back the match
// window unless it is open.
class LeaveSetBreak final : public AGamePhase {
public:
    static constexpr float Duration = 1.5f;
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::LeaveSetBreak; }

protected:
    void InternalEnter(GameState&, Events::Game::KRNGameEventDispatcher&) override {}
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
};

// The match is decided: the state's WinnerID is set, input locked, and both
// players walk back to their start positions (within 1 in x); then NoPhase.
// Leaving queues GameEnded with the winner.
class MatchEnd final : public AGamePhase {
public:
    [[nodiscard]] GamePhaseKind Kind() const noexcept override { return GamePhaseKind::MatchEnd; }

protected:
    void InternalEnter(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalUpdate(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
    void InternalLeave(GameState& gameState, Events::Game::KRNGameEventDispatcher& gameEvents) override;
};

}  // namespace Gameplay::Phases
