#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "monetization/ads/AdsManager.h"
#include "monetization/ads/CustomAdsStateResolver.h"
#include "monetization/ads/CustomAdsTokenResolver.h"
#include "monetization/ads/IRewardResolver.h"
#include "monetization/ads/VideoAdsListener.h"

namespace Orvex::ZQAdsImplementation {

class VideoAdsNetworkManager;

// The manager of the progressive rewarded videos: action "cyclic_video_ads",
// type CyclicVideoAds. It keeps the action's cycle state (a successful, not
// depleted state asks for the next video's token and clears the reward
// resolver's collected mark; a failed or depleted one asks for nothing) and,
// after each reward, takes the state that came with it (or asks for one) and
// puts the placement's event-reporting name back to "placementRewardVideo".
// Preloading and showing first make its listener the wrapper's global
// rewarded-video listener; a show reports "placementRewardVideo_{video
// index}" and the button press. Callers show with the token resolver's
// CustomParametersWithToken.
//
// Resolved in the constructor (the resolver's services outlive the manager):
// Corvalis::Services::ServerTimestampConverter and IVideoAdsRewardResolver.
// The network manager and the provider outlive it. Main thread only.
class ProgressiveAdsManager final : public AdsManager<ProgressiveAdsManager> {
public:
    static constexpr std::string_view ManagerTypeName = ManagerTypes::ProgressiveAdsManager;
    static constexpr const char* ActionId = "cyclic_video_ads";
    static constexpr const char* EventReportingName = "placementRewardVideo";

    ProgressiveAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                          VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                          std::unique_ptr<VideoAdsListener> listener);
    ~ProgressiveAdsManager() override;

    [[nodiscard]] CustomAdsStateResolver& StateResolver() noexcept { return *stateResolver_; }
    [[nodiscard]] CustomAdsTokenResolver& TokenResolver() noexcept { return *tokenResolver_; }
    [[nodiscard]] IRewardResolver& RewardResolver() noexcept { return rewardResolver_; }

protected:
    bool InternalPreloadAd(AdReadyCallback onReady) override;
    void InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters, AdShowCallback onShown) override;

private:
    void OnAdStateUpdated(bool success, const std::shared_ptr<ProgressiveAdsState>& state);
    void OnRewardReceived(const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state);
    void MakeListenerGlobal();

    VideoAdsListener& videoAdsListener_;
    std::unique_ptr<CustomAdsStateResolver> stateResolver_;
    std::unique_ptr<CustomAdsTokenResolver> tokenResolver_;
    IRewardResolver& rewardResolver_;
    Platform::Subscription stateUpdated_;
    Platform::Subscription rewarded_;
};

}  // namespace Orvex::ZQAdsImplementation
