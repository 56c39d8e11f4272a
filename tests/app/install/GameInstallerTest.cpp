#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BootstrapFixture.h"
#include "accounts/AppleSignInService.h"
#include "accounts/DefaultAppleSignInService.h"
#include "accounts/SocialServicesManager.h"
#include "accounts/abtest/ABTestService.h"
#include "accounts/abtest/DefaultABTestServiceImplementation.h"
#include "accounts/abtest/GameABTestService.h"
#include "accounts/badges/GameNotificationManager.h"
#include "accounts/privacy/GdprManager.h"
#include "analytics/game/BrelmontOstrelInitializer.h"
#include "analytics/game/OstrelExternalIdUpdateReporter.h"
#include "analytics/matchstats/ServerMatchAnalyticsTracker.h"
#include "analytics/telemetry/FirebaseManager.h"
#include "analytics/telemetry/LastButtonClickedFinder.h"
#include "analytics/telemetry/PerformanceMonitorManager.h"
#include "analytics/watchdog/ANRSupervisorManager.h"
#include "app/headless/HeadlessInstallerHandOff.h"
#include "app/install/GameAccountDeletion.h"
#include "app/install/GameAccounts.h"
#include "app/install/GameAds.h"
#include "app/install/GameAnalytics.h"
#include "app/install/GameEnvironmentSelection.h"
#include "app/install/GameInstaller.h"
#include "app/install/GameMatchWindows.h"
#include "app/install/GamePendingPurchases.h"
#include "app/install/GamePrivacy.h"
#include "app/install/GameTelemetry.h"
#include "app/notifications/CorvaNotificationsManager.h"
#include "app/rate/CorvaRatePopupService.h"
#include "app/states/MatchSideStates.h"
#include "app/states/menu/MainMenuState.h"
#include "app/states/menu/TierSelectorState.h"
#include "app/states/startup/AdsInitialisationState.h"
#include "app/states/startup/ConfigurationLoadState.h"
#include "app/states/startup/ConnectingState.h"
#include "app/states/startup/FoundationInitializingState.h"
#include "app/states/startup/GameAdsServiceLocator.h"
#include "app/views/QbxViewContainer.h"
#include "characters/CharacterServices.h"
#include "commerce/ads/AdsCallbackHandler.h"
#include "commerce/ads/AdsMenuTemplates.h"
#include "commerce/ads/AdsRewardCalculator.h"
#include "commerce/ads/AdsRewardIconComponent.h"
#include "commerce/ads/CorvaAdsAppKeyProvider.h"
#include "commerce/ads/CorvaVideoAdsErrorResolver.h"
#include "commerce/ads/ExtraCardConditionValidator.h"
#include "commerce/ads/ExtraCardRewardResolver.h"
#include "commerce/ads/FreeCoinsButton.h"
#include "commerce/ads/IProgressiveAdsSource.h"
#include "commerce/ads/ProgressiveAdsReminderButton.h"
#include "commerce/ads/TimedEventsManager.h"
#include "commerce/ads/TornelGachaAccelerationRewardResolver.h"
#include "commerce/ads/TornelInterstitialConditionValidator.h"
#include "commerce/ads/VideoProgressiveAdsRewardResolver.h"
#include "commerce/promo/CorvaActionDelegate.h"
#include "commerce/promo/CorvaEventsDelegate.h"
#include "commerce/promo/CorvaProductCatalogue.h"
#include "commerce/promo/CorvaWalletUpdateActionsDelegate.h"
#include "commerce/promo/PrizeRoadUIController.h"
#include "core/config/ConfigurationService.h"
#include "core/environment/ZQAddressedAssets.h"
#include "core/persistence/LocalPersistenceService.h"
#include "core/persistence/UserService.h"
#include "core/states/ZQStatesManager.h"
#include "match/driver/MatchScene.h"
#include "match/results/ConsumableService.h"
#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/GachaAccelerationNetworkManager.h"
#include "monetization/ads/IAdConditionValidator.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "monetization/ads/VideoAdsNetworkManager.h"
#include "net/backend/VorlinkComm.h"
#include "net/transport/TcpChannel.h"
#include "platform/ads/AdMediationSdk.h"
#include "platform/assets/DataAssetRegistry.h"
#include "platform/input/Pointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "promo/engine/PromoDelegates.h"
#include "promo/engine/PromoEventDispatcher.h"
#include "promo/engine/PromoManager.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "rewards/screens/CardPackScreenSeams.h"
#include "services/IUserAccountDeletionImplementation.h"
#include "services/IUserPrivacyImplementation.h"
#include "services/game/GameNetworkServicesManager.h"
#include "simulation/consumables/IConsumableService.h"
#include "support/FakeHudServices.h"
#include "support/FakeTelemetry.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "tables/GameContent.h"
#include "ui/EnumTraits.h"
#include "wallet/remote/IExternalWallet.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"
#include "windows/match/CorvaTierCardQueries.h"
#include "windows/match/MainMenuSeams.h"
#include "windows/match/MatchMakingSeams.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/menus/ShopSeams.h"
#include "windows/menus/ShopServiceAdapters.h"
#include "windows/profile/LevelUpManager.h"
#include "windows/profile/PlayerProfileManager.h"
#include "windows/states/MatchStateSeams.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/GameWindowCommands.h"
#include "windowscore/GenericPopup.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/Window.h"

// The menus' window services and the windows they open.
#include "app/content/ZQContentVersionManager.h"
#include "app/headless/HeadlessWindows.h"
#include "app/install/GameDevTools.h"
#include "app/install/GameMenuServices.h"
#include "app/install/GameTutorial.h"
#include "devtools/menu/DebugMenuConsole.h"
#include "options/DebugMenuProperties.h"
#include "platform/debug/DebugConsole.h"
#include "platform/engine/Resources.h"
#include "simulation/tuning/ParameterSets.h"
#include "simulation/tuning/TuningMatchConstantsSource.h"
#include "support/FakeAppStateSeams.h"
#include "support/FakePrivacySeams.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialStepCollection.h"
#include "tutorial/triggers/TutorialMatchEventsListener.h"
#include "windows/menus/AccountDeletionPopup.h"
#include "windows/menus/AccountWindowTemplates.h"
#include "windows/menus/ConnectionHeartbeat.h"
#include "windows/menus/CorvaSplashArtWindow.h"
#include "windows/menus/EnvironmentSelectorWindow.h"
#include "windows/menus/LoginConflictPopup.h"
#include "windows/menus/MenuWindowTemplates.h"

using namespace Corvalis::Install;
using Platform::DiContainer;
namespace SM = Orvex::StatesManager;

namespace {

// The headless hand-off, recording its calls.
class RecordingHandOff final : public IGameInstallerHandOff {
public:
    void StandInWindows() override {
        ++standInCalls;
        inner.StandInWindows();
    }
    void BindStandIn(const GameBindingRow& row, DiContainer& container) override {
        inner.BindStandIn(row, container);
    }
    void BindSeams(DiContainer& container) override {
        // After rows 1 to 37, before the view container of row 38 that needs them.
        seamsBoundBetweenRows = container.HasBinding<Orvex::PrizeRoad::PrizeRoadManager>() &&
                                !container.HasBinding<Orvex::Qbx::IQbxViewContainer>();
        inner.BindSeams(container);
    }

    Corvalis::Headless::HeadlessInstallerHandOff inner;
    int standInCalls = 0;
    bool seamsBoundBetweenRows = false;
};

class GameInstallerTest : public BootstrapTest::BootstrapContentTest {
protected:
    GameInstallerTest() {
        Orvex::Persistence::LocalPersistenceService::SetBasePath();
        Platform::Assets::DataAssetRegistry::AddDataFile(std::filesystem::path(CORVA_CONTENT_DIR) /
                                                         "DataAssets" / "Windows.json");
        Platform::Assets::DataAssetRegistry::AddDataFile(std::filesystem::path(CORVA_CONTENT_DIR) /
                                                         "DataAssets" / "GenericPopupSkins.json");
        resourcesBefore = Platform::Resources::Names();
        std::sort(resourcesBefore.begin(), resourcesBefore.end());
    }
    void TearDown() override {
        // The resources a test adds (the bundled tutorial sequences, say)
        // are the process's: gone with the test.
        for (const std::string& name : Platform::Resources::Names()) {
            if (!std::binary_search(resourcesBefore.begin(), resourcesBefore.end(), name))
                Platform::Resources::Unregister(name);
        }
        GameInstaller::ResetMainContainer();
        Orvex::User::UserService::SetImplementation(nullptr);
        Corvalis::States::ConfigurationLoadState::SetUseBundledConfiguration(false);
        BootstrapContentTest::TearDown();
    }
    GameInstaller& Install() {
        installer = std::make_unique<GameInstaller>(
            container, std::make_shared<Corvalis::Content::ZQContentProjectSettings>(), handOff);
        installer->InstallAndBuild();
        return *installer;
    }

