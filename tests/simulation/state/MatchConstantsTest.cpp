/*
 * Checks the match constants: their exact start values, what a reset restores, and which values
 * are read from a source on each call and which stay as first read. The tests install a fake
 * IMatchConstantsSource, change its public fields and read the constants again through the
 * simulation's static accessors. The settings and the installed source are shared static state, so
 * the MatchConstants fixture resets both around each of its tests. Many expectations compare raw
 * ZRFloat integers, where 16384 stands for 1, so a rounding difference in the last bit fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>

#include "platform/engine/Time.h"
#include "platform/util/Exceptions.h"
#include "simulation/physics/ShuttleConstants.h"
#include "simulation/state/GameSettings.h"
#include "simulation/state/IMatchConstantsSource.h"
#include "simulation/state/MatchConstants.h"
#include "simulation/state/WorldBoundaries.h"
#include "simulation/stats/Attribute.h"
#include "support/EngineFixture.h"
#include "support/SimulationPrinters.h"

using namespace Corvalis::Simulation;
using Orvex::Corvalis::Stats::Attribute;
using Orvex::Corvalis::Stats::AttributeModifier;
using Orvex::Corvalis::Stats::AttributeModifierType;
using Orvex::Tornel::Physics::FixedVector2;
using Net = WorldBoundaries::Net;

namespace {

// One raw unit is 1/16384, so Raw(-1) is the closest value below zero; the side test uses it to
// probe the net's edge.
ZRFloat Raw(std::int64_t raw) { return ZRFloat::FromRaw(raw); }

// Answers each read straight from a public field, so a test changes what the simulation sees by
// assigning to the field. No change is announced by itself: a reader that keeps converted values
// needs NotifyChanged.
class FakeMatchConstantsSource final : public IMatchConstantsSource {
public:
    [[nodiscard]] float BallGravity() const override { return ballGravity; }
    [[nodiscard]] float BallBounciness() const override { return ballBounciness; }
    [[nodiscard]] float CourtBackLimit() const override { return courtBackLimit; }
    [[nodiscard]] float NetHeight() const override { return netHeight; }
    // An unknown id gives nullopt instead of a default number, which lets the caller tell a
    // missing row from a row that holds 0.
    [[nodiscard]] std::optional<float> FindGameplayPhysicsDampeningEffect(std::int32_t id) const override {
        const auto it = dampeningEffects.find(id);
        if (it == dampeningEffects.end()) return std::nullopt;
        return it->second;
    }

    float ballGravity = -9.5f;
    float ballBounciness = 0.25f;
    float courtBackLimit = 6.0f;
    float netHeight = 1.5f;
    // Only row 0 exists at first, the row LoadFromConfig asks for. A test replaces the whole map
    // to make that row missing.
    std::map<std::int32_t, float> dampeningEffects{{0, 0.5f}};
};

// Fresh holders and a fake source for every test, and both reset again
// afterwards so nothing leaks into the next test.
class MatchConstants : public ::testing::Test {
protected:
    // Members are built before a constructor's body runs, so source already holds its start values
    // when its address is installed.
    MatchConstants() {
        ResetMatchConstants();
        IMatchConstantsSource::Install(&source);
    }
    ~MatchConstants() override {
        // The body of a destructor runs before the members are destroyed. Uninstalling here
        // therefore removes the pointer while source still exists; otherwise the static pointer
        // would outlive its object.
        IMatchConstantsSource::Install(nullptr);
        ResetMatchConstants();
    }

    FakeMatchConstantsSource source;
};

}  // namespace

TEST_F(MatchConstants, StartValuesAreExact) {
    // Fractions are compared by raw value because they have no exact fixed-point form: 0.4 × 16384
    // is 6553.6, stored as 6554, and 1.8 × 16384 is 29491.2, stored as 29491.
    EXPECT_EQ(GameSettings::InputDelayPercentage.RawValue, 6554);
    EXPECT_EQ(GameSettings::MinInputDelay, 0);
    EXPECT_EQ(GameSettings::MaxInputDelay, 7);
    EXPECT_EQ(GameSettings::MaxScore(), 5);
    EXPECT_EQ(GameSettings::MaxTouchesAllowed, 1);
    EXPECT_EQ(GameSettings::DelayBeforeScoreReaction, ZRFloat::Zero);
    EXPECT_EQ(GameSettings::ScoreReactionDuration.RawValue, 29491);
    EXPECT_EQ(GameSettings::GameEndDuration, 4);
    EXPECT_EQ(GameSettings::MatchDuration(), 5);
    EXPECT_FALSE(GameSettings::isDebugMode);
    EXPECT_EQ(GameSettings::ServeTimeout(), ZRFloat::Zero);
    EXPECT_EQ(GameSettings::ScoreDifferenceToEndTheGame(), 2);
    EXPECT_EQ(GameSettings::SetBreakDuration(), 0);
    EXPECT_FLOAT_EQ(GameSettings::RematchChance, 0.35f);

    const BallSettings& ball = GameSettings::BallSettings;
    EXPECT_EQ(ball.BaseRadius.RawValue, 8684);
    EXPECT_EQ(ball.Damping, ZRFloat::Zero);
    EXPECT_EQ(ball.NetCollisionMaxSquaredMagnitude.RawValue, 491520);
    EXPECT_EQ(ball.NetCollisionDampeningEffect, ZRFloat::Zero) << "set from configuration only";
    EXPECT_EQ(ball.Scale, ZRFloat::One);
    EXPECT_EQ(ball.Mass, ZRFloat::One);
    EXPECT_EQ(ball.PushForce, ZRFloat::Zero);
    EXPECT_EQ(ball.PushDuration, ZRFloat::Zero);

    EXPECT_EQ(WorldBoundaries::TopLimit.RawValue, 133366);
    // Raw -49152 is exactly -3 and 49152 is exactly 3, the coordinates that the start position
    // test expects for the two players.
    EXPECT_EQ(WorldBoundaries::BottomLimit.RawValue, -49152);
    EXPECT_EQ(WorldBoundaries::PlayerInitialPositionY.RawValue, -49152);
    EXPECT_EQ(WorldBoundaries::PlayerMatchStartPositionX.RawValue, 49152);
    EXPECT_EQ(WorldBoundaries::WhiteLinePosition.RawValue, 4096);
    EXPECT_EQ(Net::BasePositionX, ZRFloat::Zero);
    EXPECT_EQ(Net::TopRadius.RawValue, 1409);
    // The two edges lie one TopRadius to either side of BasePositionX: 0 + 1409 and 0 - 1409.
    EXPECT_EQ(Net::RightEdge.RawValue, 1409);
    EXPECT_EQ(Net::LeftEdge.RawValue, -1409);
}

TEST_F(MatchConstants, ResetUndoesEveryOverwrite) {
    // Each value is first moved away from its start value, since a reset that skipped a field
    // could not be noticed if the field had never changed.
    GameSettings::SetMaxScore(11);
    GameSettings::SetMatchDuration(90);
    GameSettings::SetSetBreakDuration(15);
    GameSettings::SetServeTimeout(3);
    GameSettings::isDebugMode = true;
    GameSettings::RematchChance = 0.05f;
    GameSettings::MaxTouchesAllowed = 3;
    // The reference is taken before the reset and read again after it, so it also proves that the
    // settings object is overwritten and not replaced.
    BallSettings& ball = GameSettings::BallSettings;
    ball.BaseRadius = ZRFloat::One;
    ball.LoadFromConfig();
    WorldBoundaries::TopLimit = 12;
    // This read is needed, not just a check: it fixes the inner limit with a radius of 1, at 98304
    // - 32768 = 65536. Without it there would be no kept value for the reset to discard.
    ASSERT_EQ(WorldBoundaries::InnerSideLimit().RawValue, 98304 - 2 * 16384);

    ResetMatchConstants();

    EXPECT_EQ(GameSettings::MaxScore(), 5);
    EXPECT_EQ(GameSettings::MatchDuration(), 5);
    EXPECT_EQ(GameSettings::SetBreakDuration(), 0);
    EXPECT_EQ(GameSettings::ServeTimeout(), ZRFloat::Zero);
    EXPECT_FALSE(GameSettings::isDebugMode);
    EXPECT_FLOAT_EQ(GameSettings::RematchChance, 0.35f);
    EXPECT_EQ(GameSettings::MaxTouchesAllowed, 1);
    EXPECT_EQ(ball.BaseRadius.RawValue, 8684) << "reset in place: a held reference sees it";
    EXPECT_EQ(ball.NetCollisionDampeningEffect, ZRFloat::Zero);
    EXPECT_EQ(WorldBoundaries::TopLimit.RawValue, 133366);
    EXPECT_EQ(WorldBoundaries::InnerSideLimit().RawValue, 80936) << "computed again from the start radius";
}

TEST_F(MatchConstants, InnerSideLimitIsFixedAtItsFirstRead) {
    // 6 - 2 × 0.530029296875 (raw 8684).
    EXPECT_EQ(WorldBoundaries::InnerSideLimit().RawValue, 80936);
    // The serve position is the kept inner limit times raw 13107, with the product shifted down by
    // 14 bits: 1060828152 >> 14 = 64747. The shift drops the remainder instead of rounding.
    EXPECT_EQ(WorldBoundaries::ServePositionX().RawValue, (80936 * 13107) >> 14);

    source.courtBackLimit = 8.0f;
    // Either change alone would move a recomputed limit. Both together would give 8 - 2 = 6,
    // clearly different from the kept 80936, which is about 4.94.
    GameSettings::BallSettings.BaseRadius = ZRFloat::One;
    EXPECT_EQ(WorldBoundaries::InnerSideLimit().RawValue, 80936) << "later changes do not move it";
    EXPECT_EQ(WorldBoundaries::OuterSideLimit(), ZRFloat(8)) << "the outer limit follows its source";
}

TEST_F(MatchConstants, CourtGeometryFollowsTheBackLimit) {
    EXPECT_EQ(WorldBoundaries::NearNetDistance().RawValue, 32768);
    EXPECT_EQ(WorldBoundaries::HalfCourtX(), ZRFloat(3));
    source.courtBackLimit = 7.0f;
    // The division is by raw 49152, which is 3, and it truncates: 114688 << 14 is 1879048192, and
    // dividing gives 38229. The multiplication binds tighter than the shift, and the shifted value
    // still fits a 32-bit int.
    EXPECT_EQ(WorldBoundaries::NearNetDistance().RawValue, (7 * 16384 << 14) / 49152);
    EXPECT_EQ(WorldBoundaries::HalfCourtX(), ZRFloat::FromNumber(3.5));
}

TEST_F(MatchConstants, PlayersStartOnTheirOwnSides) {
    EXPECT_EQ(WorldBoundaries::GetPlayerMatchStartPosition(0), FixedVector2(-3, -3));
    EXPECT_EQ(WorldBoundaries::GetPlayerMatchStartPosition(1), FixedVector2(3, -3));
    EXPECT_EQ(WorldBoundaries::GetPlayerMatchStartPosition(7), FixedVector2(3, -3))
        << "any id but 0 is player two";

    // The side depends on x alone: below the net's x is side 0, and the net's x or more is side 1.
    // One raw unit left of zero is enough to change the side.
    EXPECT_EQ(WorldBoundaries::GetPlayerSide(FixedVector2(Raw(-1), 0)), 0);
    EXPECT_EQ(WorldBoundaries::GetPlayerSide(FixedVector2(0, 5)), 1) << "the net's own x is side 1";
    EXPECT_EQ(WorldBoundaries::GetPlayerSide(FixedVector2(2, -3)), 1);
}

TEST_F(MatchConstants, NetHeightIsReadLiveButAMatchKeepsItsAttribute) {
    EXPECT_EQ(Net::GetPivotPosition(), FixedVector2(0, -3));
    EXPECT_EQ(Net::BaseWallHeight(), ZRFloat::FromNumber(1.5));

    // A match takes its NetWallHeight attribute from the base height at its start.
    Attribute netWallHeight(Net::GetBaseWallHeight());
    source.netHeight = 2.0f;
    EXPECT_EQ(Net::BaseWallHeight(), ZRFloat(2)) << "the next match starts with the new height";
    // The top is the pivot's y plus the attribute's modified value: -3 + 1.5 = -1.5, although the
    // source now says 2.
    EXPECT_EQ(Net::GetTopCenterPosition(netWallHeight), FixedVector2(0, ZRFloat::FromNumber(-1.5)))
        << "the current match keeps its start value";

    // A flat 0.5 raises the attribute from 1.5 to 2, which puts the top at -3 + 2 = -1. The
    // position is worked out from the attribute at each call.
    netWallHeight.AddModifier(
        AttributeModifier(ZRFloat::FromNumber(0.5), AttributeModifierType::FlatIncrease));
    EXPECT_EQ(Net::GetTopCenterPosition(netWallHeight), FixedVector2(0, -1))
        << "effects on the attribute move it";
}

TEST_F(MatchConstants, TuningValuesAreReadOnEveryCall) {
    EXPECT_EQ(GameSettings::Gravity(), ZRFloat::FromNumber(-9.5f));
    // Half × Half is 0.25 without rounding, the same as the fake's bounciness, so exact equality
    // can be expected.
    EXPECT_EQ(BallSettings::Bounciness(), ZRFloat::Half * ZRFloat::Half);
    source.ballGravity = -20.0f;
    source.ballBounciness = 1.0f;
    EXPECT_EQ(GameSettings::Gravity(), ZRFloat(-20));
    EXPECT_EQ(GameSettings::BallSettings.Bounciness(), ZRFloat::One);
}

TEST_F(MatchConstants, LoadFromConfigReadsRowZero) {
    BallSettings& ball = GameSettings::BallSettings;
    ball.LoadFromConfig();
    EXPECT_EQ(ball.NetCollisionDampeningEffect, ZRFloat::Half);

    // The replaced map still has a row, but not row 0, so the load must look for that id and may
    // not take whichever row comes first.
    source.dampeningEffects = {{1, 0.9f}};
    // Set to 0.75, which differs from both the start value 0 and the earlier loaded 0.5, so the
    // last check can tell an untouched field from a reset or reloaded one.
    ball.NetCollisionDampeningEffect = ZRFloat::FromNumber(0.75);
    try {
        ball.LoadFromConfig();
        FAIL() << "a missing row must fail";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "GameplayPhysics has no row with id 0.");
    }
    EXPECT_EQ(ball.NetCollisionDampeningEffect, ZRFloat::FromNumber(0.75)) << "left unchanged";
}

TEST_F(MatchConstants, ReadingTuningWithoutASourceFails) {
    // Removes the source the fixture installed. The fixture's destructor installs null once more,
    // which changes nothing.
    IMatchConstantsSource::Install(nullptr);
    try {
        (void)WorldBoundaries::OuterSideLimit();
        FAIL() << "no source installed";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No match constants source is installed.");
    }
    EXPECT_EQ(WorldBoundaries::GetPlayerMatchStartPosition(0), FixedVector2(-3, -3))
        << "fixed values need none";
}

// Uses the engine fixture instead of MatchConstants, so no fake source is installed for these
// tests; one that needs a source must install its own and take it out again.
class MatchConstantsWithEngine : public CorvaTest::EngineTest {};

TEST_F(MatchConstantsWithEngine, FixedDeltaTimeIsTheEnginesStep) {
    // 0.02 × 16384 is 327.68, rounded to 328. The second step, 0.015625, is 1/64 and gives exactly
    // 256.
    EXPECT_EQ(GameSettings::FixedDeltaTime().RawValue, 328) << "0.02 s";
    Platform::Time::SetFixedDeltaTime(0.015625f);
    EXPECT_EQ(GameSettings::FixedDeltaTime().RawValue, 256);
}

// The shuttle step's converted constants follow the source they were
// converted from: another source installed, or the installed one telling of
// a change, is seen by the next read; an untold change of a source is not.
TEST_F(MatchConstantsWithEngine, ShuttleConstantsFollowTheSourceAtTheNextRead) {
    // Both sources are locals, so the test must uninstall before it ends; the Install(nullptr)
    // near the end does this and also sets up the failure check.
    FakeMatchConstantsSource first;
    FakeMatchConstantsSource second;
    second.ballGravity = -20.0f;
    IMatchConstantsSource::Install(&first);
    EXPECT_EQ(ShuttleConstants::Current().Gravity, ZRFloat::FromNumber(-9.5f));
    EXPECT_EQ(ShuttleConstants::Current().Bounciness, ZRFloat::FromNumber(0.25f));

    // Installing is enough to make the kept conversions stale, with no NotifyChanged needed.
    IMatchConstantsSource::Install(&second);
    EXPECT_EQ(ShuttleConstants::Current().Gravity, ZRFloat::FromNumber(-20.0f)) << "another source";

    second.ballBounciness = 0.75f;
    // The gravity read above already converted the second source's bounciness while it was 0.25.
    // The field now says 0.75, but the converted value is kept until the change is announced.
    EXPECT_EQ(ShuttleConstants::Current().Bounciness, ZRFloat::FromNumber(0.25f)) << "not told yet";
    IMatchConstantsSource::NotifyChanged();
    EXPECT_EQ(ShuttleConstants::Current().Bounciness, ZRFloat::FromNumber(0.75f)) << "told";

    // The time step comes from the engine and not from the source, so its change shows at the next
    // read without NotifyChanged.
    Platform::Time::SetFixedDeltaTime(0.015625f);
    EXPECT_EQ(ShuttleConstants::Current().FixedDeltaTime.RawValue, 256) << "the engine's step, unannounced";

    IMatchConstantsSource::Install(nullptr);
    try {
        (void)ShuttleConstants::Current();
        FAIL() << "no source installed";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No match constants source is installed.");
    }
}
