#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/util/EventSource.h"

// The account windows' seams towards the services built around them: the
// social sign-in manager's login and link half, the backend connection's
// heartbeat, the maker's company pages, the analytics library's start and
// its privacy report, and the device account's summary. Every call comes
// from the main thread, inside a frame; the game binds one of each in the
// container, and a window without one does nothing for that part.
namespace Corvalis::UI {

// The social sign-in manager, as the login window and the conflict popup use it.
class ILoginSocialServices {
public:
    virtual ~ILoginSocialServices() = default;
    // Whether the phone maker's sign-in exists on this device.
    [[nodiscard]] virtual bool IsAppleSignInSupported() const = 0;
    // Each starts its login; `onResult` runs once when the login (and, for
    // a social login, the account link after it) ends, with its success.
    virtual void LoginFacebook(std::function<void(bool)> onResult) = 0;
    virtual void LoginApple(std::function<void(bool)> onResult) = 0;
    virtual void LoginGuest(std::function<void(bool)> onResult) = 0;
    // Sends the ongoing link request again with force set; `onAnswered`
    // runs once when it answers, with whether the link succeeded.
    virtual void SendForcedLinkRequest(std::function<void(bool)> onAnswered) = 0;
    // Takes the cloud account: drops the guest token, unlinks the other
    // provider, saves the realm and ends the link.
    virtual void UseCloudProgress(bool useCloud) = 0;
    // Discards the login as an internal error; with a link under way it is
    // cancelled, which raises OnConflictCanceled.
    virtual void DiscardLogin() = 0;
    // Raised whenever an account link is cancelled.
    [[nodiscard]] virtual Platform::EventSource<>& OnConflictCanceled() = 0;

    // The settings popup's account rows. Whether a backend session exists
    // and a token of that provider is stored; the default: never.
    [[nodiscard]] virtual bool IsLoggedInWithFacebook() const { return false; }
    [[nodiscard]] virtual bool IsLoggedInWithApple() const { return false; }
    // Logs that provider's account out (the social network raises its
    // logged-out event afterwards). The default has nothing to log out.
    virtual void LogoutFacebook() {}
    virtual void LogoutApple() {}
};

// The backend connection's heartbeat time-out during a sign-in.
class IConnectionHeartbeat {
public:
    virtual ~IConnectionHeartbeat() = default;
    virtual void ExtendHeartbeatTimeout() = 0;
    virtual void ResetHeartbeatTimeout() = 0;
};

// The maker's company pages (their addresses are settings).
class ICompanyInfo {
public:
    virtual ~ICompanyInfo() = default;
    virtual void DisplayPrivacyPolicy() = 0;
    virtual void DisplayTermsAndConditions() = 0;
    // The support request form in the in-app web view, with the game's
    // identifier and the player's user id as its form fields.
    virtual void DisplayCustomerSupportPage(bool isFirstTierGame, const std::string& gameId,
                                            const std::string& userId) = 0;
    // Opens `address` (a setting of the caller, never outside input) in the
    // in-app web view, without its cache.
    virtual void OpenWebPage(const std::string& address) = 0;
};

// The in-house analytics library's start.
class IAnalyticsInitializer {
public:
    virtual ~IAnalyticsInitializer() = default;
    // Runs `action` once the library has initialised: at once when it has.
    virtual void AddOnInitializeEvent(std::function<void()> action) = 0;
};

// The privacy-consent report of the analytics events.
class IPrivacyConsentReporter {
public:
    virtual ~IPrivacyConsentReporter() = default;
    virtual void ReportPrivacyPolicyConsent(const std::string& step, const std::string& clickResult,
                                            const std::string& context) = 0;
};

// The account on the device, as the conflict popup shows it: the local
// player's level and the wallet's "coin" and "gem" amounts.
class IDeviceAccountSummary {
public:
    virtual ~IDeviceAccountSummary() = default;
    [[nodiscard]] virtual std::uint32_t Level() const = 0;
    [[nodiscard]] virtual std::uint64_t Coins() const = 0;
    [[nodiscard]] virtual std::uint64_t Gems() const = 0;
};

}  // namespace Corvalis::UI
