#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/localization/ILocalizationService.h"
#include "core/localization/Language.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Orvex::Localization {

// The static facade the rest of the system localizes through. Until a
// service is installed, a DefaultLocalizationService without builder answers
// every key with the key itself. Main thread only, except that
// LanguageUpdated handlers may be added and removed from any thread.
//
// Each engine starts with the default service: when an engine is torn down
// the installed service is released and the default restored.
class LocalizationService {
public:
    LocalizationService() = delete;

    // The installed service; never null.
    [[nodiscard]] static ILocalizationService& Implementation();
    // Installs `service` and keeps it alive until it is replaced; null
    // restores the default.
    static void SetImplementation(std::shared_ptr<ILocalizationService> service);
    // Installs a service the caller owns; the caller keeps it alive until it
    // has been replaced.
    static void SetBorrowedImplementation(ILocalizationService* service);

    [[nodiscard]] static std::string GetLocalizedText(const std::string& localizationKey);
    static Platform::Task<LanguageChangeResult> ChangeLanguageAsync(std::string languageCode);

    // Handlers of LanguageUpdated get the code of the language now in use.
    // Dropping the subscription removes the handler.
    [[nodiscard]] static Platform::Subscription SubscribeLanguageUpdated(
        std::function<void(const std::string&)> handler);
    [[nodiscard]] static std::size_t LanguageUpdatedHandlerCount();
    // Raises LanguageUpdated with Implementation().CurrentLanguage() when any
    // handler is registered.
    static void SignalLanguageUpdated();
};

}  // namespace Orvex::Localization
