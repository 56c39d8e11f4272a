#pragma once

#include <string>

#include "monetization/ads/AdsInterfaces.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

// The part every ad listener shares: the initialized mark and the three
// events of IAdsListener, on TListener (IAdsListener or an interface derived
// from it). Subclasses set the mark in Setup and raise the events from the
// wrapper's callbacks. Main thread only.
template <class TListener>
class AdsListenerEvents : public TListener {
public:
    [[nodiscard]] bool Initialized() const override { return initialized_; }
    [[nodiscard]] Platform::EventSource<bool>& OnAdShownCallback() override { return onAdShown_; }
    [[nodiscard]] Platform::EventSource<>& OnAdDismissedCallback() override { return onAdDismissed_; }
    [[nodiscard]] Platform::EventSource<Zq::Ads::Placement*, std::string, Zq::Ads::ImpressionData>&
    OnImpressionRegisteredCallback() override {
        return onImpressionRegistered_;
    }

protected:
    void MarkInitialized() noexcept { initialized_ = true; }

private:
    bool initialized_ = false;
    Platform::EventSource<bool> onAdShown_;
    Platform::EventSource<> onAdDismissed_;
    Platform::EventSource<Zq::Ads::Placement*, std::string, Zq::Ads::ImpressionData> onImpressionRegistered_;
};

}  // namespace Orvex::ZQAdsImplementation
