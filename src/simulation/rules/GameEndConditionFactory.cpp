/*
 * Builds the condition trees that decide when a set and a match end, and installs them for a
 * match. The factory methods combine simple tests through all-of and any-of nodes;
 * MatchRuleController picks a tree by mode text. SetRules writes the pair into GameSettings, where
 * it stays until replaced.
 */
#include "simulation/rules/GameEndConditionFactory.h"

#include <memory>
#include <string>

#include "simulation/state/GameSettings.h"
#include "simulation/tuning/ParameterSets.h"

using Corvalis::Simulation::GameSettings;
using Orvex::Corvalis::Debug::GeneralParameters;

namespace {

template <class T, class... A>
GameEndConditionPointer Make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

GameEndConditionPointer MakeAll(std::vector<GameEndConditionPointer> conditions) {
    return std::make_shared<AllCondition>(std::move(conditions));
}

GameEndConditionPointer MakeAny(std::vector<GameEndConditionPointer> conditions) {
    return std::make_shared<AnyCondition>(std::move(conditions));
}

}  // namespace

GameEndConditionPointer GameEndConditionFactory::GetScoreModeConditions() { return Make<ScoreReachedMax>(); }

GameEndConditionPointer GameEndConditionFactory::GetTimerModeConditions() {
    // With time over and a required lead of 2, a 5-4 score does not end the match during a rally;
    // it ends once the phase is idle. At 5-5 play goes on, even when idle.
    return MakeAll({Make<DurationIsOver>(),
                    MakeAny({Make<ScoreDifferenceHigherOrEqual>(GameSettings::ScoreDifferenceToEndTheGame()),
                             MakeAll({Make<GameIsInIdle>(), Make<ScoreIsDifferent>()})})});
}

GameEndConditionPointer GameEndConditionFactory::GetMixedModeConditions() {
    // The timer branch is tested first, but either one alone ends the match, so reaching the
    // maximum score wins before time runs out.
    return MakeAny({GetTimerModeConditions(), GetScoreModeConditions()});
}

GameEndConditionPointer GameEndConditionFactory::GetEndlessModeConditions() {
    return Make<EndlessCondition>();
}

GameEndConditionPointer GameEndConditionFactory::GetSetModeConditions() {
    return MakeAll(
        {Make<HasReachedDesiredSetAmount>(),
         Make<SetScoreDifferenceHigherOrEqual>(GeneralParameters::SetDifferenceToWinGame().Value())});
}

GameEndConditionPointer GameEndConditionFactory::GetSingleSetEndCondition() {
    // Both must hold: with a maximum of 11 and a lead of 2, 11-10 plays on and 12-10 ends the set.
    return MakeAll({Make<ScoreReachedMax>(), Make<ScoreDifferenceHigherOrEqual>(
                                                 GeneralParameters::ScoreDifferenceToWinSet().Value())});
}

GameEndConditionPointer MatchRuleController::GetGameEndCondition(std::string_view conditionId) {
    if (conditionId == "score") return GameEndConditionFactory::GetScoreModeConditions();
    if (conditionId == "timer") return GameEndConditionFactory::GetTimerModeConditions();
    if (conditionId == "score_timer") return GameEndConditionFactory::GetMixedModeConditions();
    if (conditionId == "set") return GameEndConditionFactory::GetSetModeConditions();
    // Unknown or empty text falls through to here, so a mistyped mode gives a match that no
    // condition ends.
    return GameEndConditionFactory::GetEndlessModeConditions();
}

GameEndConditionPointer MatchRuleController::GetSetEndCondition(std::string_view conditionId) {
    if (conditionId == "set") return GameEndConditionFactory::GetSingleSetEndCondition();
    // A mode without sets: were every point a set, the scores would return
    // to 0 after each point and its condition could never see the points add up.
    if (conditionId == "score" || conditionId == "timer" || conditionId == "score_timer") {
        // Builds a second, equal tree; it is not the object installed as the match condition.
        return GetGameEndCondition(conditionId);
    }
    return Make<NoCondition>();
}

void MatchRuleController::SetRules(const MatchRulesInfo& matchInfo) {
    // Returns before touching GameSettings, so conditions from an earlier match stay in force.
    if (matchInfo.IsTutorial || !matchInfo.HasTierCard || matchInfo.TierId.empty()) return;
    // Read once, so the set and match conditions come from the same mode.
    const std::string mode = GeneralParameters::GameMode().Value();
    GameSettings::MatchEndCondition = GetGameEndCondition(mode);
    GameSettings::SetEndCondition = GetSetEndCondition(mode);
}
