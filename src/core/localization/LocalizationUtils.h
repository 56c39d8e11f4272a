#pragma once

#include <optional>
#include <string>

#include "platform/engine/SystemLanguage.h"

namespace Orvex::Localization {

// Maps the device language to language codes.
class LocalizationUtils {
public:
    // A device language tag split into its parts.
    struct LanguageComponents {
        std::string LanguageCode;  // the first part, lower-case ("pt")
        std::string RegionCode;    // the second part, lower-case, or empty ("br")
        std::string Id;            // the whole tag ("pt-BR")
    };

    static constexpr const char* InvalidLanguageComponentsMessage = "Invalid LanguageComponents";

    LocalizationUtils() = delete;

    // The language code of an engine language value ("fr", "zh-Hans");
    // nothing for Unknown and for values outside the table.
    [[nodiscard]] static std::optional<std::string> GetLanguageCode(Platform::SystemLanguage language);
    // GetLanguageCode of the device's engine language value.
    [[nodiscard]] static std::optional<std::string> SystemLanguageCode();
    // The device language tag (DeviceInfo::GetSystemLanguage: "en-US",
    // "zh-CN-#Hans") split at every '-'. An empty tag throws
    // Platform::ArgumentException with InvalidLanguageComponentsMessage.
    [[nodiscard]] static LanguageComponents GetSystemLanguageComponents();
    // The same split of a given tag.
    [[nodiscard]] static LanguageComponents SplitLanguageTag(const std::string& tag);
};

}  // namespace Orvex::Localization
