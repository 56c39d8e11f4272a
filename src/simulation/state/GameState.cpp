/*
 * Answers questions about a match frame (phase, time, scores, winner), applies a point and makes
 * the deep copies for the frame history. The queries compare the record's own fields with limits
 * from GameSettings or the tuning values, so changing a limit changes their answers at once.
 * DeepCopy builds a new record, while DeepCopyTo refills an existing one and names the fields one
 * by one, so a field added to the record must be added there too.
 */
#include "simulation/state/GameState.h"

#include <cstdlib>

#include "platform/util/WideCopies.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/rules/AGamePhase.h"
#include "simulation/rules/GameEndConditions.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/rules/KRNGameEventDispatcher.h"
#include "simulation/state/GameSettings.h"
#include "simulation/tuning/ParameterSets.h"

using Corvalis::Simulation::GameSettings;
using Gameplay::Phases::GamePhaseKind;

namespace {

bool PhaseIs(const GameState& state, GamePhaseKind kind) noexcept {
    return state.GamePhase != nullptr && state.GamePhase->Kind() == kind;
}

// For example, 3 and 5 give 1, 5 and 3 give 0, and 4 and 4 give -1. Callers must test for -1
// before using the result as a player index, since GameStateExtensions takes any index but 0 for
// player two.
std::int32_t HigherIndex(std::int32_t first, std::int32_t second) noexcept {
    if (first == second) return -1;
    return first > second ? 0 : 1;
}

// Compares first, because assigning a shared_ptr updates reference counts even when both sides
// already hold the same object.
template <class T>
void AssignShared(std::shared_ptr<T>& target, const std::shared_ptr<T>& source) noexcept {
    if (target != source) target = source;
}

// The 33 attributes of a frame as one group: player one's 14, player two's
// 14, the shuttle's 4, then NetWallHeight.
struct FrameAttributes {
    // 2 × 14 + 4 + 1 = 33; ForEach has to make exactly this many calls.
    static constexpr std::size_t Count = GameState::AttributeCount;
    // Has to name the attribute that ForEach visits first.
    static const GameState::Attribute& First(const GameState& state) {
        return state.PlayerOne.BackwardsSpeed;
    }
    static GameState::Attribute& First(GameState& state) { return state.PlayerOne.BackwardsSpeed; }
    template <class F>
    static void ForEach(const GameState& source, GameState& target, F&& f) {
        // Each call pairs an attribute with its namesake in the target. One left out here would
        // keep the target's old value, as the plain copies in DeepCopyTo skip attributes.
        f(source.PlayerOne.BackwardsSpeed, target.PlayerOne.BackwardsSpeed);
        f(source.PlayerOne.ClearSmashAbilityCharge, target.PlayerOne.ClearSmashAbilityCharge);
        f(source.PlayerOne.ClearSmashForce, target.PlayerOne.ClearSmashForce);
        f(source.PlayerOne.DropSmashAbilityCharge, target.PlayerOne.DropSmashAbilityCharge);
        f(source.PlayerOne.DropSmashForce, target.PlayerOne.DropSmashForce);
        f(source.PlayerOne.JumpForce, target.PlayerOne.JumpForce);
        f(source.PlayerOne.JumpSmashAbilityCharge, target.PlayerOne.JumpSmashAbilityCharge);
        f(source.PlayerOne.Speed, target.PlayerOne.Speed);
        f(source.PlayerOne.Stamina, target.PlayerOne.Stamina);
        f(source.PlayerOne.ForceVariation, target.PlayerOne.ForceVariation);
        f(source.PlayerOne.JumpShotAmplitude, target.PlayerOne.JumpShotAmplitude);
        f(source.PlayerOne.JumpSmashAmplitude, target.PlayerOne.JumpSmashAmplitude);
        f(source.PlayerOne.Mass, target.PlayerOne.Mass);
        f(source.PlayerOne.Scale, target.PlayerOne.Scale);
        f(source.PlayerTwo.BackwardsSpeed, target.PlayerTwo.BackwardsSpeed);
        f(source.PlayerTwo.ClearSmashAbilityCharge, target.PlayerTwo.ClearSmashAbilityCharge);
        f(source.PlayerTwo.ClearSmashForce, target.PlayerTwo.ClearSmashForce);
        f(source.PlayerTwo.DropSmashAbilityCharge, target.PlayerTwo.DropSmashAbilityCharge);
        f(source.PlayerTwo.DropSmashForce, target.PlayerTwo.DropSmashForce);
        f(source.PlayerTwo.JumpForce, target.PlayerTwo.JumpForce);
        f(source.PlayerTwo.JumpSmashAbilityCharge, target.PlayerTwo.JumpSmashAbilityCharge);
        f(source.PlayerTwo.Speed, target.PlayerTwo.Speed);
        f(source.PlayerTwo.Stamina, target.PlayerTwo.Stamina);
        f(source.PlayerTwo.ForceVariation, target.PlayerTwo.ForceVariation);
        f(source.PlayerTwo.JumpShotAmplitude, target.PlayerTwo.JumpShotAmplitude);
        f(source.PlayerTwo.JumpSmashAmplitude, target.PlayerTwo.JumpSmashAmplitude);
        f(source.PlayerTwo.Mass, target.PlayerTwo.Mass);
        f(source.PlayerTwo.Scale, target.PlayerTwo.Scale);
        f(source.BallState.Scale, target.BallState.Scale);
        f(source.BallState.Mass, target.BallState.Mass);
        f(source.BallState.PushForce, target.BallState.PushForce);
        f(source.BallState.PushDuration, target.BallState.PushDuration);
        f(source.NetWallHeight, target.NetWallHeight);
    }
};

}  // namespace

