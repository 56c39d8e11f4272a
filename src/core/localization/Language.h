#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Orvex::Localization {

// One language: its code and its texts by key. A key may be present without
// a text (a value of the language table that was not text).
struct Language {
    static constexpr const char* VoidLanguageCode = "void-language";

    std::string code;
    std::unordered_map<std::string, std::optional<std::string>> texts;

    // The text of the key, or nothing when the key is missing or has no text.
    [[nodiscard]] const std::string* Find(const std::string& key) const {
        auto it = texts.find(key);
        if (it == texts.end() || !it->second.has_value()) return nullptr;
        return &*it->second;
    }

    // A fresh language without texts, coded "void-language".
    [[nodiscard]] static std::shared_ptr<const Language> Void() {
        auto language = std::make_shared<Language>();
        language->code = VoidLanguageCode;
        return language;
    }
};

// What building or changing a language gave: the language and true, or
// nothing and false.
struct LanguageChangeResult {
    std::shared_ptr<const Localization::Language> language;
    bool success = false;

    [[nodiscard]] const std::shared_ptr<const Localization::Language>& Language() const noexcept {
        return language;
    }
    [[nodiscard]] bool IsSuccessful() const noexcept { return success; }
};

}  // namespace Orvex::Localization
