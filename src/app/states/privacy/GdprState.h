#pragma once

#include "core/states/ZQState.h"
#include "platform/tasks/Task.h"

namespace Corvalis::Services {
class IUserPrivacyImplementation;
}
namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

class IGdprConsentRecord;

// The privacy-consent state, between the promotion load and the ads
// initialisation. One object serves every entry (the game keeps it).
//
// OnStateEnter tells the privacy implementation the state was entered, then:
// when the implementation (the game's gate) and then the consent record (the
// privacy service's cached consent, as it stands at entry) both say the
// player must be asked, shows the consent popup and ends the enter step there; the answer
// (accept or reject, whichever comes first, once per entry) is applied, then
// recorded, then the flow completes. With nothing to ask the flow completes
// at once. Completing the flow is the implementation's OnGDPRFlowCompleted,
// which moves the application on. OnStateExit tells the implementation the
// state was left.
//
// Main thread only.
class GdprState final : public Orvex::StatesManager::ZQState {
public:
    // The services are borrowed and outlive the state.
    GdprState(Orvex::StatesManager::ZQStatesManager& manager, Services::IUserPrivacyImplementation& privacy,
              IGdprConsentRecord& consentRecord);
    // Made by the container, which has the services above bound.
    explicit GdprState(Platform::DiContainer& container);

    // Ends the consent flow as an answer does: the implementation's
    // OnGDPRFlowCompleted.
    void TransitionToNextState();

protected:
    Platform::Task<void> OnStateEnter() override;
    Platform::Task<void> OnStateExit() override;

private:
    void OnConsentAnswer(int entry, bool consent);

    Services::IUserPrivacyImplementation& privacy_;
    IGdprConsentRecord& consentRecord_;
    // Counts the entries; an answer is taken once, and only for the entry
    // whose popup gave it.
    int entry_ = 0;
    bool answered_ = false;
};

}  // namespace Corvalis::States
