#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/attribution/TornelAppsflyerManager.h"
#include "commerce/promo/PromoGameSeams.h"
#include "platform/engine/Object.h"
#include "tutorial/match/TutorialMatchSteps.h"

namespace Platform {
class DiContainer;
}
namespace Platform::Attribution {
class DesktopAttributionSdk;
}
namespace Platform::Http {
class IHttpClient;
}

namespace Corvalis::Install {

// The game's attribution as the installer binds it: the attribution manager
// on a node of its own, with the selected build environment's attribution
// settings (CorvaEnvironmentSettings: "appsflyerDevKey",
// "appsflyerAndroidPublicKey", "appsflyerIosAppId"), set up when the game's
// initial state is entered, hearing the ad stack's impressions and reading
// the store's prices; and the promotion engine's purchase report.
//
// When no attribution SDK is installed and the settings name an
// "attributionEndpoint", the desktop SDK posting there is installed for as
// long as this object lives (a build that is not live never calls it).
// Conversion data becomes the in-house event "ua_tracker", built by the
// game's event factory and queued with the process's analytics client.
//
// The container owns the one instance; destroying it destroys the manager's
// node and uninstalls the desktop SDK. Main thread.
class GameAttribution final : public Promo::IPurchaseAttribution,
                              public Analytics::IUaTrackerReporter,
                              public Tutorial::ITutorialCompletionReporter {
public:
    struct Services {
        Orvex::StatesManager::ZQStatesManager* statesManager = nullptr;
        Orvex::ZQAdsImplementation::AdsServiceLocator* adsServiceLocator = nullptr;
        Orvex::InAppPurchasing::IInAppPurchasesService* purchases = nullptr;
        // For the desktop SDK; none: the process's client.
        std::shared_ptr<Platform::Http::IHttpClient> httpClient;
    };

    explicit GameAttribution(Services services);
    ~GameAttribution() override;
    GameAttribution(const GameAttribution&) = delete;
    GameAttribution& operator=(const GameAttribution&) = delete;

    void TrackPurchase(const std::string& productId, double price, const std::string& currencyCode,
                       const Orvex::Core::GenericParameters& parameters) override;
    void ReportUaTrackerEvent(const std::optional<std::string>& adGroup, const std::string& adId,
                              const std::optional<std::string>& campaign,
                              const std::string& network) override;
    // The controls tutorial's end: the manager's "tutorial_completed" (once).
    void OnTutorialCompleted() override;

    // Null once the engine destroyed the node.
    [[nodiscard]] Analytics::TornelAppsflyerManager* Manager() const noexcept { return manager_.Get(); }

private:
    Platform::Handle<Analytics::TornelAppsflyerManager> manager_;
    std::unique_ptr<Platform::Attribution::DesktopAttributionSdk> desktopSdk_;
};

// Binds GameAttribution as Promo::IPurchaseAttribution, made when the
// container finishes building, over the container's states manager, ad stack
// and purchase service.
void BindGameAttribution(Platform::DiContainer& container);

}  // namespace Corvalis::Install
