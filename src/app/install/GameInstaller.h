#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "app/install/FoundationInstaller.h"
#include "platform/di/DiContainer.h"
#include "windowscore/GameUILayers.h"
#include "windowscore/GameUIManager.h"

namespace Corvalis::Install {

// How a row of the game's bindings lives: one instance made when first
// resolved (Single), one made when the container finishes building
// (NonLazy), or a given instance that is also made at the build
// (FromInstanceNonLazy).
enum class BindingLifetime { Single, NonLazy, FromInstanceNonLazy };

// One row of the game's bindings: its number (from 1, in binding order), the
// contract, what it is bound to and how it lives.
struct GameBindingRow {
    int Number = 0;
    std::string_view Contract;
    std::string_view BoundTo;
    BindingLifetime Lifetime = BindingLifetime::Single;
};

// The game's 38 bindings, in binding order.
inline constexpr std::array<GameBindingRow, 38> GameBindingRows = {{
    {1, "QbxMessageReceiver", "QbxMessageReceiver", BindingLifetime::Single},
    {2, "ServerTimestampConverter", "ServerTimestampConverter", BindingLifetime::Single},
    {3, "PlayerProfileManager", "PlayerProfileManager", BindingLifetime::Single},
    {4, "LevelUpManager", "LevelUpManager", BindingLifetime::Single},
    {5, "GameNetworkServicesManager", "GameNetworkServicesManager", BindingLifetime::Single},
    {6, "DefaultAppleSignInService", "DefaultAppleSignInService", BindingLifetime::NonLazy},
    {7, "SocialServicesManager", "SocialServicesManager", BindingLifetime::NonLazy},
    {8, "DefaultWalletUpdateActionsDelegate", "CorvaWalletUpdateActionsDelegate", BindingLifetime::NonLazy},
    {9, "PendingPurchaseQbxUpdateHandler", "PendingPurchaseQbxUpdateHandler", BindingLifetime::NonLazy},
    {10, "ActionDelegate", "CorvaActionDelegate", BindingLifetime::Single},
    {11, "ProductInfoDelegate", "CorvaProductInfoDelegate", BindingLifetime::Single},
    {12, "DataAccessDelegate", "CorvaDataAccessDelegate", BindingLifetime::Single},
    {13, "DeliveryDelegate", "AddressedDeliveryDelegate", BindingLifetime::Single},
    {14, "UpdatableLayoutDelegate", "CorvaLayoutDelegate", BindingLifetime::Single},
    {15, "AnalyticsDelegate", "OstrelAnalyticsDelegate", BindingLifetime::Single},
    {16, "LocalizationDelegate", "LocalizationServiceDelegate", BindingLifetime::Single},
    {17, "EventsDelegate", "CorvaEventsDelegate", BindingLifetime::Single},
    {18, "GdprManager", "GdprManager", BindingLifetime::Single},
    {19, "TimedEventsManager", "TimedEventsManager", BindingLifetime::NonLazy},
    {20, "IUserPrivacyImplementation", "UserPrivacyImplementation", BindingLifetime::NonLazy},
    {21, "IUserAccountDeletionImplementation", "UserAccountDeletionImplementation", BindingLifetime::NonLazy},
    {22, "IAdsAppKeyProvider", "CorvaAdsAppKeyProvider", BindingLifetime::NonLazy},
    {23, "IVideoAdsErrorResolver", "CorvaVideoAdsErrorResolver", BindingLifetime::NonLazy},
    {24, "VideoAdsNetworkManager", "VideoAdsNetworkManager", BindingLifetime::NonLazy},
    {25, "IAdsRewardCalculator", "AdsRewardCalculator", BindingLifetime::NonLazy},
    {26, "IAdConditionValidator", "TornelInterstitialConditionValidator", BindingLifetime::NonLazy},
    {27, "IVideoAdsRewardResolver", "VideoProgressiveAdsRewardResolver", BindingLifetime::NonLazy},
    {28, "IExtraCardRewardResolver", "ExtraCardRewardResolver", BindingLifetime::NonLazy},
    {29, "GachaAccelerationNetworkManager", "GachaAccelerationNetworkManager", BindingLifetime::NonLazy},
    {30, "GachaAccelerationRewardResolver", "TornelGachaAccelerationRewardResolver",
     BindingLifetime::NonLazy},
    {31, "AdsServiceLocator", "AdsServiceLocator", BindingLifetime::NonLazy},
    {32, "ExtraCardConditionValidator", "ExtraCardConditionValidator", BindingLifetime::NonLazy},
    {33, "LevelProgressionHelper", "LevelProgressionHelper", BindingLifetime::NonLazy},
    {34, "IAdsCallbackHandler", "AdsCallbackHandler", BindingLifetime::NonLazy},
    {35, "IConsumableService", "ConsumableService", BindingLifetime::Single},
    {36, "IPrizeRoadDataProvider", "PrizeRoadDataProvider", BindingLifetime::NonLazy},
    {37, "PrizeRoadManager", "PrizeRoadManager", BindingLifetime::NonLazy},
    {38, "IQbxViewContainer", "QbxViewContainer", BindingLifetime::FromInstanceNonLazy},
}};

// How RegisterUIs's warning on the windows it leaves out begins.
inline constexpr const char* UnregisteredWindowsWarning =
    "[GameInstaller] Windows naming no window class are not registered: ";

// The backend connection the container keeps, as the shared object it is.
std::shared_ptr<Orvex::Net::VorlinkComm> SharedConnection(Platform::DiContainer& container);

// Sets `binding` to live as `lifetime` says (a from-instance binding is
// already one instance: only its creation at the build is set).
template <class Builder>
void ApplyLifetime(Builder& binding, BindingLifetime lifetime) {
    if (lifetime != BindingLifetime::FromInstanceNonLazy) binding.AsSingle();
    if (lifetime != BindingLifetime::Single) binding.NonLazy();
}

// What the program hands the game installer: what the game's own
// subsystems will bring once they land. Tools and tests pass the headless
// stand-ins of corva_headless; no library links them.
//
// Called by the installer, in its InstallBindings, on the main thread; the
// hand-off outlives the installer's container.
class IGameInstallerHandOff {
public:
    virtual ~IGameInstallerHandOff() = default;

