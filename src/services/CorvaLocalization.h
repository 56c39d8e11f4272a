#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/localization/DefaultLocalizationService.h"
#include "platform/routines/Enumerator.h"
#include "services/SceneBoundSingletonBehaviour.h"

namespace Corvalis::Services {

// Builds one language from its JSON text asset ("<code>_text"): an object
// whose string members are the texts. Parsed on a worker. Every failure
// (late, missing, malformed, not an object) is an unsuccessful result, never
// an error.
class CorvaLanguageBuilder final : public Orvex::Localization::DefaultLocalizationService::ILanguageBuilder {
public:
    static constexpr const char* AssetKeyFormatString = "{0}_text";
    static constexpr double AssetLoadingTimeoutSeconds = 5.0;

    Platform::Task<Orvex::Localization::LanguageChangeResult> BuildLanguageAsync(
        std::string languageCode) override;
    [[nodiscard]] bool IsLanguageLocalized(const std::string& languageCode) const override;

    // The language of a text: members with string values get their text,
    // others none; unsuccessful when the text is not a JSON object.
    [[nodiscard]] static Orvex::Localization::LanguageChangeResult ParseLanguage(
        const std::string& languageCode, const std::string& text);
    [[nodiscard]] static std::string AssetKey(const std::string& languageCode);

    std::optional<std::vector<std::string>> LocalizedLanguages;
};

// The localisation start-up of the start-up scene.
class CorvaLocalization final : public SceneBoundSingletonBehaviour<CorvaLocalization> {
public:
    // Builds and installs the localization service (English as fallback)
    // for the saved language, else the device language; ends once installed.
    [[nodiscard]] Platform::Enumerator InitializeEnumerator();

    // The code unchanged when localised (by the builder, or without one by a
    // row of the "Languages" table), else AddRegionCode of it; none for none.
    [[nodiscard]] static std::optional<std::string> GetLocalizedLanguage(
        const std::optional<std::string>& language, const CorvaLanguageBuilder* languageBuilder);
    // The code, "_" and the device's region code in lower case (empty when
    // the device language has none).
    [[nodiscard]] static std::string AddRegionCode(const std::string& language);
};

}  // namespace Corvalis::Services
