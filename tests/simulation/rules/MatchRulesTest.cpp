/*
 * Checks how a landed ball becomes a score, which end conditions each game mode builds, when those
 * are installed, and where the serve starts. The rules read their input from a GameState, from the
 * static GeneralParameters and from the end conditions kept in GameSettings. The tests therefore
 * set parameters first, then build or install conditions, and then ask them about a state.
 * Conditions are compared by pointer where a test needs to know whether an object was replaced,
 * and by contained type where it needs to know what was built.
 */
#include <gtest/gtest.h>

#include <string>

#include "options/OptionValue.h"
#include "simulation/rules/GameEndConditionFactory.h"
#include "simulation/rules/GameRulesController.h"
#include "simulation/rules/PlayingPhaseHelper.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"

using Corvalis::DevTools::OptionValue;
using Corvalis::Simulation::GameSettings;
using Corvalis::Simulation::WorldBoundaries;
using Gameplay::Controllers::ScoreType;
using Gameplay::Phases::Helpers::PlayingPhaseHelper;
using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

namespace {

class MatchRulesTest : public CorvaTest::SimulationTest {};

}  // namespace

TEST_F(MatchRulesTest, ThePointRuleDecidesByLandingSideHitterAndBackLimit) {
    // The two distances lie 0.1 on either side of the back limit, so the rows below meet the limit
    // from within and from beyond. Negating them gives the same spots on player 0's half.
    const ZRFloat out = WorldBoundaries::OuterSideLimit() + ZRFloat::FromNumber(0.1f);
    const ZRFloat in = WorldBoundaries::OuterSideLimit() - ZRFloat::FromNumber(0.1f);
    struct Case {
        const char* name;
        ZRFloat x;
        std::int32_t hitter;
        std::int32_t scorer;
        ScoreType type;
    };
    // The landing half is looked at first: a ball at x = 0 or above is on player 1's half, and one
    // raw step below zero is already on player 0's. The back limit matters only when the ball is
    // on the half opposite the hitter. With -out, hitter 1 commits a foul and player 0 scores,
    // while hitter 0 has merely dropped it on the own half, a plain point for player 1.
    const Case cases[] = {
        {"on the centre line: player 1's half, in", ZRFloat::Zero, 0, 0, ScoreType::Point},
        {"on the centre line after player 1's own hit", ZRFloat::Zero, 1, 0, ScoreType::Point},
        {"in court on player 0's half", -in, 1, 1, ScoreType::Point},
        {"just left of the net", ZRFloat::FromRaw(-1), 1, 1, ScoreType::Point},
        {"beyond the back limit: a foul, the receiver's point", out, 0, 1, ScoreType::Foul},
        {"beyond player 0's back limit", -out, 1, 0, ScoreType::Foul},
        {"out on the hitter's own half is a point, not a foul", -out, 0, 1, ScoreType::Point},
        {"failed to cross the net", -ZRFloat::One, 0, 1, ScoreType::Point},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state = CorvaTest::MakeMatchState();
        state.BallState.Position = FixedVector2(c.x, WorldBoundaries::BottomLimit);
        state.BallState.LastPlayerIdToTouch = c.hitter;
        state.BallTouchedGround = false;
        // The ball is already at floor height here, so this shows that the BallTouchedGround flag,
        // not the position, releases the score.
        EXPECT_FALSE(PlayingPhaseHelper::TryGetValidScore(state)) << "no score before the floor";
        state.BallTouchedGround = true;
        const auto score = PlayingPhaseHelper::TryGetValidScore(state);
        // This has to be an ASSERT, because the next lines dereference the optional result.
        ASSERT_TRUE(score);
        EXPECT_EQ(score->ScorePlayerId, c.scorer);
        EXPECT_EQ(score->ScoreType, c.type);
    }
}