    RecordingHandOff handOff;
    DiContainer container;
    std::unique_ptr<GameInstaller> installer;
    std::vector<std::string> resourcesBefore;  // sorted
};

TEST_F(GameInstallerTest, RegistersTheEighteenStatesInTheTablesOrderWithTheirCaching) {
    SM::ZQStatesManagerSetup setup;
    GameInstaller::RegisterGameStates(setup);
    std::vector<std::string> registered;
    for (const SM::StateType& type : setup.allRegisteredTypes) {
        const bool keep =
            setup.Registry.at(type).CachingMode == SM::ZQStatesCachingMode::KeepInstanceAfterExit;
        const bool initial = setup.InitialStateType == type;
        registered.push_back(SM::StateTypes::NameOf(type) + (keep ? " keep" : " discard") +
                             (initial ? " initial" : ""));
    }
    EXPECT_EQ(registered, (std::vector<std::string>{
                              "FoundationInitializingState discard initial",
                              "EnvironmentSelectorState discard",
                              "GameInitialState discard",
                              "AdsInitialisationState discard",
                              "ConnectingState discard",
                              "ReconnectingState discard",
                              "ConfigurationLoadState discard",
                              "PromoSystemLoadState discard",
                              "GdprState keep",
                              "MainMenuState keep",
                              "InstantGameplayState keep",
                              "MatchmakingState keep",
                              "MatchState keep",
                              "MatchUnloadState keep",
                              "MatchResultState keep",
                              "TierSelectorState keep",
                              "MatchReplayState keep",
                              "TutorialMatchState keep",
                          }));
}

TEST_F(GameInstallerTest, TheFirstStateEnteredIsTheInitialisingStateAndOnlyKeptStatesAreReused) {
    Install();
    handOff.inner.InstallProcessSeams(container);
    // A consumable bought in a match marks its success on the game's handler.
    EXPECT_EQ(Corvalis::Match::MatchServices::Current().PendingPurchases,
              &container.Resolve<Corvalis::Match::IPendingPurchaseSkipList>());
    auto& states = container.Resolve<SM::ZQStatesManager>();
    std::vector<std::string> entered;
    std::vector<SM::ZQState*> menus;
    std::vector<SM::ZQState*> ads;
    states.AddEnterEventListener(&entered, [&](const SM::StateEventArgs& args, SM::ZQStatesManager&) {
        entered.push_back(SM::StateTypes::NameOf(typeid(*args.State)));
        if (dynamic_cast<Corvalis::States::MainMenuState*>(args.State) != nullptr)
            menus.push_back(args.State);
        if (dynamic_cast<Corvalis::States::AdsInitialisationState*>(args.State) != nullptr)
            ads.push_back(args.State);
    });
    // Leaving and coming back to the main menu meets the same object; every
    // pass through the ads initialisation (which goes on to the main menu)
    // a new one. The transitions queue behind the initial state's entry.
    states.TransitionTo<Corvalis::States::MainMenuState>();
    states.TransitionTo<Corvalis::States::AdsInitialisationState>();
    states.TransitionTo<Corvalis::States::TierSelectorState>();
    states.TransitionTo<Corvalis::States::AdsInitialisationState>();
    // The initialising state installs the content version from the loopback
    // content storage and queues the next state behind those; then the
    // headless windows' templates join the installed content.
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return states.GetActiveState() != nullptr; }, 10));
    Corvalis::Headless::HeadlessInstallerHandOff::InstallWindowTemplates();
    // Stopped at the menu, before the chain's own next states run.
    EXPECT_TRUE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return menus.size() >= 2 && ads.size() >= 2; }, 10));
    EXPECT_EQ(entered, (std::vector<std::string>{"FoundationInitializingState", "MainMenuState",
                                                 "AdsInitialisationState", "TierSelectorState",
                                                 "AdsInitialisationState", "EnvironmentSelectorState",
                                                 "MainMenuState"}));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0], menus[1]);
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_NE(ads[0], ads[1]);
    states.RemoveEnterEventListener(&entered);
    // The tier selector's window reads the tier table, and the main menu's
    // coin and gem counters the wallet's products, which this content does
    // not have (when their entries have run by now); nothing else may fail.
    for (const std::string& failure : log.Texts(Platform::LogLevel::Exception)) {
        EXPECT_TRUE(failure.find("\"TierInfo\" failed to load") != std::string::npos ||
                    failure.find("qbx.products cannot be read now") != std::string::npos)
            << failure;
    }
    ExpectLoggedExceptions();
    // The managers go before the engine, with the window requests they hold.
    Platform::Object::Destroy(container.Resolve<Corvalis::UI::GameUIManager>().GetGameObject());
    Platform::Object::Destroy(states.GetGameObject());
    Frames(1);
}

TEST_F(GameInstallerTest, TheBadgeManagerIsTheGamesWithEveryBadgeAndTheCharactersScreenReadsIt) {
    Install();
    auto* badges = dynamic_cast<Orvex::InGameNotifications::GameNotificationManager*>(
        Orvex::UI::InGameNotificationManager::Instance());
    ASSERT_NE(badges, nullptr);
    for (auto type : Orvex::UI::EnumTraits<Orvex::UI::InGameNotificationType>::Values)
        EXPECT_NE(badges->GetNotification(type), nullptr) << static_cast<int>(type);
    // The start-up initialises it; the characters screen then reads the
    // game's notifications through its seam.
    badges->Initialize();
    ASSERT_NE(Orvex::InGameNotifications::GameNotificationManager::InGameNotificationsDataHandler(), nullptr);
    ASSERT_NE(Corvalis::Characters::IGameNotificationManager::Current(), nullptr);
    EXPECT_TRUE(Corvalis::Characters::IGameNotificationManager::Current()->CustomNotifications().empty());
}

TEST_F(GameInstallerTest, TheDebugMenuIsOnTheDebugConsoleWithOnlyItsOptionsAndConsolePages) {
    Orvex::Corvalis::Debug::ResetTuning();  // options made by an earlier test's install
    Install();
    auto& engine = Platform::Engine::Current();
    auto* holder = engine.FindObjectOfType<Corvalis::DevTools::DebugMenuConsoleHolder>(true);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetGameObject()->Name(), "DebugMenu");
    EXPECT_EQ(&InstallGameDevTools(), holder);

    auto& console = Platform::Debug::DebugConsole::Current();
    EXPECT_EQ(console.OptionsLayout().size(), Corvalis::DevTools::DebugMenuPropertyCount);
    EXPECT_EQ(console.EnabledPages(),
              (std::vector<Platform::Debug::ConsolePage>{Platform::Debug::ConsolePage::Console,
                                                         Platform::Debug::ConsolePage::Options}));
    console.Edit("MaxScore", std::int32_t{13});
    EXPECT_EQ(Orvex::Corvalis::Debug::GeneralParameters::MaxScore().Value(), 13);
    Orvex::Corvalis::Debug::ResetTuning();
}

// The watchdog bridge waits on the game's states machine and configures the
// plug-in (through the program's Java VM) at the configuration load's first exit.
TEST_F(GameInstallerTest, TheWatchdogBridgeIsConfiguredAtTheFirstExitOfTheConfigurationLoad) {
    (void)Corvalis::Configuration::GameContent::InstallConfiguration(CORVA_CONTENT_DIR);
    Install();
    auto* watchdog = GetEngine().FindObjectOfType<Corvalis::Analytics::ANRSupervisorManager>();
    ASSERT_NE(watchdog, nullptr);
    EXPECT_EQ(watchdog->GetGameObject()->Name(), "ANRSupervisorManager");
    // The bridge's Start, with the machine held still (its first state's
    // entry is not this test's).
    auto& states = container.Resolve<SM::ZQStatesManager>();
    states.SetEnabled(false);
    Frames(1);
    states.NotifyExitForState(typeid(Corvalis::States::ConfigurationLoadState));
    states.NotifyExitForState(typeid(Corvalis::States::ConfigurationLoadState));
    EXPECT_TRUE(watchdog->IsConfigured());
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 0u);
    using Watchdog = Corvalis::Analytics::ANRSupervisorManager;
    EXPECT_EQ(handOff.inner.Java.StaticCalls(Watchdog::BindingsClass, "UpdateActivationParameters").size(),
              1u);
    EXPECT_EQ(handOff.inner.Java.StaticCalls(Watchdog::BindingsClass, "Initialize").size(), 1u);
    Orvex::Configuration::ConfigurationService::Setup(nullptr);
}

