/*
 * Adapts the accounts library to the small interfaces that the connecting state, the services, the
 * privacy code and the account windows use. Most calls go straight to the one borrowed social
 * services manager. Questions about a single network instead ask the manager's static accessors
 * for the current service, which can be null, so each such path has an answer for a missing
 * service. Callbacks and strings are mostly moved through to the library. The session and sign-in
 * classes stand apart: one builds session requests and saves records, the other installs a
 * process-wide implementation when it is constructed.
 */
#include "app/install/GameAccounts.h"

#include <utility>

#include "accounts/AppleService.h"
#include "accounts/AppleSignInService.h"
#include "accounts/CreateSessionUtils.h"
#include "accounts/DefaultAppleSignInService.h"
#include "accounts/FacebookGraphAPIModule.h"
#include "accounts/FacebookService.h"
#include "accounts/SocialServicesManager.h"
#include "accounts/SocialUserDataManager.h"
#include "services/SaveData.h"

namespace Corvalis::Install {

using Orvex::Social::SocialServicesManager;

// A function is handed over instead of a pointer, so this object can be made before the sign-in
// service exists and still picks it up later.
GameSessionCredentials::GameSessionCredentials()
    : utils_(std::make_unique<Orvex::Social::CreateSessionUtils>(
          []() -> const Orvex::Social::AppleService* { return SocialServicesManager::AppleService(); })) {}

// Defined here because the header only declares CreateSessionUtils, and unique_ptr needs the
// complete type to delete it.
GameSessionCredentials::~GameSessionCredentials() = default;

vorlink::user_proto::CreateSessionRequest GameSessionCredentials::CreateSessionRequestInstance() {
    return utils_->CreateSessionRequestInstance();
}

// The response is deliberately left unread, since its credentials are kept elsewhere; this call is
// about getting the records onto disk. Save comes before SyncNow so that the sync covers what was
// just saved.
void GameSessionCredentials::StoreIssuedCredentials(const vorlink::user_proto::CreateSessionResponse&) {
    Services::SaveData::Instance().Save();
    Services::SaveAndLoadUtility::SyncNow();
}

bool GameLoginTokens::HasAnyLoginToken() const {
    return Orvex::Social::SocialUserDataManager::HasAnyLoginToken();
}

// The constructor has an effect outside the object: it hands the library the address of the
// service, not of this face. That address is not withdrawn when the face is destroyed, so it is
// the service that has to live on.
GameAppleSignIn::GameAppleSignIn(Orvex::AppleSignIn::DefaultAppleSignInService& service) : service_(service) {
    Orvex::AppleSignIn::AppleSignInService::SetImplementation(&service_);
}

// The social network's service as the consent answer reaches it: the latest
// manager's, looked up at each call.
class GameSocialServices::FacebookConsent final : public States::ISocialNetworkConsent {
public:
    void SetTargetAdsDataCollection(bool consent) override {
        // Without a service the answer is dropped here, neither kept nor repeated when a service
        // appears later.
        if (auto* service = SocialServicesManager::FacebookService())
            service->SetTargetAdsDataCollection(consent);
    }
};

GameSocialServices::GameSocialServices(SocialServicesManager& manager)
    : manager_(manager), consent_(std::make_unique<FacebookConsent>()) {}

// Out of line for the same reason as above: FacebookConsent is complete only in this source file.
GameSocialServices::~GameSocialServices() = default;

Platform::Task<void> GameSocialServices::Initialize(
    std::string applicationId, std::vector<std::string> loginPermissions,
    std::shared_ptr<Services::ILoginErrorResolver> loginErrorResolver) {
    return manager_.Initialize(std::move(applicationId), std::move(loginPermissions),
                               std::move(loginErrorResolver));
}

bool GameSocialServices::CanAutoLogin() { return manager_.CanAutoLogin(); }

void GameSocialServices::DeleteUserTokenForCurrentRealm() { manager_.DeleteUserTokenForCurrentRealm(); }

void GameSocialServices::LogoutAllServices() { manager_.LogoutAllServices(); }

// The connecting state's interface declares this query non-const and the login windows' interface
// declares it const, so both overloads exist and must keep giving the same answer.
bool GameSocialServices::IsLoggedInWithFacebook() { return manager_.IsLoggedInWithFacebook(); }

Platform::Subscription GameSocialServices::SubscribeFacebookLoggedOut(std::function<void()> onLoggedOut) {
    auto* service = SocialServicesManager::FacebookService();
    // With no service or an empty callback, the caller gets an empty subscription and is never
    // called. The subscription belongs to the service found now; a service made later is not
    // followed.
    if (service == nullptr || !onLoggedOut) return {};
    return service->LoggedOut().Subscribe(std::move(onLoggedOut));
}

void GameSocialServices::GetFacebookProfilePicture(
    const std::string& userId, int size, const std::string& accessToken,
    std::function<void(const States::ProfilePictureResult&)> callback) {
    Orvex::Social::FacebookGraphAPIModule::GetProfilePicture(
        userId, size, accessToken,
        [callback = std::move(callback)](const Platform::Social::GraphResult& result) {
            if (!callback) return;
            States::ProfilePictureResult picture;
            // Any one of the three makes the result an error. For example, an empty Error with
            // Cancelled false but a null Texture still reports IsError true, so a receiver that
            // sees IsError false can count on a texture.
            picture.IsError = !result.Error.empty() || result.Cancelled || result.Texture == nullptr;
            if (!picture.IsError) picture.Texture = result.Texture;
            callback(picture);
        });
}

void GameSocialServices::DeleteUserData() { manager_.DeleteUserData(); }

States::ISocialNetworkConsent* GameSocialServices::FacebookService() {
    // Null tells the caller that there is no service to give consent to. Otherwise the pointer is
    // to an object this class owns, so callers must not delete it or keep it longer than this
    // face. The consent object looks the service up again when used, so it copes with the service
    // going away in between.
    return SocialServicesManager::FacebookService() != nullptr ? consent_.get() : nullptr;
}

bool GameSocialServices::IsAppleSignInSupported() const {
    const auto* service = SocialServicesManager::AppleService();
    // A missing service reads as unsupported, so the caller needs no separate check.
    return service != nullptr && service->IsSupported();
}

void GameSocialServices::LoginFacebook(std::function<void(bool)> onResult) {
    manager_.LoginFacebook(std::move(onResult));
}

void GameSocialServices::LoginApple(std::function<void(bool)> onResult) {
    manager_.LoginApple(std::move(onResult));
}

void GameSocialServices::LoginGuest(std::function<void(bool)> onResult) { manager_.LoginGuest(onResult); }

void GameSocialServices::SendForcedLinkRequest(std::function<void(bool)> onAnswered) {
    manager_.SendForcedLinkRequest(std::move(onAnswered));
}

void GameSocialServices::UseCloudProgress(bool useCloud) { manager_.UseCloudProgress(useCloud); }

void GameSocialServices::DiscardLogin() {
    // The interface carries no reason for the discard, so the manager is given this fixed error
    // value each time.
    manager_.DiscardLogin(vorlink::user_proto::ConnectionError::INTERNAL_ERROR);
}

Platform::EventSource<>& GameSocialServices::OnConflictCanceled() { return manager_.OnConflictCanceled(); }

bool GameSocialServices::IsLoggedInWithFacebook() const { return manager_.IsLoggedInWithFacebook(); }

bool GameSocialServices::IsLoggedInWithApple() const { return manager_.IsLoggedInWithApple(); }

void GameSocialServices::LogoutFacebook() {
    // Goes to the service itself and not through the manager, unlike LogoutAllServices; with no
    // service there is nothing to log out and the call does nothing.
    if (auto* service = Orvex::Social::SocialServicesManager::FacebookService()) service->Logout();
}

void GameSocialServices::LogoutApple() {
    if (auto* service = Orvex::Social::SocialServicesManager::AppleService()) service->Logout();
}

}  // namespace Corvalis::Install
