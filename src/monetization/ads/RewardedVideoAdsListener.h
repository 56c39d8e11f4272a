#pragma once

#include "monetization/ads/BaseVideoAdsListener.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

// The base of a rewarded-video manager's own listener. Setup keeps the
// manager when it is a TManager (otherwise only the base set-up happens) and
// reports every reward its reward resolver collects through
// OnRewardReceived, for the listener's life. Instantiated in
// RewardedVideoAdsListener.cpp for the managers that have one (TManager is
// complete there). Main thread only; the manager outlives its listener.
template <class TManager>
class RewardedVideoAdsListener : public BaseVideoAdsListener {
public:
    using BaseVideoAdsListener::BaseVideoAdsListener;

    void Setup(IAdsManager& manager) override;

protected:
    // Null before Setup, or when Setup was given another manager.
    [[nodiscard]] TManager* Manager() const noexcept { return manager_; }

private:
    TManager* manager_ = nullptr;
    Platform::Subscription rewarded_;
};

}  // namespace Orvex::ZQAdsImplementation
