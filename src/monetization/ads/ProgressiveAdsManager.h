#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "monetization/ads/RewardedVideoAdsManager.h"
#include "monetization/ads/VideoAdsListener.h"

namespace Orvex::ZQAdsImplementation {

class VideoAdsNetworkManager;

// The manager of the progressive rewarded videos: action "cyclic_video_ads",
// type CyclicVideoAds, with the game's IVideoAdsRewardResolver. The cycle's
// handling is CustomVideoAdsManager's (after each reward the placement's
// event-reporting name goes back to "placementRewardVideo"); a show reports
// "placementRewardVideo_{video index}" and the button press. Callers show
// with the token resolver's CustomParametersWithToken.
//
// The network manager and the provider outlive it. Main thread only.
class ProgressiveAdsManager final
    : public CustomVideoAdsManager<ProgressiveAdsManager, IVideoAdsRewardResolver> {
public:
    static constexpr std::string_view ManagerTypeName = ManagerTypes::ProgressiveAdsManager;
    static constexpr const char* ActionId = "cyclic_video_ads";
    static constexpr VideoAdsActionType ActionType = VideoAdsActionType::CyclicVideoAds;
    static constexpr const char* EventReportingName = "placementRewardVideo";

    ProgressiveAdsManager(::Corvalis::Install::IDependencyResolver& resolver,
                          VideoAdsNetworkManager& networkManager, IAdProvider& provider,
                          std::unique_ptr<VideoAdsListener> listener);
    ~ProgressiveAdsManager() override;

protected:
    // EventReportingName + "_" + the current state's video index (0 before
    // the first state).
    [[nodiscard]] std::string ShowEventReportingName() override;
};

}  // namespace Orvex::ZQAdsImplementation
