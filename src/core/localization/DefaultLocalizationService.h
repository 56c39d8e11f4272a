#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/localization/ILocalizationService.h"
#include "core/localization/Language.h"
#include "core/runtime/ServiceProvider.h"
#include "platform/tasks/Task.h"

namespace Orvex::Localization {

// The localization service: answers each key from the selected language,
// then from the fallback language, then with the key itself. Languages come
// from a language builder that the game supplies. Main thread only; the
// builder may do its work on workers.
//
// A service that changes its language keeps itself alive until the change is
// over when it is owned by a shared_ptr (BuildAndSetAsImplementationAsync
// makes it so); otherwise its owner keeps it alive until then.
class DefaultLocalizationService final : public ILocalizationService,
                                         public Core::IServiceImplementation,
                                         public std::enable_shared_from_this<DefaultLocalizationService> {
public:
    // Which languages exist and how one is built; the game implements it.
    class ILanguageBuilder {
    public:
        virtual ~ILanguageBuilder() = default;
        // The language of the code and true, or nothing and false. A faulted
        // task fails the language change that asked for it.
        virtual Platform::Task<LanguageChangeResult> BuildLanguageAsync(std::string languageCode) = 0;
        [[nodiscard]] virtual bool IsLanguageLocalized(const std::string& languageCode) const = 0;
    };

    static constexpr const char* EnglishLanguageCode = "en";

    DefaultLocalizationService();
    explicit DefaultLocalizationService(std::shared_ptr<ILanguageBuilder> languageBuilder);
    DefaultLocalizationService(const DefaultLocalizationService&) = delete;
    DefaultLocalizationService& operator=(const DefaultLocalizationService&) = delete;

    // Makes a service with the builder, builds the fallback language and,
    // when `selectedLanguage` is given and differs from it, the selected one,
    // then installs the service as LocalizationService's implementation
    // without raising LanguageUpdated. A language that fails to build stays
    // the void language; a faulted build fails the task before anything is
    // installed.
    static Platform::Task<std::shared_ptr<DefaultLocalizationService>> BuildAndSetAsImplementationAsync(
        std::shared_ptr<ILanguageBuilder> languageBuilder, std::string fallbackLanguage,
        std::optional<std::string> selectedLanguage);

    [[nodiscard]] std::string CurrentLanguage() const override { return selectedLanguage_->code; }
    [[nodiscard]] std::string FallbackLanguage() const { return fallbackLanguage_->code; }
    // The builder's answer; false without a builder.
    [[nodiscard]] bool IsLanguageLocalized(const std::string& language) const override;
    [[nodiscard]] std::string GetLocalizedText(const std::string& localizationKey) const override;

    // Without a builder: the selected language becomes the void language and
    // the result is (nothing, false). An empty code takes the device language
    // (its language code when localized, else code_region), and a code the
    // builder does not localize becomes "en". A successful build becomes the
    // selected language and raises LanguageUpdated once; a failed one changes
    // nothing.
    Platform::Task<LanguageChangeResult> ChangeLanguageAsync(std::string languageCode) override;

    void SetDefaultLanguages();
    void SetDefaultFallbackLanguage();
    void SetDefaultSelectedLanguage();

    [[nodiscard]] const std::shared_ptr<ILanguageBuilder>& LanguageBuilder() const noexcept {
        return languageBuilder_;
    }

    // Installs this service as LocalizationService's implementation (kept
    // alive by the facade when owned by a shared_ptr).
    void SetSelfAsImplementation() override;
    void OnSetAsImplementation(Core::IServiceImplementation* previous) override { (void)previous; }
    void OnRemovedAsImplementation() override {}

private:
    static Platform::Task<LanguageChangeResult> ChangeLanguage(
        DefaultLocalizationService* self, std::shared_ptr<DefaultLocalizationService> keepAlive,
        std::string languageCode);
    [[nodiscard]] std::string ResolveLanguageCode(std::string languageCode) const;

    std::shared_ptr<ILanguageBuilder> languageBuilder_;
    std::shared_ptr<const Language> fallbackLanguage_;
    std::shared_ptr<const Language> selectedLanguage_;
};

}  // namespace Orvex::Localization
