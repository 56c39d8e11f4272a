#include "accounts/FacebookService.h"

#include <utility>

#include "core/persistence/UserService.h"

namespace Orvex::Social {

namespace {

Platform::Social::ISocialLoginSdk& Sdk() { return Platform::Social::SocialLogin::Current(); }

}  // namespace

FacebookService::FacebookService() : self_(std::make_shared<FacebookService*>(this)) {}

FacebookService::~FacebookService() = default;

Platform::Task<void> FacebookService::Initialize(const std::string& appId,
                                                 const std::vector<std::string>& loginPermissions) {
    facebookAppId = appId;
    this->loginPermissions = loginPermissions;

    auto& sdk = Sdk();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        onInitComplete_.Raise();
    } else {
        Platform::Social::SocialLoginInitOptions options;
        options.AppId = facebookAppId;
        options.Settings = sdk.Settings();
        options.AuthResponse = std::nullopt;
        options.WebLocale = WebLocale;
        std::weak_ptr<FacebookService*> weak = self_;
        sdk.Init(
            options,
            [weak] {
                auto self = weak.lock();
                if (!self || !Sdk().IsInitialized()) return;
                Sdk().ActivateApp();
                (*self)->onInitComplete_.Raise();
            },
            [weak](bool isGameShown) {
                if (weak.lock() && isGameShown) Sdk().ActivateApp();
            });
    }

    // One handler however often the service is set up.
    onLoggedOut_ = loggedOut_.Subscribe([this] { SetTargetAdsDataCollection(false); });
    return Platform::Task<void>::CompletedTask();
}

void FacebookService::Login() {
    if (IsLoggedIn()) {
        RaiseLoggedInWithCurrentToken();
        return;
    }
    manuallyLoggedIn = true;
    std::weak_ptr<FacebookService*> weak = self_;
    Sdk().LogInWithReadPermissions(loginPermissions, [weak](const Platform::Social::LoginResult& result) {
        if (auto self = weak.lock()) (*self)->OnLoginResult(result);
    });
}

void FacebookService::OnLoginResult(const Platform::Social::LoginResult& result) {
    if (result.Cancelled) {
        cancelledLogin_.Raise();
        return;
    }
    if (!result.Error.empty()) {
        loginFailed_.Raise();
        return;
    }
    // A success is reported with the SDK's current login; an SDK that
    // reports success without holding one falls back to the login it
    // answered, and one without either has not logged in.
    std::optional<Platform::Social::AccessToken> token = Sdk().CurrentAccessToken();
    if (!token) token = result.Token;
    if (!token) {
        loginFailed_.Raise();
        return;
    }
    loggedIn_.Raise(token->UserId, token->TokenString);
}

void FacebookService::RaiseLoggedInWithCurrentToken() {
    std::optional<Platform::Social::AccessToken> token = CurrentAccessToken();
    if (token) loggedIn_.Raise(token->UserId, token->TokenString);
}

void FacebookService::Logout() {
    auto& sdk = Sdk();
    if (!sdk.IsLoggedIn()) return;
    sdk.LogOut();
    loggedOut_.Raise();
}

void FacebookService::TryLogout() {
    User::UserRecord record = User::UserService::GetUserData();
    const bool recordHoldsToken = record && record->FacebookToken && !record->FacebookToken->empty();
    if (recordHoldsToken) return;
    auto& sdk = Sdk();
    if (sdk.IsInitialized() && sdk.IsLoggedIn()) sdk.LogOut();
}

bool FacebookService::IsInitialized() const { return Sdk().IsInitialized(); }

bool FacebookService::IsLoggedIn() const {
    auto& sdk = Sdk();
    return sdk.IsInitialized() && sdk.IsLoggedIn();
}

std::string FacebookService::GetUserId() const {
    std::optional<Platform::Social::AccessToken> token = CurrentAccessToken();
    return token ? token->UserId : std::string();
}

std::string FacebookService::GetToken() const {
    std::optional<Platform::Social::AccessToken> token = CurrentAccessToken();
    return token ? token->TokenString : std::string();
}

std::optional<Platform::Social::AccessToken> FacebookService::CurrentAccessToken() const {
    if (!IsLoggedIn()) return std::nullopt;
    return Sdk().CurrentAccessToken();
}

void FacebookService::SetTargetAdsDataCollection(bool targetAdsConsent) {
    auto& sdk = Sdk();
    if (!sdk.IsInitialized()) return;
    Platform::Social::DataProcessingOptions options;
    if (!targetAdsConsent) {
        options.Options = {LimitedDataUseOption};
        options.Country = LimitedDataUseCountry;
        options.State = LimitedDataUseState;
    }
    sdk.SetDataProcessingOptions(options);
    sdk.SetAdvertiserTrackingEnabled(targetAdsConsent);
    sdk.SetAutoLogAppEventsEnabled(targetAdsConsent);
}

}  // namespace Orvex::Social
