#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "simulation/stats/Attribute.h"
#include "simulation/stats/IStatsEnvironment.h"
#include "simulation/stats/StatsBase.h"

namespace Orvex::Corvalis::CorvaStats {

using Stats::Attribute;
using Stats::ZRFloat;

// The five component records of force and skill: one attribute each, made
// from the actual value (minimum 0, no maximum).
class ClearSmashForceStats final : public Stats::StatsBase {
public:
    explicit ClearSmashForceStats(float actualValue);
};
class DropSmashForceStats final : public Stats::StatsBase {
public:
    explicit DropSmashForceStats(float actualValue);
};
class ClearSmashSkillStats final : public Stats::StatsBase {
public:
    explicit ClearSmashSkillStats(float actualValue);
};
class DropSmashSkillStats final : public Stats::StatsBase {
public:
    explicit DropSmashSkillStats(float actualValue);
};
class JumpSmashSkillStats final : public Stats::StatsBase {
public:
    explicit JumpSmashSkillStats(float actualValue);
};

// The level and the display side shared by the five top-level records. The
// display data comes from IStatsEnvironment at every read.
class LevelledVisualStats : public Stats::IStatsLevel, public Stats::IVisualizableStats {
public:
    [[nodiscard]] std::int32_t StatsLevel() const override { return statsLevel_; }
    [[nodiscard]] Attribute& VisualAttribute() override { return visualAttribute_; }
    [[nodiscard]] const Attribute& VisualAttribute() const override { return visualAttribute_; }
    [[nodiscard]] std::string DisplayNameKey() const override;
    [[nodiscard]] Platform::Handle<Platform::Asset> Icon() const override;
    // The last character display row's column of this stat plus twice the last
    // equipment row's column; the float columns (force, skill) are truncated
    // toward zero first. Throws Platform::InvalidOperationException "The stat
    // display value tables have no rows." when either table is empty.
    [[nodiscard]] float GetMaxVisualValue() const override;
    // The value of VisualAttribute as a float.
    [[nodiscard]] float VisualStats() const;

protected:
    LevelledVisualStats(StatKind kind, std::int32_t statsLevel, float visualValue);

private:
    StatKind kind_;
    std::int32_t statsLevel_;
    Attribute visualAttribute_;
};

// Every value accessor below returns the attribute's modified value computed
// on a copy, so it reflects the modifiers in place at the call and leaves the
// stored attribute's cache as it was.

class ForceStats final : public Stats::StatsCompositionBase, public LevelledVisualStats {
public:
    // Enters the drop-smash component, then the clear-smash one.
    ForceStats(std::int32_t statsLevel, std::shared_ptr<ClearSmashForceStats> clearSmashForce,
               std::shared_ptr<DropSmashForceStats> dropSmashForce, float visualValue);

    [[nodiscard]] ZRFloat ClearSmashForce() const;
    [[nodiscard]] ZRFloat DropSmashForce() const;
};

class SkillStats final : public Stats::StatsCompositionBase, public LevelledVisualStats {
public:
    // Enters clear, drop, then jump.
    SkillStats(std::int32_t statsLevel, std::shared_ptr<ClearSmashSkillStats> clearSmashSkill,
               std::shared_ptr<DropSmashSkillStats> dropSmashSkill,
               std::shared_ptr<JumpSmashSkillStats> jumpSmashSkill, float visualValue);

    [[nodiscard]] ZRFloat ClearSmashSkill() const;
    [[nodiscard]] ZRFloat DropSmashSkill() const;
    [[nodiscard]] ZRFloat JumpSmashSkill() const;
};

class SpeedStats final : public Stats::StatsBase, public LevelledVisualStats {
public:
    SpeedStats(std::int32_t statsLevel, float actualValue, float visualValue);

    [[nodiscard]] ZRFloat MoveSpeed() const;
    // The actual attribute × ZRFloat::FromNumber(BackwardsMoveSpeedModifier).
    [[nodiscard]] ZRFloat BackwardsMoveSpeed() const;
};

class JumpStats final : public Stats::StatsBase, public LevelledVisualStats {
public:
    JumpStats(std::int32_t statsLevel, float actualValue, float visualValue);

    [[nodiscard]] ZRFloat Jump() const;
};

class StaminaStats final : public Stats::StatsBase, public LevelledVisualStats {
public:
    StaminaStats(std::int32_t statsLevel, float actualValue, float visualValue);

    [[nodiscard]] ZRFloat Stamina() const;
};

class StatsHelper {
public:
    StatsHelper() = delete;
    // The same object seen as visualizable; null for null. A record that is
    // not visualizable throws std::bad_cast.
    [[nodiscard]] static Stats::IVisualizableStats* FromLevelToVisualizable(Stats::IStatsLevel* stats);
};

}  // namespace Orvex::Corvalis::CorvaStats
