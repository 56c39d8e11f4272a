/*
 * Passes view texts to the localization delegate, which is looked up on each call, so one
 * installed later takes effect from the next call.
 */
#include "promo/displays/ViewText.h"

#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoManager.h"

namespace Orvex::PromoSystem {

std::string LocalizedIf(const std::string& text, bool localize) {
    if (!localize) return text;
    LocalizationDelegate* localization = PromoManager::LocalizationDelegate();
    return localization != nullptr ? localization->GetLocalizedString(text) : text;
}

std::string PlaceIntoTemplate(const std::string& textTemplate, const std::string& text) {
    LocalizationDelegate* localization = PromoManager::LocalizationDelegate();
    // Without a delegate the template comes back with its {0} unfilled, and `text` is not used.
    return localization != nullptr ? localization->ReplaceString(textTemplate, {text}) : textTemplate;
}

}  // namespace Orvex::PromoSystem
