#pragma once

#include "analytics/attribution/AppsFlyerTypes.h"

namespace ZQ_AppsFlyer::Implementations {

// The implementation of builds that are not live: every operation only logs
// (the user id left out), nothing reaches the SDK and a validated purchase is
// never answered.
class FakeAppsFlyerImplementation final : public AppsFlyerImplementation {
public:
    void Initialize(const AppsFlyerInitializationData& data) override;
    void SetUserId(const std::string& userId) override;
    void TrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                 double amount) override;
    void ValidateAndTrackInAppPurchaseEvent(const std::string& productId, const std::string& currencyCode,
                                            double amount,
                                            const Orvex::Core::GenericParameters& extraParams) override;
    void TrackCustomEvent(const std::string& eventName, const AppsFlyerParameters& parameters) override;
    void TrackAdsRevenueEvent(const std::string& network, AppsFlyerMediationNetwork mediationNetwork,
                              double revenueAmount, const std::string& revenueCurrency,
                              const std::string& adUnitId, const std::string& placementName,
                              AppsFlyerAdType adType) override;
};

// The first log line of TrackAdsRevenueEvent, shared by both implementations.
[[nodiscard]] std::string AdsRevenueLogLine(const std::string& network,
                                            AppsFlyerMediationNetwork mediationNetwork, double revenueAmount,
                                            const std::string& revenueCurrency, const std::string& adUnitId,
                                            const std::string& placementName, AppsFlyerAdType adType);
// "TrackInAppPurchaseEvent - productId: ... - currencyCode: ... - amount: ...".
[[nodiscard]] std::string PurchaseLogLine(const std::string& operation, const std::string& productId,
                                          const std::string& currencyCode, double amount);

}  // namespace ZQ_AppsFlyer::Implementations
