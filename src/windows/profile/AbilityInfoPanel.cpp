/*
 * Fills the ability card from an avatar: its ability id selects the data record, whose tags,
 * rarity and icon become text and a sprite. Refresh reads everything anew on each call and keeps
 * no state between calls. The rarity's colour goes into the text as a rich-text tag built with
 * HexColor.
 */
#include "windows/profile/AbilityInfoPanel.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "characters/CollectionCatalogues.h"
#include "characters/CorvaAvatar.h"
#include "characters/ui/UiCommon.h"
#include "platform/text/TextComponents.h"
#include "platform/ui/Image.h"
#include "simulation/abilities/AbilityData.h"

namespace Corvalis::UI {

namespace {

using Characters::UI::Localize;
using Characters::UI::SetText;

// "#RRGGBB" of a colour, each channel 0 to 1 rounded to 0 to 255.
std::string HexColor(const Characters::Color& color) {
    auto channel = [](float value) {
        const float clamped = value < 0 ? 0 : (value > 1 ? 1 : value);
        return static_cast<unsigned>(std::lround(clamped * 255));
    };
    // Six digits and the closing zero take seven bytes; the clamp above keeps each channel to two
    // digits. A channel of 0.5 gives 127.5, rounds to 128 and prints as "80". The '#' is left to
    // the caller.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b));
    return text;
}

}  // namespace

void AbilityInfoPanel::Refresh(Characters::ICorvaAvatar* avatar) {
    if (avatar == nullptr) return;
    AbilitySystem::AbilityDataCollection* abilities = AbilitySystem::AbilityData::Values();
    if (abilities == nullptr) return;
    const AbilitySystem::AbilityData& ability = abilities->GetAbilityData(avatar->AbilityId());
    SetText(abilityName, Localize(ability.DisplayNameTag));
    const Characters::CharacterRarity* rarity = Characters::CharacterRarities::GetItem(ability.RarityName());
    // A rarity the catalogue does not know clears the text, so the one of the avatar shown before
    // does not stay.
    SetText(tierRarity, rarity != nullptr ? "<color=#" + HexColor(rarity->RarityFontColor) + ">" +
                                                Localize(rarity->CrowdinKey)
                                          : std::string());
    SetText(charges, std::to_string(avatar->AbilityCharges()));
    if (Platform::Image* picture = icon.Get()) picture->SetSprite(Characters::UI::PictureOf(ability.Icon));
    SetText(description, Localize(ability.DescriptionTag));
}

}  // namespace Corvalis::UI
