/*
 * Answers text lookups from two immutable languages, the selected before the fallback, and swaps
 * the selected one when a build succeeds. Both pointers start at the void language and are only
 * ever replaced by non-null ones, so lookups dereference them unchecked. A language change
 * resolves the requested code, awaits the builder, stores the result and then signals through the
 * static facade. Installation goes through the same facade, as owner or as borrowed pointer.
 */
#include "core/localization/DefaultLocalizationService.h"

#include <utility>

#include "core/localization/LocalizationService.h"
#include "core/localization/LocalizationUtils.h"

namespace Orvex::Localization {

DefaultLocalizationService::DefaultLocalizationService() : DefaultLocalizationService(nullptr) {}

DefaultLocalizationService::DefaultLocalizationService(std::shared_ptr<ILanguageBuilder> languageBuilder)
    : languageBuilder_(std::move(languageBuilder)),
      fallbackLanguage_(Language::Void()),
      selectedLanguage_(Language::Void()) {}

Platform::Task<std::shared_ptr<DefaultLocalizationService>>
DefaultLocalizationService::BuildAndSetAsImplementationAsync(
    std::shared_ptr<ILanguageBuilder> languageBuilder, std::string fallbackLanguage,
    std::optional<std::string> selectedLanguage) {
    auto service = std::make_shared<DefaultLocalizationService>(languageBuilder);
    if (languageBuilder) {
        auto fallbackBuild = languageBuilder->BuildLanguageAsync(fallbackLanguage);
        LanguageChangeResult fallback = co_await fallbackBuild;
        // Success alone is not enough: a result without a language would put null where lookups
        // expect an object.
        if (fallback.IsSuccessful() && fallback.Language()) service->fallbackLanguage_ = fallback.Language();
        if (selectedLanguage.has_value() && *selectedLanguage != fallbackLanguage) {
            auto selectedBuild = languageBuilder->BuildLanguageAsync(*selectedLanguage);
            LanguageChangeResult selected = co_await selectedBuild;
            if (selected.IsSuccessful() && selected.Language()) {
                service->selectedLanguage_ = selected.Language();
            }
        }
    }
    // Reached only after the builds are over, so an exception from a co_await leaves the earlier
    // implementation in place.
    LocalizationService::SetImplementation(service);
    co_return service;
}

bool DefaultLocalizationService::IsLanguageLocalized(const std::string& language) const {
    return languageBuilder_ != nullptr && languageBuilder_->IsLanguageLocalized(language);
}

std::string DefaultLocalizationService::GetLocalizedText(const std::string& localizationKey) const {
    // Find also gives null for a key stored without a text, so such a key falls through to the
    // fallback.
    if (const std::string* text = selectedLanguage_->Find(localizationKey)) return *text;
    if (const std::string* text = fallbackLanguage_->Find(localizationKey)) return *text;
    return localizationKey;
}

Platform::Task<LanguageChangeResult> DefaultLocalizationService::ChangeLanguageAsync(
    std::string languageCode) {
    // The lock gives null rather than throwing when no shared_ptr owns the service. Passed by
    // value, the pointer lives in the coroutine's frame until the change ends.
    return ChangeLanguage(this, weak_from_this().lock(), std::move(languageCode));
}

std::string DefaultLocalizationService::ResolveLanguageCode(std::string languageCode) const {
    if (languageCode.empty()) {
        LocalizationUtils::LanguageComponents device = LocalizationUtils::GetSystemLanguageComponents();
        // Region codes arrive lower-case: a device tag pt-BR gives pt when the builder has it,
        // otherwise pt_br, which the next check turns into en if that is missing too.
        languageCode = IsLanguageLocalized(device.LanguageCode)
                           ? device.LanguageCode
                           : device.LanguageCode + "_" + device.RegionCode;
    }
    if (!IsLanguageLocalized(languageCode)) languageCode = EnglishLanguageCode;
    return languageCode;
}

Platform::Task<LanguageChangeResult> DefaultLocalizationService::ChangeLanguage(
    DefaultLocalizationService* self, std::shared_ptr<DefaultLocalizationService> keepAlive,
    std::string languageCode) {
    (void)keepAlive;
    std::shared_ptr<ILanguageBuilder> builder = self->languageBuilder_;
    if (builder == nullptr) {
        self->selectedLanguage_ = Language::Void();
        co_return LanguageChangeResult{};
    }
    std::string code = self->ResolveLanguageCode(std::move(languageCode));
    auto build = builder->BuildLanguageAsync(code);
    LanguageChangeResult result = co_await build;
    if (result.IsSuccessful() && result.Language()) {
        // Stored before the signal, because handlers look texts up again while it runs.
        self->selectedLanguage_ = result.Language();
        LocalizationService::SignalLanguageUpdated();
    }
    co_return result;
}

void DefaultLocalizationService::SetDefaultLanguages() {
    SetDefaultFallbackLanguage();
    SetDefaultSelectedLanguage();
}

void DefaultLocalizationService::SetDefaultFallbackLanguage() { fallbackLanguage_ = Language::Void(); }

void DefaultLocalizationService::SetDefaultSelectedLanguage() { selectedLanguage_ = Language::Void(); }

void DefaultLocalizationService::SetSelfAsImplementation() {
    if (auto self = weak_from_this().lock()) {
        LocalizationService::SetImplementation(std::move(self));
    } else {
        LocalizationService::SetBorrowedImplementation(this);
    }
}

}  // namespace Orvex::Localization
