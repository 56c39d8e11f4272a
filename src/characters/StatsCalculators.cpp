/*
 * Works out stat records for characters and equipment from configuration tables. Both calculators
 * first turn an item level into a stat level, using the upgrade order found by tab name and
 * rarity, and then use that stat level as the key for the value rows. Characters take a shared
 * base value and add a delta to it, while equipment reads its full value from one row. The
 * calculators keep only an ID, a level and, for equipment, a tab, so each calculation reads its
 * rows again and sees the tables as they are at that moment.
 */
#include "characters/StatsCalculators.h"

#include <algorithm>

#include "characters/Equipment.h"
#include "tables/GameTables.h"

namespace Corvalis::Characters {

namespace {

namespace Tables = Corvalis::Configuration;
using CorvaStats::StatKind;
using Stats::AttributeModifier;
using Stats::AttributeModifierType;

// Keeps the low 32 bits, so 2147483648 becomes -2147483648. Callers do their arithmetic in 64 bits
// first, because signed overflow in 32 bits would be undefined behaviour.
std::int32_t Wrap(std::int64_t value) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// An unset text becomes an empty string, so the result can go into a key without a separate test.
std::string Text(const Orvex::Configuration::Text& text) { return text.value_or(std::string()); }

// The column of a stat kind in the rows that hold one column per stat.
template <class Row>
std::int32_t Column(const Row& row, StatKind kind) {
    switch (kind) {
        case StatKind::Force:
            return row.Force();
        case StatKind::Speed:
            return row.Speed();
        case StatKind::Jump:
            return row.Jump();
        case StatKind::Stamina:
            return row.Stamina();
        case StatKind::Skill:
            return row.Skill();
    }
    // Reached only for a value outside the five kinds. As an upgrade position, 0 means never
    // upgraded, and as a start level it adds nothing.
    return 0;
}

// The key needs both parts, so the same rarity can follow a different order in each tab. Callers
// dereference the row untested and rely on the exception that a missing row raises.
std::shared_ptr<Tables::UpgradesOrderEntity> UpgradeOrder(const std::string& tabName,
                                                          const std::string& rarity) {
    return Tables::ReadRow<Tables::UpgradesOrder>(Tables::UpgradesOrder::Key(tabName, rarity));
}

// At level 8 with position 3, two upgrades per level-up, a cycle of 5 and a start level of 4, the
// 7 level-ups give 3 upgrades, so the stat level is 7.
std::int32_t StatLevelFrom(const Tables::UpgradesOrderEntity& order, StatKind kind, std::int32_t level,
                           std::int32_t startLevel) {
    // Levels 0 and 1 both count as no level-ups, and the clamp keeps a negative count out of the
    // division.
    const std::int32_t levelUps = std::max(level - 1, 0);
    // Column reads the stat's position in the upgrade cycle here, whereas the callers use it on
    // another row type to get the start level.
    return Wrap(std::int64_t{AStatsCalculator::GetStatsUpgradeCount(Column(order, kind), order.UpgradeCount(),
                                                                    levelUps, order.CycleValue())} +
                startLevel);
}

// The modifier goes on top of the value the record was built with. It is added even when the value
// is 0.
void AddFlat(Stats::Attribute& attribute, float value) {
    attribute.AddModifier(
        AttributeModifier(CorvaStats::ZRFloat::FromNumber(value), AttributeModifierType::FlatIncrease));
}

// A character's start-level row and the "Characters" order of its rarity.
struct CharacterRows {
    std::shared_ptr<Tables::CharacterStatsStartLevel> startLevels;
    std::shared_ptr<Tables::UpgradesOrderEntity> order;
};

// Rarity is stored by product name, not by character ID, so the path runs from the character's
// info row to its product row and then to the order. Each step needs the row before it.
CharacterRows ReadCharacterRows(const std::string& characterID) {
    CharacterRows rows;
    rows.startLevels = Tables::ReadRow<Tables::CharacterStatsStartLevels>(characterID);
    auto info = Tables::ReadRow<Tables::CharacterInfo>(characterID);
    auto extension = Tables::ReadRow<Tables::ProductsExtension>(Text(info->ProductName()));
    rows.order = UpgradeOrder(ToName(TabID::Characters), Text(extension->Rarity()));
    return rows;
}

}  // namespace

// Example with position 3, two upgrades per level-up, 7 level-ups and a cycle of 5: the first pass
// finds 1 full cycle and remainder 2, adds 2 to the result and carries 2 * 2 = 4 on. The last pass
// finds no full cycle and remainder 4, which reaches position 3, so the answer is 2 + 0 + 1 = 3.
std::int32_t AStatsCalculator::GetStatsUpgradeCount(std::int32_t upgradeOrderIndex,
                                                    std::int32_t simultaneousUpgradeCount,
                                                    std::int32_t totalUpgradeCount,
                                                    std::int32_t cycleValue) noexcept {
    // Without this exit a position of 0 would collect every full cycle, and the final remainder
    // test would hold for it as well.
    if (upgradeOrderIndex == 0) return 0;
    std::int32_t result = 0;
    std::int32_t k = simultaneousUpgradeCount;
    std::int32_t n = totalUpgradeCount;
    for (;;) {
        // 64-bit division: the one 32-bit overflow, the lowest value over -1, wraps.
        const std::int32_t q = cycleValue == 0 ? 0 : Wrap(std::int64_t{n} / cycleValue);
        const std::int32_t r = Wrap(std::int64_t{n} - std::int64_t{q} * cycleValue);
        // k falls by one per pass, so the loop ends. A configured count of 1, 0 or less goes
        // straight to the last pass and so acts as one upgrade per level-up.
        if (k >= 2) {
            // A full cycle gives every position k upgrades. Only the level-ups left over, scaled
            // by k, go on to the next pass.
            result = Wrap(std::int64_t{result} + std::int64_t{q} * k);
            n = Wrap(std::int64_t{r} * k);
            --k;
            continue;
        }
        // In the unfinished cycle, positions 1 to r have had their turn, so a stat gets one more
        // upgrade if its position is within r.
        return Wrap(std::int64_t{result} + q + (r >= upgradeOrderIndex ? 1 : 0));
    }
}

// ---- characters -------------------------------------------------------------------

CharacterStatsCalculator::CharacterStatsCalculator(std::string characterID, std::int32_t characterLevel)
    : characterID(std::move(characterID)), characterLevel(characterLevel) {}

// The ability comes from the start-level row, so it does not change with characterLevel.
std::int32_t CharacterStatsCalculator::GetAbilityId() const {
    return Tables::ReadRow<Tables::CharacterStatsStartLevels>(characterID)->Ability();
}

std::int32_t CharacterStatsCalculator::GetAbilityCharges() const {
    return Tables::ReadRow<Tables::CharacterStatsStartLevels>(characterID)->AbilityCharges();
}

// Looks the row up through the table itself, not through ReadRow, so a missing table or row gives
// null instead of an exception. The calculations below treat that null as a delta of 0.
std::shared_ptr<Tables::CharacterStatsDeltaValue> CharacterStatsCalculator::GetStatsDeltaValue(
    std::int32_t statLevel) {
    auto table = Orvex::Configuration::ConfigurationService::Get<Tables::CharacterStatsDeltaValues>();
    return table != nullptr ? table->Find(statLevel) : nullptr;
}

// Null here also means a missing table or row. The calculations below don't use this lookup: they
// read the display row with ReadRow, since a record can't be built without it.
std::shared_ptr<Tables::CharacterStatsDisplayValue> CharacterStatsCalculator::GetStatsDisplayValue(
    std::int32_t statLevel) {
    auto table = Orvex::Configuration::ConfigurationService::Get<Tables::CharacterStatsDisplayValues>();
    return table != nullptr ? table->Find(statLevel) : nullptr;
}

// The local rows object shares ownership of both rows, which keeps the dereferenced references
// valid until the result is computed.
std::int32_t CharacterStatsCalculator::StatLevel(StatKind kind) const {
    const CharacterRows rows = ReadCharacterRows(characterID);
    return StatLevelFrom(*rows.order, kind, characterLevel, Column(*rows.startLevels, kind));
}

// Force has two attributes, clear and drop, each with its own base and delta but sharing one stat
// level and one displayed value.
std::unique_ptr<CorvaStats::ForceStats> CharacterStatsCalculator::CalculateForceStats() {
    auto base = Tables::CharacterStatsBaseValues::Default();
    const std::int32_t statLevel = StatLevel(StatKind::Force);
    auto delta = GetStatsDeltaValue(statLevel);
    auto display = Tables::ReadRow<Tables::CharacterStatsDisplayValues>(statLevel);
    auto clear = std::make_shared<CorvaStats::ClearSmashForceStats>(base->ClearSmashForce());
    AddFlat(clear->ActualAttribute(), delta != nullptr ? delta->ClearSmashForce() : 0.0F);
    auto drop = std::make_shared<CorvaStats::DropSmashForceStats>(base->DropSmashForce());
    AddFlat(drop->ActualAttribute(), delta != nullptr ? delta->DropSmashForce() : 0.0F);
    // The modifiers must be in place before this line, because the moves leave clear and drop
    // null.
    return std::make_unique<CorvaStats::ForceStats>(statLevel, std::move(clear), std::move(drop),
                                                    display->Force());
}

// Works like force but with three attributes. A single missing delta row leaves all three at their
// base values.
std::unique_ptr<CorvaStats::SkillStats> CharacterStatsCalculator::CalculateSkillStats() {
    auto base = Tables::CharacterStatsBaseValues::Default();
    const std::int32_t statLevel = StatLevel(StatKind::Skill);
    auto delta = GetStatsDeltaValue(statLevel);
    auto display = Tables::ReadRow<Tables::CharacterStatsDisplayValues>(statLevel);
    auto clear = std::make_shared<CorvaStats::ClearSmashSkillStats>(base->ClearSmashSkillPoints());
    AddFlat(clear->ActualAttribute(), delta != nullptr ? delta->ClearSmashSkillPoints() : 0.0F);
    auto drop = std::make_shared<CorvaStats::DropSmashSkillStats>(base->DropSmashSkillPoints());
    AddFlat(drop->ActualAttribute(), delta != nullptr ? delta->DropSmashSkillPoints() : 0.0F);
    auto jump = std::make_shared<CorvaStats::JumpSmashSkillStats>(base->JumpSmashSkillPoints());
    AddFlat(jump->ActualAttribute(), delta != nullptr ? delta->JumpSmashSkillPoints() : 0.0F);
    return std::make_unique<CorvaStats::SkillStats>(statLevel, std::move(clear), std::move(drop),
                                                    std::move(jump), display->Skill());
}

std::unique_ptr<CorvaStats::SpeedStats> CharacterStatsCalculator::CalculateSpeedStats() {
    auto base = Tables::CharacterStatsBaseValues::Default();
    const std::int32_t statLevel = StatLevel(StatKind::Speed);
    auto delta = GetStatsDeltaValue(statLevel);
    auto display = Tables::ReadRow<Tables::CharacterStatsDisplayValues>(statLevel);
    // Speed is a single attribute held by the record itself, so the record is built first and then
    // modified. Jump and stamina follow the same order.
    auto record = std::make_unique<CorvaStats::SpeedStats>(statLevel, base->Speed(),
                                                           static_cast<float>(display->Speed()));
    AddFlat(record->ActualAttribute(), delta != nullptr ? delta->Speed() : 0.0F);
    return record;
}

std::unique_ptr<CorvaStats::JumpStats> CharacterStatsCalculator::CalculateJumpStats() {
    auto base = Tables::CharacterStatsBaseValues::Default();
    const std::int32_t statLevel = StatLevel(StatKind::Jump);
    auto delta = GetStatsDeltaValue(statLevel);
    auto display = Tables::ReadRow<Tables::CharacterStatsDisplayValues>(statLevel);
    auto record =
        std::make_unique<CorvaStats::JumpStats>(statLevel, base->Jump(), static_cast<float>(display->Jump()));
    AddFlat(record->ActualAttribute(), delta != nullptr ? delta->Jump() : 0.0F);
    return record;
}

std::unique_ptr<CorvaStats::StaminaStats> CharacterStatsCalculator::CalculateStaminaStats() {
    auto base = Tables::CharacterStatsBaseValues::Default();
    const std::int32_t statLevel = StatLevel(StatKind::Stamina);
    auto delta = GetStatsDeltaValue(statLevel);
    auto display = Tables::ReadRow<Tables::CharacterStatsDisplayValues>(statLevel);
    auto record = std::make_unique<CorvaStats::StaminaStats>(statLevel, base->Stamina(),
                                                             static_cast<float>(display->Stamina()));
    AddFlat(record->ActualAttribute(), delta != nullptr ? delta->Stamina() : 0.0F);
    return record;
}

// ---- equipment --------------------------------------------------------------------

EquipmentStatsCalculator::EquipmentStatsCalculator(std::string equipmentID, TabID tabId,
                                                   std::int32_t equipmentLevel)
    : equipmentID(std::move(equipmentID)), tabId(tabId), equipmentLevel(equipmentLevel) {}

// The level is read once and stored, so a later level-up of the piece doesn't reach a calculator
// that already exists.
std::unique_ptr<EquipmentStatsCalculator> EquipmentStatsCalculator::GetStatsCalculatorFor(
    const Equipment& equipment) {
    return GetStatsCalculatorFor(equipment, equipment.Level());
}

// Accepts a level the piece does not have, which allows stats to be worked out for a level before
// it is reached. The calculator holds its own ID and no reference to the equipment.
std::unique_ptr<EquipmentStatsCalculator> EquipmentStatsCalculator::GetStatsCalculatorFor(
    const Equipment& equipment, std::int32_t level) {
    return std::make_unique<EquipmentStatsCalculator>(equipment.ProductId(), equipment.GetTabID(), level);
}

// equipmentID is itself the product ID, so rarity is found directly, without the extra info row
// that characters need.
std::int32_t EquipmentStatsCalculator::StatLevel(StatKind kind) const {
    auto startLevels = Tables::ReadRow<Tables::EquipmentStatsLevels>(equipmentID);
    auto extension = Tables::ReadRow<Tables::ProductsExtension>(equipmentID);
    auto order = UpgradeOrder(ToName(tabId), Text(extension->Rarity()));
    return StatLevelFrom(*order, kind, equipmentLevel, Column(*startLevels, kind));
}

// The value row already holds the final numbers, so no modifier is added. Unlike a character's
// delta row, a missing value row is an error here and not a 0.
std::unique_ptr<CorvaStats::ForceStats> EquipmentStatsCalculator::CalculateForceStats() {
    const std::int32_t statLevel = StatLevel(StatKind::Force);
    auto values = Tables::ReadRow<Tables::EquipmentsStatsValues>(statLevel);
    auto visual = Tables::ReadRow<Tables::EquipmentVisualStatsValues>(statLevel);
    return std::make_unique<CorvaStats::ForceStats>(
        statLevel, std::make_shared<CorvaStats::ClearSmashForceStats>(values->ClearSmashForce()),
        std::make_shared<CorvaStats::DropSmashForceStats>(values->DropSmashForce()),
        static_cast<float>(visual->Force()));
}

std::unique_ptr<CorvaStats::SkillStats> EquipmentStatsCalculator::CalculateSkillStats() {
    const std::int32_t statLevel = StatLevel(StatKind::Skill);
    auto values = Tables::ReadRow<Tables::EquipmentsStatsValues>(statLevel);
    auto visual = Tables::ReadRow<Tables::EquipmentVisualStatsValues>(statLevel);
    return std::make_unique<CorvaStats::SkillStats>(
        statLevel, std::make_shared<CorvaStats::ClearSmashSkillStats>(values->ClearSmashSkillPoints()),
        std::make_shared<CorvaStats::DropSmashSkillStats>(values->DropSmashSkillPoints()),
        std::make_shared<CorvaStats::JumpSmashSkillStats>(values->JumpSmashSkillPoints()),
        static_cast<float>(visual->Skill()));
}

// Both rows are looked up by the computed stat level, not by equipmentLevel. Two pieces at the
// same level can therefore read different rows.
std::unique_ptr<CorvaStats::SpeedStats> EquipmentStatsCalculator::CalculateSpeedStats() {
    const std::int32_t statLevel = StatLevel(StatKind::Speed);
    auto values = Tables::ReadRow<Tables::EquipmentsStatsValues>(statLevel);
    auto visual = Tables::ReadRow<Tables::EquipmentVisualStatsValues>(statLevel);
    return std::make_unique<CorvaStats::SpeedStats>(statLevel, values->Speed(),
                                                    static_cast<float>(visual->Speed()));
}

std::unique_ptr<CorvaStats::JumpStats> EquipmentStatsCalculator::CalculateJumpStats() {
    const std::int32_t statLevel = StatLevel(StatKind::Jump);
    auto values = Tables::ReadRow<Tables::EquipmentsStatsValues>(statLevel);
    auto visual = Tables::ReadRow<Tables::EquipmentVisualStatsValues>(statLevel);
    return std::make_unique<CorvaStats::JumpStats>(statLevel, values->Jump(),
                                                   static_cast<float>(visual->Jump()));
}

std::unique_ptr<CorvaStats::StaminaStats> EquipmentStatsCalculator::CalculateStaminaStats() {
    const std::int32_t statLevel = StatLevel(StatKind::Stamina);
    auto values = Tables::ReadRow<Tables::EquipmentsStatsValues>(statLevel);
    auto visual = Tables::ReadRow<Tables::EquipmentVisualStatsValues>(statLevel);
    return std::make_unique<CorvaStats::StaminaStats>(statLevel, values->Stamina(),
                                                      static_cast<float>(visual->Stamina()));
}

// Each accessor builds a temporary record and reads its rows again, so one total costs five full
// calculations. If any of them throws, no partial total is returned.
CorvaStats::ZRFloat StatsCalculatorExtensions::GetTotalVisualValue(IStatsCalculator& statsCalculator) {
    float sum = statsCalculator.ForceStats()->VisualStats();
    // Keep this order of additions: float sums are rounded at every step, so another order could
    // change the last digits of the power.
    sum += statsCalculator.JumpStats()->VisualStats();
    sum += statsCalculator.SkillStats()->VisualStats();
    sum += statsCalculator.SpeedStats()->VisualStats();
    sum += statsCalculator.StaminaStats()->VisualStats();
    // Conversion to fixed point happens once, on the finished sum.
    return CorvaStats::ZRFloat::FromNumber(sum);
}

}  // namespace Corvalis::Characters
