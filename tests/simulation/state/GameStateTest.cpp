/*
 * Checks the GameState record: how it is initialised from avatars, configuration and parameters,
 * what its copies share, and what its queries answer. Copying gets the most attention. DeepCopy
 * and DeepCopyTo give the copy its own attribute modifier lists but keep pointing at the same
 * match objects, and a player's set-up is shared until EditSetup or Initialize changes it. The
 * remaining tests fill a default state or a single PlayerState by hand and ask about scores,
 * phases, sides and input locks. Events are read from the driver's queue without being delivered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AllocationCounter.h"
#include "options/OptionValue.h"
#include "simulation/math/RandomGenerator.h"
#include "simulation/rules/GameEndConditions.h"
#include "simulation/rules/GameEvents.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/GameState.h"
#include "simulation/tuning/ParameterSets.h"
#include "support/SimulationFakes.h"
#include "support/SimulationPrinters.h"

using Corvalis::DevTools::OptionValue;
using Corvalis::Simulation::GameSettings;
using Orvex::Corvalis::Debug::GeneralParameters;
using Orvex::Corvalis::Stats::Attribute;
using Orvex::Corvalis::Stats::AttributeModifier;
using Orvex::Corvalis::Stats::AttributeModifierType;
using Orvex::Tornel::Physics::FixedVector2;
using Orvex::Tornel::Physics::ZRFloat;

namespace {

// The source name is the handle for taking the modifier off again with
// RemoveAllModifiersFromSource.
AttributeModifier Percent(float value, const char* source) {
    return {ZRFloat::FromNumber(value), AttributeModifierType::PercentageIncrease, source};
}

// The test framework builds a new fixture for each test, so the fake avatar is fresh every time.
// Tests that pass it for both players can then compare avatar pointers.
class GameStateTest : public CorvaTest::SimulationTest {
protected:
    CorvaTest::FakeStatsEnvironment statsEnvironment;
    std::shared_ptr<CorvaTest::FakeCorvaAvatar> avatar = std::make_shared<CorvaTest::FakeCorvaAvatar>();
};

}  // namespace

TEST_F(GameStateTest, InitialisedPlayersStartAtTheirSpotsWithTheAvatarsStats) {
    // Both values have to be in place before MakeMatchState, because the players read them while
    // they are initialised. Only the jump shot gets a configuration row, so the jump smash shows
    // the fallback.
    configuration.gameplaySettings["jumpShotAmplitude"] = 42.0f;
    GeneralParameters::CharacterScale().SetValue(OptionValue(1.25f));

    const GameState state = CorvaTest::MakeMatchState(avatar, avatar);

    EXPECT_EQ(state.PlayerOne.Position, FixedVector2(-3, -3));
    EXPECT_EQ(state.PlayerTwo.Position, FixedVector2(3, -3));
    EXPECT_EQ(state.PlayerTwo.Id, 1);
    const PlayerState& player = state.PlayerOne;
    EXPECT_EQ(player.Speed.Value(), ZRFloat(4));
    EXPECT_EQ(player.BackwardsSpeed.Value(), ZRFloat(2)) << "move speed × the backwards modifier 0.5";
    EXPECT_EQ(player.Stamina.Value(), ZRFloat(100));
    EXPECT_EQ(player.JumpSmashAbilityCharge.Value(), ZRFloat(5));
    EXPECT_EQ(player.ForceVariation.Value(), ZRFloat::One);
    EXPECT_EQ(player.Scale.Value(), ZRFloat::FromNumber(1.25f));
    EXPECT_EQ(player.JumpShotAmplitude.Value(), ZRFloat(42)) << "from the configuration row";
    EXPECT_EQ(player.JumpSmashAmplitude.Value(), ZRFloat(60)) << "no row: the parameter's value";
    // The product is formed in fixed point like the code under test. Converting 0.18 × 1.25 from a
    // float product could differ in the last raw digit.
    EXPECT_EQ(player.HalfPlayerWidth(), ZRFloat::FromNumber(0.18f) * ZRFloat::FromNumber(1.25f));
    EXPECT_EQ(state.BallState.Radius().RawValue, 8684);
    EXPECT_EQ(state.NetWallHeight.Value(), ZRFloat::FromNumber(1.5f));
}

TEST_F(GameStateTest, DeepCopySeparatesAttributesAndSharesTheMatchObjects) {
    GameState source = CorvaTest::MakeMatchState(avatar, avatar);
    source.PlayerOne.EditSetup().ActionInputs[0] = std::make_shared<CorvaTest::FakeActionInput>();
    // Both copies are taken before any modifier is added. What shows up in them later can only
    // have come through a list they share with the source.
    const GameState copy = source.DeepCopy();
    const GameState plain = source;

    source.PlayerOne.Speed.AddModifier(Percent(0.5f, "boost"));
    source.BallState.Scale.AddModifier(Percent(1.0f, "boost"));
    source.NetWallHeight.AddModifier(Percent(1.0f, "boost"));

    EXPECT_TRUE(copy.PlayerOne.Speed.Modifiers().empty());
    EXPECT_TRUE(copy.BallState.Scale.Modifiers().empty());
    EXPECT_TRUE(copy.NetWallHeight.Modifiers().empty());
    EXPECT_EQ(plain.PlayerOne.Speed.Modifiers().size(), 1u) << "a plain copy shares the list";
    // These are match objects rather than per-copy values, so the deep copy must refer to the very
    // same ones.
    EXPECT_EQ(copy.GamePhase, source.GamePhase);
    EXPECT_EQ(copy.RandomGenerator, source.RandomGenerator);
    EXPECT_EQ(copy.PlayerOne.ActionInputs()[0], source.PlayerOne.ActionInputs()[0]);
    EXPECT_EQ(copy.PlayerOne.avatar(), source.PlayerOne.avatar());
}

TEST_F(GameStateTest, ChangingAPlayersSetUpLeavesTheCopiesThatShareItAlone) {
    GameState source = CorvaTest::MakeMatchState(avatar, avatar);
    const GameState copy = source.DeepCopy();
    GameState slot;
    source.DeepCopyTo(slot);
    const auto idle = copy.PlayerOne.noActionInput();
    // With a null idle input the comparisons below would say little about whether the copies kept
    // their object.
    ASSERT_NE(idle, nullptr);

    const auto other = std::make_shared<CorvaTest::FakeActionInput>();
    // EditSetup separates the source's set-up from the shared one before handing it out for
    // writing. The deep copy and the slot therefore keep the old idle input. Write set-up fields
    // through it, or the change would show up in every copy.
    source.PlayerOne.EditSetup().noActionInput = other;
    EXPECT_EQ(source.PlayerOne.noActionInput(), other);
    EXPECT_EQ(copy.PlayerOne.noActionInput(), idle);
    EXPECT_EQ(slot.PlayerOne.noActionInput(), idle);
    EXPECT_EQ(source.PlayerOne.ActionInputs(), copy.PlayerOne.ActionInputs()) << "the rest carries over";
    EXPECT_EQ(source.PlayerOne.StaminaState(), copy.PlayerOne.StaminaState());

    // A new match for the record: its copies keep the previous one's objects.
    const auto ability = copy.PlayerTwo.AbilityState();
    // Initialize replaces the set-up instead of writing into it, and it accepts a null avatar.
    source.PlayerTwo.Initialize(1, nullptr);
    EXPECT_NE(source.PlayerTwo.AbilityState(), ability);
    EXPECT_EQ(source.PlayerTwo.avatar(), nullptr);
    EXPECT_EQ(slot.PlayerTwo.AbilityState(), ability);
    EXPECT_EQ(slot.PlayerTwo.avatar(), avatar);
}

TEST_F(GameStateTest, CopyingIntoAnOwnedSlotAllocatesNothing) {
    GameState source = CorvaTest::MakeMatchState(avatar, avatar);
    source.PlayerOne.Speed.AddModifier(Percent(0.5f, "boost"));
    GameState slot;
    // This first copy may allocate, since the slot is still empty. The promise tested below is
    // that a later copy reuses what the slot already owns.
    source.DeepCopyTo(slot);

    // A changed value proves that the measured copy really writes the slot.
    source.MatchDuration = 7;
    std::size_t allocations = 0;
    {
        // The block holds only the copy and the reading of the count. The expectations come after
        // it, because the test framework may allocate too.
        CorvaTest::AllocationScope scope;
        source.DeepCopyTo(slot);
        allocations = scope.Count();
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(slot.MatchDuration, ZRFloat(7));
    EXPECT_EQ(slot.PlayerOne.Speed.Value(), source.PlayerOne.Speed.Value());

    // A slot whose list another copy still sees gets a list of its own; the
    // other copy keeps what it saw.
    const GameState outside = slot;
    // The source's list is now empty and the slot's old list is also seen by outside. Writing into
    // that list in place would save an allocation but would empty outside as well.
    source.PlayerOne.Speed.RemoveAllModifiersFromSource("boost");
    source.DeepCopyTo(slot);
    EXPECT_TRUE(slot.PlayerOne.Speed.Modifiers().empty());
    EXPECT_EQ(outside.PlayerOne.Speed.Modifiers().size(), 1u);
}

TEST_F(GameStateTest, ScoreQueries) {
    struct Case {
        std::int32_t score0, score1, set0, set1;
        std::int32_t highestScore, highestSet, difference;
    };
    // A tie has no leader and gives -1, for points as for sets. The difference is absolute, so 2-5
    // and 4-1 both give 3. The set number counts the one being played: 1-0 in sets means set 2.
    const Case cases[] = {
        {3, 3, 0, 0, -1, -1, 0},
        {2, 5, 1, 0, 1, 0, 3},
        {4, 1, 0, 2, 0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score0 << "-" << c.score1);
        GameState state;
        state.PlayerOne.Score = c.score0;
        state.PlayerTwo.Score = c.score1;
        state.PlayerOne.SetScore = c.set0;
        state.PlayerTwo.SetScore = c.set1;
        EXPECT_EQ(state.GetPlayerIdWithHighestScore(), c.highestScore);
        EXPECT_EQ(state.GetPlayerIdWithHighestSetScore(), c.highestSet);
        EXPECT_EQ(state.GetScoreDifference(), c.difference);
        EXPECT_EQ(state.GetSetNumber(), c.set0 + c.set1 + 1);
    }
}

TEST_F(GameStateTest, SetsToWinAndTheMatchWinner) {
    GameState state;
    state.PlayerOne.SetScore = 1;
    state.PlayerTwo.SetScore = 1;
    // With one set needed, a player who has exactly one has reached the amount.
    GeneralParameters::SetScoreToWinGame().SetValue(OptionValue(std::int32_t{1}));
    EXPECT_TRUE(state.HasReachedSetAmountToWin());

    state.PlayerOne.Score = 1;
    state.PlayerTwo.Score = 4;
    state.PlayerOne.SetScore = 2;
    // Points and sets disagree on purpose: player 1 leads 4-1 in points while player 0 leads 2-1
    // in sets. The answer shows which of the two was used.
    EXPECT_EQ(state.GetMatchWinnerPlayerId(), 1) << "by points: the set scores are ignored";

    // The winner is decided by the installed end condition, and the set conditions are found even
    // though they are nested inside an AllCondition. The same scores now name player 0.
    GameSettings::MatchEndCondition = std::make_shared<AllCondition>(
        std::vector<GameEndConditionPointer>{std::make_shared<HasReachedDesiredSetAmount>(),
                                             std::make_shared<SetScoreDifferenceHigherOrEqual>(1)});
    EXPECT_EQ(state.GetMatchWinnerPlayerId(), 0) << "by sets";
}

TEST_F(GameStateTest, IncreaseScoreGivesTheServeToTheScorerAndQueuesTheEvent) {
    CorvaTest::FakeMatchDriver driver;
    GameState state;
    state.PlayerOne.Score = 2;

    // A foul adds one point like any other score, so 2 becomes 3. The queued event carries the
    // score after the increase, and it tells a foul apart.
    state.IncreaseScore({.ScorePlayerId = 0, .ScoreType = Gameplay::Controllers::ScoreType::Foul},
                        driver.GameEvents());

    EXPECT_EQ(state.PlayerOne.Score, 3);
    EXPECT_EQ(state.PlayerIdWithBall, 0);
    const auto& queued = driver.GameEvents().QueuedEvents();
    // Checked with an ASSERT because the next line reads the first element.
    ASSERT_EQ(queued.size(), 1u);
    const auto* event = dynamic_cast<const Events::Game::GameEvents::ScoreChanged*>(queued[0].get());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->Score, 3);
    EXPECT_EQ(event->ScorePlayerId(), 0);
    EXPECT_TRUE(event->IsFoul());
}

TEST_F(GameStateTest, PhaseTestsAreExact) {
    GameState state;
    EXPECT_FALSE(state.IsPlaying()) << "no phase";
    state.GamePhase = std::make_shared<CorvaTest::FakePhase>(Gameplay::Phases::GamePhaseKind::Serving);
    EXPECT_TRUE(state.IsServing());
    EXPECT_FALSE(state.IsPlaying());
    // The limit itself already counts as time up. The tie break also needs level scores: 0-0
    // enters it, 1-0 does not.
    state.MatchDuration = ZRFloat(GameSettings::MatchDuration());
    EXPECT_TRUE(state.IsTimeUp());
    EXPECT_TRUE(state.IsEnteringTieBreakMode());
    state.PlayerOne.Score = 1;
    EXPECT_FALSE(state.IsEnteringTieBreakMode());
}

TEST_F(GameStateTest, SidesAndDirections) {
    PlayerState player;
    player.Id = 1;
    // Player 1 stands on the right half, so moving right is moving away from the net; for player 0
    // it is moving towards it. Only the right key is looked at, so the answer makes sense just for
    // a player known to be moving.
    player.IsRightDown = true;
    EXPECT_TRUE(PlayerStatic::IsMovingBackwards(player));
    player.Id = 0;
    EXPECT_FALSE(PlayerStatic::IsMovingBackwards(player));
    player.IsRightDown = false;
    EXPECT_TRUE(PlayerStatic::IsMovingBackwards(player)) << "nothing held reads as left";

    // A ball exactly at x = 0 is on neither player's opposite field, and one raw step to either
    // side settles it. The scoring rule differs here, as it counts x = 0 as player 1's half.
    const FixedVector2 atNet(0, 1);
    EXPECT_FALSE(PlayerStatic::IsBallOnOppositeField(0, atNet));
    EXPECT_FALSE(PlayerStatic::IsBallOnOppositeField(1, atNet));
    EXPECT_TRUE(PlayerStatic::IsBallOnOppositeField(0, FixedVector2(ZRFloat::FromRaw(1), 1)));
    EXPECT_TRUE(PlayerStatic::IsBallOnOppositeField(1, FixedVector2(ZRFloat::FromRaw(-1), 1)));
    // The ball is at -1, which is opposite for player 1. Id 2 still gets false, so an unknown id
    // is not treated as player 1.
    EXPECT_FALSE(PlayerStatic::IsBallOnOppositeField(2, FixedVector2(-1, 1)));
}

TEST_F(GameStateTest, AvatarRatingTruncatesTheTotalPower) {
    PlayerState player;
    player.EditSetup().avatar =
        std::make_shared<CorvaTest::FakeCorvaAvatar>(CorvaTest::AvatarValues{.totalPower = 99.9f});
    EXPECT_EQ(player.GetAvatarRating(), 99);
}

TEST_F(GameStateTest, MovementLockFollowsTheFlagAndTheEngineClock) {
    PlayerState player;
    player.MovementBlockedUntilTime = ZRFloat::FromNumber(0.1f);
    EXPECT_TRUE(player.IsMovementInputLocked());
    // The time lock ends by itself once the engine clock has passed 0.1. LockMovementInput needs
    // no end time and holds although that moment is over.
    Frames(6);  // 0.12 s
    EXPECT_FALSE(player.IsMovementInputLocked());
    player.LockMovementInput();
    EXPECT_TRUE(player.IsMovementInputLocked());
}

TEST_F(GameStateTest, ResettingTheActionInputEndsTheCurrentOneAndMakesTheIdleOneCurrent) {
    CorvaTest::FakeMatchDriver driver;
    PlayerState player;
    player.Id = 1;
    auto idle = std::make_shared<CorvaTest::FakeActionInput>();
    auto swing = std::make_shared<CorvaTest::FakeActionInput>();
    // The idle input must be set first, because locking makes it the current one.
    player.EditSetup().noActionInput = idle;
    player.IsLeftDown = true;

    // Starting an action also clears the held movement key.
    player.StartActionInput(swing, driver.GameEvents());
    EXPECT_EQ(swing->starts, 1);
    EXPECT_FALSE(player.IsLeftDown);

    player.LockActionInput(driver.GameEvents());
    EXPECT_TRUE(player.IsActionInputLocked);
    EXPECT_EQ(player.CurrentActionInput, idle);
    const auto& queued = driver.GameEvents().QueuedEvents();
    // One event in all: starting the swing queued none, and neither did making the idle input
    // current. The event names the action that was cut off, not the one that replaced it.
    ASSERT_EQ(queued.size(), 1u);
    const auto* ended = dynamic_cast<const Events::Game::GameEvents::ActionEnded*>(queued[0].get());
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->PlayerId, 1);
    EXPECT_EQ(ended->ActionInput, swing);
}
