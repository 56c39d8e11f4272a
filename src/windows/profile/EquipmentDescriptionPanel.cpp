/*
 * Lists the stats of a piece of equipment in a fixed set of description lines. GetStats collects
 * the stats with a level in display order, UpdateEquipmentDescriptions writes them to the lines
 * from the top, and the lines left over are hidden. No stat is kept after the update.
 */
#include "windows/profile/EquipmentDescriptionPanel.h"

#include <algorithm>

#include "characters/Equipment.h"
#include "characters/ui/EquipmentStatsPanel.h"
#include "characters/ui/UiCommon.h"
#include "platform/engine/GameObject.h"
#include "simulation/stats/CorvaStats.h"

namespace Corvalis::UI {

namespace {

namespace Stats = Orvex::Corvalis::Stats;
namespace CorvaStats = Orvex::Corvalis::CorvaStats;

void ShowLine(Characters::UI::EquipmentDescription* line, bool shown) {
    if (line != nullptr) line->GetGameObject()->SetActive(shown);
}

template <class Record>
void Keep(std::vector<std::shared_ptr<Stats::IVisualizableStats>>& stats, std::unique_ptr<Record> record) {
    // Leaves out missing stats and those at level 0, so the later ones move up and leave no gap.
    if (record == nullptr || record->StatsLevel() == 0) return;
    std::shared_ptr<Record> owned = std::move(record);
    Stats::IVisualizableStats* visual = CorvaStats::StatsHelper::FromLevelToVisualizable(owned.get());
    // This shared pointer points to the visual interface but shares ownership of the record. The
    // record therefore lives as long as the entry, and `visual` stays valid after `owned` goes out
    // of scope.
    stats.emplace_back(owned, visual);
}

}  // namespace

std::vector<std::shared_ptr<Stats::IVisualizableStats>> EquipmentDescriptionPanel::GetStats(
    Characters::Equipment& equipment) {
    std::vector<std::shared_ptr<Stats::IVisualizableStats>> stats;
    Keep(stats, equipment.ForceStats());
    Keep(stats, equipment.SpeedStats());
    Keep(stats, equipment.JumpStats());
    Keep(stats, equipment.StaminaStats());
    Keep(stats, equipment.SkillStats());
    return stats;
}

void EquipmentDescriptionPanel::UpdateEquipmentDescriptions(Characters::Equipment* equipment) {
    if (equipment == nullptr) {
        HideDescriptionsFromIndex(0);
        return;
    }
    const auto stats = GetStats(*equipment);
    // Stats beyond the number of lines are not shown.
    const std::size_t shown = std::min(stats.size(), equipmentDescriptions.size());
    for (std::size_t i = 0; i < shown; ++i) {
        Characters::UI::EquipmentDescription* line = equipmentDescriptions[i].Get();
        // An empty handle uses up its stat; the next stat still goes to the next line.
        if (line == nullptr) continue;
        const Stats::IVisualizableStats& stat = *stats[i];
        const Platform::Handle<Platform::Asset> picture = stat.Icon();
        line->UpdateIcon(picture ? Characters::UI::PictureOf(picture->Name()) : nullptr);
        const auto value = stat.VisualAttribute().Value();
        line->UpdateText(stat.DisplayNameKey(), value.ToString());
        // A stat can have a level and still a display value of 0; its line is then hidden but
        // keeps its place.
        ShowLine(line, value.ToFloat() != 0);
    }
    HideDescriptionsFromIndex(shown);
}

void EquipmentDescriptionPanel::HideDescriptionsFromIndex(std::size_t index) {
    for (std::size_t i = index; i < equipmentDescriptions.size(); ++i)
        ShowLine(equipmentDescriptions[i].Get(), false);
}

}  // namespace Corvalis::UI
