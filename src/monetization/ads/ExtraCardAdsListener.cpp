#include "monetization/ads/ExtraCardAdsListener.h"

#include "monetization/ads/ExtraCardAdsManager.h"

namespace Orvex::ZQAdsImplementation {

void ExtraCardAdsListener::Setup(IAdsManager& manager) {
    BaseVideoAdsListener::Setup(manager);
    manager_ = dynamic_cast<ExtraCardAdsManager*>(&manager);
    if (manager_ == nullptr) return;
    rewarded_ = manager_->RewardResolver().OnRewarded().Subscribe(
        [this](const std::string& reward, std::int32_t amount,
               const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>&) {
            OnRewardReceived(reward, amount);
        });
}

void ExtraCardAdsListener::OnRewardedVideoRewarded(Zq::Ads::Placement* placement,
                                                   const std::string& providerName,
                                                   const std::string& currency, std::int32_t amount) {
    BaseVideoAdsListener::OnRewardedVideoRewarded(placement, providerName, currency, amount);
    if (manager_ != nullptr)
        manager_->RewardResolver().AskForReward(manager_->TokenResolver().AdsToken().value_or(std::string()));
}

}  // namespace Orvex::ZQAdsImplementation
