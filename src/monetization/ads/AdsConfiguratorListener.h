#pragma once

#include <functional>

#include "monetization/ads/AdsInterfaces.h"

namespace Orvex::ZQAdsImplementation {

// Learns from the wrapper that the SDK has finished its initialisation.
class AdsConfiguratorListener final : public IAdsConfiguratorListener {
public:
    [[nodiscard]] bool IronSourceInitialised() const override { return ironSourceInitialised_; }
    // Sets IronSourceInitialised and runs OnIronSourceInitialisationCompleted when set.
    void OnIronSourceInitialized() override;

    std::function<void()> OnIronSourceInitialisationCompleted;

private:
    bool ironSourceInitialised_ = false;
};

}  // namespace Orvex::ZQAdsImplementation
