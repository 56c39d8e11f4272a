#pragma once

#include <string>

#include "core/localization/Language.h"
#include "platform/tasks/Task.h"

namespace Orvex::Localization {

// Turns localization keys into texts of the player's language. Main thread
// only.
class ILocalizationService {
public:
    virtual ~ILocalizationService() = default;

    // The code of the language in use.
    [[nodiscard]] virtual std::string CurrentLanguage() const = 0;
    [[nodiscard]] virtual bool IsLanguageLocalized(const std::string& languageCode) const = 0;
    // The key's text; the key itself when no language has it.
    [[nodiscard]] virtual std::string GetLocalizedText(const std::string& localizationKey) const = 0;
    // Builds the language and makes it the one in use. An empty code asks for
    // the device's language.
    virtual Platform::Task<LanguageChangeResult> ChangeLanguageAsync(std::string languageCode) = 0;
};

}  // namespace Orvex::Localization
