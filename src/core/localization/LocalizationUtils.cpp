/*
 * Turns the device's language into codes in two independent ways. One looks an engine language
 * value up in a fixed table, the other splits a language tag such as pt-BR into lower-case parts.
 * Neither keeps any state between calls.
 */
#include "core/localization/LocalizationUtils.h"

#include <array>
#include <cctype>
#include <string_view>
#include <vector>

#include "core/util/DeviceInfo.h"
#include "platform/util/Exceptions.h"

namespace Orvex::Localization {

namespace {

// Indexed by the engine language value.
// clang-format off
constexpr std::array<std::string_view, 42> LanguageCodes{
    "af", "ar", "eu", "be", "bg", "ca", "zh", "cs", "da", "nl",  // 0 to 9
    "en", "et", "fo", "fi", "fr", "de", "el", "he", "hu", "is",  // 10 to 19
    "id", "it", "ja", "ko", "lv", "lt", "no", "pl", "pt", "ro",  // 20 to 29
    "ru", "sh", "sk", "sl", "es", "sv", "th", "tr", "uk", "vi",  // 30 to 39
    "zh-Hans", "zh-Hant",                                        // 40 and 41
};
// clang-format on

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold for
    // non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<std::string> LocalizationUtils::GetLanguageCode(Platform::SystemLanguage language) {
    auto value = static_cast<std::int32_t>(language);
    // The sign is tested before the cast to an unsigned type. 41 gives zh-Hant; 42 and -1 give
    // nothing.
    if (value < 0 || static_cast<std::size_t>(value) >= LanguageCodes.size()) return std::nullopt;
    return std::string(LanguageCodes[static_cast<std::size_t>(value)]);
}

std::optional<std::string> LocalizationUtils::SystemLanguageCode() {
    return GetLanguageCode(Platform::DeviceSystemLanguage());
}

LocalizationUtils::LanguageComponents LocalizationUtils::GetSystemLanguageComponents() {
    return SplitLanguageTag(Core::DeviceInfo::GetSystemLanguage());
}

LocalizationUtils::LanguageComponents LocalizationUtils::SplitLanguageTag(const std::string& tag) {
    if (tag.empty()) throw Platform::ArgumentException(InvalidLanguageComponentsMessage);
    std::vector<std::string> parts;
    std::size_t start = 0;
    // zh-CN-#Hans has dashes at 2 and 5, so start moves 0, 3, 6 and the parts are zh, CN and
    // #Hans. A tag without a dash gives one part, so parts[0] exists.
    for (;;) {
        std::size_t dash = tag.find('-', start);
        parts.push_back(tag.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
        if (dash == std::string::npos) break;
        start = dash + 1;
    }
    LanguageComponents components;
    components.LanguageCode = Lower(parts[0]);
    components.RegionCode = parts.size() > 1 ? Lower(parts[1]) : std::string();
    components.Id = tag;
    return components;
}

}  // namespace Orvex::Localization
