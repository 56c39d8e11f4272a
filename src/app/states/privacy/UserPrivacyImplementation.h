#pragma once

#include <functional>

#include "platform/tasks/Task.h"
#include "services/IUserPrivacyImplementation.h"
#include "windows/states/PrivacySeams.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

// The game's side of the privacy-consent flow: asks only while the remote
// feature switch Feature.Gdpr is on; opens the scrolling generic popup with
// the ask-permission or revoke skin (directly, not through its layer's
// queue); applies an answer to the social network, then closes the popup;
// and, once the flow is done, moves the application to
// AdsInitialisationState whatever the answer. Entering and leaving the
// consent state need nothing here.
//
// The social-services manager is looked up in the game's container when an
// answer is applied; when none is bound, or it has no social-network service,
// the answer reaches no social network and the popup still closes. A popup
// that fails to open, or to close, fails only its own task. Main thread.
class UserPrivacyImplementation final : public Services::IUserPrivacyImplementation {
public:
    // The state machine, the popups' windows and the container the
    // social-services manager is looked up in; all outlive the
    // implementation.
    UserPrivacyImplementation(Orvex::StatesManager::ZQStatesManager& manager, IPrivacyWindows& popups,
                              Platform::DiContainer& container);
    // Made by the container, which has the state machine and the popups'
    // windows bound.
    explicit UserPrivacyImplementation(Platform::DiContainer& container);

    void OnEnterGDPRState() override {}
    [[nodiscard]] bool ShouldAskGDPRConsent() override;
    void ShowGDPRPopup(std::function<void()> acceptCallback, std::function<void()> rejectCallback) override;
    void ShowConsentRevokePopup(std::function<void()> keepCallback,
                                std::function<void()> revokeCallback) override;
    void OnSetGDPRConsent(bool consent) override;
    void OnGDPRFlowCompleted() override;
    void OnExitGDPRState() override {}

private:
    void OpenPopup(CollectionGenericPopupInfo info);
    Platform::Task<void> ApplyConsentAsync(bool consent);

    Orvex::StatesManager::ZQStatesManager& statesManager_;
    IPrivacyWindows& popups_;
    Platform::DiContainer& container_;
};

}  // namespace Corvalis::States