TEST_F(GameInstallerTest, SingleRowsAreMadeAtTheirFirstResolveAndNonLazyOnesAtTheBuild) {
    Install();
    // Single, not non-lazy: not made by the build.
    EXPECT_FALSE(container.IsInstantiated<Consumables::IConsumableService>());
    auto& consumables = container.Resolve<Consumables::IConsumableService>();
    EXPECT_TRUE(container.IsInstantiated<Consumables::IConsumableService>());
    EXPECT_EQ(&consumables, &container.Resolve<Consumables::IConsumableService>());
    EXPECT_EQ(static_cast<Consumables::IConsumableService*>(
                  &container.Resolve<Corvalis::Match::ConsumableService>()),
              &consumables);
    // The non-lazy privacy implementations were made by the build.
    EXPECT_TRUE(container.IsInstantiated<Corvalis::Services::IUserPrivacyImplementation>());
    EXPECT_TRUE(container.IsInstantiated<Corvalis::Services::IUserAccountDeletionImplementation>());
    // One privacy service behind the session's set-up seam (made with the
    // connection manager, which keeps it) and the start-up's and the ads'
    // faces over it.
    auto& privacy = container.Resolve<Orvex::UserPrivacy::GdprManager>();
    EXPECT_EQ(&container.Resolve<Corvalis::Services::IGdprManager>(),
              static_cast<Corvalis::Services::IGdprManager*>(&privacy));
    EXPECT_NE(dynamic_cast<Corvalis::Install::GameGdprConsentRecord*>(
                  &container.Resolve<Corvalis::States::IGdprConsentRecord>()),
              nullptr);
    EXPECT_NE(dynamic_cast<Corvalis::Install::GameTargetedAdsConsent*>(
                  &container.Resolve<Orvex::ZQAdsImplementation::ITargetedAdsConsent>()),
              nullptr);
    EXPECT_NE(dynamic_cast<Corvalis::Install::GameTrackingPrompt*>(
                  &container.Resolve<Corvalis::States::ITrackingPrompt>()),
              nullptr);
    // The last steps resolved the backend services, the ad locator (given
    // the container once) and the prize road.
    EXPECT_TRUE(container.IsInstantiated<Corvalis::Services::GameNetworkServicesManager>());
    EXPECT_TRUE(container.IsInstantiated<Orvex::PrizeRoad::PrizeRoadManager>());
    EXPECT_TRUE(container.IsInstantiated<Corvalis::Ads::TimedEventsManager>());
    // The reward claim's statistics come from the one match tracker, made at
    // the build so that it hears the first match.
    ASSERT_TRUE(container.IsInstantiated<Corvalis::Services::IMatchStatisticsTracker>());
    EXPECT_EQ(&container.Resolve<Corvalis::Services::IMatchStatisticsTracker>(),
              static_cast<Corvalis::Services::IMatchStatisticsTracker*>(
                  Corvalis::Analytics::ServerMatchAnalyticsTracker::Instance()));
    // Both shared-instance pairs of the wallet.
    EXPECT_EQ(static_cast<Orvex::Qbx::IWallet*>(&container.Resolve<Orvex::Qbx::IExternalWallet>()),
              &container.Resolve<Orvex::Qbx::IWallet>());
    EXPECT_EQ(static_cast<Orvex::Qbx::IQbxServiceBackend*>(
                  &container.Resolve<Orvex::Qbx::IQbxServiceRemoteBackend>()),
              &container.Resolve<Orvex::Qbx::IQbxServiceBackend>());
}

TEST_F(GameInstallerTest, TheGameAdHooksAndTheExtraCardSwitchAreTheGamesMadeAtTheBuild) {
    Install();
    namespace ZA = Orvex::ZQAdsImplementation;
    ASSERT_TRUE(container.IsInstantiated<ZA::IAdsAppKeyProvider>());
    EXPECT_NE(
        dynamic_cast<Corvalis::Ads::CorvaAdsAppKeyProvider*>(&container.Resolve<ZA::IAdsAppKeyProvider>()),
        nullptr);
    ASSERT_TRUE(container.IsInstantiated<ZA::IVideoAdsErrorResolver>());
    EXPECT_NE(dynamic_cast<Corvalis::Ads::CorvaVideoAdsErrorResolver*>(
                  &container.Resolve<ZA::IVideoAdsErrorResolver>()),
              nullptr);
    // The network managers, the rules and the hooks around an ad on screen.
    EXPECT_TRUE(container.IsInstantiated<ZA::VideoAdsNetworkManager>());
    EXPECT_TRUE(container.IsInstantiated<ZA::GachaAccelerationNetworkManager>());
    ASSERT_TRUE(container.IsInstantiated<ZA::IAdConditionValidator>());
    EXPECT_EQ(&container.Resolve<ZA::IAdConditionValidator>(),
              static_cast<ZA::IAdConditionValidator*>(
                  &container.Resolve<Corvalis::Ads::TornelInterstitialConditionValidator>()));
    ASSERT_TRUE(container.IsInstantiated<ZA::IAdsCallbackHandler>());
    EXPECT_NE(dynamic_cast<Corvalis::Ads::AdsCallbackHandler*>(&container.Resolve<ZA::IAdsCallbackHandler>()),
              nullptr);
    // One calculator behind the stack's seam, and the offer screens' icons through it.
    ASSERT_TRUE(container.IsInstantiated<ZA::IAdsRewardCalculator>());
    auto& calculator = container.Resolve<Corvalis::Ads::AdsRewardCalculator>();
    EXPECT_EQ(&container.Resolve<ZA::IAdsRewardCalculator>(),
              static_cast<ZA::IAdsRewardCalculator*>(&calculator));
    EXPECT_NE(dynamic_cast<Corvalis::Ads::CalculatorRewardIcons*>(
                  &container.Resolve<Corvalis::Ads::IAdsRewardIconProvider>()),
              nullptr);
    ASSERT_TRUE(container.IsInstantiated<Corvalis::States::IExtraCardConditionValidator>());
    auto& extraCard = container.Resolve<Corvalis::States::IExtraCardConditionValidator>();
    EXPECT_NE(dynamic_cast<Corvalis::Install::GameExtraCardFeature*>(&extraCard), nullptr);
    // The switch follows the game's rule at each call.
    EXPECT_EQ(extraCard.IsFeatureEnabled(), Corvalis::Ads::ExtraCardConditionValidator::IsFeatureEnabled());
}

TEST_F(GameInstallerTest, TheAdStackIsTheGamesWithItsFourManagersOverTheGamesResolversAndRules) {
    Install();
    namespace ZA = Orvex::ZQAdsImplementation;
    namespace CA = Corvalis::Ads;
    // The three reward resolvers are the game's, made at the build.
    ASSERT_TRUE(container.IsInstantiated<ZA::IVideoAdsRewardResolver>());
    EXPECT_NE(dynamic_cast<CA::VideoProgressiveAdsRewardResolver*>(
                  &container.Resolve<ZA::IVideoAdsRewardResolver>()),
              nullptr);
    ASSERT_TRUE(container.IsInstantiated<ZA::IExtraCardRewardResolver>());
    EXPECT_NE(dynamic_cast<CA::ExtraCardRewardResolver*>(&container.Resolve<ZA::IExtraCardRewardResolver>()),
              nullptr);
    ASSERT_TRUE(container.IsInstantiated<ZA::GachaAccelerationRewardResolver>());
    EXPECT_NE(dynamic_cast<CA::TornelGachaAccelerationRewardResolver*>(
                  &container.Resolve<ZA::GachaAccelerationRewardResolver>()),
              nullptr);
    // One locator behind the start-up's, the preloads' and the match flow's
    // seams, its stack built by the installer with the four managers.
    auto& locator = container.Resolve<Corvalis::States::GameAdsServiceLocator>();
    EXPECT_EQ(&container.Resolve<Corvalis::States::IAdsServiceLocator>(),
              static_cast<Corvalis::States::IAdsServiceLocator*>(&locator));
    EXPECT_EQ(&container.Resolve<Corvalis::States::IAdPreloader>(),
              static_cast<Corvalis::States::IAdPreloader*>(&locator));
    EXPECT_EQ(&container.Resolve<Corvalis::Match::IAdsServiceLocator>(),
              static_cast<Corvalis::Match::IAdsServiceLocator*>(&locator));
    ASSERT_TRUE(locator.Stack().IsInitialized());
    EXPECT_EQ(&container.Resolve<ZA::AdsServiceLocator>(), &locator.Stack());
    for (auto type :
         {Corvalis::States::AdManagerType::ProgressiveAds, Corvalis::States::AdManagerType::GachaAcceleration,
          Corvalis::States::AdManagerType::Interstitial, Corvalis::States::AdManagerType::ExtraCard}) {
        EXPECT_NE(locator.GetAdManagerOrNull(type), nullptr) << Corvalis::States::AdManagerTypeName(type);
    }
    // The interstitial rules the match flow and the shop banner see are the
    // validator row 26 made.
    auto& rules = container.Resolve<CA::TornelInterstitialConditionValidator>();
    ASSERT_NE(locator.GetInterstitialAdsManagerOrNull(), nullptr);
    EXPECT_EQ(locator.GetInterstitialAdsManagerOrNull()->ConditionValidator(),
              static_cast<Corvalis::Match::IInterstitialConditionValidator*>(&rules));
    EXPECT_EQ(container.Resolve<Corvalis::UI::IInterstitialAdsLocator>().GameInterstitialValidatorOrNull(),
              static_cast<Corvalis::UI::IInterstitialBannerValidator*>(&rules));
    // The card-pack screens reach the acceleration and extra-card managers
    // and the game's extra-card rule; the offer screens the progressive one.
    auto& cardPackAds = container.Resolve<Corvalis::UI::ICardPackAdsLocator>();
    EXPECT_NE(cardPackAds.GetGachaAccelerationAdsManagerOrNull(), nullptr);
    EXPECT_NE(cardPackAds.GetExtraCardAdsManagerOrNull(), nullptr);
    EXPECT_NE(dynamic_cast<CA::ExtraCardConditionValidator*>(
                  &container.Resolve<Corvalis::UI::IExtraCardConditionValidator>()),
              nullptr);
    EXPECT_NE(dynamic_cast<CA::LocatedProgressiveAdsSource*>(&container.Resolve<CA::IProgressiveAdsSource>()),
              nullptr);
    // No cycle state asked yet: the progressive offer has no state.
    EXPECT_EQ(container.Resolve<CA::IProgressiveAdsSource>().CurrentProgressionState(), nullptr);
}

