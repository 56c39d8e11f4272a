#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "monetization/ads/AdsManager.h"
#include "monetization/ads/BaseCustomVideoAdsData.h"
#include "monetization/ads/BaseVideoAdsStateResolver.h"
#include "monetization/ads/CustomAdsStateResolver.h"
#include "monetization/ads/CustomAdsTokenResolver.h"
#include "monetization/ads/EventReport.h"
#include "monetization/ads/IRewardResolver.h"
#include "monetization/ads/Placement.h"
#include "platform/util/EventSource.h"
#include "services/game/VorlinkConnectionManager.h"
#include "vorlink_user.pb.h"

namespace Orvex::ZQAdsImplementation {

class VideoAdsNetworkManager;

// The base of the managers of the rewarded videos on the shared rewarded
// placement. All of them share the wrapper's one global rewarded-video
// listener, so preloading and showing first make this manager's listener the
// global one. A show then sets the placement's event-reporting name
// (ShowEventReportingName: T::EventReportingName unless overridden) and
// reports the button press before the base show. Main thread only.
template <class T>
class RewardedVideoAdsManager : public AdsManager<T> {
public:
    using AdsManager<T>::AdsManager;

protected:
    bool InternalPreloadAd(AdReadyCallback onReady) override {
        MakeListenerGlobal();
        return AdsManager<T>::InternalPreloadAd(std::move(onReady));
    }
    void InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters,
                        AdShowCallback onShown) override {
        MakeListenerGlobal();
        Zq::Ads::Placement* placement = this->GetPlacement();
        if (placement != nullptr) placement->SetEventReportingName(ShowEventReportingName());
        Zq::Ads::EventReport::RewardedVideosButtonPress(placement);
        AdsManager<T>::InternalShowAd(std::move(parameters), std::move(onShown));
    }

    // The funnel name a show reports the placement under.
    [[nodiscard]] virtual std::string ShowEventReportingName() { return T::EventReportingName; }

    // Whether a state update opens the cycle's next video: a success with a
    // state whose cycle is not depleted.
    [[nodiscard]] static bool OpensNextVideo(bool success,
                                             const std::shared_ptr<ProgressiveAdsState>& state) {
        return success && state && !state->IsCycleDepleted();
    }
    // A state that came with a reward answer becomes the current state;
    // without one, the state is asked for again.
    static void TakeAnsweredState(BaseVideoAdsStateResolver& resolver,
                                  const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
        if (state) {
            resolver.UpdateVideoAdsState(*state);
        } else {
            static_cast<void>(resolver.SendGetCyclicVideoAdsStateRequest());
        }
    }
    // Tells the game's callback handler (if any) that the video is over.
    void NotifyAdFinished() {
        if (this->AdsCallbackHandler != nullptr) this->AdsCallbackHandler->OnAdFinished();
    }

private:
    void MakeListenerGlobal() {
        Zq::Ads::RewardedVideos::SetListener(
            dynamic_cast<Zq::Ads::IRewardedVideosListener*>(&this->AdListener()));
    }
};

// The managers of one backend cycle of a custom action (T::ActionId of
// T::ActionType): the progressive and the extra-card videos. Both ride the
// shared network manager and resolve, at construction, the
// Corvalis::Services::ServerTimestampConverter and their own reward
// resolver, bound as TRewardResolver (those outlive the manager).
//
// A successful, not depleted state asks for the next video's token and
// clears the reward resolver's collected mark, so that every video of the
// cycle can be collected. After each reward the state that came with it
// becomes the current state (without one, the state is asked for again), the
// placement's event-reporting name goes back to T::EventReportingName and the
// callback handler is told the video is over.
template <class T, class TRewardResolver>
class CustomVideoAdsManager : public RewardedVideoAdsManager<T> {
public:
    CustomVideoAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                          VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                          std::unique_ptr<IAdsListener> listener)
        : RewardedVideoAdsManager<T>(resolver, provider, std::move(listener)),
          stateResolver_(std::make_unique<CustomAdsStateResolver>(
              CustomVideoAdsStateData(T::ActionId, T::ActionType), networkManager,
              resolver.Resolve<::Corvalis::Services::ServerTimestampConverter>())),
          tokenResolver_(std::make_unique<CustomAdsTokenResolver>(
              CustomVideoAdsTokenData(T::ActionId, T::ActionType), networkManager)),
          rewardResolver_(resolver.Resolve<TRewardResolver>()) {
        stateUpdated_ = stateResolver_->OnAdsStateUpdated().Subscribe(
            [this](bool success, const std::shared_ptr<ProgressiveAdsState>& state) {
                OnAdStateUpdated(success, state);
            });
        rewarded_ = rewardResolver_.OnRewarded().Subscribe(
            [this](const std::string&, std::int32_t,
                   const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
                OnRewardReceived(state);
            });
    }

    [[nodiscard]] CustomAdsStateResolver& StateResolver() noexcept { return *stateResolver_; }
    [[nodiscard]] CustomAdsTokenResolver& TokenResolver() noexcept { return *tokenResolver_; }
    [[nodiscard]] IRewardResolver& RewardResolver() noexcept { return rewardResolver_; }

private:
    void OnAdStateUpdated(bool success, const std::shared_ptr<ProgressiveAdsState>& state) {
        if (!this->OpensNextVideo(success, state)) return;
        static_cast<void>(tokenResolver_->GetCyclicVideoAdsToken(state));
        // Without this the collected mark of the first reward would stay set
        // and no later video of the cycle would be collected.
        rewardResolver_.ProgressionStateUpdated();
    }
    void OnRewardReceived(const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state) {
        this->TakeAnsweredState(*stateResolver_, state);
        if (Zq::Ads::Placement* placement = this->GetPlacement())
            placement->SetEventReportingName(T::EventReportingName);
        this->NotifyAdFinished();
    }

    std::unique_ptr<CustomAdsStateResolver> stateResolver_;
    std::unique_ptr<CustomAdsTokenResolver> tokenResolver_;
    IRewardResolver& rewardResolver_;
    Platform::Subscription stateUpdated_;
    Platform::Subscription rewarded_;
};

}  // namespace Orvex::ZQAdsImplementation
