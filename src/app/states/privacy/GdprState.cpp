/*
 * Runs one round of the consent question per entry and makes sure that a round takes at most one
 * answer. The entry either opens the popup or completes the flow on the spot; in the first case
 * the flow goes on later, from the popup's callbacks through OnConsentAnswer.
 */
#include "app/states/privacy/GdprState.h"

#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "services/IUserPrivacyImplementation.h"
#include "windows/states/PrivacySeams.h"

namespace Corvalis::States {

GdprState::GdprState(Orvex::StatesManager::ZQStatesManager& manager,
                     Services::IUserPrivacyImplementation& privacy, IGdprConsentRecord& consentRecord)
    : ZQState(manager), privacy_(privacy), consentRecord_(consentRecord) {}

GdprState::GdprState(Platform::DiContainer& container)
    : GdprState(container.Resolve<Orvex::StatesManager::ZQStatesManager>(),
                container.Resolve<Services::IUserPrivacyImplementation>(),
                container.Resolve<IGdprConsentRecord>()) {}

Platform::Task<void> GdprState::OnStateEnter() {
    // The callbacks keep this copy of the number. If a popup from entry 1 answers after entry 2
    // has begun, 1 no longer matches entry_ and the answer is dropped.
    const int entry = ++entry_;
    answered_ = false;
    privacy_.OnEnterGDPRState();
    // The consent record is consulted only when the implementation's gate is open.
    if (privacy_.ShouldAskGDPRConsent() && consentRecord_.NeedsConsent()) {
        // The state lives as long as the game's container, which outlives
        // the popup and its callbacks.
        privacy_.ShowGDPRPopup([this, entry] { OnConsentAnswer(entry, true); },
                               [this, entry] { OnConsentAnswer(entry, false); });
    } else {
        privacy_.OnGDPRFlowCompleted();
    }
    return Platform::Task<void>::CompletedTask();
}

Platform::Task<void> GdprState::OnStateExit() {
    privacy_.OnExitGDPRState();
    return Platform::Task<void>::CompletedTask();
}

void GdprState::TransitionToNextState() { privacy_.OnGDPRFlowCompleted(); }

void GdprState::OnConsentAnswer(int entry, bool consent) {
    if (entry != entry_ || answered_) return;
    // Set before the calls below, so a second callback arriving while they run is already ignored.
    answered_ = true;
    privacy_.OnSetGDPRConsent(consent);
    consentRecord_.RecordConsent(consent);
    privacy_.OnGDPRFlowCompleted();
}

}  // namespace Corvalis::States
