/*
 * Carries the consent flow from the question to the next state: a feature switch decides whether
 * to ask, a popup collects the answer, and the answer is applied before the popup is closed. Both
 * popups go through OpenPopup and differ in skin and callbacks. The callbacks belong to the
 * caller, which is expected to report the answer back through OnSetGDPRConsent; nothing here
 * connects the two.
 */
#include "app/states/privacy/UserPrivacyImplementation.h"

#include <exception>
#include <string>
#include <utility>

#include "app/states/startup/AdsInitialisationState.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"

namespace Corvalis::States {

UserPrivacyImplementation::UserPrivacyImplementation(Orvex::StatesManager::ZQStatesManager& manager,
                                                     IPrivacyWindows& popups,
                                                     Platform::DiContainer& container)
    : statesManager_(manager), popups_(popups), container_(container) {}

UserPrivacyImplementation::UserPrivacyImplementation(Platform::DiContainer& container)
    : UserPrivacyImplementation(container.Resolve<Orvex::StatesManager::ZQStatesManager>(),
                                container.Resolve<IPrivacyWindows>(), container) {}

bool UserPrivacyImplementation::ShouldAskGDPRConsent() {
    return Configuration::KillSwitchChecker::IsFeatureActive(Configuration::Feature::Gdpr());
}

// The accepting callback goes first and the refusing one second; the revoke popup keeps that order
// with keep before revoke. Swapping them would turn the player's answer round.
void UserPrivacyImplementation::ShowGDPRPopup(std::function<void()> acceptCallback,
                                              std::function<void()> rejectCallback) {
    OpenPopup({GenericPopupSkin::AskPermission, std::move(acceptCallback), std::move(rejectCallback)});
}

void UserPrivacyImplementation::ShowConsentRevokePopup(std::function<void()> keepCallback,
                                                       std::function<void()> revokeCallback) {
    OpenPopup({GenericPopupSkin::Revoke, std::move(keepCallback), std::move(revokeCallback)});
}

// Returns without waiting for the popup to close, so the caller can record the answer and complete
// the flow while the closing is still under way.
void UserPrivacyImplementation::OnSetGDPRConsent(bool consent) {
    Platform::Task<void> applying = ApplyConsentAsync(consent);
    (void)applying;
}

// GdprState calls this from within its own entry when there is nothing to ask, so the transition
// can be requested before that entry has returned.
void UserPrivacyImplementation::OnGDPRFlowCompleted() {
    statesManager_.TransitionTo<AdsInitialisationState>();
}

void UserPrivacyImplementation::OpenPopup(CollectionGenericPopupInfo info) {
    // Opened without waiting: a failure to open ends only this task.
    Platform::Task<void> opening = popups_.EnterGenericPopupWithScrollAsync(
        [info = std::move(info)](IGenericPopupWithScroll& popup) { return popup.SetupAsync(info); });
    (void)opening;
}

Platform::Task<void> UserPrivacyImplementation::ApplyConsentAsync(bool consent) {
    // Looked up at each answer and not held as a member, so this class can be built before a
    // social-services manager is bound.
    if (auto* socialServices = container_.TryResolve<ISocialServicesPrivacy>()) {
        if (ISocialNetworkConsent* socialNetwork = socialServices->FacebookService()) {
            // Only the call to the social network is guarded. A failure of the closing below is
            // not caught and ends up in this method's task.
            try {
                socialNetwork->SetTargetAdsDataCollection(consent);
            } catch (const std::exception& error) {
                // The popup closes all the same: the player has answered.
                Platform::Log::Error(
                    std::string("UserPrivacyImplementation: the consent could not be applied to "
                                "the social network: ") +
                    error.what());
            }
        }
    }
    Platform::Task<void> closing = popups_.ExitTopOfGenericPopupWithScrollLayerAsync();
    co_await closing;
}

}  // namespace Corvalis::States
