/*
 * Joins the localized texts of the panel's own keys into one string; the tier data passed in isn't
 * read, so the rules depend on the panel's key list alone.
 */
#include "windows/match/CorvaTierCardRulesPanel.h"

#include "core/localization/LocalizationService.h"
#include "platform/text/TextComponents.h"

namespace Corvalis::UI {

void CorvaTierCardRulesPanel::FillRulesList(const CorvaTierCardData&) {
    if (Platform::TextComponentBase* text = rulesText.Get()) text->SetText(std::string());
    FillCommonRules();
}

void CorvaTierCardRulesPanel::FillCommonRules() {
    std::string rules;
    for (std::size_t i = 0; i < commonRules.size(); ++i) {
        // Put before every rule but the first, so nothing trails the last one and an empty list
        // gives an empty text.
        if (i > 0) rules += RulesSeparator;
        rules += Orvex::Localization::LocalizationService::GetLocalizedText(commonRules[i]);
    }
    if (Platform::TextComponentBase* text = rulesText.Get()) text->SetText(std::move(rules));
}

}  // namespace Corvalis::UI
