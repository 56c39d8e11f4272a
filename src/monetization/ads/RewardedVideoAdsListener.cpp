/*
 * Links a listener to its manager's reward resolver and passes on the reward and amount of each
 * collected reward.
 */
#include "monetization/ads/RewardedVideoAdsListener.h"

#include <cstdint>
#include <optional>
#include <string>

#include "monetization/ads/ExtraCardAdsManager.h"
#include "monetization/ads/GachaAccelerationAdsManager.h"
#include "monetization/ads/ProgressiveAdsManager.h"

namespace Orvex::ZQAdsImplementation {

template <class TManager>
void RewardedVideoAdsListener<TManager>::Setup(IAdsManager& manager) {
    BaseVideoAdsListener::Setup(manager);
    // The cast gives null for another manager type, and Setup then ends without a subscription.
    manager_ = dynamic_cast<TManager*>(&manager);
    if (manager_ == nullptr) return;
    rewarded_ = manager_->RewardResolver().OnRewarded().Subscribe(
        [this](const std::string& reward, std::int32_t amount,
               const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>&) {
            OnRewardReceived(reward, amount);
        });
}

// The body of Setup is visible only in this source, so a further manager type needs its own line
// here to link.
template class RewardedVideoAdsListener<ExtraCardAdsManager>;
template class RewardedVideoAdsListener<GachaAccelerationAdsManager>;
template class RewardedVideoAdsListener<ProgressiveAdsManager>;

}  // namespace Orvex::ZQAdsImplementation
