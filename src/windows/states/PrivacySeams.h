#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/tasks/Task.h"

// The seams of the privacy and account-deletion implementations towards the
// windows and the social services built later. Each call comes from the main
// thread, inside a frame; the game binds one instance of each for the run.
namespace Corvalis::States {

// The consent record of the privacy service: whether the player still has
// to answer the consent question, and the answer once given.
class IGdprConsentRecord {
public:
    virtual ~IGdprConsentRecord() = default;
    // True while no answer is recorded (or the recorded one has lapsed).
    [[nodiscard]] virtual bool NeedsConsent() const = 0;
    virtual void RecordConsent(bool consent) = 0;
};

// The panels of the account-deletion popup, one per deletion state.
enum class AccountDeletionPanel {
    Information,   // AccountDeletionInformationPanel: no deletion asked yet
    Warning,       // AccountDeletionWarningPanel: a deletion is scheduled
    Confirmation,  // AccountDeletionConfirmationPanel: the deletion was just scheduled
    Cancelled,     // AccountDeletionCancelledPanel: the deletion was just cancelled
};

[[nodiscard]] constexpr std::string_view AccountDeletionPanelName(AccountDeletionPanel panel) noexcept {
    switch (panel) {
        case AccountDeletionPanel::Information:
            return "AccountDeletionInformationPanel";
        case AccountDeletionPanel::Warning:
            return "AccountDeletionWarningPanel";
        case AccountDeletionPanel::Confirmation:
            return "AccountDeletionConfirmationPanel";
        case AccountDeletionPanel::Cancelled:
            return "AccountDeletionCancelledPanel";
    }
    return "";
}

// One instance of the account-deletion popup, set up before it enters.
class IAccountDeletionPopup {
public:
    virtual ~IAccountDeletionPopup() = default;
    // Shows `panel`, hides the others, and formats the panel's localized text
    // with `daysLeft` (whole days until the deletion).
    virtual void ActivatePanel(AccountDeletionPanel panel, std::int32_t daysLeft) = 0;
    // What the delete button runs; an empty function: nothing.
    virtual void SetOnDeleteCallback(std::function<void()> callback) = 0;
    // What each cancel button runs; an empty function: nothing.
    virtual void SetOnCancelDeleteCallback(std::function<void()> callback) = 0;
};

// The skins of the scrolling generic popup (their texts come with the skin).
enum class GenericPopupSkin { AskPermission, Revoke };

// The description of a generic popup.
struct CollectionGenericPopupInfo {
    GenericPopupSkin Skin = GenericPopupSkin::AskPermission;
    std::function<void()> ConfirmCallback;
    std::function<void()> CancelCallback;
};

// One instance of the scrolling generic popup.
class IGenericPopupWithScroll {
public:
    virtual ~IGenericPopupWithScroll() = default;
    // Sets the popup up from `info`: its confirm and cancel buttons run the
    // description's callbacks. Completes once set up.
    [[nodiscard]] virtual Platform::Task<void> SetupAsync(const CollectionGenericPopupInfo& info) = 0;
};

// The privacy popups' windows: the registry entries AccountDeletionPopup
// (popup layer) and GenericPopupWithScroll.
class IPrivacyWindows {
public:
    virtual ~IPrivacyWindows() = default;
    // Replaces the top window of the account-deletion popup's layer with a
    // new instance of it; `beforeEnter` runs on that instance before it
    // enters. Completes once the popup is open; faults when it cannot open.
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopWithAccountDeletionPopupAsync(
        std::function<void(IAccountDeletionPopup&)> beforeEnter) = 0;
    // Opens a new instance of the scrolling generic popup directly (not
    // through its layer's queue); `beforeEnter` is awaited on it before it
    // enters (5 s at most). Completes once the popup is open.
    [[nodiscard]] virtual Platform::Task<void> EnterGenericPopupWithScrollAsync(
        std::function<Platform::Task<void>(IGenericPopupWithScroll&)> beforeEnter) = 0;
    // Closes the top window of the scrolling generic popup's layer.
    [[nodiscard]] virtual Platform::Task<void> ExitTopOfGenericPopupWithScrollLayerAsync() = 0;
};

// The social network's login service, as the consent answer reaches it.
class ISocialNetworkConsent {
public:
    virtual ~ISocialNetworkConsent() = default;
    // When its SDK is initialised: with consent no data-processing limits,
    // without limited data use; advertiser tracking and automatic app events
    // follow the consent. Nothing when the SDK is not initialised.
    virtual void SetTargetAdsDataCollection(bool consent) = 0;
};

// The social-services manager, as the privacy implementations use it.
class ISocialServicesPrivacy {
public:
    virtual ~ISocialServicesPrivacy() = default;
    // Clears the persisted user record and the flag that a backend session
    // was created, so that the next connection starts as a new user.
    virtual void DeleteUserData() = 0;
    // The social network's login service; null when it is not the concrete
    // social-network service.
    [[nodiscard]] virtual ISocialNetworkConsent* FacebookService() = 0;
};

}  // namespace Corvalis::States
