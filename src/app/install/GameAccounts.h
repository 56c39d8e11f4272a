#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/game/GameServiceSeams.h"
#include "windows/menus/AccountWindowSeams.h"
#include "windows/states/ConnectSeams.h"
#include "windows/states/PrivacySeams.h"

namespace Orvex::AppleSignIn {
class DefaultAppleSignInService;
}
namespace Orvex::Social {
class CreateSessionUtils;
class SocialServicesManager;
}  // namespace Orvex::Social

// The accounts subsystem behind the seams that the start-up, the services,
// the privacy implementations and the account windows declared for it. The
// game installer binds one of each; main thread.
namespace Corvalis::Install {

// The session request of every connection, from the stored user record. The
// credentials a session response issues are kept by the social services
// manager, whose listener on every session response was registered when it
// was made (before any connection asks for a session), so they are stored
// before the session hooks run. StoreIssuedCredentials makes the sign-in
// last: the user record and the saved game record (whose marks of an existing
// user keep the account at the next start) are on disk before the session is
// used, so a process killed from then on signs in as this player again.
class GameSessionCredentials final : public Services::ISessionCredentials {
public:
    GameSessionCredentials();
    ~GameSessionCredentials() override;

    [[nodiscard]] vorlink::user_proto::CreateSessionRequest CreateSessionRequestInstance() override;
    void StoreIssuedCredentials(const vorlink::user_proto::CreateSessionResponse& response) override;

private:
    // Asks for the social services manager's phone-maker service at each build.
    std::unique_ptr<Orvex::Social::CreateSessionUtils> utils_;
};

// The stored login tokens of the user record.
class GameLoginTokens final : public States::ISocialUserDataManager {
public:
    [[nodiscard]] bool HasAnyLoginToken() const override;
};

// The phone maker's sign-in service as the connecting state installs it.
// Made over the container's sign-in service (which outlives it); installing
// it also installs that service as the accounts' sign-in implementation.
class GameAppleSignIn final : public States::IAppleSignInService {
public:
    explicit GameAppleSignIn(Orvex::AppleSignIn::DefaultAppleSignInService& service);
    [[nodiscard]] Orvex::AppleSignIn::DefaultAppleSignInService& Service() const noexcept { return service_; }

private:
    Orvex::AppleSignIn::DefaultAppleSignInService& service_;
};

// The social services manager (borrowed: the container's one instance, which
// outlives this face) as the connecting state, the disconnect resolver, the
// profile manager, the privacy implementations and the account windows use it.
class GameSocialServices final : public States::ISocialServicesManager,
                                 public States::ISocialServicesPrivacy,
                                 public UI::ILoginSocialServices {
public:
    explicit GameSocialServices(Orvex::Social::SocialServicesManager& manager);
    ~GameSocialServices() override;

    // ---- the connecting state and the disconnect resolver ----
    [[nodiscard]] Platform::Task<void> Initialize(
        std::string applicationId, std::vector<std::string> loginPermissions,
        std::shared_ptr<Services::ILoginErrorResolver> loginErrorResolver) override;
    [[nodiscard]] bool CanAutoLogin() override;
    void DeleteUserTokenForCurrentRealm() override;
    void LogoutAllServices() override;
    [[nodiscard]] bool IsLoggedInWithFacebook() override;
    [[nodiscard]] Platform::Subscription SubscribeFacebookLoggedOut(
        std::function<void()> onLoggedOut) override;
    void GetFacebookProfilePicture(
        const std::string& userId, int size, const std::string& accessToken,
        std::function<void(const States::ProfilePictureResult&)> callback) override;

    // ---- the privacy implementations ----
    void DeleteUserData() override;
    [[nodiscard]] States::ISocialNetworkConsent* FacebookService() override;

    // ---- the login window and the conflict popup ----
    [[nodiscard]] bool IsAppleSignInSupported() const override;
    void LoginFacebook(std::function<void(bool)> onResult) override;
    void LoginApple(std::function<void(bool)> onResult) override;
    void LoginGuest(std::function<void(bool)> onResult) override;
    void SendForcedLinkRequest(std::function<void(bool)> onAnswered) override;
    void UseCloudProgress(bool useCloud) override;
    void DiscardLogin() override;
    [[nodiscard]] Platform::EventSource<>& OnConflictCanceled() override;
    // The settings popup's account rows (the connecting state's query above
    // answers the same for the social network).
    [[nodiscard]] bool IsLoggedInWithFacebook() const override;
    [[nodiscard]] bool IsLoggedInWithApple() const override;
    void LogoutFacebook() override;
    void LogoutApple() override;

    [[nodiscard]] Orvex::Social::SocialServicesManager& Manager() const noexcept { return manager_; }

private:
    class FacebookConsent;

    Orvex::Social::SocialServicesManager& manager_;
    std::unique_ptr<FacebookConsent> consent_;
};

}  // namespace Corvalis::Install
