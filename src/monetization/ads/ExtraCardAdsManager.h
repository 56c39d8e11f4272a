#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "monetization/ads/AdsManager.h"
#include "monetization/ads/CustomAdsStateResolver.h"
#include "monetization/ads/CustomAdsTokenResolver.h"
#include "monetization/ads/IRewardResolver.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

class VideoAdsNetworkManager;

// The rewarded video of the extra card at the end of a pack opening, on the
// shared rewarded placement ("placementExtraCard" in the funnel), in its own
// backend cycle (action "extra_card_video_ads", CustomAction).
//
// Resolved at construction (they outlive the manager):
// Corvalis::Services::ServerTimestampConverter and the game's
// IExtraCardRewardResolver. The network manager is the one shared with the
// progressive manager.
//
// A successful, not depleted state asks for the next video's token and
// clears the reward resolver's collected mark, so that every video of the
// cycle can be collected. A collected reward's state becomes the current
// state; without one, the state is asked for again. Main thread only.
class ExtraCardAdsManager final : public AdsManager<ExtraCardAdsManager> {
public:
    static constexpr std::string_view ManagerTypeName = ManagerTypes::ExtraCardAdsManager;
    static constexpr const char* ActionId = "extra_card_video_ads";
    static constexpr const char* EventReportingName = "placementExtraCard";

    ExtraCardAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                        VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                        std::unique_ptr<IAdsListener> listener);

    [[nodiscard]] CustomAdsStateResolver& StateResolver() noexcept { return *stateResolver_; }
    [[nodiscard]] CustomAdsTokenResolver& TokenResolver() noexcept { return *tokenResolver_; }
    [[nodiscard]] IRewardResolver& RewardResolver() noexcept { return rewardResolver_; }

protected:
    bool InternalPreloadAd(AdReadyCallback onReady) override;
    void InternalShowAd(std::optional<Zq::Ads::CustomParameters> parameters, AdShowCallback onShown) override;

private:
    void MakeListenerGlobal();
    void OnAdStateUpdated(bool success, const std::shared_ptr<ProgressiveAdsState>& state);
    void OnRewardReceived(const std::optional<vorlink::user_proto::ThirdPartyVideoAdsState>& state);

    std::unique_ptr<CustomAdsStateResolver> stateResolver_;
    std::unique_ptr<CustomAdsTokenResolver> tokenResolver_;
    IRewardResolver& rewardResolver_;
    Platform::Subscription rewarded_;
    Platform::Subscription stateUpdated_;
};

}  // namespace Orvex::ZQAdsImplementation
