/*
 * Connects the signed-in user to the consent bridge and passes the player's popup answers on to be
 * recorded. Two paths reach the one shared ConsentManager: fetched consents come through the
 * bridge's listener, perhaps on another thread, and popup answers come through
 * SetTargetedAdsConsent. SetupGdpr has to succeed before the listener is subscribed, while the
 * popup path does not check for a set-up. The kept close callback is the only popup state, so
 * opening a second popup takes over from the first.
 */
#include "accounts/privacy/GdprManager.h"

#include "core/environment/BuildEnvironmentRouter.h"
#include "services/IUserPrivacyImplementation.h"

namespace Orvex::UserPrivacy {

using ZQServices::ConsentData;
using ZQServices::ConsentType;
using ZQServices::FetchConsentResult;
using ZQServices::GDPR;

namespace {

// The consents listener: only a successful fetch reaches the cache.
void SaveSuccessfulConsents(ConsentManager& consent, FetchConsentResult result,
                            const std::vector<ConsentData>& data) {
    if (result == FetchConsentResult::Success) consent.SaveConsents(FetchConsentResult::Success, data);
}

}  // namespace

// A missing router or missing settings gives an empty endpoint, which SetupGdpr takes as a reason
// to do nothing.
std::string SelectedEnvironmentPrivacyEndpoint() {
    const auto* router = Core::BuildEnvironmentRouter::Instance();
    const auto* settings = router != nullptr ? router->Settings() : nullptr;
    return settings != nullptr ? settings->PlinthEndPoint() : std::string();
}

// The endpoint source is kept, not called; SetupGdpr asks it anew each time, so a later change of
// environment is seen.
GdprManager::GdprManager(
    ::Corvalis::Services::IUserPrivacyImplementation& userPrivacyImplementation,
    ::Corvalis::Services::IUserAccountDeletionImplementation& userAccountDeletionImplementation,
    PrivacyEndpointSource endpoint)
    : userPrivacyImplementation_(userPrivacyImplementation),
      userAccountDeletionImplementation_(userAccountDeletionImplementation),
      endpoint_(std::move(endpoint)) {}

void GdprManager::SetupGdpr(const std::string& userID, const std::string& gdprToken) {
    if (gdprToken.empty() || userID.empty()) return;
    const std::string endpoint = endpoint_ ? endpoint_() : std::string();
    if (endpoint.empty()) return;
    const bool setUp = GDPR::SetupWithCustomToken(userID, gdprToken, endpoint, Country);
    GDPR::setUserConsentApiVersion(ConsentApiVersion);
    // A failed set-up leaves an earlier subscription as it was.
    if (!setUp) return;
    // Subscribed once however often a session is created.
    consentsSubscription_.Reset();
    consentsSubscription_ = GDPR::ConsentsResponseListeners().Subscribe(
        [consent = consent_](FetchConsentResult result, const std::vector<ConsentData>& data) {
            SaveSuccessfulConsents(*consent, result, data);
        });
    // Comes last, so that the API version and the listener are in place before an answer can
    // arrive.
    GDPR::FetchCurrentConsents(false);
}

void GdprManager::ShowTargetedAdsConsentPopup(std::function<void(bool)> closeCallback) {
    // Stored before the popup opens, so a hook that answers at once already finds the new
    // callback.
    onCloseCallback_ = std::move(closeCallback);
    userPrivacyImplementation_.ShowGDPRPopup([this] { AcceptTargetedAds(); },
                                             [this] { RejectTargetedAds(); });
}

void GdprManager::ShowTargetedAdsConsentRevokePopup(std::function<void(bool)> closeCallback) {
    onCloseCallback_ = std::move(closeCallback);
    userPrivacyImplementation_.ShowConsentRevokePopup([this] { AcceptTargetedAds(); },
                                                      [this] { RejectTargetedAds(); });
}

void GdprManager::AcceptTargetedAds() { SetTargetedAdsConsent(true); }

void GdprManager::RejectTargetedAds() { SetTargetedAdsConsent(false); }

void GdprManager::SetTargetedAdsConsent(bool consent) {
    userPrivacyImplementation_.OnSetGDPRConsent(consent);
    (void)consent_->SetUserAnswer(ConsentType::TargetedAds, consent);
    // A copy: the callback may open another popup, which replaces the kept one.
    if (auto callback = onCloseCallback_) callback(consent);
}

void GdprManager::ConsentsResponseListeners(FetchConsentResult result, const std::vector<ConsentData>& data) {
    SaveSuccessfulConsents(*consent_, result, data);
}

}  // namespace Orvex::UserPrivacy
