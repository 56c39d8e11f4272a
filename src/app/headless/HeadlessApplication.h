#pragma once

#include <memory>

#include "app/headless/HeadlessStandIns.h"
#include "app/install/GameMatchWindows.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/di/DiContainer.h"
#include "windowscore/GameUIManager.h"

namespace Corvalis::Characters {
class IUserSettings;
}
namespace Corvalis::Match {
class GameManager;
class IPlayerProfileManager;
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
// without the game installer's start-up (corva-match's road, on the manual
// clock and without network; the whole client runs the installer): the
// application's container with the headless stand-ins (HeadlessStandIns:
// the window seams and the application's stand-ins) bound to the seams they
// fill, the game's ad rows as the installer binds them, the
// application-state machine with the main menu's and the match road's states
// as the game installer registers them (GameInstaller::
// RegisterMenuAndMatchStates, MainMenuState the initial one), the game's window manager over the game's
// window registry with the match-flow windows (CreateGameUIManager), the reward-token claim manager over a
// backend connection that is never opened (claims are stored in the saved record and never sent), the
// main-menu flow and the game scene's match flow injected from the container, and the match driver's, the set
// break's and the characters' window seams over the registry, the wallet (empty) and the store.
//
// Needs a booted engine (the records, the content and the collection's
// services in place) and lives inside it: make it after the engine, destroy
// it before the engine goes. The profile manager and the user settings are
// borrowed and outlive it. One at a time; main thread.
class HeadlessApplication final : public HeadlessStandIns {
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

private:
    Install::MainMenuFlowControllerFlow menuFlow;
    Platform::DiContainer container;
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> states;
    Platform::Handle<UI::GameUIManager> uiManager;
    Platform::Handle<Services::RewardTokenClaimManager> claims;
    std::unique_ptr<States::MatchFlowStates> flowStates;
    std::unique_ptr<Services::ISessionCredentials> credentials;
    std::shared_ptr<Orvex::Net::VorlinkComm> comm;
    std::unique_ptr<Services::GameNetworkServicesManager> backend;
    std::unique_ptr<Orvex::StatesManager::ZQStatesContainerManagerSetup> stateSetup;
    std::unique_ptr<Orvex::StatesManager::ZQStatesContainerInstantiator> stateInstantiator;
};

}  // namespace Corvalis::Headless
