/*
 * Gives the developer switches a list of names and pointers, through which the debug menu finds a
 * switch by name and Reset turns them all off. The switches themselves are static members, so the
 * list holds no values of its own.
 */
#include "options/DeveloperSettings.h"

namespace Corvalis::DevTools {

const std::array<DeveloperSettings::NamedSetting, DeveloperSettings::Count>&
DeveloperSettings::All() noexcept {
    // Built on the first call and shared afterwards. Count must match the number of entries: extra
    // ones do not compile, while missing ones would leave null pointers that Reset dereferences.
    static const std::array<NamedSetting, Count> all{{
        {"SkipAllTutorials", &SkipAllTutorials},
        {"UseDebugConfig", &UseDebugConfig},
        {"FasterSetBreakRules", &FasterSetBreakRules},
        {"InstantGameplayState", &InstantGameplayState},
        {"InstantWinMatch", &InstantWinMatch},
        {"InstantLoseMatch", &InstantLoseMatch},
        {"SetRemainingDurationToOne", &SetRemainingDurationToOne},
        {"SetScoreTargetToOne", &SetScoreTargetToOne},
        {"UnlockAllTiers", &UnlockAllTiers},
        {"UnlockAllPowers", &UnlockAllPowers},
        {"UnlockAllConsumables", &UnlockAllConsumables},
        {"UnlockAllCharactersAndEquipments", &UnlockAllCharactersAndEquipments},
        {"SkipControlsTutorial", &SkipControlsTutorial},
        {"SkipRulesAndBarTutorial", &SkipRulesAndBarTutorial},
        {"SkipServeTutorial", &SkipServeTutorial},
        {"SkipSetBreakTutorial", &SkipSetBreakTutorial},
        {"SkipStaminaTutorial", &SkipStaminaTutorial},
        {"SkipSkillTutorial", &SkipSkillTutorial},
        {"SkipConsumableTutorial", &SkipConsumableTutorial},
        {"SkipConsumable2ndAttemptTutorial", &SkipConsumable2ndAttemptTutorial},
        {"SkipGachaTutorial", &SkipGachaTutorial},
        {"SkipCharacterUpgradeTutorial", &SkipCharacterUpgradeTutorial},
        {"SkipCharacterEquipTutorial", &SkipCharacterEquipTutorial},
        {"AppsflyerTrackIAP", &AppsflyerTrackIAP},
        {"AppsflyerValidateIAP", &AppsflyerValidateIAP},
        {"EnableAppsflyer", &EnableAppsflyer},
        {"AppsFlyerFasterSessionTrack", &AppsFlyerFasterSessionTrack},
        {"EnableAppsflyerLogs", &EnableAppsflyerLogs},
    }};
    return all;
}

void DeveloperSettings::Reset() noexcept {
    // The entries are const but the switches they point to are not. Only listed switches are
    // reached, so a new one must be added to All() to be cleared here.
    for (const NamedSetting& entry : All()) entry.Setting->SetValue(false);
}

}  // namespace Corvalis::DevTools
