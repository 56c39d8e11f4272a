#pragma once

#include "characters/ui/InfoPanels.h"
#include "platform/engine/Object.h"

namespace Platform {
class TextComponentBase;
}

namespace Corvalis::UI {

class CharacterStatsPanel;
class StatsIncrementController;

// The character information of the characters window and the character
// card: the character's localized name, its rarity in the rarity's font
// colour, its power cut to a whole number with the difference to a
// compared loadout on the power arrows, and the stats panel of both.
// Main thread.
class ItemInfoPanel final : public Characters::UI::IItemInfoPanel {
public:
    static constexpr float PowerChangeDuration = 0.4f;

    // Set in the scene; each may be empty. statsIncrementController is taken
    // from the panel's own node when not set.
    Platform::Handle<CharacterStatsPanel> statsPanel;
    Platform::Handle<Platform::TextComponentBase> itemName;
    Platform::Handle<Platform::TextComponentBase> itemRarity;
    Platform::Handle<Platform::TextComponentBase> itemPower;
    Platform::Handle<StatsIncrementController> statsIncrementController;
    // The avatars are built with their equipment (the compared one's own, the
    // selected one's the player's current selection) rather than bare.
    bool compareWithEquipment = false;

    // The selected character against the compared one, each rebuilt as a new
    // avatar of its character (see compareWithEquipment); a missing side
    // stands for the other; nothing when both are missing.
    void Setup(Characters::ICorvaAvatar* selectedCharacter, Characters::ICorvaAvatar* characterToCompare,
               bool shouldShowModifiersBar) override;
    // The character of `selectedCharacter` with the stats of `selectedStats`
    // against `statsToCompare`; the power is the whole part of the total.
    void Setup(Characters::ICorvaAvatar* selectedCharacter, Characters::IStatsCalculator& selectedStats,
               Characters::IStatsCalculator& statsToCompare, bool shouldShowModifiersBar) override;

protected:
    void Awake() override;

private:
    void ShowCharacter(Characters::ICorvaAvatar* avatar);
    void ShowPowerDifference(float difference);
};

}  // namespace Corvalis::UI
