#include "app/install/GameInstaller.h"

#include "accounts/DefaultAppleSignInService.h"
#include "accounts/SocialServicesManager.h"
#include "accounts/abtest/DefaultABTestServiceImplementation.h"
#include "accounts/abtest/GameABTestService.h"
#include "accounts/deletion/AccountDeletion.h"
#include "accounts/privacy/GdprManager.h"
#include "app/content/ZQContentVersionManager.h"
#include "app/install/GameAccountDeletion.h"
#include "app/install/GameAccounts.h"
#include "app/install/GameAds.h"
#include "app/install/GameAnalytics.h"
#include "app/install/GameAnrSupervisor.h"
#include "app/install/GameAttribution.h"
#include "app/install/GameBadges.h"
#include "app/install/GameDevTools.h"
#include "app/install/GameEnvironmentSelection.h"
#include "app/install/GameMatchStats.h"
#include "app/install/GameMatchWindows.h"
#include "app/install/GameMenuServices.h"
#include "app/install/GamePendingPurchases.h"
#include "app/install/GamePrivacy.h"
#include "app/install/GameTelemetry.h"
#include "app/install/GameTutorial.h"
#include "app/notifications/CorvaNotificationsManager.h"
#include "app/rate/CorvaRatePopupService.h"
#include "app/states/MatchSideStates.h"
#include "app/states/TutorialMatchState.h"
#include "app/states/menu/MainMenuState.h"
#include "app/states/menu/TierSelectorState.h"
#include "app/states/privacy/GdprState.h"
#include "app/states/privacy/UserAccountDeletionImplementation.h"
#include "app/states/privacy/UserPrivacyImplementation.h"
#include "app/states/startup/AdsInitialisationState.h"
#include "app/states/startup/ConfigurationLoadState.h"
#include "app/states/startup/ConnectingState.h"
#include "app/states/startup/DisconnectResolver.h"
#include "app/states/startup/FoundationInitializingState.h"
#include "app/states/startup/GameAdsServiceLocator.h"
#include "app/states/startup/GameInitialState.h"
#include "app/states/startup/PromoAdsSeams.h"
#include "app/states/startup/PromoSystemLoadState.h"
#include "app/views/QbxMessageReceiver.h"
#include "app/views/QbxViewContainer.h"
#include "app/views/QbxViewHandlers.h"
#include "characters/CharacterServices.h"
#include "characters/PresentationServices.h"
#include "commerce/ads/AdsMenuTemplates.h"
#include "commerce/ads/AdsRewardIconComponent.h"
#include "commerce/ads/RewardsWindowTemplate.h"
#include "commerce/ads/TimedEventsManager.h"
#include "commerce/promo/CorvaActionDelegate.h"
#include "commerce/promo/CorvaDataAccessDelegate.h"
#include "commerce/promo/CorvaEventsDelegate.h"
#include "commerce/promo/CorvaPremiumPackOffer.h"
#include "commerce/promo/CorvaProductCatalogue.h"
#include "commerce/promo/CorvaProductInfoDelegate.h"
#include "commerce/promo/CorvaShopEntry.h"
#include "commerce/promo/CorvaShopManager.h"
#include "commerce/promo/CorvaShopTemplates.h"
#include "commerce/promo/CorvaWalletUpdateActionsDelegate.h"
#include "commerce/promo/PrizeRoadDataProvider.h"
#include "commerce/promo/PrizeRoadUIController.h"
#include "commerce/promo/PromoGameSeams.h"
#include "core/environment/BuildEnvironmentRouter.h"
#include "core/persistence/IPersistenceService.h"
#include "core/persistence/PersistenceService.h"
#include "core/states/ZQStatesManager.h"
#include "devtools/replay/ReplayWindowTemplates.h"
#include "match/results/ConsumableService.h"
#include "match/results/RewardsSeams.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/purchases/DefaultInAppPurchasesService.h"
#include "net/game/PelloranVorlinkExtension.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "platform/util/Exceptions.h"
#include "promo/engine/startup/IPromoEngineStartup.h"
#include "rewards/cardpacks/CorvaGachaService.h"
#include "rewards/gacha/GachaPack.h"
#include "rewards/prizeroad/PrizeRoadManager.h"
#include "rewards/rewardcards/LevelProgressionHelper.h"
#include "rewards/rewardcards/RewardCardProvider.h"
#include "rewards/screens/CardPackScreenTemplates.h"
#include "services/IQbxViewContainer.h"
#include "services/IUserAccountDeletionImplementation.h"
#include "services/IUserPrivacyImplementation.h"
#include "services/SaveData.h"
#include "services/game/GameNetworkServicesManager.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialServiceContainer.h"
#include "wallet/IQbxService.h"
#include "wallet/IQbxServiceBackend.h"
#include "wallet/remote/IQbxServiceRemoteBackend.h"
#include "windows/match/MatchWindowTemplates.h"
#include "windows/match/MenuAndResultTemplates.h"
#include "windows/match/TierSelectorTemplates.h"
#include "windows/menus/AccountWindowTemplates.h"
#include "windows/menus/ConnectionHeartbeat.h"
#include "windows/menus/MenuWindowTemplates.h"
#include "windows/menus/MenusShopTemplates.h"
#include "windows/menus/SettingsPopupSeams.h"
#include "windows/menus/ShopServiceAdapters.h"
#include "windows/profile/CharactersWindowTemplates.h"
#include "windows/profile/LevelUpManager.h"
#include "windows/profile/PlayerProfileManager.h"
#include "windows/profile/ProfileWindowTemplates.h"
#include "windows/states/AppStateSeams.h"
#include "windows/states/ConnectSeams.h"
#include "windows/states/MatchStateSeams.h"
#include "windowscore/BackButtonHandler.h"
#include "windowscore/GameWindowCommands.h"
#include "windowscore/GameWindowTemplates.h"
#include "windowscore/GenericPopupSkin.h"
#include "windowscore/GenericPopupUtils.h"
#include "windowscore/Window.h"

