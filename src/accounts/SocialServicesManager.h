#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/LoginRealms.h"
#include "accounts/SocialServicesNetworkManager.h"
#include "accounts/SocialUserDataManager.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"
#include "vorlink_user.pb.h"

namespace Corvalis::Services {
class ILoginErrorResolver;
}
namespace Orvex::Net {
class MessagesListenerHandle;
class VorlinkComm;
}  // namespace Orvex::Net

namespace Orvex::Social {

class AppleService;
class FacebookService;
class ISocialService;

// The accounts service of the application: how the player signs in (guest,
// the social network, the phone maker's account), whether the application
// may sign in by itself at start-up, how a signed-in player links a social
// or phone-maker account to the backend account, what a conflict with
// another backend account leaves to the player, and which stored tokens go
// when the backend rejects a login.
//
// It owns the two login services (made by the constructor; the latest
// manager's are the ones the static accessors give), edits the user record
// only through SocialUserDataManager and sends link requests through
// SocialServicesNetworkManager. It listens, for its whole life, to every
// CreateSessionResponse (the issued credentials are stored, then a session
// exists) and every ConnectionError (no session; the login is discarded) the
// backend client receives, to the current channel's close (Initialize), to
// the login services' notifications and to the application's pause and quit
// (a link in progress is discarded).
//
// The link marker names the login service whose account link is in progress
// (a login while a session exists); at most one login or link callback is
// pending, replaced without being called by every new login call, cleared
// whenever it is called or cancelled. A "conflict" reply keeps both for the
// player's choice (SendForcedLinkRequest, UseCloudProgress, DiscardLogin).
//
// Link requests and LoginApple are fire and forget: a failure inside them
// reaches the unobserved-task handler and goes no further. No token, user id
// or name is ever logged.
//
// One per application, made with the backend client; everything on the main
// thread. The backend client and the SDK outlive it.
class SocialServicesManager {
public:
    static constexpr std::string_view GuestRealm = LoginRealms::Guest;

    // `vorlinkComm` is required (ArgumentNullException "vorlinkComm"). Needs
    // the application's events (a live engine).
    explicit SocialServicesManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm);
    ~SocialServicesManager();
    SocialServicesManager(const SocialServicesManager&) = delete;
    SocialServicesManager& operator=(const SocialServicesManager&) = delete;

    // Keeps the resolver; starts the social network's SDK when it is not
    // initialised; drops a login the SDK kept but the record does not know,
    // once the backend channel is open; runs the phone maker's status check
    // when the saved realm is "apple"; watches the current channel's close.
    [[nodiscard]] Platform::Task<void> Initialize(
        std::string facebookAppId, std::vector<std::string> loginPermissions,
        std::shared_ptr<::Corvalis::Services::ILoginErrorResolver> loginErrorResolver);
    // False, after deleting the phone maker's token, when the saved realm is
    // "apple" and neither a phone-maker credential nor an alternate token is
    // held; true otherwise.
    [[nodiscard]] bool CanAutoLogin();
    // Saves the realm "guest", then calls `onGuestLogin(true)`.
    void LoginGuest(const std::function<void(bool)>& onGuestLogin);
    // Keep the callback, then start the service's login. A login while a
    // session exists links the account (the callback gets the link's outcome).
    void LoginFacebook(std::function<void(bool)> onFacebookLogin);
    void LoginApple(std::function<void(bool)> onAppleLogin);
    // A session exists and the record holds a social-network token.
    [[nodiscard]] bool IsLoggedInWithFacebook() const;
    // A session exists and the record holds a phone-maker alternate token or
    // the phone maker's service a refresh token.
    [[nodiscard]] bool IsLoggedInWithApple() const;
    // Resends the link request of the marked service with force set, keeping
    // `onLinkSuccess` as the pending callback. Nothing without a link marker.
    void SendForcedLinkRequest(std::function<void(bool)> onLinkSuccess);
    // The player keeps the cloud account of a conflict: the guest token goes,
    // with `unlinkOtherAccount` the other provider too, the realm follows the
    // marked service and the link ends.
    void UseCloudProgress(bool unlinkOtherAccount);
    // Ends the link without calling the pending callback: the new provider's
    // token goes and it is logged out; raises OnConflictCanceled.
    void CancelConflict();
    // Cancels a link in progress; on a rejected login (LOGGED_IN_ELSEWHERE,
    // BAD_ACCOUNT_CREDENTIALS) also wipes the social or phone-maker token and
    // the display name (a guest keeps its token).
    void DiscardLogin(vorlink::user_proto::ConnectionError_Reason reason);
    // Installs no record; no session.
    void DeleteUserData();
    // Deletes the current realm's token; drops the record once no login token is left.
    void DeleteUserTokenForCurrentRealm();
    // Logs out of the phone maker's sign-in, then of the social network, each
    // when signed in with it.
    void LogoutAllServices();

