/*
 * Turns attribution calls into log text and goes no further. The overrides hold no state and
 * return nothing, so the outcome of a call shows only in the line handed to AppsFlyerLogger. Text
 * for purchases and ad revenue is built by two free functions, declared in the header so that
 * other code can log the same wording. Enumeration values pass through file-local helpers that
 * turn them into names and fall back to the number.
 */
#include "analytics/attribution/FakeAppsFlyerImplementation.h"

#include <array>

#include "analytics/attribution/AppsFlyerLogger.h"

namespace ZQ_AppsFlyer::Implementations {

namespace {

// An enumeration value as log lines show it: its name, else its number.
std::string MediationName(AppsFlyerMediationNetwork network) {
    // The position is the enumeration value minus one, because the names start at value 1: value 2
    // reads index 1, "IRON_SOURCE". The order here has to follow the enumeration's numbers, and a
    // new name needs both the array size and the upper bound below raised.
    static constexpr std::array<const char*, 11> names = {
        "GOOGLE_AD_MOB", "IRON_SOURCE", "APPLOVIN_MAX", "FYBER",       "APPODEAL",    "ADMOST",
        "TOPON",         "TRADPLUS",    "YANDEX",       "CHART_BOOST", "ENGINE_MAKER"};
    const auto value = static_cast<std::int32_t>(network);
    // The range is tested before the value is used as an index, so 0, a negative number or 12 does
    // not reach the array and comes out as digits, for example "12".
    return value >= 1 && value <= 11 ? names[static_cast<std::size_t>(value - 1)] : std::to_string(value);
}

std::string AdTypeName(AppsFlyerAdType adType) {
    // There is no default label: a value outside the three cases leaves the switch and is printed
    // as its number.
    switch (adType) {
        case AppsFlyerAdType::BANNER:
            return "BANNER";
        case AppsFlyerAdType::INTERSTITIAL:
            return "INTERSTITIAL";
        case AppsFlyerAdType::REWARDED:
            return "REWARDED";
    }
    return std::to_string(static_cast<std::int32_t>(adType));
}

}  // namespace

std::string AdsRevenueLogLine(const std::string& network, AppsFlyerMediationNetwork mediationNetwork,
                              double revenueAmount, const std::string& revenueCurrency,
                              const std::string& adUnitId, const std::string& placementName,
                              AppsFlyerAdType adType) {
    return "TrackAdsRevenueEvent - network: " + network +
           " - mediationNetwork: " + MediationName(mediationNetwork) +
           " - revenueAmount: " + FormatNumber(revenueAmount) + " - revenueCurrency: " + revenueCurrency +
           " - adUnitId: " + adUnitId + " - placementName: " + placementName +
           " - adType: " + AdTypeName(adType);
}

std::string PurchaseLogLine(const std::string& operation, const std::string& productId,
                            const std::string& currencyCode, double amount) {
    // The operation comes first, so plain and validated purchases share one format and differ only
    // in the leading word.
    return operation + " - productId: " + productId + " - currencyCode: " + currencyCode +
           " - amount: " + FormatNumber(amount);
}

void FakeAppsFlyerImplementation::Initialize(const AppsFlyerInitializationData&) {
    AppsFlyerLogger::Log("FakeAppsFlyerImplementation initialized");
}

void FakeAppsFlyerImplementation::SetUserId(const std::string&) {
    // The id itself is the player's: it never reaches a log.
    AppsFlyerLogger::Log("SetUserId - userId: ");
}

void FakeAppsFlyerImplementation::TrackInAppPurchaseEvent(const std::string& productId,
                                                          const std::string& currencyCode, double amount) {
    AppsFlyerLogger::Log(PurchaseLogLine("TrackInAppPurchaseEvent", productId, currencyCode, amount));
}

void FakeAppsFlyerImplementation::ValidateAndTrackInAppPurchaseEvent(const std::string& productId,
                                                                     const std::string& currencyCode,
                                                                     double amount,
                                                                     const Orvex::Core::GenericParameters&) {
    AppsFlyerLogger::Log(
        PurchaseLogLine("ValidateAndTrackInAppPurchaseEvent", productId, currencyCode, amount));
}

void FakeAppsFlyerImplementation::TrackCustomEvent(const std::string& eventName,
                                                   const AppsFlyerParameters& parameters) {
    // Only the number of parameters is logged, not their keys or values.
    AppsFlyerLogger::Log("TrackCustomEvent - eventName: " + eventName +
                         " - parameters.Count: " + std::to_string(parameters.size()));
}

void FakeAppsFlyerImplementation::TrackAdsRevenueEvent(
    const std::string& network, AppsFlyerMediationNetwork mediationNetwork, double revenueAmount,
    const std::string& revenueCurrency, const std::string& adUnitId, const std::string& placementName,
    AppsFlyerAdType adType) {
    AppsFlyerLogger::Log(AdsRevenueLogLine(network, mediationNetwork, revenueAmount, revenueCurrency,
                                           adUnitId, placementName, adType));
}

}  // namespace ZQ_AppsFlyer::Implementations
