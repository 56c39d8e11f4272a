#pragma once

#include <string>
#include <string_view>

#include "simulation/rules/GameEndConditions.h"

// The end conditions of each game mode. Every call builds new objects; the
// tuning values a condition carries are read when it is built.
class GameEndConditionFactory {
public:
    GameEndConditionFactory() = delete;

    // A player reached the points of a set.
    [[nodiscard]] static GameEndConditionPointer GetScoreModeConditions();
    // The match time is over and a player leads by ScoreDifferenceToEndTheGame,
    // or leads at all while the game is idle.
    [[nodiscard]] static GameEndConditionPointer GetTimerModeConditions();
    // Any of a new timer-mode and a new score-mode condition.
    [[nodiscard]] static GameEndConditionPointer GetMixedModeConditions();
    [[nodiscard]] static GameEndConditionPointer GetEndlessModeConditions();
    // Enough sets won (SetScoreToWinGame) with a lead of SetDifferenceToWinGame.
    [[nodiscard]] static GameEndConditionPointer GetSetModeConditions();
    // The points of a set reached with a lead of ScoreDifferenceToWinSet.
    [[nodiscard]] static GameEndConditionPointer GetSingleSetEndCondition();
};

// What the match rules need to know of the match being started.
struct MatchRulesInfo {
    // The tutorial's own match.
    bool IsTutorial = false;
    // The match was started with a tier card.
    bool HasTierCard = false;
    // The tier card's tier id.
    std::string TierId;
};

// The rules in force for a match: which conditions end a set and the match.
class MatchRuleController {
public:
    MatchRuleController() = delete;

    // "score", "timer", "score_timer" and "set" give their mode's condition;
    // any other text an endless match.
    [[nodiscard]] static GameEndConditionPointer GetGameEndCondition(std::string_view conditionId);
    // "set": a set ends by its points and lead. "score", "timer" and
    // "score_timer" play one set that ends with the match (the mode's own
    // condition), so the points add up until the match is decided. Any other
    // text: every point is a set.
    [[nodiscard]] static GameEndConditionPointer GetSetEndCondition(std::string_view conditionId);
    // Installs the conditions of the GameMode tuning value as GameSettings'
    // MatchEndCondition and SetEndCondition. Nothing for the tutorial, a match
    // without a tier card or one with an empty tier id: those keep the
    // conditions in force.
    static void SetRules(const MatchRulesInfo& matchInfo);
};
