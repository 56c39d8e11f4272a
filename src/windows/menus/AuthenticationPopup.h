#pragma once

#include <functional>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tasks/Task.h"
#include "platform/ui/InputField.h"
#include "windowscore/GenericPopup.h"

namespace Corvalis::UI {

// A generic popup with a user-name and a password field (registry entry
// AuthenticationPopup, popup layer). Confirm hands both texts, as typed, to
// the caller's callback; exit hands it two empty texts; either then closes
// the top of the popup layer. The password field always masks what it
// shows, and the popup never logs, keeps or shows back either text: they
// only reach the callback. Main thread.
class AuthenticationPopup final : public GenericPopup {
public:
    using ConfirmFieldsCallback =
        std::function<void(const std::string& username, const std::string& password)>;

    Platform::Handle<Platform::InputField> username;
    Platform::Handle<Platform::InputField> password;

    using GenericPopup::SetupAsync;
    // The caller's confirm and exit actions run first, then the popup's own.
    [[nodiscard]] Platform::Task<void> SetupAsync(const GenericPopupInfo& popupInfo,
                                                  ConfirmFieldsCallback confirmFieldsCallback);

    void OnConfirm();
    void OnExit();

private:
    void Finish(const std::string& user, const std::string& secret);
    void ClearFields();

    ConfirmFieldsCallback confirmFieldsCallback_;
};

}  // namespace Corvalis::UI
