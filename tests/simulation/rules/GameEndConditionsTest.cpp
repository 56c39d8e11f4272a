/*
 * Checks the conditions that end a set or a match by evaluating them against hand-made game
 * states. Single conditions are wrapped in shared pointers and combined by AllCondition or
 * AnyCondition, which can be nested and searched by type. The limits come from global settings and
 * parameters, the scores from the state, so a test sets the limit first and then varies the
 * scores.
 */
#include <gtest/gtest.h>

#include <memory>

#include "simulation/rules/GameEndConditions.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"

using Corvalis::Simulation::GameSettings;

namespace {

class GameEndConditionsTest : public CorvaTest::SimulationTest {};

// Returns the common pointer type, so that conditions of different classes fit in one braced list.
template <class T, class... A>
GameEndConditionPointer Make(A... args) {
    return std::make_shared<T>(args...);
}

}  // namespace

TEST_F(GameEndConditionsTest, EmptyCompositesAndTheirMembers) {
    const GameState state;
    // With no members, "all" holds and "any" does not, so an empty AllCondition counts as
    // satisfied at once.
    EXPECT_TRUE(AllCondition({}).IsSatisfied(state));
    EXPECT_FALSE(AnyCondition({}).IsSatisfied(state));
    EXPECT_FALSE(AllCondition({}).ContainsConditionOfType<AllCondition>())
        << "a composite asks only its members";

    // The inner vector is spelled out because a template argument cannot be deduced from a bare
    // braced list.
    const AnyCondition nested({Make<NoCondition>(), Make<AllCondition>(std::vector<GameEndConditionPointer>{
                                                        Make<SetScoreDifferenceHigherOrEqual>(1)})});
    // Found one level down, inside the nested AllCondition, so the search descends into
    // composites.
    EXPECT_TRUE(nested.ContainsConditionOfType<SetScoreDifferenceHigherOrEqual>());
    EXPECT_TRUE(nested.ContainsConditionOfType<BaseGameEndCondition>()) << "a kind of the type counts";
    EXPECT_FALSE(nested.ContainsConditionOfType<SetScoreIsDifferent>());
}

TEST_F(GameEndConditionsTest, TheSetModeEndsTheMatchByTheSetLead) {
    Orvex::Corvalis::Debug::GeneralParameters::SetScoreToWinGame().SetValue(
        Corvalis::DevTools::OptionValue(std::int32_t{2}));
    const AllCondition setMode(
        {Make<HasReachedDesiredSetAmount>(), Make<SetScoreDifferenceHigherOrEqual>(1)});
    struct Case {
        std::int32_t sets0, sets1;
        bool over;
    };
    // At 2-2 the two sets are reached but the lead is 0, so the match goes on; 2-1 has both.
    for (const Case c : {Case{2, 0, true}, Case{2, 1, true}, Case{1, 1, false}, Case{2, 2, false}}) {
        SCOPED_TRACE(testing::Message() << c.sets0 << "-" << c.sets1);
        GameState state;
        state.PlayerOne.SetScore = c.sets0;
        state.PlayerTwo.SetScore = c.sets1;
        EXPECT_EQ(setMode.IsSatisfied(state), c.over);
    }
}

TEST_F(GameEndConditionsTest, TheSingleSetConditionNeedsTheMaximumAndTheLead) {
    GameSettings::SetMaxScore(5);
    const AllCondition setEnd({Make<ScoreReachedMax>(), Make<ScoreDifferenceHigherOrEqual>(2)});
    GameState state;
    state.PlayerOne.Score = 5;
    state.PlayerTwo.Score = 4;
    // 5-4 reaches the maximum of 5 with a lead of only 1. At 6-4 the lead is 2, and the maximum
    // still counts as reached although the score has passed it.
    EXPECT_FALSE(setEnd.IsSatisfied(state));
    state.PlayerOne.Score = 6;
    EXPECT_TRUE(setEnd.IsSatisfied(state));
}
