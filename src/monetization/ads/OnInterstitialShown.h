#pragma once

// Event records of the ad stack on the global typed bus.
namespace Orvex::ZQAdsImplementation::AdsEvents {

// The wrapper accepted an interstitial show request.
struct OnInterstitialShown {};

}  // namespace Orvex::ZQAdsImplementation::AdsEvents