bool GameState::IsPlaying() const noexcept { return PhaseIs(*this, GamePhaseKind::Playing); }
bool GameState::IsServing() const noexcept { return PhaseIs(*this, GamePhaseKind::Serving); }
bool GameState::IsRepositioning() const noexcept { return PhaseIs(*this, GamePhaseKind::Repositioning); }
bool GameState::IsFinishing() const noexcept { return PhaseIs(*this, GamePhaseKind::MatchEnd); }

// With a duration of 5 s (raw 81920) and a step of 0.02 s (raw 328), 249 steps from zero reach raw
// 81672 and 250 steps reach 82000, so time is up after step 250.
bool GameState::IsTimeUp() const noexcept { return ZRFloat(GameSettings::MatchDuration()) <= MatchDuration; }

// When time runs out on a tie during a rally, this stays false until the phase changes to Serving
// or Repositioning.
bool GameState::IsEnteringTieBreakMode() const noexcept {
    return IsTimeUp() && IsScoreTied() && (IsServing() || IsRepositioning());
}

std::int32_t GameState::GetScoreDifference() const noexcept {
    return std::abs(PlayerOne.Score - PlayerTwo.Score);
}

std::int32_t GameState::GetSetScoreDifference() const noexcept {
    return std::abs(PlayerOne.SetScore - PlayerTwo.SetScore);
}

std::int32_t GameState::GetPlayerIdWithHighestScore() const noexcept {
    return HigherIndex(PlayerOne.Score, PlayerTwo.Score);
}

std::int32_t GameState::GetPlayerIdWithHighestSetScore() const noexcept {
    return HigherIndex(PlayerOne.SetScore, PlayerTwo.SetScore);
}

// Scores above the limit count too: 6 points still qualify after the limit is lowered to 5. Any id
// but 0 reads player two.
bool GameState::HasPlayerReachedMaxScore(std::int32_t playerId) const noexcept {
    return GameStateExtensions::GetPlayerStateReadonly(*this, playerId).Score >= GameSettings::MaxScore();
}

bool GameState::HasReachedSetAmountToWin() const {
    // Only the leader's sets matter: 1 and 2 sets against a tuning value of 2 give true, without
    // telling which player got there.
    const std::int32_t larger = std::max(PlayerOne.SetScore, PlayerTwo.SetScore);
    return larger >= Orvex::Corvalis::Debug::GeneralParameters::SetScoreToWinGame().Value();
}

// SetScore is left alone, so the sets already won and GetSetNumber carry over.
void GameState::ResetCurrentScore() noexcept {
    PlayerOne.Score = 0;
    PlayerTwo.Score = 0;
}

// The end condition decides which count ranks the players. With sets at 2 to 1 and points at 3 to
// 5, a set-based condition gives player 0 and any other gives player 1; a null condition also
// falls back to points.
std::int32_t GameState::GetMatchWinnerPlayerId() const {
    if (GameSettings::HasGameEndCondition<SetScoreIsDifferent>() ||
        GameSettings::HasGameEndCondition<SetScoreDifferenceHigherOrEqual>()) {
        return GetPlayerIdWithHighestSetScore();
    }
    return GetPlayerIdWithHighestScore();
}

PlayerState GameState::GetOtherPlayerStateReadonly(std::int32_t playerId) const {
    return GameStateExtensions::GetPlayerStateReadonly(*this, Player::Other(playerId));
}

void GameState::IncreaseScore(const Gameplay::Controllers::ScoreInfo& scoreInfo,
                              Events::Game::KRNGameEventDispatcher& gameEvents) {
    PlayerState& scorer = GameStateExtensions::GetPlayerState(*this, scoreInfo.ScorePlayerId);
    // Has to come before the event is built, which reads the score: a point scored at 4 is
    // reported as 5.
    scorer.Score += 1;
    PlayerIdWithBall = scoreInfo.ScorePlayerId;
    gameEvents.Enqueue(std::make_shared<Events::Game::GameEvents::ScoreChanged>(scoreInfo, scorer.Score));
}

GameState GameState::DeepCopy() const {
    // Carries over the plain fields and the shared references; the assignments below then separate
    // the modifier lists, the net height's included.
    GameState copy = *this;
    copy.PlayerOne = PlayerOne.DeepCopy();
    copy.PlayerTwo = PlayerTwo.DeepCopy();
    copy.BallState = BallState.DeepCopy();
    copy.NetWallHeight = NetWallHeight.DeepCopy();
    return copy;
}

CORVA_WIDE_COPIES void GameState::DeepCopyTo(GameState& target) const {
    // A slot of the history was last written a lap ago: its table is far from
    // the cache by now, and the group copy below reads it first.
    target.PlayerOne.BackwardsSpeed.PrefetchTable();
    // All 33 attributes as one group: a frame of the history then owns one
    // modifier table, refilled in place at each lap. First, as they span the
    // record from its first lines to its last: their writes bring the
    // target's lines in, in order, before the reference compares below read
    // them.
    Attribute::DeepCopyGroup<FrameAttributes>(*this, target);
    // The attributes are done by now, so the rest follows: the plain fields, then the two shared
    // references.
    PlayerOne.CopyAllButAttributesTo(target.PlayerOne);
    PlayerTwo.CopyAllButAttributesTo(target.PlayerTwo);
    BallState.CopyAllButAttributesTo(target.BallState);
    target.PlayerIdWithBall = PlayerIdWithBall;
    target.BallTouchedGround = BallTouchedGround;
    target.WinnerID = WinnerID;
    target.MatchDuration = MatchDuration;
    // The target ends up with the same phase and generator objects, not clones, and lets go of
    // different ones it held before.
    AssignShared(target.GamePhase, GamePhase);
    AssignShared(target.RandomGenerator, RandomGenerator);
}