TEST_F(GameInstallerTest, TheTelemetryIsTheGamesAndRegisteringAgainReportsEachImpressionOnce) {
    CorvaTest::FakeMobileAnalytics analytics;
    Install();
    // The crash-report and monitoring components on their own node, made at the build.
    ASSERT_TRUE(container.IsInstantiated<Corvalis::Install::GameTelemetry>());
    Platform::GameObject* node = container.Resolve<Corvalis::Install::GameTelemetry>().Node();
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->GetComponent<Corvalis::Telemetry::LastButtonClickedFinder>(), nullptr);
    EXPECT_NE(node->GetComponent<Corvalis::Telemetry::PerformanceMonitorManager>(), nullptr);
    EXPECT_NE(node->GetComponent<Orvex::ZQFirebase::FirebaseManager>(), nullptr);
    EXPECT_NE(Platform::EventSystem::Current(), nullptr);

    // The ads state's hook reports the stack's impressions; a second
    // registration replaces the first, so each impression is logged once.
    auto& hook = container.Resolve<Corvalis::States::IAdImpressionAnalytics>();
    ASSERT_NE(dynamic_cast<Corvalis::Install::GameAdImpressionAnalytics*>(&hook), nullptr);
    hook.RegisterEvents();
    hook.RegisterEvents();
    namespace ZA = Orvex::ZQAdsImplementation;
    auto& stack = container.Resolve<ZA::AdsServiceLocator>();
    Zq::Ads::ImpressionData impression;
    impression.RevenueAmount = 0.5;
    const auto raise = [&](auto* manager) {
        ASSERT_NE(manager, nullptr);
        manager->AdListener().OnImpressionRegisteredCallback().Raise(nullptr, "network", impression);
    };
    raise(stack.GetAdManagerOrNull<ZA::ExtraCardAdsManager>());
    raise(stack.GetAdManagerOrNull<ZA::GachaAccelerationAdsManager>());
    raise(stack.GetAdManagerOrNull<ZA::ProgressiveAdsManager>());
    raise(stack.GetAdManagerOrNull<ZA::InterstitialAdsManager>());
    std::vector<std::string> formats;
    for (const auto& event : analytics.events) {
        EXPECT_EQ(event.Name, "custom_ad_impression");
        formats.push_back(std::get<std::string>(event.Parameters.at(3).Value));
    }
    EXPECT_EQ(formats, (std::vector<std::string>{"rewarded video", "rewarded video", "rewarded video",
                                                 "interstitial"}));
}

TEST_F(GameInstallerTest, TheProgramsAdNetworkIsInstalledWithTheProcessSeams) {
    Install();
    handOff.inner.InstallProcessSeams(container);
    EXPECT_EQ(&Platform::Ads::AdMediation::Current(),
              static_cast<Platform::Ads::IAdMediationSdk*>(&handOff.inner.AdNetwork));
}

TEST_F(GameInstallerTest, TheRatePromptIsTheGamesOneServiceBehindTheMenuAndTheInterstitialRules) {
    Install();
    using Orvex::Corvalis::RatePopup::CorvaRatePopupService;
    EXPECT_TRUE(container.IsInstantiated<CorvaRatePopupService>())
        << "the interstitial rules take it at the build";
    auto& service = container.Resolve<CorvaRatePopupService>();
    EXPECT_EQ(&container.Resolve<Corvalis::States::IRatePrompt>(),
              static_cast<Corvalis::States::IRatePrompt*>(&service));
    EXPECT_EQ(&container.Resolve<Corvalis::Match::IRatePopupService>(),
              static_cast<Corvalis::Match::IRatePopupService*>(&service));
    EXPECT_EQ(CorvaRatePopupService::Instance(), &service);
    EXPECT_FALSE(service.CanShowRatePopup()) << "no match has ended";
}

TEST_F(GameInstallerTest, RowsWithoutTheirSubsystemAreBoundThroughTheProgramsBinder) {
    Orvex::Configuration::ConfigurationService::Setup(nullptr);  // what an earlier test left
    Install();
    const std::vector<int>& rows = handOff.inner.StandInRows();
    // Every row is bound once, in order, by the installer or the binder.
    std::vector<int> landed;
    for (const GameBindingRow& row : GameBindingRows) {
        if (std::find(rows.begin(), rows.end(), row.Number) == rows.end()) landed.push_back(row.Number);
    }
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_EQ(landed, (std::vector<int>{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 17, 18, 19, 20, 21,
                                        22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38}));
    // The pending-purchase handler is one instance behind its three seams,
    // made at the build over the binder's actions delegate.
    ASSERT_TRUE(container.IsInstantiated<Corvalis::Install::GamePendingPurchases>());
    auto& pending = container.Resolve<Corvalis::Install::GamePendingPurchases>();
    EXPECT_EQ(&container.Resolve<Corvalis::States::IPendingPurchaseQbxUpdateHandler>(),
              static_cast<Corvalis::States::IPendingPurchaseQbxUpdateHandler*>(&pending));
    EXPECT_EQ(&container.Resolve<Corvalis::UI::IPendingPurchaseHandler>(),
              static_cast<Corvalis::UI::IPendingPurchaseHandler*>(&pending));
    EXPECT_EQ(&container.Resolve<Corvalis::Match::IPendingPurchaseSkipList>(),
              static_cast<Corvalis::Match::IPendingPurchaseSkipList*>(&pending));
    // The handler's actions delegate is the game's, made at the build as row 8.
    ASSERT_TRUE(container.IsInstantiated<Corvalis::Commerce::CorvaWalletUpdateActionsDelegate>());
    EXPECT_EQ(&pending.Handler().ActionsDelegate(),
              static_cast<Orvex::PendingPurchases::DefaultWalletUpdateActionsDelegate*>(
                  &container.Resolve<Corvalis::Commerce::CorvaWalletUpdateActionsDelegate>()));
    // The accounts: the sign-in service and the social services manager made
    // at the build, one face of the manager behind each of its seams.
    EXPECT_TRUE(container.IsInstantiated<Orvex::AppleSignIn::DefaultAppleSignInService>());
    EXPECT_TRUE(container.IsInstantiated<Orvex::Social::SocialServicesManager>());
    auto& social = container.Resolve<Corvalis::Install::GameSocialServices>();
    EXPECT_EQ(&social.Manager(), &container.Resolve<Orvex::Social::SocialServicesManager>());
    EXPECT_EQ(&container.Resolve<Corvalis::States::ISocialServicesManager>(), &social);
    EXPECT_EQ(&container.Resolve<Corvalis::States::ISocialServicesPrivacy>(), &social);
    EXPECT_EQ(&container.Resolve<Corvalis::UI::ILoginSocialServices>(), &social);
    EXPECT_EQ(Orvex::AppleSignIn::AppleSignInService::Implementation(),
              &container.Resolve<Orvex::AppleSignIn::DefaultAppleSignInService>());
    // The card-pack service is the card-pack singleton, made at the build,
    // one instance behind each of its seams.
    auto* gacha = Orvex::Gacha::CorvaGachaService::CorvaInstance();
    ASSERT_NE(gacha, nullptr);
    EXPECT_EQ(&container.Resolve<Orvex::Gacha::ICorvaGachaService>(), gacha);
    EXPECT_EQ(&container.Resolve<Corvalis::Services::ICardPackRewardParser>(), gacha);
    // The game's notification manager is made at the build and is the live
    // local-notification manager.
    auto* notifications = Orvex::Notifications::CorvaNotificationsManager::Instance();
    ASSERT_NE(notifications, nullptr);
    EXPECT_EQ(&container.Resolve<Orvex::Notifications::CorvaNotificationsManager>(), notifications);
    EXPECT_EQ(ZQNotifications::LocalNotifications::LocalNotificationsManager::Instance(), notifications);
    EXPECT_EQ(&container.Resolve<Corvalis::Match::IPlayerProfileManager>(),
              &container.Resolve<Corvalis::UI::PlayerProfileManager>());
    EXPECT_EQ(&container.Resolve<Corvalis::States::ILevelUpManager>(),
              &container.Resolve<Corvalis::UI::LevelUpManager>());
    EXPECT_NE(
        dynamic_cast<Corvalis::Views::QbxViewContainer*>(&container.Resolve<Orvex::Qbx::IQbxViewContainer>()),
        nullptr);
    EXPECT_TRUE(handOff.seamsBoundBetweenRows);
    // The reward screens' catalogue and card builder are the card packs' own.
    EXPECT_TRUE(container.IsInstantiated<Orvex::Gacha::InstalledGachaPackCatalogue>());
    EXPECT_TRUE(container.IsInstantiated<Orvex::Corvalis::RewardCard::InstalledRewardCardProvider>());
    // The card builder reads the level rewards through the installer's
    // container (its level helper row). This fixture installs no
    // configuration (and none an earlier test of the process left), so past
    // the container the helper's table read refuses on the configuration's
    // side, with its null reference, not with the missing container's error.
    std::string read = "no error";
    try {
        read = std::to_string(Orvex::Corvalis::RewardCard::RewardCardProvider::GetRewardsForLevel(1).size()) +
               " cards";
    } catch (const std::exception& e) {
        read = e.what();
    }
    EXPECT_EQ(read, "Object reference not set to an instance of an object.");
}

