/*
 * Brings up the ad provider and the ad managers whose features are on, then leaves for the
 * tutorial or the main menu. An entry that finds the provider ready goes straight on; otherwise it
 * sets the provider up if a feature needs it, waits for a limited time, requests the ad states and
 * registers the impression events. A timeout is logged and the entry continues, whereas a missing
 * manager or state resolver fails the entry before any transition.
 */
#include "app/states/startup/AdsInitialisationState.h"

#include <string>

#include "app/states/menu/MainMenuState.h"
#include "app/states/startup/PromoAdsSeams.h"
#include "core/states/ZQStatesManager.h"
#include "platform/di/DiContainer.h"
#include "platform/log/Log.h"
#include "platform/tasks/Tasks.h"
#include "platform/util/Exceptions.h"
#include "tables/Feature.h"
#include "tables/KillSwitchChecker.h"
#include "windows/states/AppStateSeams.h"

namespace Corvalis::States {

namespace {

using Configuration::Feature;
using Configuration::KillSwitchChecker;

bool ProgressiveAdsOn() { return KillSwitchChecker::IsFeatureActive(Feature::ProgressiveAds()); }
bool InterstitialsOn() { return KillSwitchChecker::IsFeatureActive(Feature::Interstitials()); }
bool CardPacksOn() { return KillSwitchChecker::IsFeatureActive(Feature::Gacha()); }

}  // namespace

AdsInitialisationState::AdsInitialisationState(Orvex::StatesManager::ZQStatesManager& manager,
                                               IAdsServiceLocator& adsServiceLocator,
                                               IExtraCardConditionValidator& extraCardConditionValidator,
                                               IAdImpressionAnalytics& adImpressionAnalytics,
                                               ITutorialStarter& tutorialManager)
    : ZQState(manager),
      adsServiceLocator_(adsServiceLocator),
      extraCardConditionValidator_(extraCardConditionValidator),
      adImpressionAnalytics_(adImpressionAnalytics),
      tutorialManager_(tutorialManager) {}

AdsInitialisationState::AdsInitialisationState(Platform::DiContainer& container)
    : AdsInitialisationState(
          container.Resolve<Orvex::StatesManager::ZQStatesManager>(), container.Resolve<IAdsServiceLocator>(),
          container.Resolve<IExtraCardConditionValidator>(), container.Resolve<IAdImpressionAnalytics>(),
          container.Resolve<ITutorialStarter>()) {}

// Checks the provider once per resumption. The token is looked at only while the provider isn't
// ready, so an initialisation that finishes before the next check ends the wait normally even
// after a cancellation.
Platform::Task<void> AdsInitialisationState::WaitForInitialisationAsync(Platform::CancellationToken token) {
    IAdProvider& provider = adsServiceLocator_.AdProvider();
    while (!provider.IsInitialized()) {
        if (token.IsCancellationRequested()) throw Platform::TaskCanceledException();
        co_await Platform::Tasks::Yield();
    }
}

Platform::Task<void> AdsInitialisationState::OnStateEnter() {
    IAdProvider& provider = adsServiceLocator_.AdProvider();
    // This path also skips the state requests and the event registration below, so a later entry
    // with a ready provider doesn't repeat them.
    if (provider.IsInitialized()) {
        StartTutorialOrMainMenu();
        co_return;
    }

    // Card packs are left out of this condition because their manager is initialised only under
    // the progressive ads. With all three features off the provider isn't set up and
    // RequestAdStates does nothing, but the events are still registered.
    if (ProgressiveAdsOn() || InterstitialsOn() || extraCardConditionValidator_.IsFeatureEnabled()) {
        provider.Setup();
        Platform::CancellationTokenSource stopWaiting;
        Platform::Task<void> waiting = WaitForInitialisationAsync(stopWaiting.Token());
        // TimeoutAfter is given the task but not the token source, so stopping the polling loop is
        // left to the Cancel below. Without that, the loop would keep yielding for as long as the
        // provider stays uninitialised.
        Platform::Task<void> limited =
            Orvex::Core::TaskExtensions::TimeoutAfter(waiting, initialisationTimeout_, std::string());
        bool timedOut = false;
        // Only the timeout is absorbed. Another exception from the wait leaves this method and the
        // state doesn't move on.
        try {
            co_await limited;
        } catch (const Platform::TimeoutException&) {
            timedOut = true;
        }
        if (timedOut) {
            // The wait stops checking; its cancellation is expected.
            stopWaiting.Cancel();
            Platform::Log::Error(LogPrefix() + "The ad-mediation SDK's initialisation timed out after " +
                                 std::to_string(static_cast<int>(initialisationTimeout_.count())) +
                                 " s; going on without it.");
        }
    }

    // Runs after a timeout too, so the managers are initialised even if the provider isn't ready
    // yet. The feature switches are read anew inside.
    Platform::Task<void> requesting = RequestAdStates();
    co_await requesting;

    adImpressionAnalytics_.RegisterEvents();

    StartTutorialOrMainMenu();
}

Platform::Task<void> AdsInitialisationState::RequestAdStates() {
    // Turns a missing manager into an exception that names its type, so the code below can work
    // with references. Thrown within RequestAdStates, it reaches OnStateEnter at its await.
    auto managerOf = [this](AdManagerType type) -> IAdsManager& {
        IAdsManager* manager = adsServiceLocator_.GetAdManagerOrNull(type);
        if (manager == nullptr) {
            throw Platform::InvalidOperationException(LogPrefix() + "no " +
                                                      std::string(AdManagerTypeName(type)) +
                                                      " is registered with the ads service locator.");
        }
        return *manager;
    };
    // An ordinary function that passes on the resolver's task, not a coroutine: a missing resolver
    // throws at the call itself, before there is a task to await.
    auto requestStateOf = [this](AdManagerType type, IAdsManager& manager) -> Platform::Task<void> {
        ICustomAdsStateResolver* resolver = manager.StateResolver();
        if (resolver == nullptr) {
            throw Platform::InvalidOperationException(
                LogPrefix() + "the " + std::string(AdManagerTypeName(type)) + " has no state resolver.");
        }
        return resolver->SendGetCyclicVideoAdsStateRequest();
    };

    if (ProgressiveAdsOn()) {
        IAdsManager& progressive = managerOf(AdManagerType::ProgressiveAds);
        // The manager is initialised before its state is requested, and the request is awaited
        // before the next manager's turn. A failed request therefore keeps the managers after it
        // from being initialised.
        progressive.Initialize();
        Platform::Task<void> request = requestStateOf(AdManagerType::ProgressiveAds, progressive);
        co_await request;
        // Nested on purpose of the condition above: with progressive ads off, this manager stays
        // uninitialised even when card packs are on. Like the interstitial manager, it is
        // initialised without a state request.
        if (CardPacksOn()) managerOf(AdManagerType::GachaAcceleration).Initialize();
    }
    if (InterstitialsOn()) managerOf(AdManagerType::Interstitial).Initialize();
    if (extraCardConditionValidator_.IsFeatureEnabled()) {
        IAdsManager& extraCard = managerOf(AdManagerType::ExtraCard);
        extraCard.Initialize();
        Platform::Task<void> request = requestStateOf(AdManagerType::ExtraCard, extraCard);
        co_await request;
    }
}

// Both ways through the entry end here. When TryStartTutorial returns true, no transition is
// requested from this state.
void AdsInitialisationState::StartTutorialOrMainMenu() {
    if (!tutorialManager_.TryStartTutorial()) TransitionTo<MainMenuState>();
}

}  // namespace Corvalis::States
