#include "monetization/ads/GachaAccelerationAdsListener.h"

#include "monetization/ads/GachaAccelerationAdsManager.h"

namespace Orvex::ZQAdsImplementation {

void GachaAccelerationAdsListener::Setup(IAdsManager& manager) {
    BaseVideoAdsListener::Setup(manager);
    manager_ = dynamic_cast<GachaAccelerationAdsManager*>(&manager);
    if (manager_ == nullptr) return;
    rewarded_ = manager_->RewardResolver().OnRewarded().Subscribe(
        [this](const std::string& reward, std::int32_t amount,
               const GachaAccelerationRewardResolver::State&) { OnRewardReceived(reward, amount); });
}

void GachaAccelerationAdsListener::OnRewardedVideoRewarded(Zq::Ads::Placement* placement,
                                                           const std::string& providerName,
                                                           const std::string& currency, std::int32_t amount) {
    if (manager_ != nullptr) {
        manager_->RewardResolver().AskForReward({manager_->TokenResolver().AdsToken().value_or(std::string()),
                                                 manager_->StateResolver().CurrentSlotIndex()});
    }
    BaseVideoAdsListener::OnRewardedVideoRewarded(placement, providerName, currency, amount);
}

}  // namespace Orvex::ZQAdsImplementation
