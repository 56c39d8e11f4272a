/*
 * Ties the Facebook and Apple login services to the stored user record and to the backend session.
 * Service events come in through the handlers subscribed in the constructor. While
 * hasSessionCreated_ is false, a login saves its realm and completes the waiting callback; once a
 * session exists, the same login becomes a request to link that provider to the current account.
 * ongoingLinkService_ marks the service whose link is pending, and stays set through a conflict
 * until the player chooses or the link is dropped. Connection errors, a closed channel, pausing
 * and quitting all meet in DiscardLogin.
 */
#include "accounts/SocialServicesManager.h"

#include <utility>

#include "accounts/AppleService.h"
#include "accounts/FacebookService.h"
#include "core/persistence/UserService.h"
#include "core/runtime/ApplicationEvents.h"
#include "core/runtime/MainThreadDispatcher.h"
#include "net/backend/VorlinkComm.h"
#include "net/comm/MessagesListenerHandle.h"
#include "platform/util/Exceptions.h"
#include "services/game/GameServiceSeams.h"

namespace Orvex::Social {

namespace user = vorlink::user_proto;
using ::Corvalis::Services::SocialLoginError;

namespace {

// The latest manager's services, held weakly: the manager owns them.
std::weak_ptr<AppleService> currentAppleService;
std::weak_ptr<FacebookService> currentFacebookService;

// An absent text and an empty one both count as no token.
[[nodiscard]] bool IsNotEmpty(const std::optional<std::string>& text) noexcept {
    return text.has_value() && !text->empty();
}

[[nodiscard]] std::string Text(std::string_view realm) { return std::string(realm); }

}  // namespace

// The shared pointer from lock() ends with this statement, so the raw pointer is valid just as
// long as another owner, normally the manager, keeps the service. Null when no manager has been
// made, after ResetServices, or once the service is gone.
AppleService* SocialServicesManager::AppleService() noexcept { return currentAppleService.lock().get(); }

FacebookService* SocialServicesManager::FacebookService() noexcept {
    return currentFacebookService.lock().get();
}

// Clears the static lookup and nothing else: a service still owned by a manager lives on and keeps
// its subscriptions.
void SocialServicesManager::ResetServices() noexcept {
    currentAppleService.reset();
    currentFacebookService.reset();
}

// Members are initialised in the order the class declares them, not in the order of this list. The
// services must therefore be declared before socialUserDataManager_, and
// socialServicesNetworkManager_ before vorlinkComm_, which moves the parameter away. The body uses
// vorlinkComm_ for the same reason.
SocialServicesManager::SocialServicesManager(std::shared_ptr<Net::VorlinkComm> vorlinkComm)
    : appleService_(std::make_shared<Social::AppleService>()),
      facebookService_(std::make_shared<Social::FacebookService>()),
      socialUserDataManager_(*facebookService_),
      socialServicesNetworkManager_(vorlinkComm),
      vorlinkComm_(std::move(vorlinkComm)) {
    currentAppleService = appleService_;
    currentFacebookService = facebookService_;

    // Message callbacks hold a weak reference to alive_ and test it before touching the manager,
    // so one delivered after its destruction does nothing. Sessions can be lost and created again
    // during the manager's life, hence the Permanent lifetime of both listeners.
    std::weak_ptr<const bool> alive = alive_;
    messageListeners_.push_back(
        vorlinkComm_
            ->CreateMessageListener<user::CreateSessionResponse>(
                [this, alive](const user::CreateSessionResponse& response) {
                    if (alive.lock()) OnCreateSessionResponse(response);
                })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register());
    messageListeners_.push_back(
        vorlinkComm_
            ->CreateMessageListener<user::ConnectionError>([this, alive](const user::ConnectionError& error) {
                if (alive.lock()) OnConnectionError(error);
            })
            .OverrideDefaultCallbackLifetimeBehaviour(Net::CallbackLifetimeBehaviour::Permanent)
            .Register());

    // Kept apart from subscriptions_ because its handler resets it after the first notification.
    // These service lambdas capture this without the alive_ test, so the subscriptions must not
    // outlive the manager.
    facebookInitComplete_ =
        facebookService_->OnInitComplete().Subscribe([this] { OnFacebookInitComplete(); });
    subscriptions_.push_back(facebookService_->LoggedIn().Subscribe(
        [this](const std::string& userId, const std::string& token) { OnFacebookLoggedIn(userId, token); }));
    subscriptions_.push_back(facebookService_->LoggedOut().Subscribe([this] { OnFacebookLoggedOut(); }));
    subscriptions_.push_back(
        facebookService_->LoginFailed().Subscribe([this] { OnFacebookLoginFailed(false); }));
    subscriptions_.push_back(
        facebookService_->CancelledLogin().Subscribe([this] { OnFacebookLoginFailed(true); }));
    subscriptions_.push_back(appleService_->SubscribeUserLoggedIn([this] { OnAppleLoggedIn(); }));
    // The error code is dropped: an Apple login that ends without success is reported as Failure
    // whatever its cause, while Facebook tells a cancelled dialog from an error.
    subscriptions_.push_back(appleService_->OnUserLoginFailedEvent().Subscribe(
        [this](Social::AppleService::ErrorCode) { OnAppleLoginFailed(); }));
    subscriptions_.push_back(appleService_->OnUserLogoutEvent().Subscribe([this] { OnAppleLoggedOut(); }));

    // The application's events must be running before a manager is made, since pausing and
    // quitting are two of the occasions on which a pending link is dropped.
    Core::ApplicationEvents* events = Core::ApplicationEvents::Instance();
    if (events == nullptr)
        throw Platform::InvalidOperationException("The application's events are not running.");
    subscriptions_.push_back(events->SubscribePaused([this](bool paused) { OnApplicationPaused(paused); }));
    subscriptions_.push_back(events->SubscribeQuitting([this] { OnApplicationQuitting(); }));
}

// The permanent listeners are unregistered by hand, and the channel subscriptions are reset so
// that no new change is passed on. Work already queued for the main thread is stopped by its own
// alive_ test.
SocialServicesManager::~SocialServicesManager() {
    for (const auto& listener : messageListeners_) {
        if (listener) listener->Unregister();
    }
    channelStateChanged_.Reset();
    channelClosed_.Reset();
}

bool SocialServicesManager::IsChannelOpen() const {
    const std::shared_ptr<Net::IChannel> channel = vorlinkComm_->Channel();
    return channel != nullptr && channel->IsOpen();
}

// ---- set-up ----------------------------------------------------------------------

Platform::Task<void> SocialServicesManager::Initialize(
    std::string facebookAppId, std::vector<std::string> loginPermissions,
    std::shared_ptr<::Corvalis::Services::ILoginErrorResolver> loginErrorResolver) {
    // The manager may be destroyed while this coroutine is suspended. The weak reference lives in
    // the coroutine's frame and is tested after each co_await, before a member is used again. The
    // parameters are taken by value so that they too last across the suspensions.
    std::weak_ptr<const bool> alive = alive_;
    loginErrorResolver_ = std::move(loginErrorResolver);
    if (!facebookService_->IsInitialized()) {
        Platform::Task<void> initializing = facebookService_->Initialize(facebookAppId, loginPermissions);
        co_await initializing;
        if (!alive.lock()) co_return;
    }

    // Three cases: with an open channel the log-out is tried at once, with one not yet open it
    // waits for the Open state, and with no channel it is not tried here.
    const std::shared_ptr<Net::IChannel> channel = vorlinkComm_->Channel();
    if (IsChannelOpen()) {
        facebookService_->TryLogout();
    } else if (channel != nullptr) {
        // The state change may come on the thread that finished opening.
        channelStateChanged_ =
            channel->SubscribeChannelStateChanged([this, alive](Net::IChannel&, Net::ChannelState state) {
                if (state != Net::ChannelState::Open) return;
                Core::MainThreadDispatcher::Invoke([this, alive] {
                    // Two Open changes can both be queued before the first is handled. The first
                    // resets the subscription, so the second finds it inactive and TryLogout runs
                    // once.
                    if (!alive.lock() || !channelStateChanged_.IsActive()) return;
                    channelStateChanged_.Reset();
                    facebookService_->TryLogout();
                });
            });
    }

    // Apple is set up here just for a player whose stored realm is "apple"; for others,
    // PerformAppleLogin does it on demand.
    const User::UserRecord record = User::UserService::GetUserData();
    if (record != nullptr && LoginRealms::Is(record->LoginRealm, LoginRealms::Apple)) {
        Platform::Task<void> initializing = appleService_->Initialize(facebookAppId, loginPermissions);
        co_await initializing;
        if (!alive.lock()) co_return;
    }

    // The channel is fetched again because it may have been replaced during the awaits above.
    // Without a channel at this point, closings are not observed until Initialize runs again.
    if (const std::shared_ptr<Net::IChannel> current = vorlinkComm_->Channel()) {
        // The close may be raised on the channel's read thread.
        channelClosed_ = current->SubscribeChannelClosed(
            [this, alive](Net::IChannel&, const std::shared_ptr<const Net::ChannelCloseReason>&) {
                Core::MainThreadDispatcher::Invoke([this, alive] {
                    if (alive.lock()) OnChannelClosed();
                });
            });
    }
}

void SocialServicesManager::OnFacebookInitComplete() {
    facebookInitComplete_.Reset();
    // A login the SDK kept from an earlier run is adopted.
    if (facebookService_->IsLoggedIn())
        OnFacebookLoggedIn(facebookService_->GetUserId(), facebookService_->GetToken());
}

// ---- logins ----------------------------------------------------------------------

bool SocialServicesManager::CanAutoLogin() {
    // Answers false just when the realm is "apple" and neither a credential in the service nor a
    // stored alternate token is left; that answer also deletes the Apple token from the record.
    // True does not promise a token: a missing record or the realm "guest" gives true without
    // looking for one.
    const User::UserRecord record = User::UserService::GetUserData();
    if (record == nullptr || !LoginRealms::Is(record->LoginRealm, LoginRealms::Apple)) return true;
    if (appleService_->UserCredential() != nullptr || IsNotEmpty(record->AppleAlternateToken)) return true;
    socialUserDataManager_.DeleteAppleToken();
    return false;
}

// Completes before returning and uses its own callback, not onSocialLogin_. A guest's token
// arrives later, in the backend's answer handled by OnCreateSessionResponse.
void SocialServicesManager::LoginGuest(const std::function<void(bool)>& onGuestLogin) {
    socialUserDataManager_.SaveLoginRealm(Text(GuestRealm));
    if (onGuestLogin) onGuestLogin(true);
}

void SocialServicesManager::LoginFacebook(std::function<void(bool)> onFacebookLogin) {
    // There is one callback slot for both providers: a new login replaces a callback still
    // waiting, which is then not called. It is filled before Login() so that a result raised at
    // once finds it.
    onSocialLogin_ = std::move(onFacebookLogin);
    facebookService_->Login();
}

void SocialServicesManager::LoginApple(std::function<void(bool)> onAppleLogin) {
    onSocialLogin_ = std::move(onAppleLogin);
    // The task is not awaited; the outcome reaches the callback through the service's events, in
    // OnAppleLoggedIn or OnAppleLoginFailed.
    static_cast<void>(PerformAppleLogin());
}

Platform::Task<void> SocialServicesManager::PerformAppleLogin() {
    std::weak_ptr<const bool> alive = alive_;
    Platform::Task<void> initializing = appleService_->Initialize({}, {});
    co_await initializing;
    if (!alive.lock()) co_return;
    appleService_->Login();
}

void SocialServicesManager::CompleteSocialLogin(bool success) {
    // The slot is emptied before the call, so a callback runs at most once and may itself start
    // another login that fills the slot again.
    if (std::function<void(bool)> callback = std::exchange(onSocialLogin_, nullptr)) callback(success);
}

void SocialServicesManager::OnFacebookLoggedIn(const std::string& userId, const std::string& token) {
    // Stored before it is known whether this is a login or a link, so a link that fails or is
    // cancelled has to delete the token again, as SendLinkRequest and CancelConflict do.
    socialUserDataManager_.SaveFacebookToken(userId, token);
    // With a session the realm stays as it is and the callback keeps waiting: both are settled
    // when the link's reply comes.
    if (hasSessionCreated_) {
        ongoingLinkService_ = facebookService_.get();
        static_cast<void>(SendLinkRequest(Provider::Facebook, false));
        return;
    }
    socialUserDataManager_.SaveLoginRealm(Text(LoginRealms::Facebook));
    CompleteSocialLogin(true);
}

void SocialServicesManager::OnAppleLoggedIn() {
    // Unlike Facebook's handler, this one stores no token: the credential stays in the service,
    // and the alternate token comes from the backend through SaveCredentials or
    // OnCreateSessionResponse.
    if (hasSessionCreated_) {
        ongoingLinkService_ = appleService_.get();
        static_cast<void>(SendLinkRequest(Provider::Apple, false));
        return;
    }
    socialUserDataManager_.SaveLoginRealm(Text(LoginRealms::Apple));
    CompleteSocialLogin(true);
}

void SocialServicesManager::OnFacebookLoginFailed(bool cancelled) {
    facebookService_->Logout();
    CompleteSocialLogin(false);
    // The resolver is null until Initialize supplies one; a failed login then just completes the
    // callback with false.
    if (loginErrorResolver_) {
        static_cast<void>(loginErrorResolver_->ResolveLoginFailAsync(cancelled ? SocialLoginError::Cancel
                                                                               : SocialLoginError::Failure));
    }
}

void SocialServicesManager::OnAppleLoginFailed() {
    CompleteSocialLogin(false);
    if (loginErrorResolver_)
        static_cast<void>(loginErrorResolver_->ResolveLoginFailAsync(SocialLoginError::Failure));
}

bool SocialServicesManager::IsLoggedInWithFacebook() const {
    const User::UserRecord record = User::UserService::GetUserData();
    // A stored token is not enough: without a session the player counts as logged out.
    // EndLoggedOut relies on this answer to decide whether the session goes on.
    return hasSessionCreated_ && record != nullptr && IsNotEmpty(record->FacebookToken);
}

bool SocialServicesManager::IsLoggedInWithApple() const {
    const User::UserRecord record = User::UserService::GetUserData();
    // Either token will do: the alternate token is kept in the stored record, the refresh token in
    // the service.
    return hasSessionCreated_ && record != nullptr &&
           (IsNotEmpty(record->AppleAlternateToken) || IsNotEmpty(appleService_->RefreshToken()));
}

// ---- links -----------------------------------------------------------------------

Platform::Task<void> SocialServicesManager::SendLinkRequest(Provider provider, bool isForced) {
    // The caller sets ongoingLinkService_ first. When no reply comes, the marker and the callback
    // stay as they are, and the marker is cleared by a later DiscardLogin, for instance when the
    // channel closes.
    std::weak_ptr<const bool> alive = alive_;
    Platform::Task<std::shared_ptr<const user::LinkAccountResponse>> sent =
        provider == Provider::Facebook
            ? socialServicesNetworkManager_.SendFacebookLinkRequest(isForced)
            : socialServicesNetworkManager_.SendAppleLinkRequest(isForced, *appleService_);
    const std::shared_ptr<const user::LinkAccountResponse> reply = co_await sent;
    if (!alive.lock() || reply == nullptr) co_return;

    switch (reply->result_case()) {
        case user::LinkAccountResponse::kSuccess: {
            // The marker is cleared before the callback, which therefore sees no pending link. The
            // callback also runs before the realm and the new credentials are saved, so it must
            // not count on finding them in the record.
            ongoingLinkService_ = nullptr;
            CompleteSocialLogin(true);
            if (provider == Provider::Facebook) {
                socialUserDataManager_.SaveLoginRealm(Text(LoginRealms::Facebook));
            } else {
                // A realm "facebook" wins: the phone maker is only linked to it.
                const User::UserRecord record = User::UserService::GetUserData();
                if (record == nullptr || !LoginRealms::Is(record->LoginRealm, LoginRealms::Facebook)) {
                    socialUserDataManager_.SaveLoginRealm(Text(LoginRealms::Apple));
                }
            }
            SaveCredentials(reply->success().new_account_credentials());
            break;
        }
        case user::LinkAccountResponse::kFailure:
            // The marker goes first, so that the log-out handler then also
            // ends the session unless the other provider is signed in.
            ongoingLinkService_ = nullptr;
            CompleteSocialLogin(false);
            if (provider == Provider::Facebook) {
                socialUserDataManager_.DeleteFacebookToken();
                facebookService_->Logout();
            } else {
                socialUserDataManager_.DeleteAppleToken();
                appleService_->Logout();
            }
            if (loginErrorResolver_) loginErrorResolver_->ResolveLinkFail(*reply);
            break;
        // The new credentials are saved before the player has chosen. The conflict then ends
        // through SendForcedLinkRequest, UseCloudProgress or CancelConflict, which all depend on
        // the marker left here.
        case user::LinkAccountResponse::kConflict:
            // The marker and the callback stay for the player's choice.
            SaveCredentials(reply->conflict().new_account_credentials());
            if (loginErrorResolver_) loginErrorResolver_->ResolveLinkFail(*reply);
            break;
        case user::LinkAccountResponse::RESULT_NOT_SET:
            break;
    }
}

void SocialServicesManager::SendForcedLinkRequest(std::function<void(bool)> onLinkSuccess) {
    // Without a pending link there is nothing to force, and the given callback is dropped
    // uncalled. Otherwise it replaces the one left from the conflict, and the marker stays set
    // until the reply settles the link.
    if (ongoingLinkService_ == nullptr) return;
    onSocialLogin_ = std::move(onLinkSuccess);
    const Provider provider =
        ongoingLinkService_ == facebookService_.get() ? Provider::Facebook : Provider::Apple;
    static_cast<void>(SendLinkRequest(provider, true));
}

void SocialServicesManager::SaveCredentials(const user::NewAccountCredentials& credentials) {
    // The realm is left to the callers. Guest credentials are ignored here, as this handles
    // replies to links; OnCreateSessionResponse stores a guest's token.
    switch (credentials.for_case()) {
        case user::NewAccountCredentials::kApple:
            appleService_->UpdateRefreshToken(credentials.apple().signed_refresh_token());
            socialUserDataManager_.SaveAppleAlternateToken(credentials.apple().alternate_token());
            break;
        case user::NewAccountCredentials::kFacebook:
            socialUserDataManager_.SaveFacebookAlternateToken(credentials.facebook().alternate_token());
            break;
        case user::NewAccountCredentials::kUserStore:
        case user::NewAccountCredentials::FOR_NOT_SET:
            break;
    }
}

// The marker decides the new realm. With an Apple link pending and unlinkOtherAccount false, a
// realm "facebook" stays and a realm "guest" becomes "apple"; with true, Facebook is logged out
// and the realm becomes "apple" in either case. With no pending link just the guest token is
// deleted.
void SocialServicesManager::UseCloudProgress(bool unlinkOtherAccount) {
    socialUserDataManager_.DeleteGuestToken();
    if (ongoingLinkService_ == facebookService_.get()) {
        if (unlinkOtherAccount) {
            // The marker is still set during this log-out, so if the log-out handler runs at once,
            // EndLoggedOut leaves hasSessionCreated_ alone and the session goes on.
            socialUserDataManager_.DeleteAppleToken();
            appleService_->Logout();
        }
        socialUserDataManager_.SaveLoginRealm(Text(LoginRealms::Facebook));
    } else if (ongoingLinkService_ == appleService_.get()) {
        if (unlinkOtherAccount) {
            socialUserDataManager_.DeleteFacebookToken();
            facebookService_->Logout();
            socialUserDataManager_.SaveLoginRealm(Text(LoginRealms::Apple));
        } else {
            const User::UserRecord record = User::UserService::GetUserData();
            if (record == nullptr || !LoginRealms::Is(record->LoginRealm, LoginRealms::Facebook)) {
                socialUserDataManager_.SaveLoginRealm(Text(LoginRealms::Apple));
            }
        }
    }
    ongoingLinkService_ = nullptr;
}

void SocialServicesManager::CancelConflict() {
    // The waiting callback is dropped without a call; onConflictCanceled_ tells of the end
    // instead.
    onSocialLogin_ = nullptr;
    if (ongoingLinkService_ == facebookService_.get()) {
        socialUserDataManager_.DeleteFacebookToken();
        // With the channel closed, Facebook loses just its stored token and is not logged out
        // here; Apple's log-out below does not depend on the channel. The marker is cleared after
        // the log-out, the reverse of a failed link, so that a handler running at once keeps the
        // session.
        if (IsChannelOpen()) facebookService_->Logout();
    } else if (ongoingLinkService_ == appleService_.get()) {
        socialUserDataManager_.DeleteAppleToken();
        appleService_->Logout();
    }
    ongoingLinkService_ = nullptr;
    onConflictCanceled_.Raise();
}

// Works in two steps: a pending link is cancelled whatever the reason, but the stored login is
// discarded just for the two reasons tested below. Callers that want the first step alone pass
// INTERNAL_ERROR: with no link pending it changes nothing.
void SocialServicesManager::DiscardLogin(user::ConnectionError_Reason reason) {
    if (ongoingLinkService_ != nullptr) CancelConflict();
    if (reason != user::ConnectionError::LOGGED_IN_ELSEWHERE &&
        reason != user::ConnectionError::BAD_ACCOUNT_CREDENTIALS)
        return;
    // Read after CancelConflict, which may have changed the stored record.
    const User::UserRecord record = User::UserService::GetUserData();
    if (record == nullptr) return;
    // The realm itself is kept. A guest's token is kept too: for the realm "guest" just the
    // display name goes.
    if (LoginRealms::Is(record->LoginRealm, LoginRealms::Facebook)) {
        socialUserDataManager_.DeleteFacebookToken();
    } else if (LoginRealms::Is(record->LoginRealm, LoginRealms::Apple)) {
        socialUserDataManager_.DeleteAppleToken();
    }
    socialUserDataManager_.DeleteUserDisplayName();
}

// ---- wipes and log-outs ------------------------------------------------------------

void SocialServicesManager::DeleteUserData() {
    socialUserDataManager_.DeleteUserData();
    // The next login then counts as a first login and saves its realm, instead of being sent as a
    // link.
    hasSessionCreated_ = false;
}

void SocialServicesManager::DeleteUserTokenForCurrentRealm() {
    const User::UserRecord record = User::UserService::GetUserData();
    if (record == nullptr) return;
    if (LoginRealms::Is(record->LoginRealm, LoginRealms::Guest)) {
        socialUserDataManager_.DeleteGuestToken();
    } else if (LoginRealms::Is(record->LoginRealm, LoginRealms::Facebook)) {
        socialUserDataManager_.DeleteFacebookToken();
    } else if (LoginRealms::Is(record->LoginRealm, LoginRealms::Apple)) {
        socialUserDataManager_.DeleteAppleToken();
    }
    // Tested for an unknown realm as well: once no login token is left, the rest of the user data
    // goes too.
    if (!SocialUserDataManager::HasAnyLoginToken()) socialUserDataManager_.DeleteUserData();
}

void SocialServicesManager::LogoutAllServices() {
    // With both signed in, Apple's log-out handler finds Facebook still signed in and leaves
    // hasSessionCreated_ true, so the next test still passes and Facebook is logged out as well.
    if (IsLoggedInWithApple()) appleService_->Logout();
    if (IsLoggedInWithFacebook()) facebookService_->Logout();
}

void SocialServicesManager::OnFacebookLoggedOut() {
    // This service's own token goes first; whether the session survives then depends on the other
    // provider alone.
    socialUserDataManager_.DeleteFacebookToken();
    socialUserDataManager_.DeleteUserDisplayName();
    EndLoggedOut(IsLoggedInWithApple());
}

void SocialServicesManager::OnAppleLoggedOut() {
    socialUserDataManager_.DeleteAppleToken();
    socialUserDataManager_.DeleteUserDisplayName();
    EndLoggedOut(IsLoggedInWithFacebook());
}

// The session goes on while the other provider is signed in. If not, a pending link absorbs the
// log-out: the marker is cleared and the session stays. With neither, the session ends: a guest
// whose Facebook link failed has the marker cleared beforehand, so that log-out sets
// hasSessionCreated_ to false.
void SocialServicesManager::EndLoggedOut(bool otherSignedIn) {
    if (otherSignedIn) return;
    if (ongoingLinkService_ != nullptr) {
        ongoingLinkService_ = nullptr;
    } else {
        hasSessionCreated_ = false;
    }
}

// ---- the backend and the application ------------------------------------------------

void SocialServicesManager::OnCreateSessionResponse(const user::CreateSessionResponse& response) {
    // An answer without new credentials leaves the stored record untouched and just marks the
    // session as created.
    if (response.has_new_account_credentials() &&
        response.new_account_credentials().for_case() != user::NewAccountCredentials::FOR_NOT_SET) {
        const user::NewAccountCredentials& credentials = response.new_account_credentials();
        const User::UserRecord installed = User::UserService::GetUserData();
        // The changes are made on a copy and installed by one SetUserData, so code holding the
        // earlier record does not see it half changed. With no record yet, a fresh one is filled.
        auto record = installed != nullptr ? std::make_shared<User::UserData>(*installed)
                                           : std::make_shared<User::UserData>();
        record->UserId = response.user_id();
        switch (credentials.for_case()) {
            case user::NewAccountCredentials::kApple:
                // Kept only with a credential to keep it in; the alternate
                // token and the realm are kept either way.
                appleService_->UpdateRefreshToken(credentials.apple().signed_refresh_token());
                record->AppleAlternateToken = credentials.apple().alternate_token();
                record->LoginRealm = Text(LoginRealms::Apple);
                break;
            case user::NewAccountCredentials::kFacebook:
                record->FacebookAlternateToken = credentials.facebook().alternate_token();
                record->LoginRealm = Text(LoginRealms::Facebook);
                break;
            case user::NewAccountCredentials::kUserStore:
                // An empty token does not overwrite the stored one, yet the realm still becomes
                // "guest".
                if (!credentials.user_store().auth_token().empty()) {
                    record->AuthToken = credentials.user_store().auth_token();
                }
                record->LoginRealm = Text(LoginRealms::Guest);
                break;
            case user::NewAccountCredentials::FOR_NOT_SET:
                break;
        }
        User::UserService::SetUserData(std::move(record));
    }
    // From here on a provider's login is sent as a link request.
    hasSessionCreated_ = true;
}

void SocialServicesManager::OnConnectionError(const user::ConnectionError& error) {
    // Cleared before the discard, so log-out handlers that run during it see neither provider as
    // signed in.
    hasSessionCreated_ = false;
    DiscardLogin(error.reason());
}

void SocialServicesManager::OnChannelClosed() {
    hasSessionCreated_ = false;
    // A lost channel says nothing against the account, so the reason passed is one that cancels a
    // pending link and keeps the tokens.
    DiscardLogin(user::ConnectionError::INTERNAL_ERROR);
}

void SocialServicesManager::OnApplicationPaused(bool paused) {
    // Coming back from a pause does nothing, and going into one matters just while a link is
    // pending; the session flag is not changed here directly.
    if (paused && ongoingLinkService_ != nullptr) DiscardLogin(user::ConnectionError::INTERNAL_ERROR);
}

void SocialServicesManager::OnApplicationQuitting() {
    if (ongoingLinkService_ != nullptr) DiscardLogin(user::ConnectionError::INTERNAL_ERROR);
}

}  // namespace Orvex::Social
