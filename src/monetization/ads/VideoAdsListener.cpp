#include "monetization/ads/VideoAdsListener.h"

#include "monetization/ads/ProgressiveAdsManager.h"

namespace Orvex::ZQAdsImplementation {

void VideoAdsListener::Setup(IAdsManager& manager) {
    BaseVideoAdsListener::Setup(manager);
    manager_ = dynamic_cast<ProgressiveAdsManager*>(&manager);
    if (manager_ == nullptr) return;
    IRewardResolver& resolver = manager_->RewardResolver();
    resolver.SetCancellationToken();
    rewarded_ = resolver.OnRewarded().Subscribe(
        [this](const std::string& reward, std::int32_t amount,
               const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>&) {
            OnRewardReceived(reward, amount);
        });
}

void VideoAdsListener::OnRewardedVideoLoaded(Zq::Ads::Placement* placement, const std::string& providerName,
                                             bool success) {
    BaseVideoAdsListener::OnRewardedVideoLoaded(placement, providerName, success);
    if (manager_ != nullptr) manager_->RewardResolver().SetCancellationToken();
}

void VideoAdsListener::OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                               const std::string& currency, std::int32_t amount) {
    BaseVideoAdsListener::OnRewardedVideoRewarded(placement, providerName, currency, amount);
    if (manager_ == nullptr) return;
    manager_->RewardResolver().StartTimeoutForRewardRequest(
        manager_->TokenResolver().AdsToken().value_or(std::string()));
}

}  // namespace Orvex::ZQAdsImplementation
