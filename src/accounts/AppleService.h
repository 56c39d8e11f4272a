#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/Credential.h"
#include "accounts/SocialServiceEvents.h"
#include "platform/tasks/Task.h"
#include "platform/util/EventSource.h"

namespace Orvex::Social {

// The phone maker's login service of the social services manager: whether the
// player is signed in with the phone maker's account and with which
// credential. It asks the installed sign-in service
// (AppleSignIn::AppleSignInService::Implementation()) and raises its own
// logged-in, login-failed and logged-out notifications; the ISocialService
// notifications are never raised. The sign-in service's credential store is
// never changed here. Main thread only.
//
// No credential field, token or personal data is ever logged.
class AppleService final : public SocialServiceEvents {
public:
    enum class ErrorCode : std::int32_t { ServiceNotInitialized = 0, AppleLoginError = 1 };

    static constexpr const char* LoginErrorLogPrefix =
        "AppleSignInService :: PerformRegularLoginEnumerator :: ";
    static constexpr const char* LogOutLogFormat =
        "AppleSignInService :: DispatchOnUserLogOut ::  Is Logged in: {0}";

    AppleService() = default;

    // ISocialService.

    // Ignores both arguments. Where the sign-in is supported and the service
    // is not yet initialised: follows revocations and checks the sign-in
    // status (raising logged-in or logged-out when it changed); initialised
    // afterwards. Completes at once elsewhere.
    [[nodiscard]] Platform::Task<void> Initialize(const std::string& appId,
                                                  const std::vector<std::string>& loginPermissions) override;
    // Not initialised: login-failed (ServiceNotInitialized). Busy: nothing.
    // Signed in: logged-in. Otherwise signs in, then logged-in or, on a
    // failure, an error line and login-failed (AppleLoginError).
    void Login() override;
    // Signed out: nothing; busy: nothing; not initialised: login-failed
    // (ServiceNotInitialized). Otherwise forgets the credential and raises
    // logged-out.
    void Logout() override;
    // Throw Net::NotImplementedException.
    void TryLogout() override;
    [[nodiscard]] bool IsInitialized() const override;
    [[nodiscard]] std::string GetUserId() const override;
    [[nodiscard]] std::string GetToken() const override;
    [[nodiscard]] bool IsLoggedIn() const override { return isLoggedIn_; }

    // The sign-in service's IsSupported(); false while none is installed.
    [[nodiscard]] bool IsSupported() const;

    // The signed-in player's credential, none while signed out.
    [[nodiscard]] const AppleSignIn::CredentialHandle& UserCredential() const noexcept {
        return userCredential_;
    }
    // The credential's authorization code as ASCII text; none without one.
    [[nodiscard]] std::optional<std::string> AuthorizationCode() const;
    // The credential's refresh token as ASCII text; none without a
    // credential or a refresh token.
    [[nodiscard]] std::optional<std::string> RefreshToken() const;
    // With a credential: keeps the backend's signed refresh token in it and
    // hands it to the sign-in service's store. Nothing otherwise.
    void UpdateRefreshToken(const std::string& refreshToken);

    // Logged in (no arguments). Subscribing while signed in calls the
    // handler at once instead of adding it (the subscription is then empty).
    [[nodiscard]] Platform::Subscription SubscribeUserLoggedIn(std::function<void()> handler);
    [[nodiscard]] Platform::EventSource<ErrorCode>& OnUserLoginFailedEvent() noexcept {
        return onUserLoginFailed_;
    }
    [[nodiscard]] Platform::EventSource<>& OnUserLogoutEvent() noexcept { return onUserLogout_; }

private:
    Platform::Task<void> CheckSignInStatus();
    Platform::Task<void> PerformRegularLogin();
    void DispatchOnUserLogOut();
    void OnCredentialRevoked();

    bool isLoggedIn_ = false;
    bool isInitialized_ = false;
    bool isBusy_ = false;
    AppleSignIn::CredentialHandle userCredential_;

    Platform::EventSource<> onUserLoggedIn_;
    Platform::EventSource<ErrorCode> onUserLoginFailed_;
    Platform::EventSource<> onUserLogout_;
    Platform::Subscription credentialRevoked_;
    // Outstanding coroutines hold it weakly and check it after each await:
    // the service may go first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Orvex::Social
