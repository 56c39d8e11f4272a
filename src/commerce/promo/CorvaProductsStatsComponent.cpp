/*
 * Builds a short-lived avatar from what one wallet transaction gives and copies its five stats
 * onto the bars. The setter table exposes the transaction id by name, and a reload reads whatever
 * id was stored last, so the id has to be set before the reload that should show it. The reload
 * has no suspension point: its task is already complete when returned.
 */
#include "commerce/promo/CorvaProductsStatsComponent.h"

#include <vector>

#include "characters/CharacterData.h"
#include "characters/CorvaAvatar.h"
#include "characters/Equipment.h"
#include "commerce/promo/PromoComponentHelper.h"
#include "simulation/stats/CorvaStats.h"
#include "windows/profile/BaseStatsBar.h"

namespace Corvalis::Promo {

Platform::Task<bool> CorvaProductsStatsComponent::ReloadComponentAsync() {
    SetIsReady(false);
    // Both passes the two tests, so the avatar gets character and pieces. Equipments gives it a
    // null character, Character an empty list of pieces.
    const bool withCharacter = productType != StatsComponentProductType::Equipments;
    const bool withEquipment = productType != StatsComponentProductType::Character;
    Characters::CorvaAvatar avatar(
        withCharacter ? PromoComponentHelper::GetCharacterFromTransactionId(transactionId) : nullptr,
        withEquipment ? PromoComponentHelper::GetEquipmentsFromTransactionId(transactionId)
                      : std::vector<Characters::Equipment*>{});
    SetBarValue(jumpBar.Get(), avatar.JumpStats());
    SetBarValue(speedBar.Get(), avatar.SpeedStats());
    SetBarValue(forceBar.Get(), avatar.ForceStats());
    SetBarValue(staminaBar.Get(), avatar.StaminaStats());
    SetBarValue(skillBar.Get(), avatar.SkillStats());
    SetIsReady(true);
    return Platform::Task<bool>::FromResult(true);
}

void CorvaProductsStatsComponent::SetBarValue(UI::BaseStatsBar* bar,
                                              const Orvex::Corvalis::Stats::IVisualizableStats& stats) {
    if (bar == nullptr) return;
    bar->SetValue(stats.VisualAttribute().Value().ToFloat(), stats.GetMaxVisualValue());
}

const Orvex::UI::ReloadableSetters& CorvaProductsStatsComponent::Setters() const {
    // Built on the first call, starting from the base's table so that the inherited setters stay
    // available.
    static const Orvex::UI::ReloadableSetters setters =
        Orvex::UI::ReloadableSetters(ReloadableComponent::Setters())
            .Add("SetTransactionId", &CorvaProductsStatsComponent::SetTransactionId);
    return setters;
}

}  // namespace Corvalis::Promo