namespace Corvalis::Install {

std::shared_ptr<Orvex::Net::VorlinkComm> SharedConnection(Platform::DiContainer& container) {
    Orvex::Net::VorlinkComm& comm = container.Resolve<Orvex::Net::VorlinkComm>();
    return std::static_pointer_cast<Orvex::Net::VorlinkComm>(comm.weak_from_this().lock());
}

namespace {

using Orvex::StatesManager::ZQStatesCachingMode;
using Platform::DiContainer;

constexpr ZQStatesCachingMode Discard = ZQStatesCachingMode::DiscardInstanceAfterExit;
constexpr ZQStatesCachingMode Keep = ZQStatesCachingMode::KeepInstanceAfterExit;

// The widgets' window commands hold nothing: one for the process.
UI::GameWindowCommands& WindowCommands() {
    static UI::GameWindowCommands commands;
    return commands;
}

// The shop's and the purchase-complete popup's entry points hold nothing:
// one for the process.
Orvex::Corvalis::Shop::CorvaShopEntry& ShopEntry() {
    static Orvex::Corvalis::Shop::CorvaShopEntry entry;
    return entry;
}

// The shop's menu-state report through the main container's promotion
// events delegate, looked up at each report (none: no report).
class ShopMenuStates final : public Orvex::Corvalis::Shop::IShopMenuStateEvents {
public:
    void SendMenuStateEnterEvent(const std::string& menuState) override {
        DiContainer* container = GameInstaller::TryMainContainer();
        States::IPromotionEvents* events =
            container != nullptr ? container->TryResolve<States::IPromotionEvents>() : nullptr;
        if (events != nullptr) events->OnMenuStateEnter(menuState);
    }
};

ShopMenuStates& MenuStates() {
    static ShopMenuStates menuStates;
    return menuStates;
}

// The menus' entries reported to the promotion engine through the game's
// events hook (row 17).
class GamePromotionEvents final : public States::IPromotionEvents {
public:
    explicit GamePromotionEvents(Promo::CorvaEventsDelegate& events) : events_(events) {}
    void OnMenuStateEnter(const std::string& menuName) override { events_.OnMenuStateEnter(menuName); }

private:
    // The container keeps the hook as long as this face.
    Promo::CorvaEventsDelegate& events_;
};

// The main menu's prize-road widget, free-coins button and progressive-ads
// reminder.
void PrizeRoadWidget(Platform::GameObject& root) {
    static_cast<void>(Commerce::PrizeRoadUIController::Build(root));
    Ads::AdsMenuTemplates::BuildMainMenuPart(root);
}

// The premium-pack popup and the menu audio hold nothing: one for the process.
Promo::CorvaPremiumPackOffer& PremiumPacks() {
    static Promo::CorvaPremiumPackOffer offer;
    return offer;
}
GameMainMenuMusic& MenuAudio() {
    static GameMainMenuMusic audio;
    return audio;
}
// The product catalogue is stateless: one for the process.
Commerce::CorvaProductCatalogue& ProductCatalogue() {
    static Commerce::CorvaProductCatalogue catalogue;
    return catalogue;
}

// The connecting state's slot request, through the card-pack service.
class GachaSlotRequests final : public States::ICardPackSlotRequests {
public:
    explicit GachaSlotRequests(Orvex::Gacha::GachaService& service) : service_(service) {}
    Platform::Task<void> SendGetSlotsRequest() override {
        Platform::Task<std::shared_ptr<const vorlink::user_proto::Gacha>> reply =
            service_.SendGetSlotsRequest();
        co_await reply;
    }

private:
    // The card-pack singleton lives as long as the application.
    Orvex::Gacha::GachaService& service_;
};

// The start-up's splash and login popups, the menus' window services and the
// environment selector's accept, unless the program bound its own.
void BindMenuServices(DiContainer& c) {
    c.BindIfNotBound<States::ISplashWindow>().To<GameSplashWindow>().AsSingle();
    c.BindIfNotBound<Services::ILoginPopups>().To<GameLoginPopups>().AsSingle();
    c.BindIfNotBound<UI::IConnectionHeartbeat>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<UI::ConnectionHeartbeat>(
                d.Resolve<Services::GameNetworkServicesManager>());
        })
        .AsSingle();
    BindAccountDeletionAndCompanyPages(c);
    c.BindIfNotBound<UI::IMainMenuMusic>().To<GameMainMenuMusic>().AsSingle();
    c.BindIfNotBound<States::ITrackingPrompt>().To<GameTrackingPrompt>().AsSingle();
    c.BindIfNotBound<UI::IContentVersionSource>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<GameContentVersion>(d.Resolve<Content::ZQContentVersionManager>());
        })
        .AsSingle();
    c.BindIfNotBound<UI::ISettingsPrivacy>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<GameSettingsPrivacy>(d.Resolve<Orvex::UserPrivacy::GdprManager>(),
                                                         d.TryResolve<Orvex::UserPrivacy::AccountDeletion>());
        })
        .AsSingle();
    c.BindIfNotBound<UI::IDeviceAccountSummary>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<GameDeviceAccountSummary>(d.Resolve<Match::IPlayerProfileManager>());
        })
        .AsSingle();
    c.BindIfNotBound<UI::IEnvironmentSelection>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<GameEnvironmentSelection>(d.Resolve<Orvex::Net::VorlinkComm>());
        })
        .AsSingle();
    // The store-review prompt the main menu shows and the interstitial rules
    // ask: one component on a node of its own for the run (the engine owns it).
    using RateService = Orvex::Corvalis::RatePopup::CorvaRatePopupService;
    c.BindIfNotBound<States::IRatePrompt, Match::IRatePopupService, RateService>()
        .FromMethod([](DiContainer& d) {
            Platform::GameObject* node = Platform::GameObject::Create("CorvaRatePopupService");
            Platform::Object::DontDestroyOnLoad(node);
            auto* service = node->AddComponent<RateService>();
            service->Construct(&d.Resolve<Match::IPlayerProfileManager>());
            return std::shared_ptr<RateService>(std::shared_ptr<void>(), service);
        })
        .AsSingle();
}

}  // namespace

