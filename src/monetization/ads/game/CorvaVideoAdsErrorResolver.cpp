#include "monetization/ads/game/CorvaVideoAdsErrorResolver.h"

#include "windows/core/GenericPopupUtils.h"

namespace Corvalis::Ads {

void CorvaVideoAdsErrorResolver::OnRewardedVideoFailedToShow() {
    // Not awaited: the popup closes itself.
    (void)UI::GenericPopupUtils::EnterShowAdFailedPopup();
}

}  // namespace Corvalis::Ads
