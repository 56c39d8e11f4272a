/*
 * Drives acceleration videos as a loop: a state answer leads to a token request, and a collect
 * answer brings the next state and ends the ad. The constructor's subscriptions connect the
 * resolvers, and the handlers pass each event on. State and token requests share one network
 * manager.
 */
#include "monetization/ads/GachaAccelerationAdsManager.h"

#include <utility>

#include "net/backend/VorlinkComm.h"
#include "services/game/VorlinkConnectionManager.h"

namespace Orvex::ZQAdsImplementation {

namespace {

// Takes a further share in the existing connection; shared_from_this needs a shared pointer to own
// it already.
std::shared_ptr<Net::VorlinkComm> SharedComm(::Corvalis::Install::IDependencyResolver& resolver) {
    return std::static_pointer_cast<Net::VorlinkComm>(
        resolver.Resolve<Net::VorlinkComm>().shared_from_this());
}

}  // namespace

// networkManager_ is declared before both resolvers because they are built on it. The
// subscriptions are declared last and so destroyed first, while the state resolver still exists.
GachaAccelerationAdsManager::GachaAccelerationAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                                                         IAdProvider& provider,
                                                         std::unique_ptr<IAdsListener> listener)
    : RewardedVideoAdsManager(resolver, provider, std::move(listener)),
      networkManager_(SharedComm(resolver)),
      stateResolver_(std::make_unique<GachaAccelerationVideoAdsStateResolver>(
          networkManager_, resolver.Resolve<Corvalis::Services::ServerTimestampConverter>())),
      tokenResolver_(std::make_unique<GachaAccelerationAdsTokenResolver>(networkManager_)),
      rewardResolver_(resolver.Resolve<GachaAccelerationRewardResolver>()) {
    // This event also comes for a reward found already collected, so either outcome finishes the
    // ad.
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

void GachaAccelerationAdsManager::OnAdStateUpdated(bool success,
                                                   const std::shared_ptr<ProgressiveAdsState>& state) {
    if (!OpensNextVideo(success, state)) return;
    // The slot is the one kept from the latest state answer that listed any: cycle 5, video 1 and
    // slot 2 ask for the token of (5, 1, 2). The task can be dropped because the token resolver
    // handles the answer itself.
    static_cast<void>(tokenResolver_->GetCyclicVideoAdsToken(state, stateResolver_->CurrentSlotIndex()));
    rewardResolver_.ProgressionStateUpdated();
}

void GachaAccelerationAdsManager::OnStateReceived(const GachaAccelerationRewardResolver::State& state) {
    TakeAnsweredState(*stateResolver_, state);
}

void GachaAccelerationAdsManager::OnRewardReceived() { NotifyAdFinished(); }

}  // namespace Orvex::ZQAdsImplementation
