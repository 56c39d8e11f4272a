/*
 * Shows a confirmation popup ahead of the rate prompt and remembers a confirmation in the user
 * settings. Confirming closes the popup, stores the setting and then continues to the prompt;
 * cancelling only closes it, so the question can come again. Exceptions from reading the setting,
 * opening or closing are logged here and not passed on.
 */
#include "app/rate/PreReviewPopupController.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/log/Log.h"
#include "platform/tasks/Task.h"
#include "services/SaveData.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/Window.h"

namespace Orvex::Corvalis::RatePopup {

namespace {

using ::Corvalis::Services::SaveData;
using ::Corvalis::UI::CollectionGenericPopupInfo;
using ::Corvalis::UI::GenericPopup;
using ::Corvalis::UI::GenericPopupSkin;
using ::Corvalis::UI::Window;

constexpr const char* LogTag = "[PreReviewPopupController] ";

}  // namespace

bool PreReviewPopupController::WasPreReviewPopupCompleted() const {
    try {
        return SaveData::UserSettingsData().GetUserSettingsAsBoolean(CompletedSettingKey);
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string(LogTag) + "The setting " + CompletedSettingKey +
                               " cannot be read; the popup counts as not confirmed: " + error.what());
        return false;
    }
}

void PreReviewPopupController::OpenPreReviewPopup(std::function<void()> proceedToRatePopupCallback) {
    // Shared ownership keeps the texts and callbacks alive for the setup function, which may run
    // after this method has returned.
    auto info = std::make_shared<CollectionGenericPopupInfo>();
    info->Skin = Platform::Handle<GenericPopupSkin>(GenericPopupSkin::PreReview());
    // Neither callback captures the controller, so a click does not depend on its lifetime.
    info->ConfirmCallback = [proceed = std::move(proceedToRatePopupCallback)] {
        OnPreReviewPopupConfirm(proceed);
    };
    info->CancelCallback = [] { OnPreReviewPopupCancel(); };
    try {
        Platform::Task<void> opening = Window::ReplaceTopAsyncWithParameters<GenericPopup>(
            [info](GenericPopup* popup) -> Platform::Task<void> {
                // Without a popup there is nothing to set up, and an already completed task lets
                // the opening finish.
                if (popup == nullptr) return Platform::Task<void>::CompletedTask();
                return popup->SetupAsync(*info);
            });
        (void)opening;
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string(LogTag) + "The pre-review popup cannot open: " + error.what());
    }
}

void PreReviewPopupController::OnPreReviewPopupConfirm(const std::function<void()>& onProceedToRatePopup) {
    // Closes first so the popup is gone before the next step begins; a logged closing failure
    // still lets the confirmation be stored.
    ClosePreReviewPopup();
    SetPreReviewPopupCompleted();
    // Calling an empty std::function would throw, so a missing callback simply ends the flow here.
    if (onProceedToRatePopup) onProceedToRatePopup();
}

void PreReviewPopupController::OnPreReviewPopupCancel() { ClosePreReviewPopup(); }

void PreReviewPopupController::ClosePreReviewPopup() {
    try {
        ::Corvalis::UI::GenericPopupUtils::ExitPopup();
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string(LogTag) + "The pre-review popup cannot close: " + error.what());
    }
}

void PreReviewPopupController::SetPreReviewPopupCompleted() {
    auto& settings = SaveData::UserSettingsData();
    // Uses the key that WasPreReviewPopupCompleted reads, and sets it before the settings are sent
    // to the server.
    settings.SetUserSetting(CompletedSettingKey, CompletedValue, true);
    settings.StoreSettingsOnServer();
}

}  // namespace Orvex::Corvalis::RatePopup
