#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/deletion/AccountDeletion.h"
#include "accounts/privacy/ConsentManager.h"
#include "accounts/privacy/GDPR.h"
#include "platform/util/EventSource.h"
#include "services/game/GameServiceSeams.h"

namespace Corvalis::Services {
class IUserPrivacyImplementation;
class IUserAccountDeletionImplementation;
}  // namespace Corvalis::Services

namespace Orvex::UserPrivacy {

// Where the privacy service's endpoint comes from: the selected build
// environment's settings (empty when there are none).
using PrivacyEndpointSource = std::function<std::string()>;
// The selected build environment's plinthEndPoint.
[[nodiscard]] std::string SelectedEnvironmentPrivacyEndpoint();

// The one privacy service of the application. After every session creation
// it sets up the native consent bridge for the signed-in user and fetches
// the current consents; it opens the consent and revoke popups through the
// game's hooks and records the player's answer (the game's hook first, then
// the answer to the service when it is due, then the popup's close
// callback). It owns the consent cache (Consent()) and the account deletion
// (AccountDeletion()), made over the game's account-deletion hooks.
//
// It listens to the bridge's consents answers from its first successful
// set-up, once however often the set-up runs; the listener may run on the
// native library's thread and only replaces the cached record. Every other
// call is main-thread only. The game's hooks are borrowed and outlive it.
class GdprManager final : public ::Corvalis::Services::IGdprManager {
public:
    // The bridge's API version and country for every set-up.
    static constexpr ZQServices::UserConsentApiVersion ConsentApiVersion =
        ZQServices::UserConsentApiVersion::Version2;
    static constexpr const char* Country = "";

    GdprManager(::Corvalis::Services::IUserPrivacyImplementation& userPrivacyImplementation,
                ::Corvalis::Services::IUserAccountDeletionImplementation& userAccountDeletionImplementation,
                PrivacyEndpointSource endpoint = SelectedEnvironmentPrivacyEndpoint);
    ~GdprManager() override = default;
    GdprManager(const GdprManager&) = delete;
    GdprManager& operator=(const GdprManager&) = delete;

    // Nothing when the user id, the token or the endpoint is empty. Else sets
    // the bridge up (and its API version, whatever the set-up returned); when
    // the set-up succeeded, listens to the consents answers (once) and
    // fetches the consents.
    void SetupGdpr(const std::string& userID, const std::string& gdprToken) override;

    // Opens the consent (revoke) popup; `closeCallback` replaces the kept
    // close callback and runs with the recorded answer. The revoke popup's
    // keep button accepts, its revoke button rejects.
    void ShowTargetedAdsConsentPopup(std::function<void(bool)> closeCallback);
    void ShowTargetedAdsConsentRevokePopup(std::function<void(bool)> closeCallback);
    void AcceptTargetedAds();
    void RejectTargetedAds();
    void SetTargetedAdsConsent(bool consent);

    // The bridge's consents answer: cached when it is a success. Any thread.
    void ConsentsResponseListeners(ZQServices::FetchConsentResult result,
                                   const std::vector<ZQServices::ConsentData>& data);

    [[nodiscard]] ConsentManager& Consent() noexcept { return *consent_; }
    [[nodiscard]] const ConsentManager& Consent() const noexcept { return *consent_; }
    [[nodiscard]] ::Corvalis::Services::IUserAccountDeletionImplementation&
    UserAccountDeletionImplementation() noexcept {
        return userAccountDeletionImplementation_;
    }
    [[nodiscard]] class AccountDeletion& AccountDeletion() noexcept { return accountDeletion_; }

private:
    ::Corvalis::Services::IUserPrivacyImplementation& userPrivacyImplementation_;
    ::Corvalis::Services::IUserAccountDeletionImplementation& userAccountDeletionImplementation_;
    PrivacyEndpointSource endpoint_;
    std::function<void(bool)> onCloseCallback_;
    // Shared with the bridge's listener, so that an answer still arriving on
    // the native thread while the manager goes finds its cache.
    std::shared_ptr<ConsentManager> consent_ = std::make_shared<ConsentManager>();
    Platform::Subscription consentsSubscription_;
    class AccountDeletion accountDeletion_ {
        userAccountDeletionImplementation_
    };
};

}  // namespace Orvex::UserPrivacy
