#pragma once

namespace Corvalis::UI {

// The object templates of the account popups, and their window classes
// made known by name to the registry.
//
// - "Windows/Login": LoginWindow with the sign-in buttons in a vertical
//   layout (child "Buttons": the social, phone-maker and guest buttons) and
//   the privacy-policy and terms links in a horizontal one ("Links").
// - "Windows/LoginConflictPopup": LoginConflictPopup with the device and
//   cloud panels (level, coins and gems texts) and the use-device,
//   use-cloud and exit buttons.
// - "Windows/AuthenticationPopup": AuthenticationPopup with a title, a
//   body, the confirm button (with its label) and the exit button, and the
//   user-name field and the masked password field.
// - "Windows/AccountDeletionPopup": AccountDeletionPopup with its four stage
//   panels (children "InformationPanel", "WarningPanel",
//   "ConfirmationPanel", "CancelledPanel", each with an inactive "Panel"
//   holding its "Text"), the delete button in the information panel, a
//   cancel button in each of the information, warning and confirmation
//   panels, the read-more button and the close control (closes the top of
//   the popup layer).
class AccountWindowTemplates {
public:
    static constexpr const char* LoginWindowId = "Windows/Login";
    // The names of the login window's sign-in buttons (children of "Buttons").
    static constexpr const char* LoginWindowFacebookButton = "FacebookButton";
    static constexpr const char* LoginWindowAppleButton = "AppleButton";
    static constexpr const char* LoginWindowGuestButton = "GuestButton";
    static constexpr const char* LoginConflictPopupId = "Windows/LoginConflictPopup";
    static constexpr const char* AuthenticationPopupId = "Windows/AuthenticationPopup";
    static constexpr const char* AccountDeletionPopupId = "Windows/AccountDeletionPopup";
    // The names of the account-deletion popup's buttons.
    static constexpr const char* AccountDeletionCancelButton = "CancelDeletionButton";
    static constexpr const char* AccountDeletionCloseButton = "CloseButton";

    AccountWindowTemplates() = delete;

    // Registers the templates (again replaces them) and the window classes.
    // Main thread.
    static void Register();
};

}  // namespace Corvalis::UI
