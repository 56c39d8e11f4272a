/*
 * Puts the popup's own confirm and exit steps behind the caller's and brings both to one ending.
 * SetupAsync builds the chained callbacks and passes them to the generic set-up. A tap then
 * reaches OnConfirm or OnExit, and Finish empties the fields, reports to the stored callback and
 * closes the popup layer's top.
 */
#include "windows/menus/AuthenticationPopup.h"

#include <utility>

#include "windowscore/GameUILayers.h"
#include "windowscore/WindowSeams.h"

namespace Corvalis::UI {

namespace {

// Without a first action the second is returned unwrapped, so a caller that left its callback
// empty still gets the popup's own step.
std::function<void()> Then(std::function<void()> first, std::function<void()> second) {
    if (!first) return second;
    return [first = std::move(first), second = std::move(second)] {
        first();
        second();
    };
}

}  // namespace

Platform::Task<void> AuthenticationPopup::SetupAsync(const GenericPopupInfo& popupInfo,
                                                     ConfirmFieldsCallback confirmFieldsCallback) {
    if (Platform::InputField* field = password.Get()) {
        field->contentType = Platform::InputContentType::Password;
        field->SetTextWithoutNotify(field->Text());
    }
    GenericPopupInfo info = popupInfo;
    // The callbacks hold a handle instead of `this`, so one that fires after the popup is gone
    // does nothing.
    Platform::Handle<AuthenticationPopup> self(this);
    info.ConfirmCallback = Then(std::move(info.ConfirmCallback), [self] {
        if (AuthenticationPopup* popup = self.Get()) popup->OnConfirm();
    });
    info.ExitCallback = Then(std::move(info.ExitCallback), [self] {
        if (AuthenticationPopup* popup = self.Get()) popup->OnExit();
    });
    confirmFieldsCallback_ = std::move(confirmFieldsCallback);
    return GenericPopup::SetupAsync(info);
}

// The texts are copied out here because Finish clears the fields before it reports; a missing
// field counts as empty text.
void AuthenticationPopup::OnConfirm() {
    std::string user = username.Get() != nullptr ? username.Get()->Text() : std::string();
    std::string secret = password.Get() != nullptr ? password.Get()->Text() : std::string();
    Finish(user, secret);
}

void AuthenticationPopup::OnExit() { Finish({}, {}); }

void AuthenticationPopup::Finish(const std::string& user, const std::string& secret) {
    // The fields are emptied first, so that nothing typed stays in the
    // popup once the callback has it.
    ClearFields();
    if (confirmFieldsCallback_) confirmFieldsCallback_(user, secret);
    (void)IGameWindowCommands::Current().ExitTopAsync(GameUILayers::Popup);
}

void AuthenticationPopup::ClearFields() {
    if (Platform::InputField* field = username.Get()) field->SetTextWithoutNotify({});
    if (Platform::InputField* field = password.Get()) field->SetTextWithoutNotify({});
}

}  // namespace Corvalis::UI
