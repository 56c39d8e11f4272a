/*
 * Checks stat records: composed ones read their parts live, simple ones compute from a base value
 * plus modifiers, and both draw display data from an installed environment. The fixture installs
 * one fake environment for the length of a test, and a test changes the fake's public fields to
 * steer later reads. Values such as move speed work without an environment, while the backwards
 * speed fails when none is installed. Fixed-point results are compared exactly, so the inputs are
 * numbers like 2.5 that binary fractions hold without rounding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "platform/util/Exceptions.h"
#include "simulation/stats/CorvaStats.h"
#include "support/SimulationPrinters.h"

using namespace Orvex::Corvalis::CorvaStats;
using Orvex::Corvalis::Stats::AttributeModifier;
using Orvex::Corvalis::Stats::AttributeModifierType;
using Orvex::Corvalis::Stats::IStatsLevel;
using Orvex::Corvalis::Stats::StatsBase;
using Orvex::Corvalis::Stats::StatsCompositionBase;

namespace {

class FakeStatsEnvironment final : public IStatsEnvironment {
public:
    [[nodiscard]] std::string DisplayNameKey(StatKind kind) const override {
        return "stat_" + std::to_string(static_cast<int>(kind));
    }
    [[nodiscard]] Platform::Handle<Platform::Asset> Icon(StatKind) const override { return nullptr; }
    [[nodiscard]] std::optional<CharacterStatsDisplayValue> LastCharacterStatsDisplayValue() const override {
        return character;
    }
    [[nodiscard]] std::optional<EquipmentVisualStatsValue> LastEquipmentVisualStatsValue() const override {
        return equipment;
    }
    [[nodiscard]] float BackwardsMoveSpeedModifier() const override { return backwardsModifier; }

    // The odd values are chosen to expose the rounding rule. Rounding 12.9 to 13 would give a
    // force maximum of 23 instead of 22, and flooring -3.7 to -4 would give a skill maximum of 0
    // instead of 1.
    std::optional<CharacterStatsDisplayValue> character = CharacterStatsDisplayValue{
        .statLevel = 10, .force = 12.9f, .jump = 7, .skill = -3.7f, .speed = 30, .stamina = 50};
    // Every column differs, so a record that reads its neighbour's column gives a wrong sum.
    std::optional<EquipmentVisualStatsValue> equipment = EquipmentVisualStatsValue{
        .statLevel = 10, .force = 5, .jump = 1, .skill = 2, .speed = 4, .stamina = 8};
    float backwardsModifier = 0.5f;
};

class StatRecords : public ::testing::Test {
protected:
    // The environment is installed by address and is a member, so it is already constructed when
    // this body runs.
    StatRecords() { IStatsEnvironment::Install(&environment); }
    // Uninstalling happens before the member is destroyed, so no pointer to a dead fake stays
    // behind. StatsEnvironment.ReadingWithoutOneFails also depends on this when it runs after
    // these tests in the same process.
    ~StatRecords() override { IStatsEnvironment::Install(nullptr); }

    FakeStatsEnvironment environment;
};

AttributeModifier Flat(float value, const char* source) {
    return {ZRFloat::FromNumber(value), AttributeModifierType::FlatIncrease, source};
}

// A composed record open to any list of components, to show the refusal.
class AnyComposition final : public StatsCompositionBase {
public:
    // Takes the list unchecked, so two parts of one type reach the base constructor. ForceStats
    // and SkillStats have one parameter for each part and cannot express that case.
    explicit AnyComposition(const std::vector<std::shared_ptr<StatsBase>>& components)
        : StatsCompositionBase(components) {}
};

}  // namespace

TEST_F(StatRecords, ComposedRecordsReadTheirComponentsWithModifiers) {
    auto clear = std::make_shared<ClearSmashForceStats>(4.0f);
    auto drop = std::make_shared<DropSmashForceStats>(2.5f);
    const ForceStats force(3, clear, drop, 40.0f);
    EXPECT_EQ(force.ClearSmashForce(), ZRFloat(4));
    EXPECT_EQ(force.DropSmashForce(), ZRFloat::FromNumber(2.5));
    EXPECT_EQ(force.StatsLevel(), 3);
    EXPECT_FLOAT_EQ(force.VisualStats(), 40.0f);

    // The calculators add modifiers after creation; the accessors see them.
    clear->ActualAttribute().AddModifier(Flat(1.5f, "racket"));
    // The base 4 plus the flat 1.5 gives 5.5. The modifier went in through the test's own pointer,
    // so the record must share the component and compute on each read instead of keeping the 4 it
    // returned earlier.
    EXPECT_EQ(force.ClearSmashForce(), ZRFloat::FromNumber(5.5));
    EXPECT_EQ(force.GetStats<ClearSmashForceStats>(), clear);
    // Asking for a part the record does not hold gives null, not an exception, so callers have to
    // test the result.
    EXPECT_EQ(force.GetStats<ClearSmashSkillStats>(), nullptr);
    EXPECT_EQ(force.CompositionStats().size(), 2u);

    const SkillStats skill(1, std::make_shared<ClearSmashSkillStats>(1.0f),
                           std::make_shared<DropSmashSkillStats>(2.0f),
                           std::make_shared<JumpSmashSkillStats>(3.0f), 9.0f);
    EXPECT_EQ(skill.ClearSmashSkill(), ZRFloat(1));
    EXPECT_EQ(skill.DropSmashSkill(), ZRFloat(2));
    EXPECT_EQ(skill.JumpSmashSkill(), ZRFloat(3));
}

TEST_F(StatRecords, AccessorsComputeOnACopyAndLeaveTheStoredCache) {
    SpeedStats speed(2, 6.0f, 10.0f);
    EXPECT_EQ(speed.MoveSpeed(), ZRFloat(6));
    // HasChanged still being true after a read is the point here: an accessor that computed on the
    // stored attribute would have cleared the flag.
    EXPECT_TRUE(speed.ActualAttribute().HasChanged()) << "the read happened on a copy";
    speed.ActualAttribute().AddModifier(Flat(2.0f, "shoes"));
    EXPECT_EQ(speed.MoveSpeed(), ZRFloat(8));
    // Removal goes by source, so the text must match the one given when the modifier was added.
    // The speed then falls from 8 back to the base 6.
    speed.ActualAttribute().RemoveAllModifiersFromSource("shoes");
    EXPECT_EQ(speed.MoveSpeed(), ZRFloat(6));
}

TEST_F(StatRecords, BackwardsSpeedScalesTheMoveSpeedByTheTuningValue) {
    const SpeedStats speed(2, 6.0f, 10.0f);
    // 6 × 0.5 = 3. After the modifier drops to 0.25 the same record gives 1.5, so the product must
    // not be cached.
    EXPECT_EQ(speed.BackwardsMoveSpeed(), ZRFloat(3));
    environment.backwardsModifier = 0.25f;
    EXPECT_EQ(speed.BackwardsMoveSpeed(), ZRFloat::FromNumber(1.5)) << "read on every call";

    const JumpStats jump(1, 11.0f, 2.0f);
    const StaminaStats stamina(1, 100.0f, 2.0f);
    EXPECT_EQ(jump.Jump(), ZRFloat(11));
    EXPECT_EQ(stamina.Stamina(), ZRFloat(100));
    EXPECT_EQ(SpeedStats(1, -4.0f, 0.0f).MoveSpeed(), ZRFloat::Zero) << "attributes have a minimum of 0";
}

TEST_F(StatRecords, MaximumVisualValueAddsTwiceTheEquipmentColumn) {
    auto force = std::make_unique<ForceStats>(1, std::make_shared<ClearSmashForceStats>(1.0f),
                                              std::make_shared<DropSmashForceStats>(1.0f), 0.0f);
    auto skill = std::make_unique<SkillStats>(1, std::make_shared<ClearSmashSkillStats>(1.0f),
                                              std::make_shared<DropSmashSkillStats>(1.0f),
                                              std::make_shared<JumpSmashSkillStats>(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(force->GetMaxVisualValue(), 22.0f) << "12.9 truncates to 12, plus 2 × 5";
    EXPECT_FLOAT_EQ(skill->GetMaxVisualValue(), 1.0f) << "-3.7 truncates toward zero to -3, plus 2 × 2";
    // The remaining columns follow the same sum: speed 30 + 2 × 4 = 38, jump 7 + 2 × 1 = 9,
    // stamina 50 + 2 × 8 = 66. The record's own visual value of 0 and its base of 1 play no part.
    EXPECT_FLOAT_EQ(SpeedStats(1, 1.0f, 0.0f).GetMaxVisualValue(), 38.0f);
    EXPECT_FLOAT_EQ(JumpStats(1, 1.0f, 0.0f).GetMaxVisualValue(), 9.0f);
    EXPECT_FLOAT_EQ(StaminaStats(1, 1.0f, 0.0f).GetMaxVisualValue(), 66.0f);
    EXPECT_EQ(force->DisplayNameKey(), "stat_0");
    EXPECT_EQ(StaminaStats(1, 1.0f, 0.0f).DisplayNameKey(), "stat_4");

    // Only the equipment value is emptied while the character value stays, so one missing table is
    // enough to make the call fail.
    environment.equipment.reset();
    // A try block is used because EXPECT_THROW checks the type but not the message. FAIL covers
    // the path where nothing is thrown.
    try {
        (void)force->GetMaxVisualValue();
        FAIL() << "an empty table must fail";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The stat display value tables have no rows.");
    }
}

TEST_F(StatRecords, CompositionRefusesTwoComponentsOfOneType) {
    try {
        // The values 1 and 2 differ, which shows that the component's type alone is the key.
        AnyComposition twice(
            {std::make_shared<DropSmashForceStats>(1.0f), std::make_shared<DropSmashForceStats>(2.0f)});
        FAIL() << "two components of one type must be refused";
    } catch (const Platform::ArgumentException& e) {
        EXPECT_STREQ(e.what(),
                     "An item with the same key has already been added. Key: "
                     "Orvex::Corvalis::CorvaStats::DropSmashForceStats");
    }
    // A missing part is refused at construction, so a composed force record never has to handle a
    // null part when it is read.
    EXPECT_THROW(ForceStats(1, nullptr, std::make_shared<DropSmashForceStats>(1.0f), 0.0f),
                 Platform::ArgumentNullException);
}

TEST_F(StatRecords, HelperSeesLevelledRecordsAsVisualizable) {
    SpeedStats speed(1, 1.0f, 0.0f);
    IStatsLevel* levelled = &speed;
    // The two interfaces are separate bases of one object, so their addresses may differ. The
    // expected pointer is therefore made with a cast from the full type.
    EXPECT_EQ(StatsHelper::FromLevelToVisualizable(levelled),
              static_cast<Orvex::Corvalis::Stats::IVisualizableStats*>(&speed));
    EXPECT_EQ(StatsHelper::FromLevelToVisualizable(nullptr), nullptr);

    // A type with a level and nothing to visualize. For it the helper throws, whereas a null input
    // simply returns null.
    class LevelOnly final : public IStatsLevel {
    public:
        [[nodiscard]] std::int32_t StatsLevel() const override { return 1; }
    } levelOnly;
    EXPECT_THROW((void)StatsHelper::FromLevelToVisualizable(&levelOnly), std::bad_cast);
}

// Uses plain TEST instead of the fixture, so no environment is installed for it.
TEST(StatsEnvironment, ReadingWithoutOneFails) {
    const SpeedStats speed(1, 2.0f, 0.0f);
    EXPECT_EQ(speed.MoveSpeed(), ZRFloat(2)) << "the values need no environment";
    try {
        (void)speed.BackwardsMoveSpeed();
        FAIL() << "no environment installed";
    } catch (const Platform::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No stats environment is installed.");
    }
}
