#pragma once

#include <string>

#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/AdsListenerEvents.h"

namespace Orvex::ZQAdsImplementation {

class InterstitialAdsManager;

// The interstitial manager's listener. Constructing one makes it the
// wrapper's global interstitial listener; destroying it puts the stub back if
// it still is. Setup (once, from the manager's first Initialize) keeps the
// manager and preloads the first interstitial: the wrapper refuses to show a
// placement that is not ready, and otherwise only a closed interstitial
// preloads the next one. A close preloads the next interstitial before the
// dismissal callbacks run. The manager outlives the listener (it owns it).
class InterstitialAdsListener final : public AdsListenerEvents<IAdsListener>,
                                      public Zq::Ads::IInterstitialsListener {
public:
    InterstitialAdsListener();
    ~InterstitialAdsListener() override;
    InterstitialAdsListener(const InterstitialAdsListener&) = delete;
    InterstitialAdsListener& operator=(const InterstitialAdsListener&) = delete;

    void Setup(IAdsManager& manager) override;

    void OnInterstitialLoaded(Zq::Ads::Placement* placement, const std::string& providerName,
                              bool success) override;
    void OnInterstitialShown(Zq::Ads::Placement* placement, const std::string& providerName,
                             bool success) override;
    void OnInterstitialDismissed(Zq::Ads::Placement* placement, const std::string& providerName) override;
    void OnInterstitialClicked(Zq::Ads::Placement* placement, const std::string& providerName) override;
    void OnInterstitialImpressionRegistered(Zq::Ads::Placement* placement, const std::string& providerName,
                                            const Zq::Ads::ImpressionData& impressionData) override;

private:
    InterstitialAdsManager* interstitialAdsManager_ = nullptr;
};

}  // namespace Orvex::ZQAdsImplementation
