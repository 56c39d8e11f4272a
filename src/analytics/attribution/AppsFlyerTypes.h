#pragma once

#include <cstdint>
#include <string>

#include "core/util/GenericParameters.h"
#include "platform/attribution/AttributionSdk.h"

// The attribution wrapper: a small, game-neutral layer between a game and the
// mobile attribution SDK. A game derives one component from AppsFlyerManager
// and sends its events, store purchases and ad revenue through it; the
// wrapper relays the SDK's answers back through GameCallbacksDelegate.
// Everything runs on the main thread.
namespace ZQ_AppsFlyer {

class AppsFlyerCallbackReceiver;

// An event's parameters, in the order they are given.
using AppsFlyerParameters = Platform::Attribution::AttributionParameters;

enum class AppsFlyerAdType : std::int32_t { BANNER = 0, INTERSTITIAL = 1, REWARDED = 2 };

// The numbers are the SDK's own numbering of the mediation networks; 11 is
// the game engine maker's ad network.
enum class AppsFlyerMediationNetwork : std::int32_t {
    GOOGLE_AD_MOB = 1,
    IRON_SOURCE = 2,
    APPLOVIN_MAX = 3,
    FYBER = 4,
    APPODEAL = 5,
    ADMOST = 6,
    TOPON = 7,
    TRADPLUS = 8,
    YANDEX = 9,
    CHART_BOOST = 10,
    ENGINE_MAKER = 11,
};

// The game's side of the wrapper's answers, called on the main thread.
// Validation results and conversion data may identify the player: never
// log them whole.
class GameCallbacksDelegate {
public:
    virtual ~GameCallbacksDelegate() = default;
    virtual void OnPurchaseVerificationResult(const std::string& productId, bool success,
                                              const std::string& result) = 0;
    virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttributionSuccess(const std::string& attributionData) = 0;
    virtual void OnAppOpenAttributionFail(const std::string& error) = 0;
};

// What the callback receiver forwards the SDK's answers to.
class AppsFlyerCallbackDelegate {
public:
    virtual ~AppsFlyerCallbackDelegate() = default;
    virtual void OnPurchaseValidationSuccess(const std::string& result) = 0;
    virtual void OnPurchaseValidationFail(const std::string& error) = 0;
    virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttributionSuccess(const std::string& attributionData) = 0;
    virtual void OnAppOpenAttributionFail(const std::string& error) = 0;
};

// What the manager hands its implementation at Initialize. The receiver and
// the game callbacks outlive the implementation (they live with the manager).
struct AppsFlyerInitializationData {
    std::string devKey;  // a secret of the game: never logged
    std::string androidPublicKey;
    std::string iOSAppId;
    AppsFlyerCallbackReceiver* callbackReceiver = nullptr;
    bool isInLiveEnvironment = false;
    GameCallbacksDelegate* gameCallbacksDelegate = nullptr;
    float purchaseVerificationTimeoutSeconds = 0;
    // Carried, not used on this platform.
    std::int32_t iOSATTAuthorizationWaitingTimeoutSeconds = 0;
};

// The implementation behind the manager: the SDK-backed one in live builds,
// the logging fake otherwise.
class AppsFlyerImplementation {
public:
    virtual ~AppsFlyerImplementation() = default;
    virtual void Initialize(const AppsFlyerInitializationData& data) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                         double amount) = 0;
    virtual void ValidateAndTrackInAppPurchaseEvent(const std::string& productId,
                                                    const std::string& currencyCode, double amount,
                                                    const Orvex::Core::GenericParameters& extraParams) = 0;
    virtual void TrackCustomEvent(const std::string& eventName, const AppsFlyerParameters& parameters) = 0;
    virtual void TrackAdsRevenueEvent(const std::string& network, AppsFlyerMediationNetwork mediationNetwork,
                                      double revenueAmount, const std::string& revenueCurrency,
                                      const std::string& adUnitId, const std::string& placementName,
                                      AppsFlyerAdType adType) = 0;
};

// An amount with two decimals and a point, whatever the locale ("4.50").
[[nodiscard]] std::string FormatF2(double amount);
// A number as log lines show it: the shortest text that reads back the same
// ("4.99", "5").
[[nodiscard]] std::string FormatNumber(double value);

}  // namespace ZQ_AppsFlyer
