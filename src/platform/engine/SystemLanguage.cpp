/*
 * Turns a locale tag such as "pt-BR" into a SystemLanguage value. The tag is cut into lower-case
 * parts, the first part is looked up in a fixed table of language codes, and only Chinese goes on
 * to examine the remaining parts for a script or region. Whatever the table does not list comes
 * back as Unknown, so callers get a value for every input, the empty string included.
 */
#include "platform/engine/SystemLanguage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Application.h"

namespace Platform {

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char holding a non-ASCII byte can be.
std::string Lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Splits at '-' and '_' alike, so "zh_Hant-TW" gives {"zh", "hant", "tw"}. Adjacent separators
// leave an empty part between them.
std::vector<std::string> SplitTag(std::string_view locale) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : locale) {
        if (c == '-' || c == '_') {
            parts.push_back(Lower(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last part is pushed even when empty, so the result has at least one element;
    // SystemLanguageOfLocale calls front() on it without a check.
    parts.push_back(Lower(current));
    return parts;
}

// Starts at index 1, since part 0 is the language code itself. The first part that decides wins:
// "zh-Hans-HK" is Simplified because "hans" comes before "hk". With no telling part, as in plain
// "zh", the result is the general Chinese value.
SystemLanguage ChineseOf(const std::vector<std::string>& parts) {
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (part == "hans" || part == "#hans" || part == "cn" || part == "sg") {
            return SystemLanguage::ChineseSimplified;
        }
        if (part == "hant" || part == "#hant" || part == "tw" || part == "hk" || part == "mo") {
            return SystemLanguage::ChineseTraditional;
        }
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage SystemLanguageOfLocale(std::string_view locale) {
    // Codes must be lower case, as they are compared with lowered text. The array size has to
    // equal the number of rows: a larger one would add entries with an empty code, which an empty
    // locale would then match. Several codes may share one value, as "iw" and "he" do.
    static const std::array<std::pair<std::string_view, SystemLanguage>, 47> languages{{
        {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
        {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
        {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
        {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
        {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
        {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
        {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},
        {"id", SystemLanguage::Indonesian},    {"in", SystemLanguage::Indonesian},
        {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
        {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
        {"lt", SystemLanguage::Lithuanian},    {"no", SystemLanguage::Norwegian},
        {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
        {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
        {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},
        {"sh", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian},
        {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian},
        {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
        {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
        {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
        {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
        {"zh", SystemLanguage::Chinese},
    }};
    std::vector<std::string> parts = SplitTag(locale);
    const std::string& language = parts.front();
    for (const auto& [code, value] : languages) {
        if (code != language) continue;
        return value == SystemLanguage::Chinese ? ChineseOf(parts) : value;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage DeviceSystemLanguage() { return SystemLanguageOfLocale(Application::SystemLanguage()); }

}  // namespace Platform
