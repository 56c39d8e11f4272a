/*
 * Keeps the state of a platform sign-in (a logged-in flag, a busy flag and the current credential)
 * and reports its changes as events. Initialize has to come first: it subscribes to credential
 * revocation and asks the sign-in service for the present status, and until that answer arrives
 * Login only reports an error. The status check and the login are coroutines that hold a weak
 * token to this object and stop if it is gone when they resume. Flags and credential are updated
 * before an event is raised, so handlers see the new state.
 */
#include "accounts/AppleService.h"

#include <memory>

#include "accounts/AppleSignInService.h"
#include "net/comm/CommErrors.h"
#include "platform/log/Log.h"

namespace Orvex::Social {

namespace {

using AppleSignIn::AppleSignInService;
using AppleSignIn::ByteArray;

std::string AsciiText(const ByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

Platform::Task<void> AppleService::Initialize(const std::string&, const std::vector<std::string>&) {
    // IsSupported also covers a null implementation, so the call below can use the pointer. On an
    // unsupported platform the task completes but isInitialized_ stays false, and Login keeps
    // failing.
    if (!IsSupported() || isInitialized_) return Platform::Task<void>::CompletedTask();
    credentialRevoked_ = AppleSignInService::Implementation()->OnCredentialRevoked().Subscribe(
        [this] { OnCredentialRevoked(); });
    return CheckSignInStatus();
}

Platform::Task<void> AppleService::CheckSignInStatus() {
    const std::weak_ptr<bool> alive = alive_;
    Platform::Task<AppleSignIn::SignInStatusOperationResult> query =
        AppleSignInService::Implementation()->GetSignInStatus();
    // Remembered before the wait so that events report only a change: a user who was signed in and
    // still is causes none.
    const bool wasLoggedIn = isLoggedIn_;
    AppleSignIn::SignInStatusOperationResult status = co_await query;
    if (alive.expired()) co_return;
    if (status.Success() && status.IsSignedIn()) {
        isLoggedIn_ = true;
        userCredential_ = status.Credential;
        if (!wasLoggedIn) onUserLoggedIn_.Raise();
    } else {
        userCredential_.reset();
        isLoggedIn_ = false;
        if (wasLoggedIn) DispatchOnUserLogOut();
    }
    // Set whatever the answer was, so a failed query still leaves Login usable.
    isInitialized_ = true;
}

void AppleService::Login() {
    if (!isInitialized_) {
        onUserLoginFailed_.Raise(ErrorCode::ServiceNotInitialized);
        return;
    }
    // A call during a running login is dropped without any event; the first call's outcome serves
    // both.
    if (isBusy_) return;
    if (isLoggedIn_) {
        onUserLoggedIn_.Raise();
        return;
    }
    isBusy_ = true;
    // Nothing awaits the task; the outcome reaches callers through the events.
    Platform::Task<void> login = PerformRegularLogin();
    (void)login;
}

Platform::Task<void> AppleService::PerformRegularLogin() {
    const std::weak_ptr<bool> alive = alive_;
    AppleSignIn::IAppleSignInService* signIn = AppleSignInService::Implementation();
    AppleSignIn::SignInOperationResult result;
    if (signIn != nullptr) {
        Platform::Task<AppleSignIn::SignInOperationResult> pending = signIn->SignIn();
        result = co_await pending;
        if (alive.expired()) co_return;
    } else {
        // Sends a missing service down the ordinary failure path, which also clears the busy flag.
        result.Error = "no sign-in service";
    }
    if (result.Success()) {
        isLoggedIn_ = true;
        userCredential_ = result.Credential;
        // Cleared before the event, so a handler may call Logout at once without being turned away
        // as busy.
        isBusy_ = false;
        onUserLoggedIn_.Raise();
        co_return;
    }
    Platform::Log::Error(LoginErrorLogPrefix + *result.Error);
    isBusy_ = false;
    onUserLoginFailed_.Raise(ErrorCode::AppleLoginError);
}

// Changes only the state held here; the sign-in service is not told.
void AppleService::Logout() {
    if (!isLoggedIn_) return;
    if (!isInitialized_) {
        onUserLoginFailed_.Raise(ErrorCode::ServiceNotInitialized);
        return;
    }
    if (isBusy_) return;
    userCredential_.reset();
    isLoggedIn_ = false;
    DispatchOnUserLogOut();
}

void AppleService::TryLogout() { throw Net::NotImplementedException(); }
bool AppleService::IsInitialized() const { throw Net::NotImplementedException(); }
std::string AppleService::GetUserId() const { throw Net::NotImplementedException(); }
std::string AppleService::GetToken() const { throw Net::NotImplementedException(); }

bool AppleService::IsSupported() const {
    AppleSignIn::IAppleSignInService* signIn = AppleSignInService::Implementation();
    return signIn != nullptr && signIn->IsSupported();
}

std::optional<std::string> AppleService::AuthorizationCode() const {
    if (!userCredential_ || !userCredential_->AuthorizationCode) return std::nullopt;
    return AsciiText(*userCredential_->AuthorizationCode);
}

std::optional<std::string> AppleService::RefreshToken() const {
    if (!userCredential_ || !userCredential_->RefreshToken) return std::nullopt;
    return AsciiText(*userCredential_->RefreshToken);
}

void AppleService::UpdateRefreshToken(const std::string& refreshToken) {
    // Without a credential there is nothing to attach the token to, so it is dropped.
    if (!userCredential_) return;
    userCredential_->UpdateRefreshToken(ByteArray(refreshToken.begin(), refreshToken.end()));
    if (AppleSignIn::IAppleSignInService* signIn = AppleSignInService::Implementation()) {
        signIn->UpdateCredential(userCredential_);
    }
}

Platform::Subscription AppleService::SubscribeUserLoggedIn(std::function<void()> handler) {
    // A subscriber who comes after the login is called at once and gets an empty subscription, so
    // later logins do not reach that handler.
    if (isLoggedIn_) {
        handler();
        return {};
    }
    return onUserLoggedIn_.Subscribe(std::move(handler));
}

void AppleService::DispatchOnUserLogOut() {
    std::string line = LogOutLogFormat;
    // The format must contain {0}; without it, find returns npos and replace throws.
    line.replace(line.find("{0}"), 3, isLoggedIn_ ? "True" : "False");
    Platform::Log::Info(line);
    onUserLogout_.Raise();
}

// Raises the logout event even if nobody was logged in, unlike Logout.
void AppleService::OnCredentialRevoked() {
    userCredential_.reset();
    isLoggedIn_ = false;
    DispatchOnUserLogOut();
}

}  // namespace Orvex::Social
