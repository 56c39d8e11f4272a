/*
 * Evaluates the end conditions against a match state. The composites pass the question down to
 * their members, and the leaves compare the state's scores, clock or phase with limits. Nothing is
 * remembered between tests, so a condition can stop holding again, as when a lead shrinks.
 */
#include "simulation/rules/GameEndConditions.h"

#include <algorithm>
#include <cstdlib>

#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/tuning/ParameterSets.h"

using Corvalis::Simulation::GameSettings;

bool AllCondition::IsSatisfied(const GameState& gameState) const {
    return std::all_of(conditions.begin(), conditions.end(),
                       [&](const GameEndConditionPointer& c) { return c->IsSatisfied(gameState); });
}

bool AllCondition::ContainsCondition(ConditionTest test) const {
    // Any-of is right even here: the search asks whether some member matches, not whether all do.
    // The composite itself is not tested, so searching for AllCondition finds nothing, even when
    // nested.
    return std::any_of(conditions.begin(), conditions.end(),
                       [&](const GameEndConditionPointer& c) { return c->ContainsCondition(test); });
}

bool AnyCondition::IsSatisfied(const GameState& gameState) const {
    return std::any_of(conditions.begin(), conditions.end(),
                       [&](const GameEndConditionPointer& c) { return c->IsSatisfied(gameState); });
}

bool AnyCondition::ContainsCondition(ConditionTest test) const {
    return std::any_of(conditions.begin(), conditions.end(),
                       [&](const GameEndConditionPointer& c) { return c->ContainsCondition(test); });
}

bool ScoreReachedMax::IsSatisfied(const GameState& gameState) const {
    // At-least rather than equal, because a set that needs a lead can run past the maximum, as at
    // 12-10 with 11.
    return gameState.PlayerOne.Score >= GameSettings::MaxScore() ||
           gameState.PlayerTwo.Score >= GameSettings::MaxScore();
}

bool ScoreIsDifferent::IsSatisfied(const GameState& gameState) const { return !gameState.IsScoreTied(); }

bool ScoreDifferenceHigherOrEqual::IsSatisfied(const GameState& gameState) const {
    return gameState.GetScoreDifference() >= amount;
}

bool SetScoreIsDifferent::IsSatisfied(const GameState& gameState) const {
    return !gameState.IsSetScoreTied();
}

bool SetScoreDifferenceHigherOrEqual::IsSatisfied(const GameState& gameState) const {
    return gameState.GetSetScoreDifference() >= amount;
}

bool HasReachedDesiredSetAmount::IsSatisfied(const GameState& gameState) const {
    return gameState.HasReachedSetAmountToWin();
}

bool DurationIsOver::IsSatisfied(const GameState& gameState) const {
    // The limit is converted to fixed point for the comparison; reaching it exactly counts as
    // over.
    return gameState.MatchDuration >= Orvex::Tornel::Physics::ZRFloat(GameSettings::MatchDuration());
}

bool GameIsInIdle::IsSatisfied(const GameState& gameState) const {
    // Score reaction is not idle, so a timed match waits for repositioning after a point.
    return gameState.IsRepositioning() || gameState.IsServing();
}
