/*
 * Sends the collect request for a rewarded acceleration video from inside the SDK callback, then
 * runs the shared handling.
 */
#include "monetization/ads/GachaAccelerationAdsListener.h"

#include "monetization/ads/GachaAccelerationAdsManager.h"

namespace Orvex::ZQAdsImplementation {

void GachaAccelerationAdsListener::OnRewardedVideoRewarded(Zq::Ads::Placement* placement,
                                                           const std::string& providerName,
                                                           const std::string& currency, std::int32_t amount) {
    // Token and slot are read before the base handling, so the request carries what was current
    // when the callback came in. A missing token becomes an empty string.
    if (GachaAccelerationAdsManager* manager = Manager()) {
        manager->RewardResolver().AskForReward({manager->TokenResolver().AdsToken().value_or(std::string()),
                                                manager->StateResolver().CurrentSlotIndex()});
    }
    BaseVideoAdsListener::OnRewardedVideoRewarded(placement, providerName, currency, amount);
}

}  // namespace Orvex::ZQAdsImplementation
