/*
 * Fills the two credits texts by filtering one configuration table by section.
 */
#include "windows/menus/CreditsView.h"

#include <string>

#include "core/config/ConfigurationService.h"
#include "platform/text/TextComponents.h"
#include "tables/GameTables.h"

namespace Corvalis::UI {

namespace {

// Without the table the result is empty, which blanks the text. A row with no section counts as
// section "", and one with no name still adds its break: names A and B give "A<br>B<br>".
std::string NamesOf(const std::string& section) {
    std::string names;
    if (auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::Credits>()) {
        for (const auto& entry : *table) {
            if (entry.Row->Section().value_or(std::string()) != section) continue;
            names += entry.Row->Name().value_or(std::string());
            names += CreditsView::LineBreak;
        }
    }
    return names;
}

}  // namespace

void CreditsView::Start() {
    if (Platform::TextComponentBase* text = gameTeamText.Get()) text->SetText(NamesOf(GameTeamSection));
    if (Platform::TextComponentBase* text = specialThanksText.Get())
        text->SetText(NamesOf(SpecialThanksSection));
}

}  // namespace Corvalis::UI
