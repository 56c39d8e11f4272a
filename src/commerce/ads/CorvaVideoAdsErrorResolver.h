#pragma once

#include "monetization/ads/AdsInterfaces.h"

namespace Corvalis::Ads {

// What the player is told when a rewarded video fails: nothing for a failed
// load; the ad-failed popup for a failed show.
class CorvaVideoAdsErrorResolver final : public Orvex::ZQAdsImplementation::IVideoAdsErrorResolver {
public:
    void OnRewardedVideoFailedToLoad() override {}
    void OnRewardedVideoFailedToShow() override;
};

}  // namespace Corvalis::Ads