TEST_F(GameInstallerTest, ThePromotionHooksAndTheProductCatalogueAreTheGames) {
    Install();
    // The action and events hooks are the game's, each one instance.
    EXPECT_NE(dynamic_cast<Corvalis::Promo::CorvaActionDelegate*>(
                  &container.Resolve<Orvex::PromoSystem::ActionDelegate>()),
              nullptr);
    auto& events = container.Resolve<Corvalis::Promo::CorvaEventsDelegate>();
    EXPECT_EQ(&container.Resolve<Orvex::PromoSystem::EventsDelegate>(),
              static_cast<Orvex::PromoSystem::EventsDelegate*>(&events));
    // One catalogue behind the characters', the set break's and the
    // consumables' seams.
    auto& catalogue = container.Resolve<Corvalis::Commerce::CorvaProductCatalogue>();
    EXPECT_EQ(&container.Resolve<Corvalis::Characters::IProductCatalogue>(),
              static_cast<Corvalis::Characters::IProductCatalogue*>(&catalogue));
    EXPECT_EQ(&container.Resolve<Corvalis::Match::ICorvaProducts>(),
              static_cast<Corvalis::Match::ICorvaProducts*>(&catalogue));
    EXPECT_EQ(&Corvalis::Characters::CharacterServices::GetProducts(),
              static_cast<Corvalis::Characters::IProductCatalogue*>(&catalogue));
    // The menus' entries reach the promotion engine's bus through the hook.
    std::vector<std::string> published;
    auto& bus = Orvex::PromoSystem::PromoEventDispatcher::Instance();
    for (const char* name : {"ON_MAIN_MENU_ENTER_EVENT", "ON_TIER_SELECTOR_ENTER_EVENT"}) {
        bus.AddSubscriber(
            name, [&published](const std::string& event, const std::any&) { published.push_back(event); },
            &published);
    }
    Orvex::PromoSystem::PromoManager::PublishQueuedEvents();
    auto& promotions = container.Resolve<Corvalis::States::IPromotionEvents>();
    promotions.OnMenuStateEnter(Corvalis::Promo::CorvaEventsDelegate::MainMenu);
    promotions.OnMenuStateEnter(Corvalis::Promo::CorvaEventsDelegate::TierSelector);
    bus.RemoveSubscriber(&published);
    Orvex::PromoSystem::PromoEventDispatcher::CleanUp();
    EXPECT_EQ(published,
              (std::vector<std::string>{"ON_MAIN_MENU_ENTER_EVENT", "ON_TIER_SELECTOR_ENTER_EVENT"}));
}

TEST_F(GameInstallerTest, AFailedWalletUpdateReachesTheGamesDelegateWhichShowsTheErrorPopup) {
    Install();
    Corvalis::Headless::HeadlessInstallerHandOff::InstallWindowTemplates();
    auto& manager = container.Resolve<Corvalis::UI::GameUIManager>();
    ASSERT_EQ(manager.GetInstanceFromType<Corvalis::UI::GenericPopup>(), nullptr);
    auto failed = std::make_shared<Orvex::Qbx::TransactionResult>(nullptr, false, nullptr);
    container.Resolve<Corvalis::Install::GamePendingPurchases>().Handler().ProcessQbxUpdate(
        Orvex::Qbx::QbxUpdate(failed, std::nullopt, nullptr, std::nullopt));
    // The base delegate does nothing with a failure; the game's opens the
    // generic error popup.
    EXPECT_TRUE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return manager.GetInstanceFromType<Corvalis::UI::GenericPopup>() != nullptr; },
        60));
}

TEST_F(GameInstallerTest, TheMainMenusTemplateHoldsTheFreeCoinsButtonAndTheProgressiveAdsReminder) {
    Install();
    Platform::GameObject* root = Platform::GameObject::Create("MainMenuTemplate");
    Corvalis::UI::MenuAndResultTemplates::BuildMainMenu(*root);
    Platform::GameObject* freeCoins = root->FindChild(Corvalis::Ads::AdsMenuTemplates::FreeCoinsButtonName);
    ASSERT_NE(freeCoins, nullptr);
    auto* button = freeCoins->GetComponent<Corvalis::Ads::FreeCoinsButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->freeCoinsAvailable.Get(), nullptr);
    ASSERT_NE(button->freeCoinsUnavailable.Get(), nullptr);
    EXPECT_NE(button->freeCoinsAvailable->GetGameObject()->GetComponent<Platform::Button>(), nullptr);
    EXPECT_NE(button->freeCoinsUnavailable->timer.Get(), nullptr);
    Platform::GameObject* reminderNode =
        root->FindChild(Corvalis::Ads::AdsMenuTemplates::ProgressiveAdsReminderName);
    ASSERT_NE(reminderNode, nullptr);
    auto* reminder = reminderNode->GetComponent<Corvalis::Ads::ProgressiveAdsReminderButton>();
    ASSERT_NE(reminder, nullptr);
    EXPECT_NE(reminder->AvailableButton.Get(), nullptr);
    ASSERT_NE(reminder->UnavailableButton.Get(), nullptr);
    EXPECT_NE(reminder->UnavailableButton->timerText.Get(), nullptr);
    Platform::Object::Destroy(root);
}

// The account conflict popup the game's login popups open shows the
// device's account from the installer's summary: the local profile's level
// (no wallet installed here: no coins or gems) beside the cloud account.
TEST_F(GameInstallerTest, TheConflictPopupsDeviceSideIsTheLocalProfileAndTheWallet) {
    using namespace Corvalis;
    Install();
    Headless::HeadlessInstallerHandOff::InstallWindowTemplates();
    container.Resolve<Match::IPlayerProfileManager>().PlayerProfile().Level = 12;
    auto& summary = container.Resolve<UI::IDeviceAccountSummary>();
    EXPECT_NE(dynamic_cast<Install::GameDeviceAccountSummary*>(&summary), nullptr);
    EXPECT_EQ(summary.Level(), 12u);
    EXPECT_EQ(summary.Coins(), 0u);
    EXPECT_EQ(summary.Gems(), 0u);

    auto opening =
        container.Resolve<Services::ILoginPopups>().ReplaceWithLoginConflictPopupAsync({30, 500, 7});
    auto& manager = container.Resolve<UI::GameUIManager>();
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(
        GetEngine(), [&] { return manager.GetInstanceFromType<UI::LoginConflictPopup>() != nullptr; }, 60));
    auto* popup = manager.GetInstanceFromType<UI::LoginConflictPopup>();
    const auto shown = [](const Platform::Handle<UI::ConflictUserDataPanel>& panel) {
        return std::vector<std::string>{panel->LevelText()->GetText(), panel->CoinsText()->GetText(),
                                        panel->GemsText()->GetText()};
    };
    EXPECT_EQ(shown(popup->deviceDataPanel), (std::vector<std::string>{"12", "0", "0"}));
    EXPECT_EQ(shown(popup->cloudDataPanel), (std::vector<std::string>{"30", "500", "7"}));
}

