#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analytics/attribution/AppsFlyerManager.h"
#include "core/events/EventDispatcher.h"
#include "core/states/ZQStatesManagerSetup.h"
#include "platform/engine/Object.h"
#include "platform/routines/Coroutine.h"
#include "platform/util/EventSource.h"

namespace Orvex::StatesManager {
class ZQStatesManager;
}
namespace Orvex::ZQAdsImplementation {
class AdsServiceLocator;
}
namespace Orvex::InAppPurchasing {
class IInAppPurchasesService;
}
namespace Zq::Ads {
class Placement;
struct ImpressionData;
}  // namespace Zq::Ads

namespace Corvalis::Analytics {

// Where the install's conversion data goes: the in-house analytics event
// "ua_tracker". Ad group and campaign are null when the data has none.
class IUaTrackerReporter {
public:
    virtual ~IUaTrackerReporter() = default;
    virtual void ReportUaTrackerEvent(const std::optional<std::string>& adGroup, const std::string& adId,
                                      const std::optional<std::string>& campaign,
                                      const std::string& network) = 0;
};

// What the attribution manager reads of the game around it. Everything
// borrowed outlives the manager; null entries are left out (no state
// machine: the test or the program calls OnGameInitialStateEntered itself).
struct TornelAppsflyerServices {
    // Held weakly: it may go first.
    Orvex::StatesManager::ZQStatesManager* statesManager = nullptr;
    // The start-up state after which the wrapper is set up.
    std::optional<Orvex::StatesManager::StateType> gameInitialState;
    // The ad stack whose impressions are reported; none: no ad revenue.
    Orvex::ZQAdsImplementation::AdsServiceLocator* adsServiceLocator = nullptr;
    // The store's prices; none: the process's purchase service.
    Orvex::InAppPurchasing::IInAppPurchasesService* purchases = nullptr;
    IUaTrackerReporter* uaTracker = nullptr;
    // Whether the in-house analytics client has started; none: the
    // process's client (OstrelClient::Instance()).
    std::function<bool()> analyticsStarted;
};

// The game's attribution reporter: decides when the attribution service
// hears about the player (first login, play time, the controls tutorial,
// three levels, store purchases and their validation, paid ad impressions)
// and turns the service's conversion data into "ua_tracker".
//
// "login", "tutorial_completed" and "sessions_duration_4500" go out once per
// saved game record (their flags are in SaveData::AppsflyerData); the play
// time grows in SaveData::SessionData across runs. Log lines go through the
// wrapper's logger; conversion data and validation results appear by their
// size only. A one-instance component; Construct before its first frame.
// Main thread.
class TornelAppsflyerManager final : public ZQ_AppsFlyer::AppsFlyerManager<TornelAppsflyerManager>,
                                     public ZQ_AppsFlyer::GameCallbacksDelegate {
public:
    static constexpr std::int32_t TimeToSendSession = 4500;
    static constexpr std::int32_t TimeToSendFasterSession = 300;
    static constexpr std::int32_t VerifyUserSessionRepeatRateInSeconds = 60;
    static constexpr const char* LoginEvent = "login";
    static constexpr const char* SessionDurationEvent = "sessions_duration_4500";
    static constexpr const char* TutorialCompletedEvent = "tutorial_completed";
    static constexpr const char* PurchaseVerifiedEvent = "purchase_verified";
    static constexpr const char* PurchaseNotVerifiedEvent = "purchase_not_verified";
    static constexpr const char* DefaultAdId = "ad_id_test";
    static constexpr const char* DefaultNetwork = "organic";

    // Editor settings of the build: the store's public key for receipt
    // validation and the phone maker's app id.
    std::string androidPublicKey;
    std::string iosAppID;
    const std::map<std::uint32_t, std::string> levelsToReport = {
        {2, "af_level_2"}, {4, "af_level_4"}, {10, "af_level_10"}};

    // Once, before the first frame; listens for the initial state at once.
    void Construct(TornelAppsflyerServices services);

    [[nodiscard]] bool IsInLiveEnvironment() const override;
    [[nodiscard]] float PurchaseVerificationTimeoutSeconds() const override { return 10; }
    [[nodiscard]] std::int32_t IOSATTAuthorizationWaitingTimeoutSeconds() const override { return 0; }
    [[nodiscard]] ZQ_AppsFlyer::GameCallbacksDelegate* GameCallbacksDelegate() override { return this; }
    [[nodiscard]] bool ShouldTrackInAppPurchases() const;
    [[nodiscard]] bool ShouldValidateInAppPurchasesWhenTracking() const;

    // Sets the wrapper up: logger by the developer switch, then Initialize
    // one frame later. Called when GameInitialState is entered.
    void OnGameInitialStateEntered();
    // The controls tutorial finished.
    void OnTutorialCompleted();
    // A completed store purchase, with the store's price and currency and its
    // receipt ("googlePurchaseData", "googlePurchaseSignature") when it has one.
    void TrackPurchase(const std::string& productId, double price, const std::string& currencyCode,
                       const Orvex::Core::GenericParameters& extraParams);
    void TrackAdsRevenueEvent(const std::string& providerName, ZQ_AppsFlyer::AppsFlyerAdType adType,
                              const Zq::Ads::ImpressionData& impressionData);

    void OnPurchaseVerificationResult(const std::string& productId, bool success,
                                      const std::string& result) override;
    void OnConversionDataSuccess(const std::string& conversionData) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttributionSuccess(const std::string&) override {}
    void OnAppOpenAttributionFail(const std::string&) override {}

    // The play-time threshold of this run (0 until the first server answer).
    [[nodiscard]] std::int32_t CorrectTimeToSend() const noexcept { return correctTimeToSend; }
    // The last conversion data's members.
    [[nodiscard]] const std::map<std::string, nlohmann::json>& ConversionDataDictionary() const noexcept {
        return conversionDataDictionary;
    }
    // "guest", "facebook" or "apple" from the stored user record, else "unknown".
    [[nodiscard]] static std::string CurrentRealm();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void RegisterAdsEvents();
    void OnOstrelResponseReceived(const Orvex::Core::ObjectArray& callbackParams);
    void UserSessionPooling();
    void SendEvent(const std::string& eventName, const ZQ_AppsFlyer::AppsFlyerParameters& parameters = {});
    [[nodiscard]] bool AnalyticsStarted() const;
    Platform::Enumerator InitializeNextFrame();
    Platform::Enumerator SessionPoolingRoutine();
    Platform::Enumerator ReportConversionData();

    TornelAppsflyerServices services_;
    // Read instead of services_.statesManager once the manager may be gone.
    Platform::Handle<Orvex::StatesManager::ZQStatesManager> statesManager_;
    std::int32_t correctTimeToSend = 0;
    bool isInitialized = false;
    bool pooling_ = false;
    std::map<std::string, nlohmann::json> conversionDataDictionary;
    std::vector<Platform::Subscription> subscriptions_;
    Platform::Subscription levelUp_;
    bool listening_ = false;
};

}  // namespace Corvalis::Analytics
