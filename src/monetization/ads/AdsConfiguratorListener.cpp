/*
 * Records that initialisation finished before running the optional callback, which therefore
 * already sees the flag set.
 */
#include "monetization/ads/AdsConfiguratorListener.h"

namespace Orvex::ZQAdsImplementation {

void AdsConfiguratorListener::OnIronSourceInitialized() {
    ironSourceInitialised_ = true;
    if (OnIronSourceInitialisationCompleted) OnIronSourceInitialisationCompleted();
}

}  // namespace Orvex::ZQAdsImplementation
