/*
 * Fills the character information either from two avatars or from one avatar and two stat
 * calculators. Both Setup overloads take the same path: name and rarity, the selected side's power
 * as text, the power difference for the arrows, then the stats panel. The difference is compared
 * minus selected, so a positive value means that the compared side is stronger. The avatar
 * overload first builds temporary avatars, which live only until it returns.
 */
#include "windows/profile/ItemInfoPanel.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "characters/CharacterData.h"
#include "characters/CharacterManager.h"
#include "characters/CollectionCatalogues.h"
#include "characters/CorvaAvatar.h"
#include "characters/StatsCalculators.h"
#include "characters/ui/UiCommon.h"
#include "platform/engine/GameObject.h"
#include "platform/text/TextComponents.h"
#include "windows/profile/CharacterStatsPanel.h"
#include "windows/profile/StatsIncrementController.h"

namespace Corvalis::UI {

namespace {

using Characters::UI::Localize;
using Characters::UI::SetText;

// The new avatar is built from the source's character record with the given equipment in place of
// the source's own.
std::unique_ptr<Characters::CorvaAvatar> Rebuild(Characters::ICorvaAvatar& avatar,
                                                 std::vector<Characters::Equipment*> equipments) {
    return std::make_unique<Characters::CorvaAvatar>(avatar.CharacterData(), std::move(equipments));
}

// The cast drops the decimals that std::to_string would print for a float: 1234.0 becomes "1234",
// not "1234.000000".
std::string WholeNumber(float value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

void ItemInfoPanel::Awake() {
    if (statsIncrementController.Get() == nullptr)
        statsIncrementController =
            Platform::Handle<StatsIncrementController>(GetComponent<StatsIncrementController>());
}

void ItemInfoPanel::Setup(Characters::ICorvaAvatar* selectedCharacter,
                          Characters::ICorvaAvatar* characterToCompare, bool shouldShowModifiersBar) {
    std::unique_ptr<Characters::CorvaAvatar> comparedOwned;
    // Without a character to compare, the caller's avatar is used as it stands, not rebuilt. The
    // difference can then still be non-zero, because the selected side is rebuilt with other
    // equipment or none.
    Characters::ICorvaAvatar* compared = selectedCharacter;
    if (characterToCompare != nullptr) {
        comparedOwned =
            Rebuild(*characterToCompare, compareWithEquipment ? characterToCompare->Equipments()
                                                              : std::vector<Characters::Equipment*>{});
        compared = comparedOwned.get();
    }
    std::unique_ptr<Characters::CorvaAvatar> selectedOwned;
    // Without a selected character the compared avatar takes both sides, which makes the
    // difference 0.
    Characters::ICorvaAvatar* selected = compared;
    if (selectedCharacter != nullptr) {
        selectedOwned =
            Rebuild(*selectedCharacter, compareWithEquipment
                                            ? Characters::CharacterManager::Instance().GetSelectedEquipments()
                                            : std::vector<Characters::Equipment*>{});
        selected = selectedOwned.get();
    }
    // Past this check compared is set too: it is null only when both arguments are, and selected
    // is null then as well.
    if (selected == nullptr) return;

    ShowCharacter(selected);
    const float selectedPower = std::trunc(selected->TotalPower());
    SetText(itemPower, WholeNumber(selectedPower));
    // Both totals are cut before the subtraction, so the arrows agree with the whole numbers
    // shown: 120.2 compared and 118.9 selected give 120 - 118 = 2, where cutting the raw 1.3 would
    // give 1.
    ShowPowerDifference(shouldShowModifiersBar ? std::trunc(compared->TotalPower()) - selectedPower : 0.0f);
    if (CharacterStatsPanel* panel = statsPanel.Get())
        panel->Setup(selected, compared, shouldShowModifiersBar);
}

void ItemInfoPanel::Setup(Characters::ICorvaAvatar* selectedCharacter,
                          Characters::IStatsCalculator& selectedStats,
                          Characters::IStatsCalculator& statsToCompare, bool shouldShowModifiersBar) {
    ShowCharacter(selectedCharacter);
    const float selectedTotal =
        Characters::StatsCalculatorExtensions::GetTotalVisualValue(selectedStats).ToFloat();
    SetText(itemPower, WholeNumber(std::floor(selectedTotal)));
    float difference = 0;
    if (shouldShowModifiersBar) {
        const float comparedTotal =
            Characters::StatsCalculatorExtensions::GetTotalVisualValue(statsToCompare).ToFloat();
        // Floor rounds down below zero too: a raw difference of 1.3 gives 1, one of -1.3 gives -2.
        difference = std::floor(comparedTotal - selectedTotal);
    }
    ShowPowerDifference(difference);
    if (CharacterStatsPanel* panel = statsPanel.Get())
        panel->Setup(&selectedStats, &statsToCompare, shouldShowModifiersBar);
}

void ItemInfoPanel::ShowCharacter(Characters::ICorvaAvatar* avatar) {
    ::CharacterData* character = avatar != nullptr ? avatar->CharacterData() : nullptr;
    // Name and rarity keep their earlier texts here, while the caller still goes on to the power
    // and the stats.
    if (character == nullptr) return;
    SetText(itemName, Localize(character->ProductId()));
    Characters::CharacterRarity* rarity = character->Rarity();
    SetText(itemRarity, rarity != nullptr ? Localize(rarity->CrowdinKey) : std::string());
    if (Platform::TextComponentBase* text = itemRarity.Get(); text != nullptr && rarity != nullptr)
        text->SetColor(Characters::UI::ToUiColor(rarity->RarityFontColor));
}

// Callers pass 0 when no comparison is wanted instead of skipping the call, so a difference from
// an earlier setup does not stay on the arrows.
void ItemInfoPanel::ShowPowerDifference(float difference) {
    if (StatsIncrementController* arrows = statsIncrementController.Get())
        arrows->UpdateToValue(difference, PowerChangeDuration);
}

}  // namespace Corvalis::UI
