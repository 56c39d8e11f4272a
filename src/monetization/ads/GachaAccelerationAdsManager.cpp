#include "monetization/ads/GachaAccelerationAdsManager.h"

#include <utility>

#include "app/services/game/VorlinkConnectionManager.h"
#include "monetization/ads/EventReport.h"
#include "monetization/ads/Placement.h"
#include "net/backend/VorlinkComm.h"

namespace Orvex::ZQAdsImplementation {

namespace {

std::shared_ptr<Net::VorlinkComm> SharedComm(::Corvalis::Install::IDependencyResolver& resolver) {
    return std::static_pointer_cast<Net::VorlinkComm>(
        resolver.Resolve<Net::VorlinkComm>().shared_from_this());
}

}  // namespace

GachaAccelerationAdsManager::GachaAccelerationAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                                                         IAdProvider& provider,
                                                         std::unique_ptr<IAdsListener> listener)
    : AdsManager(resolver, provider, std::move(listener)),
      networkManager_(SharedComm(resolver)),
      stateResolver_(std::make_unique<GachaAccelerationVideoAdsStateResolver>(
          networkManager_, resolver.Resolve<Corvalis::Services::ServerTimestampConverter>())),
      tokenResolver_(std::make_unique<GachaAccelerationAdsTokenResolver>(networkManager_)),
      rewardResolver_(resolver.Resolve<GachaAccelerationRewardResolver>()) {
    rewarded_ = rewardResolver_.OnRewarded().Subscribe(
        [this](const std::string&, std::int32_t, const GachaAccelerationRewardResolver::State&) {
            OnRewardReceived();
        });
    stateUpdated_ = stateResolver_->OnAdsStateUpdated().Subscribe(
        [this](bool success, const std::shared_ptr<ProgressiveAdsState>& state) {
            OnAdStateUpdated(success, state);
        });
    stateReceived_ = rewardResolver_.OnStateReceived().Subscribe(
        [this](const GachaAccelerationRewardResolver::State& state) { OnStateReceived(state); });
}

void GachaAccelerationAdsManager::MakeListenerGlobal() {
    Zq::Ads::RewardedVideos::SetListener(dynamic_cast<Zq::Ads::IRewardedVideosListener*>(&AdListener()));
}

bool GachaAccelerationAdsManager::InternalPreloadAd(AdReadyCallback onReady) {
    MakeListenerGlobal();
    return AdsManager::InternalPreloadAd(std::move(onReady));
}

void GachaAccelerationAdsManager::InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters,
                                                 AdShowCallback onShown) {
    MakeListenerGlobal();
    Zq::Ads::Placement* placement = GetPlacement();
    if (placement != nullptr) placement->SetEventReportingName(EventReportingName);
    Zq::Ads::EventReport::RewardedVideosButtonPress(placement);
    AdsManager::InternalShowAd(std::move(parameters), std::move(onShown));
}

void GachaAccelerationAdsManager::OnAdStateUpdated(bool success,
                                                   const std::shared_ptr<ProgressiveAdsState>& state) {
    if (!success || !state || state->IsCycleDepleted()) return;
    static_cast<void>(tokenResolver_->GetCyclicVideoAdsToken(state, stateResolver_->CurrentSlotIndex()));
    rewardResolver_.ProgressionStateUpdated();
}

void GachaAccelerationAdsManager::OnStateReceived(const GachaAccelerationRewardResolver::State& state) {
    if (state) {
        stateResolver_->UpdateVideoAdsState(*state);
    } else {
        static_cast<void>(stateResolver_->SendGetCyclicVideoAdsStateRequest());
    }
}

void GachaAccelerationAdsManager::OnRewardReceived() {
    if (AdsCallbackHandler != nullptr) AdsCallbackHandler->OnAdFinished();
}

}  // namespace Orvex::ZQAdsImplementation
