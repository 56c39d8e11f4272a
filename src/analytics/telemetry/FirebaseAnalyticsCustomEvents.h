#pragma once

#include <string>
#include <vector>

#include "platform/util/EventSource.h"

namespace Zq::Ads {
class Placement;
struct ImpressionData;
}  // namespace Zq::Ads
namespace Orvex::ZQAdsImplementation {
class AdsServiceLocator;
}

namespace Orvex::ZQFirebase {

// Reports every paid ad impression to the analytics SDK as
// "custom_ad_impression" with, in order: "ad_platform" ("ironSource"),
// "ad_source" (the impression's placement), "ad_unit_name", "ad_format"
// ("rewarded video" for the extra-card, card-pack acceleration and
// progressive managers, "interstitial" for the interstitial manager),
// "currency" and "value" (the revenue as a 64-bit float, 0 without one).
//
// RegisterEvents subscribes to the impressions of the four managers' ad
// listeners (a manager the locator does not hold is skipped). Registering
// again replaces the earlier subscriptions, so an impression is never
// reported twice. The subscriptions end with this object (the game keeps it
// for the application's life) or with their listeners. Main thread (the ad
// listeners raise there).
class FirebaseAnalyticsCustomEvents {
public:
    static constexpr const char* EventName = "custom_ad_impression";
    static constexpr const char* AdPlatform = "ironSource";
    static constexpr const char* RewardedVideoFormat = "rewarded video";
    static constexpr const char* InterstitialFormat = "interstitial";

    FirebaseAnalyticsCustomEvents() = default;
    FirebaseAnalyticsCustomEvents(const FirebaseAnalyticsCustomEvents&) = delete;
    FirebaseAnalyticsCustomEvents& operator=(const FirebaseAnalyticsCustomEvents&) = delete;

    // `locator` holds the managers at least as long as they raise impressions.
    void RegisterEvents(const ZQAdsImplementation::AdsServiceLocator& locator);

    static void OnRewardedVideoImpression(Zq::Ads::Placement* placement, const std::string& providerName,
                                          const Zq::Ads::ImpressionData& impressionData);
    static void OnInterstitialImpression(Zq::Ads::Placement* placement, const std::string& providerName,
                                         const Zq::Ads::ImpressionData& impressionData);
    // Logs the event; nothing for a missing impression.
    static void OnImpressionRegistered(const Zq::Ads::ImpressionData* impressionData, bool isRewardedVideo);

private:
    std::vector<Platform::Subscription> subscriptions_;
};

}  // namespace Orvex::ZQFirebase
