/*
 * Turns the stats of one or two calculators into five bars of numbers, and fills the icon and text
 * of a single stat's description. UpdateVisualStats takes the records of both calculators, then
 * hands them over in pairs to UpdateVisualStat, which sets the bar's opacity and passes on the
 * value and the difference. The difference is second minus first, so a better second calculator
 * gives a positive number.
 */
#include "characters/ui/EquipmentStatsPanel.h"

#include <memory>
#include <string>

#include "characters/StatsCalculators.h"
#include "simulation/stats/CorvaStats.h"

namespace Corvalis::Characters::UI {

void EquipmentStatsBar::SetValue(ZRFloat baseValue, ZRFloat modifier) {
    // A skipped value is not kept for later, so it must be set again once the bar is active. Dim
    // and Brighten have no such check.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    // The test is on the unrounded value: 0.3 shows "0", exactly 0 shows nothing.
    SetText(statValue,
            baseValue == ZRFloat::Zero ? std::string() : std::to_string(ZRFloat::Round(baseValue)));
    SetText(modifierValue, std::to_string(ZRFloat::Round(modifier)));
    // Also tested before rounding: 0.4 shows the arrow with the text "0". Zero or a loss hides
    // both.
    const bool gain = modifier > ZRFloat::Zero;
    SetActive(incrementArrow, gain);
    if (modifierValue) modifierValue->GetGameObject()->SetActive(gain);
}

void EquipmentStatsBar::SetBackgroundColor(const Color& color) { UI::SetColor(statsBackgroundImage, color); }

void EquipmentStatsBar::Dim() {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(DimmedAlpha);
}

void EquipmentStatsBar::Brighten() {
    if (Platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.0F);
}

void EquipmentStatsPanel::Setup(const Color& color) {
    for (const auto* bar : {&speedBar, &jumpBar, &staminaBar, &skillBar, &powerBar}) {
        if (EquipmentStatsBar* target = bar->Get()) target->SetBackgroundColor(color);
    }
}

namespace {

// The five records of a calculator, kept alive for one comparison.
struct StatRecords {
    std::unique_ptr<CorvaStats::SpeedStats> speed;
    std::unique_ptr<CorvaStats::JumpStats> jump;
    std::unique_ptr<CorvaStats::StaminaStats> stamina;
    std::unique_ptr<CorvaStats::SkillStats> skill;
    std::unique_ptr<CorvaStats::ForceStats> force;

    explicit StatRecords(IStatsCalculator* calculator) {
        // The five pointers stay null, and UpdateVisualStat reads a null record as 0.
        if (calculator == nullptr) return;
        speed = calculator->SpeedStats();
        jump = calculator->JumpStats();
        stamina = calculator->StaminaStats();
        skill = calculator->SkillStats();
        force = calculator->ForceStats();
    }
};

}  // namespace

void EquipmentStatsPanel::UpdateVisualStats(IStatsCalculator* itemStats, IStatsCalculator* statsToCompare,
                                            bool shouldShowModifierBars) {
    // The calls below borrow raw pointers from these two, so both must live until the last bar is
    // updated.
    const StatRecords first(itemStats);
    const StatRecords second(statsToCompare);
    UpdateVisualStat(speedBar.Get(), first.speed.get(), second.speed.get(), shouldShowModifierBars);
    UpdateVisualStat(jumpBar.Get(), first.jump.get(), second.jump.get(), shouldShowModifierBars);
    UpdateVisualStat(staminaBar.Get(), first.stamina.get(), second.stamina.get(), shouldShowModifierBars);
    UpdateVisualStat(skillBar.Get(), first.skill.get(), second.skill.get(), shouldShowModifierBars);
    UpdateVisualStat(powerBar.Get(), first.force.get(), second.force.get(), shouldShowModifierBars);
}

void EquipmentStatsPanel::UpdateVisualStat(EquipmentStatsBar* bar, const Stats::IVisualizableStats* stat,
                                           const Stats::IVisualizableStats* statToCompare,
                                           bool shouldShowModifierBars) {
    if (bar == nullptr) return;
    const ZRFloat value = stat != nullptr ? stat->VisualAttribute().Value() : ZRFloat::Zero;
    const ZRFloat compared =
        statToCompare != nullptr ? statToCompare->VisualAttribute().Value() : ZRFloat::Zero;
    if (value == ZRFloat::Zero) {
        bar->Dim();
    } else {
        bar->Brighten();
    }
    // With value 12 and compared 15 the bar gets 12 and 3. With no second record it gets 12 and
    // -12, and SetValue hides the loss.
    bar->SetValue(value, shouldShowModifierBars ? compared - value : ZRFloat::Zero);
}

void EquipmentDescription::UpdateIcon(Platform::SpritePtr picture) {
    if (Platform::Image* image = icon.Get()) image->SetSprite(std::move(picture));
}

void EquipmentDescription::UpdateText(const std::string& nameKey, const std::string& statIncrease) {
    // The plus sign is fixed, so a statIncrease with its own sign would show two.
    SetText(description, Localize(nameKey) + ": <color=#2BE2FF>+" + statIncrease);
}

}  // namespace Corvalis::Characters::UI
