#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "simulation/math/ZRFloat.h"
#include "simulation/state/BallState.h"
#include "simulation/state/Fwd.h"
#include "simulation/state/PlayerState.h"
#include "simulation/stats/Attribute.h"

// One frame of a match: both players, the shuttle and the match-wide values.
//
// Copy semantics. A plain copy copies every field, shares each attribute's
// modifier list and refers to the same rally phase and random generator.
// DeepCopy, the copy the frame history makes for every frame, additionally
// gives each of the 33 attributes (14 per player, 4 of the shuttle, the net
// height) a list of its own; everything else that is a reference stays
// shared by every frame of the match: the phase object, the random
// generator, each player's action inputs, ability and stamina states and
// avatar.
//
// Defined at global scope: the core's event records refer to ::GameState.
// Main thread only.
class GameState {
public:
    using ZRFloat = Orvex::Tornel::Physics::ZRFloat;
    using Attribute = Orvex::Corvalis::Stats::Attribute;

    // The phase object is exactly of that kind; false without a phase.
    [[nodiscard]] bool IsPlaying() const noexcept;
    [[nodiscard]] bool IsServing() const noexcept;
    [[nodiscard]] bool IsRepositioning() const noexcept;
    [[nodiscard]] bool IsFinishing() const noexcept;
    // GameSettings' match duration (whole seconds) <= MatchDuration.
    [[nodiscard]] bool IsTimeUp() const noexcept;
    // Time is up, the scores are tied and the phase is Serving or Repositioning.
    [[nodiscard]] bool IsEnteringTieBreakMode() const noexcept;
    [[nodiscard]] bool IsScoreTied() const noexcept { return PlayerOne.Score == PlayerTwo.Score; }
    [[nodiscard]] bool IsSetScoreTied() const noexcept { return PlayerOne.SetScore == PlayerTwo.SetScore; }
    [[nodiscard]] std::int32_t GetScoreDifference() const noexcept;
    [[nodiscard]] std::int32_t GetSetScoreDifference() const noexcept;
    // -1 when equal, else the index of the larger.
    [[nodiscard]] std::int32_t GetPlayerIdWithHighestScore() const noexcept;
    [[nodiscard]] std::int32_t GetPlayerIdWithHighestSetScore() const noexcept;
    // That player's Score >= GameSettings' points per set.
    [[nodiscard]] bool HasPlayerReachedMaxScore(std::int32_t playerId) const noexcept;
    // The larger SetScore >= the tuning value SetScoreToWinGame.
    [[nodiscard]] bool HasReachedSetAmountToWin() const;
    void ResetCurrentScore() noexcept;
    // By sets when the match end condition contains a SetScoreIsDifferent or a
    // SetScoreDifferenceHigherOrEqual, otherwise by points; -1 when equal.
    [[nodiscard]] std::int32_t GetMatchWinnerPlayerId() const;
    // A copy of the other player's state.
    [[nodiscard]] PlayerState GetOtherPlayerStateReadonly(std::int32_t playerId) const;
    // The scorer's Score + 1, the scorer serves next, and a ScoreChanged event
    // (the score info and the new score) is queued.
    void IncreaseScore(const Gameplay::Controllers::ScoreInfo& scoreInfo,
                       Events::Game::KRNGameEventDispatcher& gameEvents);
    // Both SetScores + 1.
    [[nodiscard]] std::int32_t GetSetNumber() const noexcept {
        return PlayerOne.SetScore + PlayerTwo.SetScore + 1;
    }

    [[nodiscard]] GameState DeepCopy() const;
    // Makes `target` a deep copy of this record in place. When target's
    // attributes own their modifier table together (as a slot of the
    // history's ring does after its first lap), nothing is allocated.
    void DeepCopyTo(GameState& target) const;

    static constexpr std::size_t AttributeCount =
        2 * PlayerState::AttributeCount + ::BallState::AttributeCount + 1;
    // Player one's 14, player two's 14, the shuttle's 4, then NetWallHeight.
    [[nodiscard]] std::array<const Attribute*, AttributeCount> Attributes() const noexcept;
    [[nodiscard]] std::array<Attribute*, AttributeCount> Attributes() noexcept;

    PlayerState PlayerOne;
    PlayerState PlayerTwo;
    ::BallState BallState;
    // Who serves next: the first-serve choice, then each point's scorer.
    std::int32_t PlayerIdWithBall = 0;
    // Cleared at the start of every shuttle step, set when the shuttle hits the
    // floor in that step.
    bool BallTouchedGround = false;
    // -1 until the match end decides a winner.
    std::int32_t WinnerID = 0;
    // Elapsed match time in seconds.
    ZRFloat MatchDuration;
    // The net's height above the floor.
    Attribute NetWallHeight;
    std::shared_ptr<Gameplay::Phases::AGamePhase> GamePhase;
    // Reseeded with the frame number at the start of every step.
    std::shared_ptr<Orvex::Tornel::Physics::RandomGenerator> RandomGenerator;
};

// The players of a state by index: 0 is PlayerOne, any other index PlayerTwo.
class GameStateExtensions {
public:
    GameStateExtensions() = delete;
    [[nodiscard]] static PlayerState& GetPlayerState(GameState& gameState,
                                                     std::int32_t playerIndex) noexcept {
        return playerIndex == 0 ? gameState.PlayerOne : gameState.PlayerTwo;
    }
    [[nodiscard]] static const PlayerState& GetPlayerStateReadonly(const GameState& gameState,
                                                                   std::int32_t playerIndex) noexcept {
        return playerIndex == 0 ? gameState.PlayerOne : gameState.PlayerTwo;
    }
    [[nodiscard]] static PlayerState& GetPlayerStateWithBall(GameState& gameState) noexcept {
        return GetPlayerState(gameState, gameState.PlayerIdWithBall);
    }
    [[nodiscard]] static const PlayerState& GetPlayerStateWithBallReadonly(
        const GameState& gameState) noexcept {
        return GetPlayerStateReadonly(gameState, gameState.PlayerIdWithBall);
    }
};