TEST_F(GameInstallerTest, TheMainMenusTemplateHoldsThePrizeRoadWidgetWithItsNodes) {
    Install();
    Platform::GameObject* root = Platform::GameObject::Create("MainMenuTemplate");
    Corvalis::UI::MenuAndResultTemplates::BuildMainMenu(*root);
    Platform::GameObject* node = root->FindChild("PrizeRoad");
    ASSERT_NE(node, nullptr);
    auto* widget = node->GetComponent<Corvalis::Commerce::PrizeRoadUIController>();
    ASSERT_NE(widget, nullptr);
    EXPECT_NE(widget->container.Get(), nullptr);
    EXPECT_NE(widget->progressText.Get(), nullptr);
    EXPECT_NE(widget->slider.Get(), nullptr);
    EXPECT_NE(widget->packParent.Get(), nullptr);
    EXPECT_NE(widget->prizeRoadButton.Get(), nullptr);
    EXPECT_NE(widget->packButton.Get(), nullptr);
    EXPECT_NE(widget->prizeRoadNotificationController.Get(), nullptr);
    EXPECT_FALSE(widget->packGlow->ActiveSelf());
    Platform::Object::Destroy(root);
}

TEST_F(GameInstallerTest, EveryEntryWithAClassOrAStandInIsRegisteredInCollectionOrderAtPriorityZero) {
    using Corvalis::UI::Window;
    Install();
    EXPECT_EQ(handOff.standInCalls, 1);
    const auto* setup = container.Resolve<Corvalis::UI::GameUIManager>().GetSetup();
    ASSERT_NE(setup, nullptr);
    std::vector<Orvex::UI::UIType> expected;
    std::string unregistered;
    for (Window* entry : Window::GetValues<Window>()) {
        if (!entry->Type()) {
            unregistered +=
                (unregistered.empty() ? "" : ", ") + entry->Name() + " (" + entry->templateType + ")";
            continue;
        }
        SCOPED_TRACE(entry->Name());
        expected.push_back(entry->Type());
        const auto registered = setup->GetUIEntry(entry->Type());
        ASSERT_TRUE(registered.has_value());
        EXPECT_EQ(registered->Priority, 0);
        EXPECT_TRUE(registered->Groups.empty());
        EXPECT_EQ(registered->Layer, entry->layer);
        EXPECT_EQ(registered->CachingMode, entry->cachingMode);
        EXPECT_EQ(registered->TemplateGuid, entry->templateGuid);
    }
    EXPECT_EQ(setup->AllRegisteredTypes(), expected);
    // Every entry of the bundled collection names a built window class.
    EXPECT_EQ(unregistered, "");
    for (const std::string& warning : log.Texts(Platform::LogLevel::Warning)) {
        EXPECT_FALSE(warning.starts_with(UnregisteredWindowsWarning)) << warning;
    }
    // The windows core's own classes and the hand-off's stand-ins.
    for (Window* entry : {Window::GenericPopup(), Window::CriticalGenericPopup(), Window::LoadingWindow(),
                          Window::MainMenu(), Window::Login(), Window::Match(), Window::MatchMaking(),
                          Window::Overlay(), Window::RewardsWindow()}) {
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->Type()) << entry->Name();
    }
}

TEST_F(GameInstallerTest, TheWindowServicesAreInstalledOnTheWindowManager) {
    Install();
    auto& manager = container.Resolve<Corvalis::UI::GameUIManager>();
    EXPECT_NE(manager.GetGameObject()->GetComponent<Corvalis::UI::BackButtonHandler>(), nullptr);
    EXPECT_NE(dynamic_cast<Corvalis::UI::GameWindowCommands*>(Corvalis::UI::IGameWindowCommands::Installed()),
              nullptr);
    EXPECT_EQ(Corvalis::UI::GenericPopupUtils::ConnectingState(),
              std::optional<SM::StateType>(typeid(Corvalis::States::ConnectingState)));
}

TEST_F(GameInstallerTest, TheMatchFlowAndDeletionEntriesOpenTheGamesWindowsNotTheHeadlessOnes) {
    using Corvalis::UI::Window;
    Install();
    const std::pair<Window*, const char*> entries[] = {
        {Window::MainMenu(), "Corvalis::UI::MainMenuWindow"},
        {Window::TierSelector(), "Corvalis::UI::TierSelectorWindow"},
        {Window::MatchMaking(), "Corvalis::UI::MatchMakingWindow"},
        {Window::Match(), "Corvalis::UI::MatchWindow"},
        {Window::MatchBackground(), "Corvalis::UI::MatchBackgroundWindow"},
        {Window::TutorialMatch(), "Corvalis::UI::TutorialMatchWindow"},
        {Window::SetBreak(), "Corvalis::UI::SetBreakWindow"},
        {Window::MatchResult(), "Corvalis::UI::MatchResultWindow"},
        {Window::AccountDeletionPopup(), "Corvalis::UI::AccountDeletionPopup"},
    };
    const auto* setup = container.Resolve<Corvalis::UI::GameUIManager>().GetSetup();
    ASSERT_NE(setup, nullptr);
    for (const auto& [entry, className] : entries) {
        ASSERT_NE(entry, nullptr);
        SCOPED_TRACE(entry->Name());
        ASSERT_TRUE(entry->Type());
        EXPECT_EQ(entry->Type().FullName(), className);
        EXPECT_TRUE(setup->GetUIEntry(entry->Type()).has_value());
    }
}

TEST_F(GameInstallerTest, TheMatchFlowWindowsSeamsAreTheGames) {
    namespace UI = Corvalis::UI;
    namespace M = Corvalis::Match;
    Install();
    // The matchmaking window hands over to the match state.
    const auto* next = container.TryResolve<UI::MatchMakingNextState>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Type, SM::StateType(typeid(Corvalis::States::MatchState)));
    // The tier queries behind the instant-play state and the match driver.
    auto* loader = container.TryResolve<Corvalis::States::ITierCardDataLoader>();
    EXPECT_NE(dynamic_cast<UI::CorvaTierCardQueries*>(loader), nullptr);
    EXPECT_NE(dynamic_cast<UI::CorvaTierCardQueries*>(M::MatchServices::Current().TierCards), nullptr);
    // The main menu's flow is the flow controller's.
    EXPECT_NE(dynamic_cast<MainMenuFlowControllerFlow*>(UI::MainMenuServices::Current().Flow), nullptr);
    UI::MainMenuServices::Reset();
    M::MatchServices::Remove({.TierCards = M::MatchServices::Current().TierCards});
}

// The pending-purchase popup starts its wallet transaction and holds the
// heartbeat off through these; unbound, a purchase paid with currency
// waits on its popup for good.
TEST_F(GameInstallerTest, ThePendingPurchasePopupsTransactionAndHeartbeatAreTheGames) {
    Install();
    EXPECT_NE(dynamic_cast<Corvalis::UI::WalletPendingTransactionStarter*>(
                  container.TryResolve<Corvalis::UI::IPendingTransactionStarter>()),
              nullptr);
    EXPECT_NE(dynamic_cast<Corvalis::UI::ConnectionHeartbeatTimeout*>(
                  container.TryResolve<Corvalis::UI::IHeartbeatTimeout>()),
              nullptr);
}

TEST_F(GameInstallerTest, ResolveDependencyReadsTheKeptContainerOnceStored) {
    EXPECT_THROW(GameInstaller::ResolveDependency<Orvex::Net::VorlinkComm>(),
                 Platform::InvalidOperationException);
    Install();
    EXPECT_EQ(&GameInstaller::ResolveDependency<Orvex::Net::VorlinkComm>(),
              &container.Resolve<Orvex::Net::VorlinkComm>());
    EXPECT_EQ(GameInstaller::TryMainContainer(), &container);
}

// The start-up's and the main menu's tutorial starter is the tutorial
// manager with the bundled sequences, and the back button asks it for the running tutorial. Its triggers live
// on its node, once.
TEST_F(GameInstallerTest, TheTutorialStarterIsTheTutorialManagerOverTheBundledSequences) {
    Platform::Resources::AddDataFolder(std::filesystem::path(CORVA_CONTENT_DIR) / "Resources");
    Install();
    Corvalis::Tutorial::TutorialManager* manager = Corvalis::Tutorial::TutorialManager::Instance();
    ASSERT_NE(manager, nullptr);
    auto& starter = container.Resolve<Corvalis::States::ITutorialStarter>();
    EXPECT_EQ(&starter, static_cast<Corvalis::States::ITutorialStarter*>(manager));
    EXPECT_EQ(Corvalis::UI::ITutorialRunningId::Installed(), manager);
    EXPECT_FALSE(log.Contains(Platform::LogLevel::Warning,
                              "[GameInstaller] The content has no tutorial sequences: no tutorial starts."));
    // The bundled sequences, the controls tutorial first, and their match scene.
    ASSERT_FALSE(manager->Tutorials().empty());
    EXPECT_EQ(manager->Tutorials().front()->tutorialId,
              Corvalis::Tutorial::TutorialConstants::TutorialId::Control);
    EXPECT_EQ(manager->TutorialMatchScene(), Corvalis::Match::MatchScene::TutorialSceneName);
    EXPECT_FALSE(manager->IsAnyTutorialPlaying());
    (void)Corvalis::Install::InstallGameTutorial();
    EXPECT_EQ(
        manager->GetGameObject()->GetComponents<Corvalis::Tutorial::TutorialMatchEventsListener>().size(),
        1u);
}

