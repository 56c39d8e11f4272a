/*
 * Links the ads wrapper's global interstitial events to the manager. Construction installs the
 * object as that listener, and Setup later supplies the manager; until then events are still
 * raised to subscribers, but a dismissal starts no preload. Display results, closes and
 * impressions are passed on, while load results and clicks stop here.
 */
#include "monetization/ads/InterstitialAdsListener.h"

#include "monetization/ads/InterstitialAdsManager.h"

namespace Orvex::ZQAdsImplementation {

InterstitialAdsListener::InterstitialAdsListener() { Zq::Ads::Interstitials::SetListener(this); }

InterstitialAdsListener::~InterstitialAdsListener() {
    // A listener installed after this one must stay in place. The cast picks the base subobject
    // the wrapper refers to, since this class has two bases.
    if (&Zq::Ads::Interstitials::Listener() == static_cast<Zq::Ads::IInterstitialsListener*>(this)) {
        Zq::Ads::Interstitials::SetListener(nullptr);
    }
}

void InterstitialAdsListener::Setup(IAdsManager& manager) {
    MarkInitialized();
    // With another kind of manager the pointer stays null, yet the listener still counts as
    // initialized.
    if (auto* interstitials = dynamic_cast<InterstitialAdsManager*>(&manager)) {
        interstitialAdsManager_ = interstitials;
        // The first interstitial: nothing else loads it before its first show.
        interstitialAdsManager_->PreloadAd();
    }
}

void InterstitialAdsListener::OnInterstitialLoaded(Zq::Ads::Placement*, const std::string&, bool) {}

void InterstitialAdsListener::OnInterstitialShown(Zq::Ads::Placement*, const std::string&, bool success) {
    OnAdShownCallback().Raise(success);
}

void InterstitialAdsListener::OnInterstitialDismissed(Zq::Ads::Placement*, const std::string&) {
    if (interstitialAdsManager_ != nullptr) interstitialAdsManager_->PreloadAd();
    OnAdDismissedCallback().Raise();
}

void InterstitialAdsListener::OnInterstitialClicked(Zq::Ads::Placement*, const std::string&) {}

void InterstitialAdsListener::OnInterstitialImpressionRegistered(
    Zq::Ads::Placement* placement, const std::string& providerName,
    const Zq::Ads::ImpressionData& impressionData) {
    OnImpressionRegisteredCallback().Raise(placement, providerName, impressionData);
}

}  // namespace Orvex::ZQAdsImplementation
