#include "monetization/ads/ProgressiveAdsManager.h"

#include <utility>

#include "app/install/IDependencyResolver.h"
#include "app/services/game/VorlinkConnectionManager.h"
#include "monetization/ads/EventReport.h"
#include "monetization/ads/Placement.h"

namespace Orvex::ZQAdsImplementation {

ProgressiveAdsManager::ProgressiveAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                                             VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                                             std::unique_ptr<VideoAdsListener> listener)
    : AdsManager(resolver, provider, std::move(listener)),
      videoAdsListener_(static_cast<VideoAdsListener&>(AdListener())),
      stateResolver_(std::make_unique<CustomAdsStateResolver>(
          CustomVideoAdsStateData(ActionId, VideoAdsActionType::CyclicVideoAds), networkManager,
          resolver.Resolve<Corvalis::Services::ServerTimestampConverter>())),
      tokenResolver_(std::make_unique<CustomAdsTokenResolver>(
          CustomVideoAdsTokenData(ActionId, VideoAdsActionType::CyclicVideoAds), networkManager)),
      rewardResolver_(resolver.Resolve<IVideoAdsRewardResolver>()) {
    stateUpdated_ = stateResolver_->OnAdsStateUpdated().Subscribe(
        [this](bool success, std::shared_ptr<ProgressiveAdsState> state) {
            OnAdStateUpdated(success, state);
        });
    rewarded_ = rewardResolver_.OnRewarded().Subscribe(
        [this](const std::string&, std::int32_t,
               const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
            OnRewardReceived(state);
        });
}

ProgressiveAdsManager::~ProgressiveAdsManager() = default;

void ProgressiveAdsManager::OnAdStateUpdated(bool success,
                                             const std::shared_ptr<ProgressiveAdsState>& state) {
    if (!success || !state || state->IsCycleDepleted()) return;
    (void)tokenResolver_->GetCyclicVideoAdsToken(state);
    rewardResolver_.ProgressionStateUpdated();
}

void ProgressiveAdsManager::OnRewardReceived(
    const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
    if (state) {
        stateResolver_->UpdateVideoAdsState(*state);
    } else {
        (void)stateResolver_->SendGetCyclicVideoAdsStateRequest();
    }
    if (Zq::Ads::Placement* placement = GetPlacement()) placement->SetEventReportingName(EventReportingName);
    if (AdsCallbackHandler != nullptr) AdsCallbackHandler->OnAdFinished();
}

void ProgressiveAdsManager::MakeListenerGlobal() { Zq::Ads::RewardedVideos::SetListener(&videoAdsListener_); }

bool ProgressiveAdsManager::InternalPreloadAd(AdReadyCallback onReady) {
    MakeListenerGlobal();
    return AdsManager::InternalPreloadAd(std::move(onReady));
}

void ProgressiveAdsManager::InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters,
                                           AdShowCallback onShown) {
    MakeListenerGlobal();
    Zq::Ads::Placement* placement = GetPlacement();
    if (placement != nullptr) {
        const std::uint32_t videoIndex = stateResolver_->CurrentProgressionState()
                                             ? stateResolver_->CurrentProgressionState()->VideoIndex()
                                             : 0;
        placement->SetEventReportingName(std::string(EventReportingName) + "_" + std::to_string(videoIndex));
    }
    Zq::Ads::EventReport::RewardedVideosButtonPress(placement);
    AdsManager::InternalShowAd(std::move(parameters), std::move(onShown));
}

}  // namespace Orvex::ZQAdsImplementation