TEST_F(GameInstallerTest, TheMenusWindowServicesAreTheGamesOwnOverTheContainersServices) {
    using namespace Corvalis;
    namespace UI = Corvalis::UI;
    Install();
    EXPECT_NE(dynamic_cast<Install::GameSplashWindow*>(&container.Resolve<States::ISplashWindow>()), nullptr);
    EXPECT_NE(dynamic_cast<Install::GameLoginPopups*>(&container.Resolve<Services::ILoginPopups>()), nullptr);
    // The heartbeat over the game's one connection manager.
    auto* heartbeat = dynamic_cast<UI::ConnectionHeartbeat*>(&container.Resolve<UI::IConnectionHeartbeat>());
    ASSERT_NE(heartbeat, nullptr);
    EXPECT_EQ(&heartbeat->Connection(), static_cast<Services::VorlinkConnectionManager*>(
                                            &container.Resolve<Services::GameNetworkServicesManager>()));
    // The version line reads the content version manager's newest version.
    EXPECT_EQ(container.Resolve<UI::IContentVersionSource>().LatestContentVersion(),
              container.Resolve<Content::ZQContentVersionManager>().LatestContentVersion());
    EXPECT_NE(dynamic_cast<Install::GameSettingsPrivacy*>(&container.Resolve<UI::ISettingsPrivacy>()),
              nullptr);
    EXPECT_NE(dynamic_cast<Install::GameMainMenuMusic*>(&container.Resolve<UI::IMainMenuMusic>()), nullptr);
    EXPECT_NE(dynamic_cast<Install::GameCompanyPages*>(&container.Resolve<UI::ICompanyInfo>()), nullptr);
    // The login window's analytics seams over the set-up node the container made.
    EXPECT_NE(
        dynamic_cast<Install::GameAnalyticsInitializer*>(&container.Resolve<UI::IAnalyticsInitializer>()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<Install::GamePrivacyConsentReporter*>(&container.Resolve<UI::IPrivacyConsentReporter>()),
        nullptr);
    const auto setUp = GetEngine().FindObjectsOfType<Orvex::Ostrel::BrelmontOstrelInitializer>();
    ASSERT_EQ(setUp.size(), 1u);
    EXPECT_NE(setUp[0]->GetComponent<Orvex::Ostrel::OstrelExternalIdUpdateReporter>(), nullptr);
    EXPECT_NE(dynamic_cast<Install::GameAccountDeletion*>(&container.Resolve<States::IAccountDeletion>()),
              nullptr);
    // The account deletion is the privacy service's own.
    EXPECT_EQ(&container.Resolve<Orvex::UserPrivacy::AccountDeletion>(),
              &container.Resolve<Orvex::UserPrivacy::GdprManager>().AccountDeletion());
    // One instance each, as the windows' injections meet them.
    EXPECT_EQ(&container.Resolve<UI::IConnectionHeartbeat>(), heartbeat);
}

// The A/B seam is the real service, installed as the facade's implementation
// while the container lives; its plug-in is registered once.
TEST_F(GameInstallerTest, TheABSeamIsTheRealServiceInstalledBehindTheFacade) {
    Install();
    auto& seam = container.Resolve<Corvalis::Services::IABTestService>();
    ASSERT_NE(dynamic_cast<Orvex::ABTest::GameABTestService*>(&seam), nullptr);
    auto& service = container.Resolve<Orvex::ABTest::DefaultABTestServiceImplementation>();
    EXPECT_EQ(&Orvex::ABTest::ABTestService::Implementation(),
              static_cast<Orvex::ABTest::IABTestService*>(&service));
    seam.RegisterConfigurationABTestPlugin();
    seam.RegisterConfigurationABTestPlugin();
    int registered = 0;
    for (const auto& plugin : Orvex::Configuration::ConfigurationService::Plugins()) {
        registered += plugin == service.Plugin() ? 1 : 0;
    }
    EXPECT_EQ(registered, 1);
    seam.SetUserGroups({{"t1", "B"}});
    EXPECT_EQ(Orvex::ABTest::ABTestService::GetActiveUserGroup("t1"), "B");
}

// The start-up chain's first state outlives the states manager destroyed
// while its enter still waits for the content: when the enter ends, its
// transition is dropped with a warning instead of reaching the manager, and
// the container hands the manager out no more. The monitoring component,
// which found the manager on the first frame, does not look for it again.
TEST_F(GameInstallerTest, AStartUpStateOutlivingItsStatesManagerDropsItsTransition) {
    Install();
    auto& states = container.Resolve<SM::ZQStatesManager>();
    SM::ZQState* first = nullptr;
    states.AddEnterEventListener(&first, [&first](const SM::StateEventArgs& args, SM::ZQStatesManager&) {
        if (first == nullptr) first = args.State;
    });
    CorvaTest::LogCapture log;
    Frames(1);  // the first state's enter starts
    ASSERT_NE(dynamic_cast<Corvalis::States::FoundationInitializingStateBase*>(first), nullptr);
    ASSERT_EQ(states.InternalState(), SM::ZQStatesManager::InternalStates::EnteringState);
    Platform::Object::Destroy(states.GetGameObject());
    Frames(1);
    EXPECT_THROW((void)container.Resolve<SM::ZQStatesManager>(), Platform::DiException);
    const std::string dropped =
        first->LogPrefix() + SM::ZQState::TransitionDroppedWarning + "EnvironmentSelectorState";
    const auto droppedCount = [&] {
        const auto texts = log.Texts(Platform::LogLevel::Warning);
        return std::count(texts.begin(), texts.end(), dropped);
    };
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [&] { return droppedCount() != 0; }))
        << "the first state's enter did not end";
    Frames(3);
    EXPECT_EQ(droppedCount(), 1);
    EXPECT_EQ(log.Texts(Platform::LogLevel::Exception), std::vector<std::string>{});
}

// Where the game's connection would open now.
std::string EndPointOf(const Orvex::Net::VorlinkComm& comm) {
    auto channel = std::dynamic_pointer_cast<Orvex::Net::TcpChannel>(comm.Channel());
    return channel == nullptr ? "<no tcp channel>"
                              : channel->Hostname() + ":" + std::to_string(channel->Port());
}

// The real selector window on the installed game: its accept reaches the
// game's one connection and the next configuration load, each time it opens
// (it is opened and accepted twenty times).
TEST_F(GameInstallerTest, TheEnvironmentSelectorsAcceptRepointsTheConnectionAndPicksTheNextLoadsSource) {
    using namespace Corvalis;
    Install();
    ASSERT_NE(
        dynamic_cast<Install::GameEnvironmentSelection*>(&container.Resolve<UI::IEnvironmentSelection>()),
        nullptr);
    // Without the start-up chain (its states close the windows). The content
    // install the chain has under way replaces the catalogs: the window
    // templates join the content once it is in, as the programs add them
    // after each install.
    Platform::Object::Destroy(container.Resolve<SM::ZQStatesManager>().GetGameObject());
    ASSERT_TRUE(CorvaTest::PumpFramesUntil(GetEngine(), [] {
        return Orvex::AddressedAssets::ZQAddressedAssets::CurrentContentVersion() != 0;
    })) << "the start-up's content was not installed";
    Headless::HeadlessInstallerHandOff::InstallWindowTemplates();
    auto& comm = container.Resolve<Orvex::Net::VorlinkComm>();
    auto& manager = container.Resolve<UI::GameUIManager>();
    // The selected environment (Production) now names another backend.
    Orvex::Core::BuildEnvironmentRouter::Instance()->Settings()->ReadData(
        {{"networkSettings", {{"vorlinkEndpoint", "tls://127.0.0.1:2"}}}});
    const auto accept = [&](int configurationOption) {
        Await(UI::Window::EnvironmentSelector()->EnterAsync(false));
        auto* window = manager.GetInstanceFromType<UI::EnvironmentSelectorWindow>();
        ASSERT_NE(window, nullptr);
        Frames(1);  // the window starts: the current environment is selected
        EXPECT_EQ(window->environmentDropDown->Value(), 3) << "Production, left unchanged";
        EXPECT_EQ(window->PreviousEnvironmentValue(), 3);
        window->configurationDropdown->SetValue(configurationOption);
        const auto before = comm.Channel();
        window->acceptButton->Click();
        ASSERT_TRUE(FramesUntil(
            [&] { return manager.GetInstanceFromType<UI::EnvironmentSelectorWindow>() == nullptr; }, 100))
            << "closed";
        EXPECT_NE(comm.Channel(), before) << "a new channel every accept";
        EXPECT_EQ(EndPointOf(comm), "127.0.0.1:2");
    };
    // A window without caching: each opening loads its template again.
    for (int opening = 0; opening < 20; ++opening) {
        SCOPED_TRACE(opening);
        const int option = opening % 2 == 0 ? 1 : 0;
        accept(option);
        EXPECT_EQ(States::ConfigurationLoadState::UseBundledConfiguration(), option == 1)
            << "the shipped configuration next, or the download again";
    }
    // The managers go before the engine, with the window requests they hold.
    Platform::Object::Destroy(manager.GetGameObject());
    Frames(1);
}