TEST_F(MatchRulesTest, TheModeFactoryBuildsEachModesConditions) {
    GameState state = CorvaTest::MakeMatchState();
    struct Case {
        const char* mode;
        bool endless;
        bool bySets;
        bool setEndsEveryPoint;
    };
    // Mode names are matched with their case. "Score" is not "score" and gets the same result as
    // the empty name: an endless match whose set-end condition already holds at 0-0.
    for (const Case c : {Case{"score", false, false, false}, Case{"timer", false, false, false},
                         Case{"score_timer", false, false, false}, Case{"set", false, true, false},
                         Case{"", true, false, true}, Case{"Score", true, false, true}}) {
        SCOPED_TRACE(c.mode);
        const GameEndConditionPointer match = MatchRuleController::GetGameEndCondition(c.mode);
        const GameEndConditionPointer set = MatchRuleController::GetSetEndCondition(c.mode);
        EXPECT_EQ(dynamic_cast<const EndlessCondition*>(match.get()) != nullptr, c.endless);
        EXPECT_EQ(match->ContainsConditionOfType<SetScoreDifferenceHigherOrEqual>(), c.bySets);
        EXPECT_EQ(set->IsSatisfied(state), c.setEndsEveryPoint) << "at 0-0";
        // The first condition is still held by match, so a newly built one cannot reuse its
        // address and the pointer comparison is meaningful.
        EXPECT_NE(MatchRuleController::GetGameEndCondition(c.mode), match) << "new objects every call";
    }
}

TEST_F(MatchRulesTest, TuningValuesAreReadWhenAConditionIsBuilt) {
    // The lead is captured when the condition is built. At 6-4 the lead is 2, so the condition
    // built with 3 stays unsatisfied after the parameter drops to 1, while one built afterwards is
    // satisfied. Changing the parameter during a match does not alter conditions that already
    // exist.
    GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(std::int32_t{3}));
    const GameEndConditionPointer setEnd = GameEndConditionFactory::GetSingleSetEndCondition();
    GeneralParameters::ScoreDifferenceToWinSet().SetValue(OptionValue(std::int32_t{1}));
    GameState state = CorvaTest::MakeMatchState();
    state.PlayerOne.Score = 6;
    state.PlayerTwo.Score = 4;
    EXPECT_FALSE(setEnd->IsSatisfied(state)) << "built with a lead of 3";
    EXPECT_TRUE(GameEndConditionFactory::GetSingleSetEndCondition()->IsSatisfied(state));
}

TEST_F(MatchRulesTest, SetRulesInstallsTheGameModeOnlyForATieredMatch) {
    // The mode is "set" so that a successful install can be recognised by the set-based condition
    // types checked at the end.
    GeneralParameters::GameMode().SetValue(OptionValue(std::string("set")));
    const GameEndConditionPointer previousMatch = GameSettings::MatchEndCondition;
    const GameEndConditionPointer previousSet = GameSettings::SetEndCondition;
    // Each of these differs from the accepted {false, true, "tier1"} in exactly one field, so each
    // field alone is enough to keep the previous conditions.
    for (const MatchRulesInfo& kept :
         {MatchRulesInfo{true, true, "tier1"}, MatchRulesInfo{false, false, "tier1"},
          MatchRulesInfo{false, true, ""}}) {
        MatchRuleController::SetRules(kept);
        EXPECT_EQ(GameSettings::MatchEndCondition, previousMatch);
        EXPECT_EQ(GameSettings::SetEndCondition, previousSet);
    }
    MatchRuleController::SetRules({false, true, "tier1"});
    EXPECT_TRUE(GameSettings::HasGameEndCondition<SetScoreDifferenceHigherOrEqual>());
    EXPECT_TRUE(GameSettings::SetEndCondition->ContainsConditionOfType<ScoreReachedMax>());
}

TEST_F(MatchRulesTest, TheServeSpawnIsAboveTheServerTowardsTheNet) {
    GameState state = CorvaTest::MakeMatchState();
    const ZRFloat radius = state.BallState.Radius();
    const FixedVector2 spawn0 =
        Corvalis::Gameplay::Rules::GameRulesController::GetBallServeSpawnPosition(state, 0);
    const FixedVector2 spawn1 =
        Corvalis::Gameplay::Rules::GameRulesController::GetBallServeSpawnPosition(state, 1);
    // The two spots mirror each other: the offset of 0.3 radius is added at -3 and subtracted at
    // 3, which is towards x = 0 for both. The comparison is exact, so the expected value is
    // computed with the same fixed-point steps.
    EXPECT_EQ(spawn0, FixedVector2(ZRFloat(-3) + radius * ZRFloat::FromNumber(0.3f), ZRFloat::Zero));
    EXPECT_EQ(spawn1, FixedVector2(ZRFloat(3) - radius * ZRFloat::FromNumber(0.3f), ZRFloat::Zero));
}
