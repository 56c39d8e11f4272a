/*
 * Holds the one installed localization service and the event that announces a language change, and
 * forwards calls to them. Both kinds of installation meet in Install, which keeps the owning
 * pointer here and hands the raw one to the provider. A borrowed service, or none, leaves the
 * owning pointer empty. The teardown hook takes the same path with nulls, which brings the default
 * back.
 */
#include "core/localization/LocalizationService.h"

#include <utility>

#include "core/localization/DefaultLocalizationService.h"
#include "core/runtime/ServiceProvider.h"
#include "platform/engine/Engine.h"

namespace Orvex::Localization {

namespace {

using Provider = Core::ServiceProvider<ILocalizationService, DefaultLocalizationService>;

// The installed service when the facade owns it.
std::shared_ptr<ILocalizationService>& Owned() {
    // Made on first use, so the order in which static objects are initialised does not matter.
    static std::shared_ptr<ILocalizationService> owned;
    return owned;
}

Platform::EventSource<const std::string&>& LanguageUpdated() {
    static Platform::EventSource<const std::string&> event;
    return event;
}

void Install(ILocalizationService* service, std::shared_ptr<ILocalizationService> owner) {
    // The previous owner is released only after its removal hook has run.
    std::shared_ptr<ILocalizationService> previous = std::exchange(Owned(), std::move(owner));
    Provider::SetImplementation(service);
    previous.reset();
}

const bool teardownRegistered = [] {
    Platform::Engine::RegisterTeardownHook([] { Install(nullptr, nullptr); });
    return true;
}();

}  // namespace

ILocalizationService& LocalizationService::Implementation() {
    (void)teardownRegistered;
    return *Provider::Implementation();
}

void LocalizationService::SetImplementation(std::shared_ptr<ILocalizationService> service) {
    // Read before the move: within one call the argument order is unspecified, and the pointer
    // could already be empty.
    ILocalizationService* raw = service.get();
    Install(raw, std::move(service));
}

void LocalizationService::SetBorrowedImplementation(ILocalizationService* service) {
    Install(service, nullptr);
}

std::string LocalizationService::GetLocalizedText(const std::string& localizationKey) {
    return Implementation().GetLocalizedText(localizationKey);
}

Platform::Task<LanguageChangeResult> LocalizationService::ChangeLanguageAsync(std::string languageCode) {
    return Implementation().ChangeLanguageAsync(std::move(languageCode));
}

Platform::Subscription LocalizationService::SubscribeLanguageUpdated(
    std::function<void(const std::string&)> handler) {
    return LanguageUpdated().Subscribe(std::move(handler));
}

std::size_t LocalizationService::LanguageUpdatedHandlerCount() { return LanguageUpdated().HandlerCount(); }

void LocalizationService::SignalLanguageUpdated() {
    if (LanguageUpdated().HandlerCount() == 0) return;
    // Read once before the handlers run, so one that changes the language does not alter the
    // string passed in this round.
    std::string current = Implementation().CurrentLanguage();
    LanguageUpdated().Raise(current);
}

}  // namespace Orvex::Localization
