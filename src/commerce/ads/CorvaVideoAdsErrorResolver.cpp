#include "commerce/ads/CorvaVideoAdsErrorResolver.h"

#include "windowscore/GenericPopupUtils.h"

namespace Corvalis::Ads {

void CorvaVideoAdsErrorResolver::OnRewardedVideoFailedToShow() {
    // Not awaited: the popup closes itself.
    (void)UI::GenericPopupUtils::EnterShowAdFailedPopup();
}

}  // namespace Corvalis::Ads
