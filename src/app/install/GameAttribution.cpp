/*
 * Creates the attribution manager on its own node, feeds it settings and game services, and passes
 * purchases and the tutorial's end on to it. In the other direction the manager reports
 * user-acquisition data back through this object, which hands it to the event factory. The two
 * therefore point at each other, and the destructor takes the manager down first. A container
 * binding makes the single instance and exposes it under its interfaces.
 */
#include "app/install/GameAttribution.h"

#include <typeinfo>
#include <utility>

#include "analytics/game/OstrelBrelmontEventFactory.h"
#include "app/states/startup/ConnectingState.h"
#include "app/states/startup/GameInitialState.h"
#include "core/states/ZQStatesManager.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "platform/attribution/DesktopAttributionSdk.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/GameObject.h"
#include "tables/DataAssets.h"
#include "wallet/IInAppPurchasesService.h"

namespace Corvalis::Install {

GameAttribution::GameAttribution(Services services) {
    const Configuration::CorvaEnvironmentSettings* settings =
        Configuration::CorvaEnvironmentSettings::Selected();
    // An SDK that is already installed wins, even when the settings name an endpoint;
    // `desktopSdk_` then stays null and the destructor leaves the SDK alone.
    if (settings != nullptr && !settings->AttributionEndpoint().empty() &&
        !Platform::Attribution::AttributionSdk::HasInstalled()) {
        desktopSdk_ = std::make_unique<Platform::Attribution::DesktopAttributionSdk>(
            settings->AttributionEndpoint(), std::move(services.httpClient));
        // The SDK is made current before the manager is created and constructed below.
        Platform::Attribution::AttributionSdk::SetCurrent(desktopSdk_.get());
    }
    auto* manager = Platform::GameObject::Create("TornelAppsflyerManager")
                        ->AddComponent<Analytics::TornelAppsflyerManager>();
    // Without selected settings the manager is still created and constructed, with its key fields
    // left at their defaults.
    if (settings != nullptr) {
        manager->devKey = settings->AppsflyerDevKey();
        manager->androidPublicKey = settings->AppsflyerAndroidPublicKey();
        manager->iosAppID = settings->AppsflyerIosAppId();
    }
    // The initial state has to be the very template instance that was registered: typeid treats
    // GameInitialState with another argument as a different type, which would not match.
    Analytics::TornelAppsflyerServices managerServices;
    managerServices.statesManager = services.statesManager;
    // The initial state as GameInstaller::RegisterGameStates registers it.
    managerServices.gameInitialState =
        Orvex::StatesManager::StateType(typeid(States::GameInitialState<States::ConnectingState>));
    managerServices.adsServiceLocator = services.adsServiceLocator;
    managerServices.purchases = services.purchases;
    // A plain pointer back to this object, so the manager must not outlive it.
    managerServices.uaTracker = this;
    manager->Construct(std::move(managerServices));
    manager_ = Platform::Handle<Analytics::TornelAppsflyerManager>(manager);
}

// The manager goes first, while the SDK is still installed. DestroyImmediate removes it at once,
// before this object's members are released.
GameAttribution::~GameAttribution() {
    if (Analytics::TornelAppsflyerManager* manager = manager_.Get())
        Platform::Object::DestroyImmediate(manager->GetGameObject());
    // Uninstalls only the SDK made here; one that replaced it stays current. HasInstalled is asked
    // before Current is dereferenced for the comparison.
    if (desktopSdk_ && Platform::Attribution::AttributionSdk::HasInstalled() &&
        &Platform::Attribution::AttributionSdk::Current() == desktopSdk_.get()) {
        Platform::Attribution::AttributionSdk::SetCurrent(nullptr);
    }
}

void GameAttribution::TrackPurchase(const std::string& productId, double price,
                                    const std::string& currencyCode,
                                    const Orvex::Core::GenericParameters& parameters) {
    // The engine may have destroyed the node already; the purchase is then dropped silently.
    if (Analytics::TornelAppsflyerManager* manager = manager_.Get())
        manager->TrackPurchase(productId, price, currencyCode, parameters);
}

void GameAttribution::ReportUaTrackerEvent(const std::optional<std::string>& adGroup, const std::string& adId,
                                           const std::optional<std::string>& campaign,
                                           const std::string& network) {
    Orvex::Ostrel::OstrelBrelmontEventFactory::ReportUaTrackerEvent(adGroup, adId, campaign, network);
}

void GameAttribution::OnTutorialCompleted() {
    if (Analytics::TornelAppsflyerManager* manager = manager_.Get()) manager->OnTutorialCompleted();
}

void BindGameAttribution(Platform::DiContainer& container) {
    // The three types share one instance, so a purchase report and the tutorial's end reach the
    // same manager.
    container.Bind<Promo::IPurchaseAttribution, Tutorial::ITutorialCompletionReporter, GameAttribution>()
        .FromMethod([](Platform::DiContainer& d) {
            GameAttribution::Services services;
            // The states manager is required. The ad stack and the purchase service are optional
            // and arrive as null when unbound.
            services.statesManager = &d.Resolve<Orvex::StatesManager::ZQStatesManager>();
            services.adsServiceLocator = d.TryResolve<Orvex::ZQAdsImplementation::AdsServiceLocator>();
            services.purchases = d.TryResolve<Orvex::InAppPurchasing::IInAppPurchasesService>();
            return std::make_shared<GameAttribution>(std::move(services));
        })
        .AsSingle()
        .NonLazy();
}

}  // namespace Corvalis::Install
