/*
 * Ties each tutorial id to its tag and skip switch in one table, which the id lookups all reach
 * through Find. Name parsing works separately, from a list of names whose positions are the id
 * values. A new tutorial therefore needs an enum member, a name at the same position, a table row
 * and a higher Count.
 */
#include "tutorial/TutorialConstants.h"

#include <algorithm>

#include "options/DeveloperSettings.h"
#include "platform/util/Exceptions.h"

namespace Corvalis::Tutorial {

namespace {

using Id = TutorialConstants::TutorialId;
using Switches = DevTools::DeveloperSettings;

// The position of a name is its id, because TryParse casts the index: "Rules" at index 2 becomes
// Rules = 2. Reordering the list would silently bind content to other tutorials.
constexpr std::array<const char*, TutorialConstants::Count> IdNames = {
    "Control",
    "Serve",
    "Rules",
    "SkillActivation",
    "SkillActivationWithFill",
    "SetBreak",
    "Stamina",
    "Consumables",
    "Consumables2ndAttempt",
    "CharacterUpgrade",
    "Gacha01FirstPackWon",
    "Gacha02StartUnlockPack",
    "Gacha03PressUnlockPack",
    "Gacha04PressOpenNowPack",
    "Gacha05PressOpenPack",
    "Gacha06ReportOpenPack",
    "CharacterEquip",
};

}  // namespace

const std::array<TutorialConstantInfo, TutorialConstants::Count>& TutorialConstants::tutorials() {
    // Several rows share one switch, so SkipGachaTutorial skips all six Gacha steps and
    // SkipSkillTutorial both skill tutorials. The tags double as saved setting keys; changing one
    // would lose the completion already recorded under it.
    static const std::array<TutorialConstantInfo, Count> rows = {
        TutorialConstantInfo(Id::Control, "controls_ftue", Switches::SkipControlsTutorial),
        TutorialConstantInfo(Id::Serve, "serve_ftue", Switches::SkipServeTutorial),
        TutorialConstantInfo(Id::Rules, "rules_ftue", Switches::SkipRulesAndBarTutorial),
        TutorialConstantInfo(Id::SkillActivation, "skill_activation_ftue", Switches::SkipSkillTutorial),
        TutorialConstantInfo(Id::SkillActivationWithFill, "skill_activation_fill_ftue",
                             Switches::SkipSkillTutorial),
        TutorialConstantInfo(Id::SetBreak, "set_break_ftue", Switches::SkipSetBreakTutorial),
        TutorialConstantInfo(Id::Stamina, "stamina_ftue", Switches::SkipStaminaTutorial),
        TutorialConstantInfo(Id::Consumables, "consumable_usage_ftue", Switches::SkipConsumableTutorial),
        TutorialConstantInfo(Id::Consumables2ndAttempt, "consumable_usage_2nd_attempt_ftue",
                             Switches::SkipConsumable2ndAttemptTutorial),
        TutorialConstantInfo(Id::CharacterUpgrade, "upgrade_character_ftue",
                             Switches::SkipCharacterUpgradeTutorial),
        TutorialConstantInfo(Id::Gacha01FirstPackWon, "gacha_ftue", Switches::SkipGachaTutorial),
        TutorialConstantInfo(Id::Gacha02StartUnlockPack, "gacha_unlock_pack_ftue",
                             Switches::SkipGachaTutorial),
        TutorialConstantInfo(Id::Gacha03PressUnlockPack, "gacha_press_unlock_pack_ftue",
                             Switches::SkipGachaTutorial),
        TutorialConstantInfo(Id::Gacha04PressOpenNowPack, "gacha_press_open_now_pack_ftue",
                             Switches::SkipGachaTutorial),
        TutorialConstantInfo(Id::Gacha05PressOpenPack, "gacha_press_open_pack_ftue",
                             Switches::SkipGachaTutorial),
        TutorialConstantInfo(Id::Gacha06ReportOpenPack, "gacha_report_open_pack_ftue",
                             Switches::SkipGachaTutorial),
        TutorialConstantInfo(Id::CharacterEquip, "equip_character_ftue",
                             Switches::SkipCharacterEquipTutorial),
    };
    return rows;
}

const TutorialConstantInfo& TutorialConstants::Find(TutorialId tutorialId) {
    const auto& rows = tutorials();
    // Rows are matched by their stored id rather than by index, so a lookup does not depend on the
    // row order.
    auto row = std::find_if(rows.begin(), rows.end(), [tutorialId](const TutorialConstantInfo& info) {
        return info.GetId() == tutorialId;
    });
    if (row == rows.end()) throw Platform::InvalidOperationException(NoRowMessage);
    // The rows are static, so this reference, and the tag that GetId returns from it, stay valid
    // after the call.
    return *row;
}

const std::string& TutorialConstants::GetId(TutorialId tutorialId) {
    return Find(tutorialId).GetTutorialId();
}

bool TutorialConstants::ShouldSkip(TutorialId tutorialId) { return Find(tutorialId).ShouldSkip(); }

bool TutorialConstants::TryParse(const std::string& name, TutorialId& tutorialId) {
    // The match is exact and case-sensitive, and tutorialId is written only on success.
    for (std::size_t i = 0; i < IdNames.size(); ++i) {
        if (name == IdNames[i]) {
            tutorialId = static_cast<TutorialId>(i);
            return true;
        }
    }
    return false;
}

// Reads the switch through the pointer on each call, so the answer can change between two calls.
bool TutorialConstantInfo::ShouldSkip() const noexcept { return developerSetting->Value(); }

}  // namespace Corvalis::Tutorial
