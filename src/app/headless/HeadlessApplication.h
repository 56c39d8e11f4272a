#pragma once

#include <memory>

#include "app/headless/HeadlessServices.h"
#include "app/headless/OfflineServices.h"
#include "app/install/GameMatchWindows.h"
#include "app/install/GameWindows.h"
#include "core/persistence/VolatilePersistenceService.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "match/view/CatalogueSounds.h"
#include "monetization/purchases/DefaultInAppPurchasesService.h"
#include "platform/di/DiContainer.h"
#include "windowscore/GameUIManager.h"
#include "windowscore/GameWindowServices.h"

namespace Corvalis::Characters {
class IUserSettings;
}
namespace Corvalis::Match {
class GameManager;
class IPlayerProfileManager;
class UIManagerOverlayExit;
}  // namespace Corvalis::Match
namespace Corvalis::Services {
class GameNetworkServicesManager;
class RewardTokenClaimManager;
}  // namespace Corvalis::Services
namespace Corvalis::States {
class MatchFlowStates;
}
namespace Orvex::Net {
class VorlinkComm;
}
namespace Orvex::StatesManager {
class ZQStatesManager;
}

namespace Corvalis::Headless {

// The application around a bot match as a headless program assembles it,
// without the game installer (corva-match's road, on the manual clock and
// without network; the whole client uses the installer): the application's container
// with every stand-in of this folder bound to the seam it fills, the
// application-state machine with the match-side and main-menu states as the
// game installer registers them (MainMenuState the initial one, every state
// kept after exit), the game's window manager over the game's window
// registry with the match-flow windows (CreateGameUIManager), the
// reward-token claim manager over a backend connection that is never opened
// (claims are stored in the saved record and never sent), the main-menu flow
// and the game scene's match flow injected from the container, and the
// match driver's, the set break's and the characters' window seams over the
// registry, the wallet (empty) and the store.
//
// Needs a booted engine (the records, the content and the collection's
// services in place) and lives inside it: make it after the engine, destroy
// it before the engine goes. The profile manager and the user settings are
// borrowed and outlive it. One at a time; main thread.
class HeadlessApplication {
public:
    // The application version of a headless program: the version the bundled
    // content was made for, so that no upgrade is offered.
    static constexpr const char* ClientVersion = "1.0.0";

    HeadlessApplication(Match::IPlayerProfileManager& profiles, Characters::IUserSettings* userSettings);
    ~HeadlessApplication();
    HeadlessApplication(const HeadlessApplication&) = delete;
    HeadlessApplication& operator=(const HeadlessApplication&) = delete;

    // Loads the game scene (the game manager, injected and initialised, its
    // match scene "Match"), builds the ad stack and starts the ad network's
    // initialisation with the interstitial manager when the interstitials'
    // switch is on (the road has no ads step: the progressive and extra-card
    // videos, whose states come from the backend, stay off), then registers
    // the states and starts the state machine, which enters the main menu
    // over the next frames.
    void Start();

    [[nodiscard]] Platform::DiContainer& Container() noexcept { return container; }
    [[nodiscard]] Orvex::StatesManager::ZQStatesManager& States() const;
    [[nodiscard]] UI::GameUIManager& UIManager() const;
    // Null before Start and once the game scene has gone.
    [[nodiscard]] Match::GameManager* GameManager() const;
    [[nodiscard]] Services::RewardTokenClaimManager& Claims() const;

    // The stand-ins, for the program and its tests to read.
    Install::GameWindows Windows;
    UI::GameWindowServices WindowServices;
    Install::GameSetBreakWindows SetBreakWindows;
    HeadlessTutorialStarter Tutorials;
    // The ad network the game's ad stack plays through: it initialises and
    // serves nothing. Current for the application's lifetime.
    HeadlessAdMediationSdk AdNetwork;
    // No consent record: no personalised ads.
    HeadlessTargetedAdsConsent AdsConsent;
    // The wallet server the ad rewards would be claimed from: never reached.
    OfflineQbxRemoteBackend WalletBackend;
    HeadlessLevelUpManager LevelUps;
    HeadlessRatePrompt RatePrompt;
    HeadlessAccountDeletion AccountDeletion;
    HeadlessPromotionEvents Promotions;
    HeadlessQbxViewContainer QbxViews;
    // The game's purchase service, its payloads kept in memory, over the
    // store bridge of whatever Java VM is installed (none: every purchase is
    // refused with Error).
    Orvex::Persistence::VolatilePersistenceService StoreData;
    Orvex::InAppPurchasing::DefaultInAppPurchasesService Store{StoreData};
    HeadlessWallet Wallet;
    OfflineMatchmakingEntry Matchmaking;
    HeadlessMatchStatisticsTracker Statistics;
    OfflineHttpClient Http;
    // The buttons' click sound, from the sound-event catalogue.
    Match::CatalogueSounds ButtonSounds;

private:
    Install::MainMenuFlowControllerFlow menuFlow;
    Platform::DiContainer container;
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> states;
    Platform::Handle<UI::GameUIManager> uiManager;
    // The tutorial overlay's exit, on the layer of the overlay's entry.
    std::unique_ptr<Match::UIManagerOverlayExit> overlayExit;
    Platform::Handle<Services::RewardTokenClaimManager> claims;
    std::unique_ptr<States::MatchFlowStates> flowStates;
    std::unique_ptr<Services::ISessionCredentials> credentials;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Services::GameNetworkServicesManager> backend;
    std::unique_ptr<Orvex::StatesManager::ZQStatesContainerManagerSetup> stateSetup;
    std::unique_ptr<Orvex::StatesManager::ZQStatesContainerInstantiator> stateInstantiator;
};

}  // namespace Corvalis::Headless
