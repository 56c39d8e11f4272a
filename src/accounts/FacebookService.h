#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/SocialServiceEvents.h"
#include "platform/social/SocialLoginSdk.h"
#include "platform/util/EventSource.h"

namespace Orvex::Social {

// The social network's login service, over the installed login SDK
// (Platform::Social::SocialLogin::Current(), looked up at each call). It
// reports login, cancel, failure and log-out through the notifications of
// ISocialService and applies the player's targeted-ads consent to the SDK.
//
// Main thread only: it expects every SDK callback there, hands nothing over
// between threads and takes no lock. The SDK callbacks it hands over hold it
// weakly: an answer that arrives after the service is gone does nothing.
// Neither the user id nor the token is ever logged.
class FacebookService final : public SocialServiceEvents {
public:
    // The web locale the SDK's dialogs use.
    static constexpr const char* WebLocale = "en_US";
    // The limited-data-use option set after every log-out and without consent.
    static constexpr const char* LimitedDataUseOption = "LDU";
    static constexpr std::int32_t LimitedDataUseCountry = 1;
    static constexpr std::int32_t LimitedDataUseState = 1000;

    FacebookService();
    ~FacebookService() override;

    // Keeps the app id and permissions and sets the SDK up; returns a
    // completed task. The SDK's set-up is reported later through
    // OnInitComplete (at once when the SDK is already set up, after an app
    // activation).
    [[nodiscard]] Platform::Task<void> Initialize(const std::string& appId,
                                                  const std::vector<std::string>& loginPermissions) override;
    // With a login: LoggedIn at once with it. Otherwise the SDK's login
    // dialog (ManuallyLoggedIn becomes true); its end raises CancelledLogin,
    // LoginFailed (an error text) or LoggedIn.
    void Login() override;
    // Only while logged in: logs the SDK out, then raises LoggedOut.
    void Logout() override;
    // Drops a login the SDK kept that the installed user record does not
    // hold (no FacebookToken), without raising LoggedOut.
    void TryLogout() override;
    [[nodiscard]] bool IsInitialized() const override;
    // Initialised and logged in.
    [[nodiscard]] bool IsLoggedIn() const override;
    // The current login's user id and token text; empty without a login.
    [[nodiscard]] std::string GetUserId() const override;
    [[nodiscard]] std::string GetToken() const override;

    // The SDK's current login while logged in, else none.
    [[nodiscard]] std::optional<Platform::Social::AccessToken> CurrentAccessToken() const;
    // Whether a login through the SDK's dialog was started in this run.
    [[nodiscard]] bool ManuallyLoggedIn() const noexcept { return manuallyLoggedIn; }
    // Only while the SDK is initialised: with consent no data-processing
    // limit, without it limited data use ("LDU", country 1, state 1000);
    // advertiser tracking and automatic app-event logging follow the consent.
    void SetTargetAdsDataCollection(bool targetAdsConsent);

private:
    void OnLoginResult(const Platform::Social::LoginResult& result);
    void RaiseLoggedInWithCurrentToken();

    bool manuallyLoggedIn = false;
    std::vector<std::string> loginPermissions;
    std::string facebookAppId;
    // The service's own log-out handler (limited data use after a log-out).
    Platform::Subscription onLoggedOut_;
    // What the SDK callbacks hold weakly.
    std::shared_ptr<FacebookService*> self_;
};

}  // namespace Orvex::Social
