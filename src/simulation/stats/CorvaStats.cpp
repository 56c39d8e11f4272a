/*
 * Builds the force, skill, speed, jump and stamina records from plain floats and reads their
 * modified values back. Force and skill are compositions whose parts are looked up by type, while
 * the other three hold a single actual attribute. Gameplay readers evaluate a copy of the
 * attribute, so the record's own cache is left alone. Each record also carries a separate display
 * value, whose name, icon and upper limit come from the current IStatsEnvironment.
 */
#include "simulation/stats/CorvaStats.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "platform/util/Exceptions.h"

namespace Orvex::Corvalis::CorvaStats {

namespace {

// The Attribute constructor clamps into 0 to MaxValue, so a negative input becomes 0.
Attribute FromFloat(float value) { return Attribute(ZRFloat::FromNumber(value)); }

// The modified value, computed on a copy of the attribute.
ZRFloat ValueOnCopy(const Attribute& attribute) {
    // The copy shares the modifier list, so modifiers count, but the refreshed cache lands in the
    // copy. While the record's attribute is stale, each read computes the value again.
    const Attribute copy = attribute;
    return copy.Value();
}

template <class T>
ZRFloat ComponentValue(const Stats::StatsCompositionBase& record) {
    // The lookup result is dereferenced directly, so the record must contain a component of type
    // T.
    return ValueOnCopy(record.GetStats<T>()->ActualAttribute());
}

}  // namespace

// These five classes are built alike; their distinct types are what ComponentValue uses to pick
// one out of a composition.
ClearSmashForceStats::ClearSmashForceStats(float actualValue) : StatsBase(FromFloat(actualValue)) {}
DropSmashForceStats::DropSmashForceStats(float actualValue) : StatsBase(FromFloat(actualValue)) {}
ClearSmashSkillStats::ClearSmashSkillStats(float actualValue) : StatsBase(FromFloat(actualValue)) {}
DropSmashSkillStats::DropSmashSkillStats(float actualValue) : StatsBase(FromFloat(actualValue)) {}
JumpSmashSkillStats::JumpSmashSkillStats(float actualValue) : StatsBase(FromFloat(actualValue)) {}

LevelledVisualStats::LevelledVisualStats(StatKind kind, std::int32_t statsLevel, float visualValue)
    : kind_(kind), statsLevel_(statsLevel), visualAttribute_(FromFloat(visualValue)) {}

std::string LevelledVisualStats::DisplayNameKey() const {
    return IStatsEnvironment::Current().DisplayNameKey(kind_);
}

Platform::Handle<Platform::Asset> LevelledVisualStats::Icon() const {
    return IStatsEnvironment::Current().Icon(kind_);
}

// Adds the last character row to twice the last equipment row: a force of 100.9 with an equipment
// force of 20 gives 100 + 2 × 20 = 140.
float LevelledVisualStats::GetMaxVisualValue() const {
    const IStatsEnvironment& environment = IStatsEnvironment::Current();
    const auto character = environment.LastCharacterStatsDisplayValue();
    const auto equipment = environment.LastEquipmentVisualStatsValue();
    // Both rows are required whatever the kind, so one missing row makes the call throw for every
    // stat.
    if (!character || !equipment) {
        throw Platform::InvalidOperationException("The stat display value tables have no rows.");
    }
    // Sums in double: the integer columns and the truncated float columns are
    // exact there, and nothing can overflow.
    double characterValue = 0;
    double equipmentValue = 0;
    switch (kind_) {
        case StatKind::Force:
            // Force and skill lose their fraction before the sum; the character's speed, jump and
            // stamina are used as they are.
            characterValue = std::trunc(static_cast<double>(character->force));
            equipmentValue = equipment->force;
            break;
        case StatKind::Skill:
            characterValue = std::trunc(static_cast<double>(character->skill));
            equipmentValue = equipment->skill;
            break;
        case StatKind::Speed:
            characterValue = character->speed;
            equipmentValue = equipment->speed;
            break;
        case StatKind::Jump:
            characterValue = character->jump;
            equipmentValue = equipment->jump;
            break;
        case StatKind::Stamina:
            characterValue = character->stamina;
            equipmentValue = equipment->stamina;
            break;
    }
    // Narrowed to float only here, after the whole sum has been formed in double.
    return static_cast<float>(characterValue + 2 * equipmentValue);
}

// Reads the member itself and not a copy, so a stale display value is computed once and then kept.
float LevelledVisualStats::VisualStats() const { return visualAttribute_.Value().ToFloat(); }

// The parts go to the composition base with drop before clear, the reverse of the parameter order.
// The readers below ask by type and not by position.
ForceStats::ForceStats(std::int32_t statsLevel, std::shared_ptr<ClearSmashForceStats> clearSmashForce,
                       std::shared_ptr<DropSmashForceStats> dropSmashForce, float visualValue)
    : StatsCompositionBase({std::move(dropSmashForce), std::move(clearSmashForce)}),
      LevelledVisualStats(StatKind::Force, statsLevel, visualValue) {}

ZRFloat ForceStats::ClearSmashForce() const { return ComponentValue<ClearSmashForceStats>(*this); }
ZRFloat ForceStats::DropSmashForce() const { return ComponentValue<DropSmashForceStats>(*this); }

SkillStats::SkillStats(std::int32_t statsLevel, std::shared_ptr<ClearSmashSkillStats> clearSmashSkill,
                       std::shared_ptr<DropSmashSkillStats> dropSmashSkill,
                       std::shared_ptr<JumpSmashSkillStats> jumpSmashSkill, float visualValue)
    : StatsCompositionBase(
          {std::move(clearSmashSkill), std::move(dropSmashSkill), std::move(jumpSmashSkill)}),
      LevelledVisualStats(StatKind::Skill, statsLevel, visualValue) {}

ZRFloat SkillStats::ClearSmashSkill() const { return ComponentValue<ClearSmashSkillStats>(*this); }
ZRFloat SkillStats::DropSmashSkill() const { return ComponentValue<DropSmashSkillStats>(*this); }
ZRFloat SkillStats::JumpSmashSkill() const { return ComponentValue<JumpSmashSkillStats>(*this); }

// The two floats stay independent: actualValue feeds MoveSpeed and BackwardsMoveSpeed, while
// visualValue feeds only VisualStats.
SpeedStats::SpeedStats(std::int32_t statsLevel, float actualValue, float visualValue)
    : StatsBase(FromFloat(actualValue)), LevelledVisualStats(StatKind::Speed, statsLevel, visualValue) {}

ZRFloat SpeedStats::MoveSpeed() const { return ValueOnCopy(ActualAttribute()); }

ZRFloat SpeedStats::BackwardsMoveSpeed() const {
    const Attribute copy = ActualAttribute();
    // The product uses the copy's modified value, so modifiers, bounds and rounding apply before
    // the factor: a speed of 4 with a factor of 0.75 gives 3. The product is not rounded to
    // thousandths again.
    return copy * ZRFloat::FromNumber(IStatsEnvironment::Current().BackwardsMoveSpeedModifier());
}

JumpStats::JumpStats(std::int32_t statsLevel, float actualValue, float visualValue)
    : StatsBase(FromFloat(actualValue)), LevelledVisualStats(StatKind::Jump, statsLevel, visualValue) {}

ZRFloat JumpStats::Jump() const { return ValueOnCopy(ActualAttribute()); }

StaminaStats::StaminaStats(std::int32_t statsLevel, float actualValue, float visualValue)
    : StatsBase(FromFloat(actualValue)), LevelledVisualStats(StatKind::Stamina, statsLevel, visualValue) {}

ZRFloat StaminaStats::Stamina() const { return ValueOnCopy(ActualAttribute()); }

Stats::IVisualizableStats* StatsHelper::FromLevelToVisualizable(Stats::IStatsLevel* stats) {
    if (stats == nullptr) return nullptr;
    // Casting to a reference makes a mismatch throw std::bad_cast instead of yielding null, so a
    // null result means only that the input was null. The returned pointer refers to the same
    // object and takes no ownership.
    return &dynamic_cast<Stats::IVisualizableStats&>(*stats);
}

}  // namespace Orvex::Corvalis::CorvaStats
