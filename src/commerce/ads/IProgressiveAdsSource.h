#pragma once

#include <memory>

#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/BaseVideoAdsStateResolver.h"
#include "monetization/ads/ProgressiveAdsState.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {
class AdsServiceLocator;
}

namespace Corvalis::Ads {

// The progressive rewarded videos as the offer screens read them: the
// manager's cycle state and its updates, its dismissed callback and its
// preload. Main thread only.
class IProgressiveAdsSource {
public:
    using ProgressiveAdsState = Orvex::ZQAdsImplementation::ProgressiveAdsState;
    using StateUpdatedEvent = Orvex::ZQAdsImplementation::BaseVideoAdsStateResolver::StateUpdatedEvent;
    using AdReadyCallback = Orvex::ZQAdsImplementation::AdReadyCallback;

    virtual ~IProgressiveAdsSource() = default;

    // The state last received; null before the first one.
    [[nodiscard]] virtual std::shared_ptr<ProgressiveAdsState> CurrentProgressionState() = 0;
    // (success, current state) after every state answer of the backend.
    [[nodiscard]] virtual StateUpdatedEvent& OnAdsStateUpdated() = 0;
    // Raised when a progressive video is closed.
    [[nodiscard]] virtual Platform::EventSource<>& OnAdDismissed() = 0;
    // True when a video is ready now; otherwise `onReady` runs once one is.
    virtual bool PreloadAd(AdReadyCallback onReady) = 0;
    virtual void UnregisterFromAdsPreload(const AdReadyCallback& onReady) = 0;
};

// The source over the ad stack's progressive manager, found in the locator
// at each call. Without a registered manager there is no state, nothing is
// ever raised and no video is ready. The locator outlives the source.
class LocatedProgressiveAdsSource final : public IProgressiveAdsSource {
public:
    explicit LocatedProgressiveAdsSource(Orvex::ZQAdsImplementation::AdsServiceLocator& locator) noexcept
        : locator_(locator) {}

    [[nodiscard]] std::shared_ptr<ProgressiveAdsState> CurrentProgressionState() override;
    [[nodiscard]] StateUpdatedEvent& OnAdsStateUpdated() override;
    [[nodiscard]] Platform::EventSource<>& OnAdDismissed() override;
    bool PreloadAd(AdReadyCallback onReady) override;
    void UnregisterFromAdsPreload(const AdReadyCallback& onReady) override;

private:
    Orvex::ZQAdsImplementation::AdsServiceLocator& locator_;
    StateUpdatedEvent noStateUpdates_;
    Platform::EventSource<> noDismissals_;
};

}  // namespace Corvalis::Ads