    // Gives the window registry's entries whose window class is not built
    // yet a stand-in class (UI::Window::StandIn) with its object template
    // (UI::GameWindowTemplates::RegisterTemplate). Called once, before the
    // registry's entries are registered, with the registry's data loaded.
    virtual void StandInWindows() = 0;
    // Binds `row` of the game's bindings, whose subsystem has not landed:
    // the seams it stands for, each with the row's lifetime
    // (ApplyLifetime). Called in row order.
    virtual void BindStandIn(const GameBindingRow& row, Platform::DiContainer& container) = 0;
    // Binds the seams towards windows and services that no row names but the
    // landed states and flows resolve (the game's windows, the rate prompt, the rewards window the wallet
    // views use...). Called once, after rows 1 to 37 and before row 38's view container is built from them.
    virtual void BindSeams(Platform::DiContainer& container) = 0;
    // The sockets the backend connection uses (default: the system's).
    [[nodiscard]] virtual Orvex::Net::VorlinkCommPlatform NetworkPlatform() { return {}; }
};

// The game's root installer (see FoundationInstaller for the foundation's
// twelve steps). Its hooks:
// - RegisterStates: the eighteen application states, in the table's order:
//   FoundationInitializingState (initial) then EnvironmentSelectorState,
//   GameInitialState, AdsInitialisationState, ConnectingState,
//   ReconnectingState, ConfigurationLoadState, PromoSystemLoadState,
//   discarded after exit; GdprState, MainMenuState, InstantGameplayState,
//   MatchmakingState, MatchState, MatchUnloadState, MatchResultState,
//   TierSelectorState, MatchReplayState and TutorialMatchState, kept.
// - RegisterUIs: the window registry's item and collection kinds, the
//   popup skins' kinds and the windows core's templates made known, the
//   hand-off's stand-in windows, then every entry of the registry
//   (UI::Window::RegisterUIs: collection order, priority 0, no groups); the
//   entries naming no window class are left out and named in one warning,
//   UnregisteredWindowsWarning followed by "<entry> (<class name>)" for
//   each, comma-separated, and a full stop.
// - CreateExtensionDeserializer: a new PelloranVorlinkExtension.
// - InstallProjectContextBindings: rows 1 to 37 of GameBindingRows in order,
//   a row whose subsystem has not landed through the hand-off's
//   BindStandIn; then the match analytics tracker as the reward claim's
//   statistics tracker (BindGameMatchStats), the hand-off's other seams, the tutorial manager
//   (InstallGameTutorial) as the tutorial starter, the card-pack service
//   (CorvaGachaService, made at the build, as the card-pack service, match
//   reward parser and slot request), the pack catalogue and reward-card
//   builder behind the reward screens' seams, and the few bindings that
//   join the landed states to the landed services (session credentials,
//   disconnect resolver, match-flow states, matchmaking entry, promotion
//   engine start); the wallet view container over the game's view handlers
//   (in their order) bound as row 38 and queued for injection; then
//   mainContainer is stored (and installed as the tutorial's service
//   container); then GameNetworkServicesManager
//   .SetupCommSettings(), the ad locator's Initialize and the prize road's
//   Initialize, with the kept container as the resolver (each resolve
//   creates the service if it was not made yet), the game's badge manager
//   (InstallGameBadges), the not-responding watchdog (InstallGameAnrSupervisor), and the tutorial starter
//   resolved (the back button asks the manager); last the window manager's back-button handler
//   (UI::BackButtonHandler, on the manager's node, over the states machine) and the widgets' window commands
//   (UI::GameWindowCommands, installed for the process), and the debug menu
//   on the debug console (InstallGameDevTools).
// RegisterStates also names ConnectingState as the state whose end closes
// the reconnect and connection-error popups (GenericPopupUtils::
// SetConnectingState).
//
// One installer per application; main thread.
class GameInstaller final
    : public FoundationInstaller<UI::GameUILayers, UI::GameUIGroups, UI::GameUIManager> {
public:
    // `handOff` outlives the container.
    GameInstaller(Platform::DiContainer& container,
                  std::shared_ptr<Content::ZQContentProjectSettings> contentProjectSettings,
                  IGameInstallerHandOff& handOff);

    // The kept application-wide container's instance of T. Usable once
    // InstallProjectContextBindings has stored the container;
    // InvalidOperationException before, Platform::DiException for an unbound T.
    template <class T>
    static T& ResolveDependency() {
        return MainContainer().Resolve<T>();
    }
    // The states table on `setup` (what RegisterStates does): the eighteen
    // states in order with their initial flag and caching.
    static void RegisterGameStates(Orvex::StatesManager::ZQStatesManagerSetup& setup);
    // Of that table, the main menu's and the match road's states, kept after
    // exit: MainMenuState (the initial one when `mainMenuInitial`),
    // InstantGameplayState, MatchmakingState, MatchState, MatchUnloadState
    // (whose way back is set to the main menu), MatchResultState,
    // TierSelectorState and MatchReplayState. A program without the
    // start-up (corva-match's road) registers these alone.
    static void RegisterMenuAndMatchStates(Orvex::StatesManager::ZQStatesManagerSetup& setup,
                                           bool mainMenuInitial);
    // Null before the container is stored.
    [[nodiscard]] static Platform::DiContainer* TryMainContainer() noexcept { return mainContainer; }
    // Forgets the stored container (its application has ended: a program or
    // test that builds another one); the tutorial's container goes with it.
    static void ResetMainContainer() noexcept;

protected:
    void InstallProjectContextBindings() override;
    void RegisterStates(Orvex::StatesManager::ZQStatesManagerSetup& setup) override;
    void RegisterUIs(UISetup& setup) override;
    [[nodiscard]] std::shared_ptr<const Orvex::Net::IGameSpecificMessageExtensionDeserializer>
    CreateExtensionDeserializer() override;
    [[nodiscard]] std::shared_ptr<Orvex::InAppPurchasing::IInAppPurchasesService>
    CreateInAppPurchasesService() override;
    [[nodiscard]] Orvex::Net::VorlinkCommPlatform NetworkPlatform() override;

private:
    [[nodiscard]] static Platform::DiContainer& MainContainer();
    // Binds `row` itself when its subsystem has landed; false otherwise.
    bool BindLandedRow(const GameBindingRow& row);
    // Rows 22-26, 29, 32 and 34: the game's ends of the ad stack.
    void BindLandedAdsRow(const GameBindingRow& row);

    static Platform::DiContainer* mainContainer;
    IGameInstallerHandOff& handOff_;
};

}  // namespace Corvalis::Install