DiContainer* GameInstaller::mainContainer = nullptr;

GameInstaller::GameInstaller(DiContainer& container,
                             std::shared_ptr<Content::ZQContentProjectSettings> contentProjectSettings,
                             IGameInstallerHandOff& handOff)
    : FoundationInstaller(container, std::move(contentProjectSettings)), handOff_(handOff) {}

void GameInstaller::ResetMainContainer() noexcept {
    if (Tutorial::TutorialServiceContainer::Installed() == mainContainer)
        Tutorial::TutorialServiceContainer::Install(nullptr);
    mainContainer = nullptr;
}

DiContainer& GameInstaller::MainContainer() {
    if (mainContainer == nullptr) {
        throw Platform::InvalidOperationException("The game installer has not stored its container yet.");
    }
    return *mainContainer;
}

void GameInstaller::RegisterStates(Orvex::StatesManager::ZQStatesManagerSetup& setup) {
    RegisterGameStates(setup);
}

void GameInstaller::RegisterMenuAndMatchStates(Orvex::StatesManager::ZQStatesManagerSetup& setup,
                                               bool mainMenuInitial) {
    using namespace States;
    setup.RegisterState<MainMenuState>(mainMenuInitial, Keep);
    setup.RegisterState<InstantGameplayState>(false, Keep);
    setup.RegisterState<MatchmakingState>(false, Keep);
    setup.RegisterState<MatchState>(false, Keep);
    setup.RegisterState<MatchUnloadState>(false, Keep);
    setup.RegisterState<MatchResultState>(false, Keep);
    setup.RegisterState<TierSelectorState>(false, Keep);
    setup.RegisterState<MatchReplayState>(false, Keep);
    // The unload state's way back.
    MatchUnloadState::SetMainMenuState<MainMenuState>();
}

