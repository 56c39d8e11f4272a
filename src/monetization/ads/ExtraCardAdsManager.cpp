#include "monetization/ads/ExtraCardAdsManager.h"

#include <utility>

#include "app/services/game/VorlinkConnectionManager.h"
#include "monetization/ads/EventReport.h"
#include "monetization/ads/Placement.h"

namespace Orvex::ZQAdsImplementation {

ExtraCardAdsManager::ExtraCardAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                                         VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                                         std::unique_ptr<IAdsListener> listener)
    : AdsManager(resolver, provider, std::move(listener)),
      stateResolver_(std::make_unique<CustomAdsStateResolver>(
          CustomVideoAdsStateData(ActionId, VideoAdsActionType::CustomAction), networkManager,
          resolver.Resolve<Corvalis::Services::ServerTimestampConverter>())),
      tokenResolver_(std::make_unique<CustomAdsTokenResolver>(
          CustomVideoAdsTokenData(ActionId, VideoAdsActionType::CustomAction), networkManager)),
      rewardResolver_(resolver.Resolve<IExtraCardRewardResolver>()) {
    rewarded_ = rewardResolver_.OnRewarded().Subscribe(
        [this](const std::string&, std::int32_t,
               const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
            OnRewardReceived(state);
        });
    stateUpdated_ = stateResolver_->OnAdsStateUpdated().Subscribe(
        [this](bool success, const std::shared_ptr<ProgressiveAdsState>& state) {
            OnAdStateUpdated(success, state);
        });
}

void ExtraCardAdsManager::MakeListenerGlobal() {
    Zq::Ads::RewardedVideos::SetListener(dynamic_cast<Zq::Ads::IRewardedVideosListener*>(&AdListener()));
}

bool ExtraCardAdsManager::InternalPreloadAd(AdReadyCallback onReady) {
    MakeListenerGlobal();
    return AdsManager::InternalPreloadAd(std::move(onReady));
}

void ExtraCardAdsManager::InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters,
                                         AdShowCallback onShown) {
    MakeListenerGlobal();
    Zq::Ads::Placement* placement = GetPlacement();
    if (placement != nullptr) placement->SetEventReportingName(EventReportingName);
    Zq::Ads::EventReport::RewardedVideosButtonPress(placement);
    AdsManager::InternalShowAd(std::move(parameters), std::move(onShown));
}

void ExtraCardAdsManager::OnAdStateUpdated(bool success, const std::shared_ptr<ProgressiveAdsState>& state) {
    if (!success || !state || state->IsCycleDepleted()) return;
    static_cast<void>(tokenResolver_->GetCyclicVideoAdsToken(state));
    // Without this the collected mark of the first reward would stay set and
    // no later extra-card video would be collected.
    rewardResolver_.ProgressionStateUpdated();
}

void ExtraCardAdsManager::OnRewardReceived(
    const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
    if (state) {
        stateResolver_->UpdateVideoAdsState(*state);
    } else {
        static_cast<void>(stateResolver_->SendGetCyclicVideoAdsStateRequest());
    }
    if (Zq::Ads::Placement* placement = GetPlacement()) placement->SetEventReportingName(EventReportingName);
    if (AdsCallbackHandler != nullptr) AdsCallbackHandler->OnAdFinished();
}

}  // namespace Orvex::ZQAdsImplementation
