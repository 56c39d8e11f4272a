#pragma once

#include "core/runtime/TaskExtensions.h"
#include "core/states/ZQState.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Platform {
class DiContainer;
}

namespace Corvalis::States {

class IAdImpressionAnalytics;
class IAdsServiceLocator;
class IExtraCardConditionValidator;
class ITutorialStarter;

// After the privacy consent and before the main menu: sets the ad-mediation
// SDK up when an ad feature is on, initialises the ad managers of the
// features that are on and asks for their rewarded-video cycle states, hooks
// the ad-impression analytics, then starts a pending tutorial or moves to
// MainMenuState.
//
// OnStateEnter:
//  1. When the provider already reports the SDK initialised (a later pass
//     through the chain): starts a tutorial or moves to the main menu, and
//     ends there (no requests, no analytics hook).
//  2. When none of progressive ads, interstitials or the extra-card video is
//     on, skips the SDK set-up.
//  3. Otherwise sets the SDK up and waits for it, checking once per frame,
//     for at most InitialisationTimeout of real time; on expiry it logs one
//     error and goes on as if the SDK had initialised.
//  4. RequestAdStates.
//  5. Registers the ad-impression analytics listeners.
//  6. Starts a tutorial, or queues the transition to MainMenuState.
// Any other failure (the set-up, a manager, a request, a missing manager)
// fails the enter task, which stops the state machine. No exit work.
//
// Main thread only.
class AdsInitialisationState final : public Orvex::StatesManager::ZQState {
public:
    // The services are borrowed and outlive the state.
    AdsInitialisationState(Orvex::StatesManager::ZQStatesManager& manager,
                           IAdsServiceLocator& adsServiceLocator,
                           IExtraCardConditionValidator& extraCardConditionValidator,
                           IAdImpressionAnalytics& adImpressionAnalytics, ITutorialStarter& tutorialManager);
    // Made by the container, which has the services above bound.
    explicit AdsInitialisationState(Platform::DiContainer& container);

    // A task that completes once the provider reports the SDK initialised,
    // checking once per frame; it ends as cancelled when `token` is.
    [[nodiscard]] Platform::Task<void> WaitForInitialisationAsync(Platform::CancellationToken token = {});
    // Initialises the managers of the features that are on and requests their
    // cycle states, in this order: the progressive-ads manager and its state
    // request, then (card packs on as well) the card-pack acceleration
    // manager; the interstitial manager; the extra-card manager and its state
    // request. A manager that is missing fails with InvalidOperationException.
    [[nodiscard]] Platform::Task<void> RequestAdStates();

    // The longest wait for the SDK.
    static constexpr Orvex::Core::TimeSpan InitialisationTimeout{10.0};

protected:
    Platform::Task<void> OnStateEnter() override;

private:
    void StartTutorialOrMainMenu();

    IAdsServiceLocator& adsServiceLocator_;
    IExtraCardConditionValidator& extraCardConditionValidator_;
    IAdImpressionAnalytics& adImpressionAnalytics_;
    ITutorialStarter& tutorialManager_;
    Orvex::Core::TimeSpan initialisationTimeout_ = InitialisationTimeout;
};

}  // namespace Corvalis::States