void GameInstaller::RegisterGameStates(Orvex::StatesManager::ZQStatesManagerSetup& setup) {
    using namespace States;
    using Connecting = ConnectingState;
    using Initial = GameInitialState<Connecting>;
    using Selector = EnvironmentSelectorState<Initial>;
    setup.RegisterState<FoundationInitializingState<Selector>>(true, Discard);
    setup.RegisterState<Selector>(false, Discard);
    setup.RegisterState<Initial>(false, Discard);
    setup.RegisterState<AdsInitialisationState>(false, Discard);
    setup.RegisterState<Connecting>(false, Discard);
    setup.RegisterState<ReconnectingState>(false, Discard);
    setup.RegisterState<ConfigurationLoadState>(false, Discard);
    setup.RegisterState<PromoSystemLoadState>(false, Discard);
    setup.RegisterState<GdprState>(false, Keep);
    RegisterMenuAndMatchStates(setup, false);
    setup.RegisterState<TutorialMatchState>(false, Keep);
    // The state whose end closes the reconnect and connection-error popups.
    UI::GenericPopupUtils::SetConnectingState(Orvex::StatesManager::StateType(typeid(Connecting)));
}

void GameInstaller::RegisterUIs(UISetup& setup) {
    UI::Window::RegisterTypes();
    UI::GenericPopupSkin::RegisterTypes();
    UI::GameWindowTemplates::Register();
    UI::CardPackScreenTemplates::Register();
    UI::ProfileWindowTemplates::Register();
    UI::CharactersWindowTemplates::Register();
    UI::AccountWindowTemplates::Register();
    UI::MenuWindowTemplates::Register();
    UI::MatchWindowTemplates::Register();
    UI::MenuAndResultTemplates::Register();
    UI::TierSelectorTemplates::Register();
    DevTools::ReplayWindowTemplates::Register();
    UI::MenusShopTemplates::Register();
    Orvex::Corvalis::Shop::CorvaShopTemplates::Register();
    Ads::RewardsWindowTemplate::Register();
    UI::MenuAndResultTemplates::SetMainMenuPart(&PrizeRoadWidget);
    handOff_.StandInWindows();
    const std::vector<std::string> skipped = UI::Window::RegisterUIs(setup);
    if (skipped.empty()) return;
    std::string names;
    for (const std::string& name : skipped) names += (names.empty() ? "" : ", ") + name;
    Platform::Log::Warning(std::string(UnregisteredWindowsWarning) + names + ".");
}

std::shared_ptr<const Orvex::Net::IGameSpecificMessageExtensionDeserializer>
GameInstaller::CreateExtensionDeserializer() {
    return std::make_shared<PelloranVorlinkExtension>();
}

// Over the native store module of the Java VM installed when it is made (a
// headless program installs its own before the installer runs).
std::shared_ptr<Orvex::InAppPurchasing::IInAppPurchasesService> GameInstaller::CreateInAppPurchasesService() {
    return std::make_shared<Orvex::InAppPurchasing::DefaultInAppPurchasesService>(
        Container().Resolve<Orvex::Persistence::IPersistenceService>());
}

Orvex::Net::VorlinkCommPlatform GameInstaller::NetworkPlatform() { return handOff_.NetworkPlatform(); }

