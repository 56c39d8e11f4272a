#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Corvalis::Services {
class ILoginErrorResolver;
}
namespace Platform::Graphics {
class Texture;
}

// The connecting state's seams towards the sign-in services, the login window
// and the card-pack service, which later subsystems implement. Every call
// comes from the main thread, inside a frame.
namespace Corvalis::States {

// The social network's answer to a picture request: an error, or the
// received texture.
struct ProfilePictureResult {
    bool IsError = true;
    std::shared_ptr<const Platform::Graphics::Texture> Texture;
};

// The social sign-in manager.
class ISocialServicesManager {
public:
    virtual ~ISocialServicesManager() = default;
    // Keeps the login-error resolver, starts the social network's SDK with
    // the application id and login permissions, drops a stale SDK login and
    // starts the phone maker's sign-in when that is the saved realm.
    [[nodiscard]] virtual Platform::Task<void> Initialize(
        std::string applicationId, std::vector<std::string> loginPermissions,
        std::shared_ptr<Services::ILoginErrorResolver> loginErrorResolver) = 0;
    // False (and the phone maker's token is deleted) when the saved realm is
    // the phone maker's and neither a credential nor an alternate token is
    // present; otherwise true.
    [[nodiscard]] virtual bool CanAutoLogin() = 0;
    // Deletes the stored login token of the current realm ("guest",
    // "facebook" or "apple"); once no login token is left the signed-in user
    // record is dropped.
    virtual void DeleteUserTokenForCurrentRealm() = 0;
    // Logs out of the phone maker's sign-in and of the social network when
    // signed in with them.
    virtual void LogoutAllServices() = 0;

    // Whether a backend session has been created and a social-network token
    // is stored. The default: never signed in with the social network.
    [[nodiscard]] virtual bool IsLoggedInWithFacebook() { return false; }
    // Calls `onLoggedOut` each time the social network's account is logged
    // out (after its logout), until the subscription goes. The default
    // never calls it.
    [[nodiscard]] virtual Platform::Subscription SubscribeFacebookLoggedOut(
        std::function<void()> onLoggedOut) {
        (void)onLoggedOut;
        return {};
    }
    // Asks the social network for the user's square picture of `size` x
    // `size` pixels (only while its SDK is started); `callback` runs once on
    // the main thread with the result, or never when nothing was asked. The
    // default asks nothing.
    virtual void GetFacebookProfilePicture(const std::string& userId, int size,
                                           const std::string& accessToken,
                                           std::function<void(const ProfilePictureResult&)> callback) {
        (void)userId;
        (void)size;
        (void)accessToken;
        (void)callback;
    }
};

// The phone maker's sign-in service. Its sign-in operations belong to the
// accounts subsystem; the start-up only installs it in the access point.
class IAppleSignInService {
public:
    virtual ~IAppleSignInService() = default;
};

// The static access point of the phone maker's sign-in service: the
// implementation the connecting state installed last (null before).
class AppleSignInService {
public:
    AppleSignInService() = delete;
    [[nodiscard]] static IAppleSignInService* Implementation() noexcept;
    // Borrowed: it outlives its time in the access point.
    static void SetImplementation(IAppleSignInService* implementation) noexcept;
};

// The stored login tokens of the signed-in user record.
class ISocialUserDataManager {
public:
    virtual ~ISocialUserDataManager() = default;
    // True when the record holds a social-network token or alternate token, a
    // phone-maker alternate token or a guest token.
    [[nodiscard]] virtual bool HasAnyLoginToken() const = 0;
};

// The advertising-tracking permission prompt.
class ITrackingPrompt {
public:
    virtual ~ITrackingPrompt() = default;
    // Records the prompt as shown (this platform shows none).
    virtual void ShowATTPopup() = 0;
};

// The login window's static completion event (the window itself is
// GameWindow::Login of IGameWindows): raised with a success flag when a
// social-network, phone-maker or guest login started from the window ends.
// Like the event it stands for, a handler added twice runs twice.
class LoginWindow {
public:
    LoginWindow() = delete;
    [[nodiscard]] static Platform::EventSource<bool>& OnSocialLoginCompleted();
};

// The card-pack service's slot request.
class ICardPackSlotRequests {
public:
    virtual ~ICardPackSlotRequests() = default;
    // Sends the slot request of the slot group "victory" and completes with
    // its reply (or none); the reply reaches the slot table through the
    // service's own dispatch.
    [[nodiscard]] virtual Platform::Task<void> SendGetSlotsRequest() = 0;
};

}  // namespace Corvalis::States