    [[nodiscard]] bool HasSessionCreated() const noexcept { return hasSessionCreated_; }
    // Raised when a conflict or link is cancelled.
    [[nodiscard]] Platform::EventSource<>& OnConflictCanceled() noexcept { return onConflictCanceled_; }
    // The service whose account link is in progress; null otherwise.
    [[nodiscard]] const ISocialService* OngoingLinkService() const noexcept { return ongoingLinkService_; }
    [[nodiscard]] SocialUserDataManager& UserDataManager() noexcept { return socialUserDataManager_; }

    // The latest manager's phone-maker service while that manager lives; null
    // before the first manager, after it went and after ResetServices.
    [[nodiscard]] static Social::AppleService* AppleService() noexcept;
    // The latest manager's social-network service (null as above).
    [[nodiscard]] static Social::FacebookService* FacebookService() noexcept;
    // Forgets the services of the latest manager (tests, between applications).
    static void ResetServices() noexcept;

private:
    enum class Provider { Facebook, Apple };

    void OnCreateSessionResponse(const vorlink::user_proto::CreateSessionResponse& response);
    void OnConnectionError(const vorlink::user_proto::ConnectionError& error);
    void OnChannelClosed();
    void OnApplicationPaused(bool paused);
    void OnApplicationQuitting();
    void OnFacebookInitComplete();
    void OnFacebookLoggedIn(const std::string& userId, const std::string& token);
    void OnAppleLoggedIn();
    void OnFacebookLoginFailed(bool cancelled);
    void OnAppleLoginFailed();
    void OnFacebookLoggedOut();
    void OnAppleLoggedOut();
    // The log-out tail of both providers: unless `otherSignedIn`, the link
    // marker goes when one is set, else the session flag.
    void EndLoggedOut(bool otherSignedIn);
    // Fire and forget: the link request of `provider` and its reply.
    Platform::Task<void> SendLinkRequest(Provider provider, bool isForced);
    Platform::Task<void> PerformAppleLogin();
    void SaveCredentials(const vorlink::user_proto::NewAccountCredentials& credentials);
    void CompleteSocialLogin(bool success);
    [[nodiscard]] bool IsChannelOpen() const;

    std::shared_ptr<Social::AppleService> appleService_;
    std::shared_ptr<Social::FacebookService> facebookService_;
    Platform::EventSource<> onConflictCanceled_;
    SocialUserDataManager socialUserDataManager_;
    SocialServicesNetworkManager socialServicesNetworkManager_;
    std::function<void(bool)> onSocialLogin_;
    std::shared_ptr<::Corvalis::Services::ILoginErrorResolver> loginErrorResolver_;
    bool hasSessionCreated_ = false;
    const ISocialService* ongoingLinkService_ = nullptr;
    std::shared_ptr<Net::VorlinkComm> vorlinkComm_;

    // Read by the coroutines after each suspension: the manager may be gone.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::vector<std::shared_ptr<Net::MessagesListenerHandle>> messageListeners_;
    std::vector<Platform::Subscription> subscriptions_;
    Platform::Subscription facebookInitComplete_;
    Platform::Subscription channelStateChanged_;
    Platform::Subscription channelClosed_;
};

}  // namespace Orvex::Social