// Only an endpoint that a configured environment names moves the
// connection, and only when it is an address.
TEST_F(GameInstallerTest, TheEnvironmentSelectionRefusesEndPointsNoEnvironmentConfigures) {
    using namespace Corvalis;
    namespace UI = Corvalis::UI;
    Install();
    auto& comm = container.Resolve<Orvex::Net::VorlinkComm>();
    auto* testing = Orvex::Core::BuildEnvironmentRouter::Instance()->SettingsArray()[1];
    testing->ReadData({{"networkSettings", {{"vorlinkEndpoint", "not an address"}}}});
    struct Case {
        const char* endpoint;
        const char* warning;
    };
    for (const Case& c :
         {Case{"tls://127.0.0.1:9", Install::GameEnvironmentSelection::UnconfiguredEndPointWarning},
          Case{"", Install::GameEnvironmentSelection::UnconfiguredEndPointWarning},
          Case{"not an address", Install::GameEnvironmentSelection::InvalidEndPointWarning}}) {
        SCOPED_TRACE(c.endpoint);
        CorvaTest::LogCapture log;
        const auto before = comm.Channel();
        container.Resolve<UI::IEnvironmentSelection>().SetBackendEndPoint(c.endpoint);
        EXPECT_EQ(comm.Channel(), before);
        EXPECT_EQ(log.Texts(Platform::LogLevel::Warning), std::vector<std::string>{c.warning});
    }
    // A configured address is a move.
    const auto before = comm.Channel();
    container.Resolve<UI::IEnvironmentSelection>().SetBackendEndPoint("tls://127.0.0.1:1");
    EXPECT_NE(comm.Channel(), before);
    EXPECT_EQ(EndPointOf(comm), "127.0.0.1:1");
}

// The splash seam and the social-login popups on the game's window manager,
// over the bundled registry with the start-up windows' and the account
// popups' templates.
class GameMenuWindowsTest : public CorvaTest::CoreTest {
protected:
    GameMenuWindowsTest() {
        Platform::Assets::DataAssetRegistry::AddDataFile(std::filesystem::path(CORVA_CONTENT_DIR) /
                                                         "DataAssets" / "Windows.json");
        Corvalis::UI::AccountWindowTemplates::Register();
        Corvalis::UI::MenuWindowTemplates::Register();
        manager = &Corvalis::Headless::CreateGameUIManager(container);
    }
    void Await(const Platform::Task<void>& task) {
        ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 100));
        Platform::Task<void>(task).GetResult();
    }

    DiContainer container;
    Corvalis::UI::GameUIManager* manager = nullptr;
    Corvalis::Install::GameLoginPopups popups;
};

TEST_F(GameMenuWindowsTest, TheSplashSeamOpensTheSplashArtWindow) {
    Corvalis::Install::GameSplashWindow splash;
    Await(splash.ReplaceTopWithSplashAsync());
    EXPECT_NE(manager->GetInstanceFromType<Corvalis::UI::CorvaSplashArtWindow>(), nullptr);
    EXPECT_TRUE(Corvalis::UI::Window::CorvaSplashWindow()->IsOpen());
}

TEST_F(GameMenuWindowsTest, TheConflictOpensTheRealPopupShowingTheCloudAccount) {
    Await(popups.ReplaceWithLoginConflictPopupAsync({7, 0, 12}));
    auto* popup = manager->GetInstanceFromType<Corvalis::UI::LoginConflictPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(Corvalis::UI::Window::LoginConflictPopup()->IsOpen());
    ASSERT_NE(popup->cloudDataPanel.Get(), nullptr);
    EXPECT_EQ(popup->cloudDataPanel->LevelText()->GetText(), "7");
    EXPECT_EQ(popup->cloudDataPanel->CoinsText()->GetText(), "0");
    EXPECT_EQ(popup->cloudDataPanel->GemsText()->GetText(), "12");
    // Closing the popup layer's top closes it.
    popups.ExitTopOfPopupLayer();
    ASSERT_TRUE(FramesUntil([&] { return !Corvalis::UI::Window::LoginConflictPopup()->IsOpen(); }, 100));
}

// The account-deletion flow's openings through the game's privacy windows:
// the real popup from its template replaces the top of the popup layer,
// shows only the opening's panel with its days and runs only the actions
// it was given; its close control closes it.
TEST_F(GameMenuWindowsTest, TheAccountDeletionPopupOpensOnEachPanelWithItsDaysAndActions) {
    using Corvalis::States::AccountDeletionPanel;
    using Corvalis::UI::AccountDeletionPopup;
    CorvaTest::FakeLocalization localization({{"account_deletion_information", "info {0}"},
                                              {"account_deletion_warning", "warn {0}"},
                                              {"account_deletion_confirmation", "done {0}"},
                                              {"account_deletion_cancelled", "cancelled {0}"}});
    Corvalis::UI::GameWindowCommands commands;
    Corvalis::UI::IGameWindowCommands::Install(&commands);
    Corvalis::Install::GamePrivacyWindows privacy;
    struct Case {
        AccountDeletionPanel panel;
        std::int32_t days;
        bool setsDelete;
        bool setsCancel;
        std::string shown;
        std::vector<std::string> pressed;  // after pressing delete, then every visible cancel button
    };
    const Case cases[] = {
        {AccountDeletionPanel::Information, 30, true, true, "info 30", {"delete", "cancel"}},
        {AccountDeletionPanel::Warning, 2, false, true, "warn 2", {"cancel"}},
        {AccountDeletionPanel::Confirmation, 14, false, true, "done 14", {"cancel"}},
        {AccountDeletionPanel::Cancelled, 14, false, false, "cancelled 14", {}},
        {AccountDeletionPanel::Warning, 0, false, false, "warn 0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::vector<std::string> pressed;
        Await(privacy.ReplaceTopWithAccountDeletionPopupAsync(
            [&](Corvalis::States::IAccountDeletionPopup& popup) {
                popup.ActivatePanel(c.panel, c.days);
                if (c.setsDelete) popup.SetOnDeleteCallback([&] { pressed.push_back("delete"); });
                if (c.setsCancel) popup.SetOnCancelDeleteCallback([&] { pressed.push_back("cancel"); });
            }));
        ASSERT_TRUE(FramesUntil(
            [&] { return manager->InternalState() == Corvalis::UI::GameUIManager::State::Idle; }, 100));
        EXPECT_TRUE(Corvalis::UI::Window::AccountDeletionPopup()->IsOpen());
        EXPECT_EQ(manager->GetInstancesOnLayer(Corvalis::UI::GameUILayers::Popup).size(), 1u)
            << "each opening replaces the one before";
        auto* popup = manager->GetInstanceFromType<AccountDeletionPopup>();
        ASSERT_NE(popup, nullptr);
        std::vector<std::string> visible;
        for (const auto& stage : popup->panels) {
            if (stage->panel->ActiveSelf()) visible.push_back(stage->text->GetText());
            EXPECT_EQ(stage->panel->ActiveSelf(), stage->Stage() == c.panel);
        }
        EXPECT_EQ(visible, std::vector<std::string>{c.shown});
        // What a player can press: the delete button and the cancel buttons of the shown panel.
        Platform::ScriptedPointer finger;
        if (popup->deleteAccountButton->IsActiveAndEnabled())
            finger.Tap(*popup->deleteAccountButton->GetGameObject());
        for (const auto& cancel : popup->cancelDeletionButtons)
            if (cancel->IsActiveAndEnabled()) finger.Tap(*cancel->GetGameObject());
        EXPECT_EQ(pressed, c.pressed);
    }
    // The close control leaves the popup.
    auto* popup = manager->GetInstanceFromType<AccountDeletionPopup>();
    ASSERT_NE(popup, nullptr);
    auto* close =
        popup->GetGameObject()->FindChild(Corvalis::UI::AccountWindowTemplates::AccountDeletionCloseButton);
    ASSERT_NE(close, nullptr);
    Platform::ScriptedPointer().Tap(*close);
    EXPECT_TRUE(FramesUntil([&] { return !Corvalis::UI::Window::AccountDeletionPopup()->IsOpen(); }, 100));
    Corvalis::UI::IGameWindowCommands::Install(nullptr);
}

}  // namespace
