/*
 * Turns the SDK's rewarded callback into a reward request once the shared listener handling has
 * run.
 */
#include "monetization/ads/ExtraCardAdsListener.h"

#include "monetization/ads/ExtraCardAdsManager.h"

namespace Orvex::ZQAdsImplementation {

void ExtraCardAdsListener::OnRewardedVideoRewarded(Zq::Ads::Placement* placement,
                                                   const std::string& providerName,
                                                   const std::string& currency, std::int32_t amount) {
    BaseVideoAdsListener::OnRewardedVideoRewarded(placement, providerName, currency, amount);
    // Without a manager nothing is asked. A missing token is passed on as an empty string, which
    // stands for no token.
    if (ExtraCardAdsManager* manager = Manager())
        manager->RewardResolver().AskForReward(manager->TokenResolver().AdsToken().value_or(std::string()));
}

}  // namespace Orvex::ZQAdsImplementation
