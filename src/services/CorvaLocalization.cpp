/*
 * Picks the start-up language and turns JSON text assets into language objects.
 * InitializeEnumerator gives a builder the codes of the Languages table, settles on the saved or
 * device language and passes both to the localization service. BuildLanguageAsync loads the asset
 * of one code and hands its text to ParseLanguage on a worker.
 */
#include "services/CorvaLocalization.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/environment/ZQAddressedAssets.h"
#include "core/localization/LocalizationUtils.h"
#include "core/runtime/TaskExtensions.h"
#include "platform/assets/AssetTypes.h"
#include "platform/tasks/Tasks.h"
#include "services/SaveData.h"
#include "tables/GameTables.h"

namespace Corvalis::Services {

using Orvex::Localization::LanguageChangeResult;

std::string CorvaLanguageBuilder::AssetKey(const std::string& languageCode) {
    std::string key = AssetKeyFormatString;
    return key.replace(key.find("{0}"), 3, languageCode);
}

bool CorvaLanguageBuilder::IsLanguageLocalized(const std::string& languageCode) const {
    // With no list set, no language counts as localized.
    return LocalizedLanguages &&
           std::ranges::find(*LocalizedLanguages, languageCode) != LocalizedLanguages->end();
}

LanguageChangeResult CorvaLanguageBuilder::ParseLanguage(const std::string& languageCode,
                                                         const std::string& text) {
    // The false turns exceptions off: malformed text comes back as a discarded value, which the
    // next check turns into an unsuccessful result.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return {};
    auto language = std::make_shared<Orvex::Localization::Language>();
    language->code = languageCode;
    for (const auto& [key, value] : parsed.items()) {
        // A non-string member keeps its key with no text: {"a": "x", "b": 3} gives a the text x
        // and b none.
        language->texts[key] =
            value.is_string() ? std::optional<std::string>(value.get<std::string>()) : std::nullopt;
    }
    return LanguageChangeResult{std::move(language), true};
}

Platform::Task<LanguageChangeResult> CorvaLanguageBuilder::BuildLanguageAsync(std::string languageCode) {
    using Platform::Assets::TextAsset;
    std::string text;
    Platform::Assets::AsyncOperationHandle<std::shared_ptr<TextAsset>> load;
    bool loaded = false;
    try {
        load = Orvex::AddressedAssets::ZQAddressedAssets::LoadAssetAsync<TextAsset>(AssetKey(languageCode));
        // Bounds the wait at AssetLoadingTimeoutSeconds; an error from the load or the wait ends
        // in the catch below as a failed load.
        auto guarded = Orvex::Core::TaskExtensions::TimeoutAfter(
            load.WhenDone(), Orvex::Core::TimeSpan(AssetLoadingTimeoutSeconds),
            "Loading " + AssetKey(languageCode));
        co_await guarded;
        loaded = true;
    } catch (...) {
        loaded = false;
    }
    // A finished wait does not prove success, so the handle's status and result are checked too.
    if (loaded && load.IsDone() && load.Status() == Platform::Assets::AsyncOperationStatus::Succeeded &&
        load.Result()) {
        // Copied out because the asset is released before the text is parsed.
        text = load.Result()->Text();
    } else {
        loaded = false;
    }
    // Reached on success and failure alike, so a valid handle is given back either way.
    if (load.IsValid()) Orvex::AddressedAssets::ZQAddressedAssets::Release(load);
    if (!loaded) co_return LanguageChangeResult{};
    // The lambda owns both strings, so the worker does not depend on this coroutine's locals.
    co_return co_await Platform::Tasks::Run(
        [code = std::move(languageCode), body = std::move(text)] { return ParseLanguage(code, body); });
}

Platform::Enumerator CorvaLocalization::InitializeEnumerator() {
    auto builder = std::make_shared<CorvaLanguageBuilder>();
    std::vector<std::string> codes;
    if (auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::Languages>()) {
        for (const auto& entry : *table) codes.push_back(entry.Row->LanguageCode().value_or(std::string()));
    }
    // Set even when the table is missing; the empty list then makes every code count as not
    // localized.
    builder->LocalizedLanguages = std::move(codes);
    std::optional<std::string> selected = SaveData::Instance().languageData.selectedLanguage;
    // A saved language is used as it stands; only the device language goes through the lookup.
    if (selected->empty()) {
        selected = GetLocalizedLanguage(
            Orvex::Localization::LocalizationUtils::GetSystemLanguageComponents().LanguageCode,
            builder.get());
    }
    auto build = Orvex::Localization::DefaultLocalizationService::BuildAndSetAsImplementationAsync(
        builder, Orvex::Localization::DefaultLocalizationService::EnglishLanguageCode, selected);
    co_yield build;
}

std::string CorvaLocalization::AddRegionCode(const std::string& language) {
    return language + "_" + Orvex::Localization::LocalizationUtils::GetSystemLanguageComponents().RegionCode;
}

std::optional<std::string> CorvaLocalization::GetLocalizedLanguage(
    const std::optional<std::string>& language, const CorvaLanguageBuilder* languageBuilder) {
    if (!language) return std::nullopt;
    bool localized = false;
    if (languageBuilder != nullptr) {
        localized = languageBuilder->IsLanguageLocalized(*language);
    } else if (auto table = Orvex::Configuration::ConfigurationService::Get<Configuration::Languages>()) {
        localized = table->Find(*language) != nullptr;
    }
    // With "pt" not listed and a device region of "br", the result is "pt_br"; a listed "pt" stays
    // "pt".
    return localized ? *language : AddRegionCode(*language);
}

}  // namespace Corvalis::Services
