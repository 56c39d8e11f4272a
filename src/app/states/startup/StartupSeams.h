#pragma once

#include <functional>
#include <string_view>

#include "platform/tasks/Task.h"
#include "vorlink_user.pb.h"

// The start-up states' seams towards the windows built later. Each call
// comes from the main thread, inside a frame.
namespace Corvalis::States {

// The splash screen: the registry entry Window.CorvaSplashWindow, opened as
// the window type CorvaSplashArtWindow in place of the top window of its
// layer; completes once it is open.
class ISplashWindow {
public:
    virtual ~ISplashWindow() = default;
    [[nodiscard]] virtual Platform::Task<void> ReplaceTopWithSplashAsync() = 0;
};

// The game's standard popups of the disconnect road.
enum class StandardPopup {
    ConnectionError,    // the button closes it
    Reconnect,          // on the critical layer; the button runs its action
    LoggedInElsewhere,  // the button runs its action
    ForceUpgrade,       // the button runs its action (the store page)
    UserInDeletion,     // the button closes it
};

// A standard popup's texts, named as the constants of the game's localization
// key table (UI::LocalizationKeys: OK_BUTTON names the key ok_button), and
// whether it goes on the critical layer above every other window.
struct StandardPopupText {
    std::string_view Title;
    std::string_view Body;
    std::string_view Button;
    bool Critical = false;
};

[[nodiscard]] constexpr StandardPopupText StandardPopupTextOf(StandardPopup popup) noexcept {
    switch (popup) {
        case StandardPopup::ConnectionError:
            return {"CONNECTION_FAILED", "PLEASE_TRY_AGAIN", "OK_BUTTON", false};
        case StandardPopup::Reconnect:
            return {"RECONNECT_TITLE", "RECONNECT_INFO", "RECONNECT_BUTTON", true};
        case StandardPopup::LoggedInElsewhere:
            return {"RECONNECT_TITLE", "LOGIN_ELSEWHERE", "OK_BUTTON", false};
        case StandardPopup::ForceUpgrade:
            return {"SOFT_UPGRADE_TITTLE", "FORCE_UPGRADE_BODY", "SOFT_FORCE_UPGRADE_BUTTON", false};
        case StandardPopup::UserInDeletion:
            return {"LOGIN_ERROR", "ACCOUNT_IN_DELETION", "OK_BUTTON", false};
    }
    return {};
}

// Opens the standard popups.
class IStandardPopups {
public:
    virtual ~IStandardPopups() = default;
    // Replaces the top window of the popup's layer with the popup and
    // completes once it is open. The connection-error and user-in-deletion
    // popups' button closes them; the others' runs `buttonAction`, which
    // decides (the reconnect popup closes when the connecting state ends, the
    // force-upgrade popup stays open).
    [[nodiscard]] virtual Platform::Task<void> EnterPopupAsync(StandardPopup popup,
                                                               std::function<void()> buttonAction = {}) = 0;
};

// What the player sees when the backend connection is lost or a session
// cannot be created, and the way back (the login screen, or a reconnect that
// runs the start-up chain again). The connecting state calls it after a
// failed session: with `isOnLoginScreen` false when a login token is stored,
// true once it has shown the login window.
class IDisconnectResolver {
public:
    virtual ~IDisconnectResolver() = default;
    // Fire-and-forget: a failing step is logged and ends the resolution.
    virtual void ResolveDisconnectAsync(vorlink::user_proto::ConnectionError_Reason errorReason,
                                        bool isOnLoginScreen) = 0;
};

}  // namespace Corvalis::States
