/*
 * Forwards ad impressions to the analytics SDK as a single kind of event. RegisterEvents looks up
 * the managers through the locator and attaches one of two static handlers, which differ only in
 * the format flag they pass to a shared logging routine. The handlers use no instance state; the
 * object itself holds just the subscriptions.
 */
#include "analytics/telemetry/FirebaseAnalyticsCustomEvents.h"

#include "monetization/ads/AdTypes.h"
#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/InterstitialAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"
#include "platform/telemetry/MobileAnalytics.h"

namespace Orvex::ZQFirebase {

namespace ZA = ZQAdsImplementation;

namespace {

// Looks the manager up by type once, at the time of the call. A manager that joins the locator
// later is not picked up until RegisterEvents runs again.
template <class Manager, class Handler>
void SubscribeTo(const ZA::AdsServiceLocator& locator, Handler handler,
                 std::vector<Platform::Subscription>& into) {
    Manager* manager = locator.GetAdManagerOrNull<Manager>();
    if (manager == nullptr) return;
    into.push_back(manager->AdListener().OnImpressionRegisteredCallback().Subscribe(handler));
}

}  // namespace

void FirebaseAnalyticsCustomEvents::RegisterEvents(const ZA::AdsServiceLocator& locator) {
    // push_back replaces nothing, so without this the old handles would stay in the vector beside
    // the new ones.
    subscriptions_.clear();
    SubscribeTo<ZA::ExtraCardAdsManager>(locator, &OnRewardedVideoImpression, subscriptions_);
    SubscribeTo<ZA::GachaAccelerationAdsManager>(locator, &OnRewardedVideoImpression, subscriptions_);
    SubscribeTo<ZA::ProgressiveAdsManager>(locator, &OnRewardedVideoImpression, subscriptions_);
    SubscribeTo<ZA::InterstitialAdsManager>(locator, &OnInterstitialImpression, subscriptions_);
}

void FirebaseAnalyticsCustomEvents::OnRewardedVideoImpression(Zq::Ads::Placement*, const std::string&,
                                                              const Zq::Ads::ImpressionData& impressionData) {
    // The address of a reference is passed, so the null test in OnImpressionRegistered matters
    // only to callers that use it directly with a pointer.
    OnImpressionRegistered(&impressionData, true);
}

void FirebaseAnalyticsCustomEvents::OnInterstitialImpression(Zq::Ads::Placement*, const std::string&,
                                                             const Zq::Ads::ImpressionData& impressionData) {
    OnImpressionRegistered(&impressionData, false);
}

void FirebaseAnalyticsCustomEvents::OnImpressionRegistered(const Zq::Ads::ImpressionData* impressionData,
                                                           bool isRewardedVideo) {
    if (impressionData == nullptr) return;
    using Platform::Telemetry::AnalyticsParameter;
    // An interstitial without a revenue amount still produces an event, with ad_format
    // "interstitial" and value 0.0. The currency is passed on as received, with no default of its
    // own.
    Platform::Telemetry::MobileAnalytics::Current().LogEvent(
        EventName, {
                       AnalyticsParameter{"ad_platform", std::string(AdPlatform)},
                       AnalyticsParameter{"ad_source", impressionData->Placement},
                       AnalyticsParameter{"ad_unit_name", impressionData->AdUnit},
                       AnalyticsParameter{"ad_format", std::string(isRewardedVideo ? RewardedVideoFormat
                                                                                   : InterstitialFormat)},
                       AnalyticsParameter{"currency", impressionData->RevenueCurrency},
                       AnalyticsParameter{"value", impressionData->RevenueAmount.value_or(0.0)},
                   });
}

}  // namespace Orvex::ZQFirebase