bool GameInstaller::BindLandedRow(const GameBindingRow& row) {
    DiContainer& c = Container();
    switch (row.Number) {
        case 1: {
            auto binding = c.Bind<Views::QbxMessageReceiver>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 2: {
            auto binding = c.Bind<Services::ServerTimestampConverter>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 3: {
            auto binding = c.Bind<Match::IPlayerProfileManager, UI::PlayerProfileManager>().FromMethod(
                [](DiContainer& d) {
                    auto& network = d.Resolve<Services::GameNetworkServicesManager>();
                    return std::make_shared<UI::PlayerProfileManager>(
                        UI::PlayerProfileServices{SharedConnection(d), &network.GetVorlinkProtocolManager(),
                                                  d.TryResolve<States::ISocialServicesManager>()});
                });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 4: {
            auto binding =
                c.Bind<States::ILevelUpManager, UI::LevelUpManager>().FromMethod([](DiContainer& d) {
                    auto& network = d.Resolve<Services::GameNetworkServicesManager>();
                    return std::make_shared<UI::LevelUpManager>(SharedConnection(d),
                                                                &network.GetVorlinkProtocolManager());
                });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 5: {
            // The session's credentials follow the stored user record; the
            // social services manager keeps what a session issues.
            c.BindIfNotBound<Services::ISessionCredentials>().To<GameSessionCredentials>().AsSingle();
            auto binding = c.Bind<Services::GameNetworkServicesManager>().FromMethod([](DiContainer& d) {
                Services::GameNetworkServices services;
                services.Credentials = &d.Resolve<Services::ISessionCredentials>();
                services.ABTests = d.TryResolve<Services::IABTestService>();
                services.Gdpr = d.TryResolve<Services::IGdprManager>();
                services.Requests.CardPacks = d.TryResolve<Services::ICardPackRewardParser>();
                services.Requests.PrizeRoad = d.TryResolve<Orvex::PrizeRoad::PrizeRoadManager>();
                return std::make_shared<Services::GameNetworkServicesManager>(
                    SharedConnection(d), &d.Resolve<Orvex::Qbx::IQbxServiceBackend>(), services);
            });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 6: {
            // The phone maker's sign-in over the device's store; its face
            // installs it as the accounts' sign-in implementation.
            auto service =
                c.Bind<Orvex::AppleSignIn::DefaultAppleSignInService>().FromMethod([](DiContainer&) {
                    return std::make_shared<Orvex::AppleSignIn::DefaultAppleSignInService>(
                        Orvex::Persistence::PersistenceService::Implementation());
                });
            ApplyLifetime(service, row.Lifetime);
            auto face = c.Bind<States::IAppleSignInService, GameAppleSignIn>().FromMethod([](DiContainer& d) {
                return std::make_shared<GameAppleSignIn>(
                    d.Resolve<Orvex::AppleSignIn::DefaultAppleSignInService>());
            });
            ApplyLifetime(face, row.Lifetime);
            return true;
        }
        case 7: {
            // The one accounts service, made with the backend connection, and
            // its faces towards the start-up, the privacy implementations and
            // the account windows.
            auto manager = c.Bind<Orvex::Social::SocialServicesManager>().FromMethod([](DiContainer& d) {
                return std::make_shared<Orvex::Social::SocialServicesManager>(SharedConnection(d));
            });
            ApplyLifetime(manager, row.Lifetime);
            auto faces = c.Bind<States::ISocialServicesManager, States::ISocialServicesPrivacy,
                                UI::ILoginSocialServices, GameSocialServices>()
                             .FromMethod([](DiContainer& d) {
                                 return std::make_shared<GameSocialServices>(
                                     d.Resolve<Orvex::Social::SocialServicesManager>());
                             });
            ApplyLifetime(faces, row.Lifetime);
            c.Bind<States::ISocialUserDataManager>().To<GameLoginTokens>().AsSingle();
            return true;
        }
        case 8: {
            // The game's reaction to pending purchases: packs opened or the
            // purchase-complete screen, through the shop's entry points.
            auto binding =
                c.Bind<Orvex::PendingPurchases::DefaultWalletUpdateActionsDelegate,
                       Commerce::CorvaWalletUpdateActionsDelegate>()
                    .FromMethod([](DiContainer&) {
                        return std::make_shared<Commerce::CorvaWalletUpdateActionsDelegate>(
                            Commerce::CorvaWalletUpdateActionsDelegate::Dependencies{&ShopEntry(), {}, {}});
                    });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 9: {
            // The pending-purchase handler over row 8's actions delegate
            // (the container keeps both; the handler goes first).
            auto binding =
                c.Bind<States::IPendingPurchaseQbxUpdateHandler, UI::IPendingPurchaseHandler,
                       Match::IPendingPurchaseSkipList, GamePendingPurchases>()
                    .FromMethod([](DiContainer& d) {
                        auto& actions =
                            d.Resolve<Orvex::PendingPurchases::DefaultWalletUpdateActionsDelegate>();
                        return std::make_shared<GamePendingPurchases>(
                            std::shared_ptr<Orvex::PendingPurchases::DefaultWalletUpdateActionsDelegate>(
                                std::shared_ptr<void>(), &actions));
                    });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 10: {
            // The attribution manager where the program binds one (none: no
            // report), and the ad stack of row 31.
            auto binding = c.Bind<Orvex::PromoSystem::ActionDelegate>().FromMethod([](DiContainer& d) {
                Promo::CorvaActionServices services;
                services.Attribution = d.TryResolve<Promo::IPurchaseAttribution>();
                services.Shop = &ShopEntry();
                services.PremiumPacks = &PremiumPacks();
                services.MenuAudio = &MenuAudio();
                services.AdsLocator = d.TryResolve<Orvex::ZQAdsImplementation::AdsServiceLocator>();
                return std::make_shared<Promo::CorvaActionDelegate>(
                    d.Resolve<Orvex::Qbx::IQbxService>(),
                    d.Resolve<Orvex::InAppPurchasing::IInAppPurchasesService>(), services);
            });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 11: {
            auto binding =
                c.Bind<Orvex::PromoSystem::ProductInfoDelegate>().To<Promo::CorvaProductInfoDelegate>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 12: {
            auto binding = c.Bind<Orvex::PromoSystem::DataAccessDelegate>().FromMethod([](DiContainer& d) {
                return std::make_shared<Promo::CorvaDataAccessDelegate>(
                    d.Resolve<Match::IPlayerProfileManager>());
            });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 17: {
            auto binding =
                c.Bind<Orvex::PromoSystem::EventsDelegate, Promo::CorvaEventsDelegate>().FromMethod(
                    [](DiContainer& d) {
                        return std::make_shared<Promo::CorvaEventsDelegate>(
                            d.Resolve<Orvex::InAppPurchasing::IInAppPurchasesService>(),
                            d.Resolve<Match::IPlayerProfileManager>());
                    });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 18:
            BindGdprManager(c, row.Lifetime);
            return true;
        case 19: {
            auto binding = c.Bind<Ads::TimedEventsManager>().FromMethod([](DiContainer& d) {
                // The game's loading window and popups: stateless, shared by every manager.
                static Ads::GameTimedEventsWindows windows;
                return std::make_shared<Ads::TimedEventsManager>(
                    SharedConnection(d), d.Resolve<Orvex::Qbx::IQbxServiceRemoteBackend>(),
                    d.Resolve<Orvex::StatesManager::ZQStatesManager>(),
                    Orvex::StatesManager::StateType(typeid(States::MainMenuState)), windows);
            });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 20: {
            auto binding =
                c.Bind<Services::IUserPrivacyImplementation>().To<States::UserPrivacyImplementation>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 21: {
            auto binding = c.Bind<Services::IUserAccountDeletionImplementation>()
                               .To<States::UserAccountDeletionImplementation>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 22:
        case 23:
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:
        case 32:
        case 34:
            BindLandedAdsRow(row);
            return true;
        case 33: {
            auto binding = c.Bind<Orvex::Corvalis::RewardCard::LevelProgressionHelper>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 35: {
            // The set-break products from the product catalogue.
            auto binding = c.Bind<Consumables::IConsumableService, Match::ConsumableService>().FromMethod(
                [](DiContainer&) {
                    return std::make_shared<Match::ConsumableService>(nullptr, &ProductCatalogue());
                });
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 36: {
            auto binding =
                c.Bind<Orvex::PrizeRoad::IPrizeRoadDataProvider>().To<Commerce::PrizeRoadDataProvider>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        case 37: {
            auto binding = c.Bind<Orvex::PrizeRoad::PrizeRoadManager>();
            ApplyLifetime(binding, row.Lifetime);
            return true;
        }
        default:
            return false;
    }
}

void GameInstaller::BindLandedAdsRow(const GameBindingRow& row) {
    BindGameAdsRow(Container(), row.Number, row.Lifetime);
}

void GameInstaller::InstallProjectContextBindings() {
    DiContainer& c = Container();
    for (const GameBindingRow& row : GameBindingRows) {
        if (row.Number == 38) break;
        if (!BindLandedRow(row)) handOff_.BindStandIn(row, c);
    }
    BindGameMatchStats(c);
    handOff_.BindSeams(c);
    BindMenuServices(c);
    // The tutorial manager with the bundled sequences, which the start-up and
    // the main menu ask to start a tutorial.
    c.BindIfNotBound<States::ITutorialStarter, Tutorial::TutorialManager>()
        .FromMethod([](DiContainer&) {
            return std::shared_ptr<Tutorial::TutorialManager>(std::shared_ptr<void>(),
                                                              &InstallGameTutorial());
        })
        .AsSingle();
    // The menus' entries go to the promotion engine through row 17's hook.
    c.BindIfNotBound<States::IPromotionEvents>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<GamePromotionEvents>(d.Resolve<Promo::CorvaEventsDelegate>());
        })
        .AsSingle();
    // The product catalogue behind the characters' and the consumables' seams.
    c.BindIfNotBound<Characters::IProductCatalogue, Match::ICorvaProducts, Commerce::CorvaProductCatalogue>()
        .FromInstance(&ProductCatalogue())
        .AsSingle();
    // The match-flow windows' next state and tier queries.
    BindMatchWindowSeams(c);
    // The shop's and the purchase-complete popup's entry points.
    c.BindIfNotBound<UI::IShopEntry>().FromInstance(&ShopEntry()).AsSingle();
    c.BindIfNotBound<Promo::IShopRedirectEntry>().FromInstance(&ShopEntry()).AsSingle();
    c.BindIfNotBound<Commerce::IPurchaseCompleteEntry>().FromInstance(&ShopEntry()).AsSingle();
    // The pending-purchase popup's services: the wallet transaction it starts
    // and the connection's heartbeat it holds off meanwhile.
    c.BindIfNotBound<UI::IPendingTransactionStarter>().To<UI::WalletPendingTransactionStarter>().AsSingle();
    c.BindIfNotBound<UI::IHeartbeatTimeout>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<UI::ConnectionHeartbeatTimeout>(
                d.Resolve<Services::GameNetworkServicesManager>());
        })
        .AsSingle();
    // The card-pack service: the card-pack singleton on a node of its own
    // (the engine owns it), made when the container finishes building so
    // that its card-pack listener is there before any request.
    c.Bind<Orvex::Gacha::CorvaGachaService, Orvex::Gacha::ICorvaGachaService,
           Services::ICardPackRewardParser>()
        .FromMethod([](DiContainer& d) {
            auto* service = Platform::GameObject::Create("CorvaGachaService")
                                ->AddComponent<Orvex::Gacha::CorvaGachaService>();
            service->Construct(SharedConnection(d), &d.Resolve<Services::ServerTimestampConverter>(),
                               &d.Resolve<Orvex::Qbx::IQbxServiceBackend>());
            return std::shared_ptr<Orvex::Gacha::CorvaGachaService>(std::shared_ptr<void>(), service);
        })
        .AsSingle()
        .NonLazy();
    // The game's local-notification manager on a node of its own (the engine
    // owns it; it survives scene loads), made when the container finishes
    // building so that it hears the game-initialised event and every pause.
    c.Bind<Orvex::Notifications::CorvaNotificationsManager>()
        .FromMethod([](DiContainer& d) {
            auto* manager = Platform::GameObject::Create("CorvaNotificationsManager")
                                ->AddComponent<Orvex::Notifications::CorvaNotificationsManager>();
            manager->Construct(d.Resolve<Ads::TimedEventsManager>(),
                               d.Resolve<Orvex::Social::SocialServicesManager>());
            return std::shared_ptr<Orvex::Notifications::CorvaNotificationsManager>(std::shared_ptr<void>(),
                                                                                    manager);
        })
        .AsSingle()
        .NonLazy();
    // The A/B-test service, installed as the facade's implementation while
    // the container lives, and the game services' seam over the facade.
    c.Bind<Orvex::ABTest::DefaultABTestServiceImplementation>()
        .FromMethod([](DiContainer&) {
            auto service = std::make_shared<Orvex::ABTest::DefaultABTestServiceImplementation>();
            service->SetSelfAsImplementation();
            return service;
        })
        .AsSingle();
    c.Bind<Services::IABTestService>()
        .FromMethod([](DiContainer& d) {
            (void)d.Resolve<Orvex::ABTest::DefaultABTestServiceImplementation>();
            return std::make_shared<Orvex::ABTest::GameABTestService>();
        })
        .AsSingle();
    // The in-house analytics client, installed for the promotion engine and
    // the prize road while the container lives.
    c.Bind<GameAnalytics>().AsSingle().NonLazy();
    BindGameAnalyticsSetup(c);
    BindGameAttribution(c);
    // The crash-report and monitoring telemetry, and the ad-impression hook.
    BindGameTelemetry(c);
    // The pack catalogue and the reward-card builder behind the reward
    // screens' seams, installed while the container lives.
    c.Bind<Orvex::Gacha::InstalledGachaPackCatalogue>().AsSingle().NonLazy();
    c.Bind<Orvex::Corvalis::RewardCard::InstalledRewardCardProvider>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<Orvex::Corvalis::RewardCard::InstalledRewardCardProvider>(&d);
        })
        .AsSingle()
        .NonLazy();
    c.Bind<States::ICardPackSlotRequests>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<GachaSlotRequests>(d.Resolve<Orvex::Gacha::CorvaGachaService>());
        })
        .AsSingle();
    // The disconnect resolver the connecting state reports to: the one
    // persistent component, injected from this container when first asked for.
    c.BindIfNotBound<States::IDisconnectResolver>()
        .FromMethod([](DiContainer& d) {
            States::DisconnectResolver* resolver = States::DisconnectResolver::Instance();
            resolver->Inject(d);
            return std::shared_ptr<States::DisconnectResolver>(std::shared_ptr<void>(), resolver);
        })
        .AsSingle();
    // The match flow's states over the application-state machine, and its
    // matchmaking entry on the backend.
    c.BindIfNotBound<Match::IMatchFlowStates>()
        .FromMethod([](DiContainer& d) {
            return std::make_shared<States::MatchFlowStates>(
                d.Resolve<Orvex::StatesManager::ZQStatesManager>());
        })
        .AsSingle();
    c.BindIfNotBound<Services::IMatchmakingEntry>()
        .FromMethod([](DiContainer& d) {
            auto& protocol =
                d.Resolve<Services::GameNetworkServicesManager>().GetGameNetworkProtocolManager();
            return std::shared_ptr<Services::IMatchmakingEntry>(std::shared_ptr<void>(), &protocol);
        })
        .AsSingle();
    // The promotion engine the promotion load state starts.
    c.BindIfNotBound<Orvex::PromoSystem::IPromoEngineStartup>()
        .To<Orvex::PromoSystem::PromoManagerStartup>()
        .AsSingle();

    // Row 38: the wallet view container over the game's view handlers, its
    // own injected members filled when the container finishes building.
    Views::GameQbxViewServices viewServices;
    viewServices.GachaService = &c.Resolve<Orvex::Gacha::ICorvaGachaService>();
    viewServices.RewardsWindow = &c.Resolve<Match::IRewardsWindowEntry>();
    auto views = std::make_shared<Views::QbxViewContainer>(Views::CreateGameQbxViewHandlers(viewServices));
    auto viewsBinding = c.Bind<Orvex::Qbx::IQbxViewContainer>().FromInstance(views);
    ApplyLifetime(viewsBinding, GameBindingRows[37].Lifetime);
    c.QueueForInject(*views);

    mainContainer = &c;
    // The tutorial's conditions resolve the level-up service and the profile from it.
    Tutorial::TutorialServiceContainer::Install(mainContainer);

    c.Resolve<Services::GameNetworkServicesManager>().SetupCommSettings();
    c.Resolve<States::IAdsServiceLocator>().Initialize(c);
    c.Resolve<Orvex::PrizeRoad::PrizeRoadManager>().Initialize(c);

    // The badge manager the start-up initialises, and the characters screen's view of it.
    (void)InstallGameBadges();
    // The not-responding watchdog, configured once the tables are loaded.
    (void)InstallGameAnrSupervisor();
    // The tutorial manager exists from here on (the back button asks it).
    (void)c.Resolve<States::ITutorialStarter>();
    auto& windowManager = c.Resolve<UI::GameUIManager>();
    windowManager.GetGameObject()->AddComponent<UI::BackButtonHandler>()->Construct(
        &c.Resolve<Orvex::StatesManager::ZQStatesManager>());
    UI::IGameWindowCommands::Install(&WindowCommands());
    UI::ICurrencyShopEntry::Install(&ShopEntry());
    InstallMatchWindowSeams();
    Characters::PresentationServices presentation = Characters::PresentationServices::Current();
    presentation.Shop = &ShopEntry();
    Characters::PresentationServices::Install(presentation);
    Characters::CharacterServices characters = Characters::CharacterServices::Current();
    characters.Products = &c.Resolve<Characters::IProductCatalogue>();
    Characters::CharacterServices::Install(characters);
    // The saved record is stamped with, and loads only records of, the
    // build environment selected when it is asked.
    Services::SaveData::SetEnvironmentSource([] {
        const Orvex::Core::BuildEnvironmentRouter* router = Orvex::Core::BuildEnvironmentRouter::Instance();
        return router != nullptr ? router->BuildEnvironment() : Orvex::Core::BuildEnvironment::Development;
    });
    Orvex::Corvalis::Shop::CorvaShopManager::Services shop =
        Orvex::Corvalis::Shop::CorvaShopManager::CurrentServices();
    shop.MenuStates = &MenuStates();
    Orvex::Corvalis::Shop::CorvaShopManager::InstallServices(shop);
    // The debug menu on the debug console.
    (void)InstallGameDevTools();
}

}  // namespace Corvalis::Install
