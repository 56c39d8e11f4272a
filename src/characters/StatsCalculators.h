#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "characters/CollectionTypes.h"
#include "simulation/stats/CorvaStats.h"

namespace Corvalis::Configuration {
class CharacterStatsDeltaValue;
class CharacterStatsDisplayValue;
}  // namespace Corvalis::Configuration

namespace Corvalis::Characters {

class Equipment;

// Turns an item and a level into the five stat records. Every read loads the
// rows again and builds a new record; nothing is cached. A missing required
// row raises the table's KeyNotFoundException and gives no record.
class IStatsCalculator {
public:
    virtual ~IStatsCalculator() = default;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::SpeedStats> SpeedStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::JumpStats> JumpStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::ForceStats> ForceStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::SkillStats> SkillStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::StaminaStats> StaminaStats() = 0;
};

class AStatsCalculator : public IStatsCalculator {
public:
    [[nodiscard]] std::unique_ptr<CorvaStats::SpeedStats> SpeedStats() final { return CalculateSpeedStats(); }
    [[nodiscard]] std::unique_ptr<CorvaStats::JumpStats> JumpStats() final { return CalculateJumpStats(); }
    [[nodiscard]] std::unique_ptr<CorvaStats::ForceStats> ForceStats() final { return CalculateForceStats(); }
    [[nodiscard]] std::unique_ptr<CorvaStats::SkillStats> SkillStats() final { return CalculateSkillStats(); }
    [[nodiscard]] std::unique_ptr<CorvaStats::StaminaStats> StaminaStats() final {
        return CalculateStaminaStats();
    }

    // The upgrades one stat has after `totalUpgradeCount` level-ups, for the
    // stat at position `upgradeOrderIndex` (0: never upgraded) of a cycle of
    // `cycleValue` positions with `simultaneousUpgradeCount` upgrades per
    // level-up. Each extra upgrade per level-up spreads the cycle's remainder
    // over one more pass; computed as a loop over those passes, since the
    // upgrade count comes from downloaded configuration. Arithmetic wraps at
    // 32 bits. A cycle of 0 is read literally: no full cycle (q = 0) and the
    // whole count as remainder.
    [[nodiscard]] static std::int32_t GetStatsUpgradeCount(std::int32_t upgradeOrderIndex,
                                                           std::int32_t simultaneousUpgradeCount,
                                                           std::int32_t totalUpgradeCount,
                                                           std::int32_t cycleValue) noexcept;

protected:
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::ForceStats> CalculateForceStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::JumpStats> CalculateJumpStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::SpeedStats> CalculateSpeedStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::SkillStats> CalculateSkillStats() = 0;
    [[nodiscard]] virtual std::unique_ptr<CorvaStats::StaminaStats> CalculateStaminaStats() = 0;
};

// A character's stats: the base row (id 0) plus one flat-increase modifier of
// the delta row at the stat level (0 without a delta row), the displayed value
// from the display row (required). The stat level is the stat's upgrade count
// over max(level - 1, 0) level-ups, with the "Characters" upgrade order of the
// character's rarity, plus its start level.
class CharacterStatsCalculator : public AStatsCalculator {
public:
    CharacterStatsCalculator(std::string characterID, std::int32_t characterLevel);

    [[nodiscard]] const std::string& CharacterID() const noexcept { return characterID; }
    [[nodiscard]] std::int32_t CharacterLevel() const noexcept { return characterLevel; }
    [[nodiscard]] std::int32_t GetAbilityId() const;
    [[nodiscard]] std::int32_t GetAbilityCharges() const;
    // The row of that stat level, or null.
    [[nodiscard]] static std::shared_ptr<Configuration::CharacterStatsDeltaValue> GetStatsDeltaValue(
        std::int32_t statLevel);
    [[nodiscard]] static std::shared_ptr<Configuration::CharacterStatsDisplayValue> GetStatsDisplayValue(
        std::int32_t statLevel);

protected:
    [[nodiscard]] std::unique_ptr<CorvaStats::ForceStats> CalculateForceStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::JumpStats> CalculateJumpStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::SpeedStats> CalculateSpeedStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::SkillStats> CalculateSkillStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::StaminaStats> CalculateStaminaStats() override;

    std::string characterID;
    std::int32_t characterLevel;

private:
    [[nodiscard]] std::int32_t StatLevel(CorvaStats::StatKind kind) const;
};

class BotCharacterStatsCalculator final : public CharacterStatsCalculator {
public:
    using CharacterStatsCalculator::CharacterStatsCalculator;
    void UpdateCurrentLevel(std::int32_t newLevel) noexcept { characterLevel = newLevel; }
};

// A piece's stats, read whole from the value and visual rows at the stat
// level (both required); the upgrade order is the tab's name with the piece's
// rarity.
class EquipmentStatsCalculator final : public AStatsCalculator {
public:
    EquipmentStatsCalculator(std::string equipmentID, TabID tabId, std::int32_t equipmentLevel);

    // At the piece's wallet level, read now.
    [[nodiscard]] static std::unique_ptr<EquipmentStatsCalculator> GetStatsCalculatorFor(
        const Equipment& equipment);
    [[nodiscard]] static std::unique_ptr<EquipmentStatsCalculator> GetStatsCalculatorFor(
        const Equipment& equipment, std::int32_t level);

    [[nodiscard]] const std::string& EquipmentID() const noexcept { return equipmentID; }
    [[nodiscard]] std::int32_t EquipmentLevel() const noexcept { return equipmentLevel; }

protected:
    [[nodiscard]] std::unique_ptr<CorvaStats::ForceStats> CalculateForceStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::JumpStats> CalculateJumpStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::SpeedStats> CalculateSpeedStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::SkillStats> CalculateSkillStats() override;
    [[nodiscard]] std::unique_ptr<CorvaStats::StaminaStats> CalculateStaminaStats() override;

private:
    [[nodiscard]] std::int32_t StatLevel(CorvaStats::StatKind kind) const;

    std::string equipmentID;
    TabID tabId;
    std::int32_t equipmentLevel;
};

struct StatsCalculatorExtensions {
    // The power: the displayed values of force, jump, skill, speed and
    // stamina summed in single precision in that order, then fixed point.
    [[nodiscard]] static CorvaStats::ZRFloat GetTotalVisualValue(IStatsCalculator& statsCalculator);
};

}  // namespace Corvalis::Characters
