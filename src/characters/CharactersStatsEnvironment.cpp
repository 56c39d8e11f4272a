/*
 * Maps a stat kind to its stat item and turns the last row of a display table into the
 * simulation's value type. StatItem and LastRow do the lookups for the public methods; a missing
 * item, table or row ends as an empty key, a null handle or nullopt. No looked-up item or row is
 * kept between calls.
 */
#include "characters/CharactersStatsEnvironment.h"

#include "characters/CollectionCatalogues.h"
#include "tables/GameTables.h"

namespace Corvalis::Characters {

namespace {

namespace Tables = Corvalis::Configuration;

CharacterStats* StatItem(CorvaStats::StatKind kind) {
    switch (kind) {
        case CorvaStats::StatKind::Force:
            return CharacterStats::ForceStats();
        case CorvaStats::StatKind::Skill:
            return CharacterStats::SkillStats();
        case CorvaStats::StatKind::Speed:
            return CharacterStats::SpeedStats();
        case CorvaStats::StatKind::Jump:
            return CharacterStats::JumpStats();
        case CorvaStats::StatKind::Stamina:
            return CharacterStats::StaminaStats();
    }
    // Reached only by a kind that has no case above; callers treat it like an item that is
    // missing.
    return nullptr;
}

template <class Table>
std::shared_ptr<typename Table::EntityType> LastRow() {
    auto table = Orvex::Configuration::ConfigurationService::Get<Table>();
    // Calling back() on an empty list is undefined, so an empty table is answered like a missing
    // one. Last means last in Entries order; the stat levels are not compared.
    if (table == nullptr || table->Entries().empty()) return nullptr;
    return table->Entries().back().Row;
}

}  // namespace

CharactersStatsEnvironment::CharactersStatsEnvironment(std::function<float()> backwardsMoveSpeedModifier)
    : backwardsMoveSpeedModifier(std::move(backwardsMoveSpeedModifier)) {}

std::string CharactersStatsEnvironment::DisplayNameKey(CorvaStats::StatKind kind) const {
    CharacterStats* item = StatItem(kind);
    return item != nullptr ? item->DisplayNameKey : std::string();
}

Platform::Handle<Platform::Asset> CharactersStatsEnvironment::Icon(CorvaStats::StatKind kind) const {
    return Platform::Handle<Platform::Asset>(StatItem(kind));
}

std::optional<CorvaStats::CharacterStatsDisplayValue>
CharactersStatsEnvironment::LastCharacterStatsDisplayValue() const {
    auto row = LastRow<Tables::CharacterStatsDisplayValues>();
    if (row == nullptr) return std::nullopt;
    // The values are passed by position: level, force, jump, skill, speed, stamina. Swapping two
    // would still compile and show the wrong stat.
    return CorvaStats::CharacterStatsDisplayValue{row->StatLevel(), row->Force(), row->Jump(),
                                                  row->Skill(),     row->Speed(), row->Stamina()};
}

std::optional<CorvaStats::EquipmentVisualStatsValue>
CharactersStatsEnvironment::LastEquipmentVisualStatsValue() const {
    auto row = LastRow<Tables::EquipmentVisualStatsValues>();
    if (row == nullptr) return std::nullopt;
    return CorvaStats::EquipmentVisualStatsValue{row->StatLevel(), row->Force(), row->Jump(),
                                                 row->Skill(),     row->Speed(), row->Stamina()};
}

float CharactersStatsEnvironment::BackwardsMoveSpeedModifier() const {
    // Calling an empty std::function throws std::bad_function_call, so an environment built
    // without a reader answers 0.
    return backwardsMoveSpeedModifier ? backwardsMoveSpeedModifier() : 0.0F;
}

}  // namespace Corvalis::Characters
