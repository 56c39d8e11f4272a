/*
 * Forwards the offer screens' state, event and preload calls to the ad stack's progressive
 * manager, which Manager looks up in the locator on each call, so no pointer to it is kept. While
 * the look-up gives null, the calls fall back to a null state, to false or to the source's own
 * events.
 */
#include "commerce/ads/IProgressiveAdsSource.h"

#include "monetization/ads/AdsServiceLocator.h"
#include "monetization/ads/ProgressiveAdsManager.h"

namespace Corvalis::Ads {

namespace {

Orvex::ZQAdsImplementation::ProgressiveAdsManager* Manager(
    Orvex::ZQAdsImplementation::AdsServiceLocator& locator) {
    return locator.GetAdManagerOrNull<Orvex::ZQAdsImplementation::ProgressiveAdsManager>();
}

}  // namespace

std::shared_ptr<IProgressiveAdsSource::ProgressiveAdsState>
LocatedProgressiveAdsSource::CurrentProgressionState() {
    auto* manager = Manager(locator_);
    return manager != nullptr ? manager->StateResolver().CurrentProgressionState() : nullptr;
}

IProgressiveAdsSource::StateUpdatedEvent& LocatedProgressiveAdsSource::OnAdsStateUpdated() {
    auto* manager = Manager(locator_);
    // A reference has to be returned even without a manager, so the fallback event is a member
    // that lives as long as the source.
    return manager != nullptr ? manager->StateResolver().OnAdsStateUpdated() : noStateUpdates_;
}

Platform::EventSource<>& LocatedProgressiveAdsSource::OnAdDismissed() {
    auto* manager = Manager(locator_);
    return manager != nullptr ? manager->AdListener().OnAdDismissedCallback() : noDismissals_;
}

bool LocatedProgressiveAdsSource::PreloadAd(AdReadyCallback onReady) {
    auto* manager = Manager(locator_);
    return manager != nullptr && manager->PreloadAd(std::move(onReady));
}

void LocatedProgressiveAdsSource::UnregisterFromAdsPreload(const AdReadyCallback& onReady) {
    if (auto* manager = Manager(locator_)) manager->UnregisterFromAdsPreload(onReady);
}

}  // namespace Corvalis::Ads
