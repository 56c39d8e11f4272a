#pragma once

#include <string_view>

#include "monetization/ads/RewardedVideoAdsManager.h"

namespace Orvex::ZQAdsImplementation {

// The rewarded video of the extra card at the end of a pack opening, on the
// shared rewarded placement ("placementExtraCard" in the funnel), in its own
// backend cycle (action "extra_card_video_ads", CustomAction). The reward
// resolver is the game's IExtraCardRewardResolver; the network manager is the
// one shared with the progressive manager. The cycle's handling is
// CustomVideoAdsManager's. Main thread only.
class ExtraCardAdsManager final
    : public CustomVideoAdsManager<ExtraCardAdsManager, IExtraCardRewardResolver> {
public:
    static constexpr std::string_view ManagerTypeName = ManagerTypes::ExtraCardAdsManager;
    static constexpr const char* ActionId = "extra_card_video_ads";
    static constexpr VideoAdsActionType ActionType = VideoAdsActionType::CustomAction;
    static constexpr const char* EventReportingName = "placementExtraCard";

    // (resolver, network manager, provider, listener).
    using CustomVideoAdsManager::CustomVideoAdsManager;
};

}  // namespace Orvex::ZQAdsImplementation
