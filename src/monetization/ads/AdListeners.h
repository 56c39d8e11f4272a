#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "monetization/ads/AdTypes.h"

namespace Zq::Ads {

class Placement;
class IronSourceInterstitialsPlacement;
class IronSourceRewardedVideosPlacement;

// The global listener of interstitial placements. Called on the main thread
// by PlacementListenerAux, after the funnel step of the same callback.
class IInterstitialsListener {
public:
    virtual ~IInterstitialsListener() = default;
    virtual void OnInterstitialLoaded(Placement* placement, const std::string& providerName,
                                      bool success) = 0;
    virtual void OnInterstitialShown(Placement* placement, const std::string& providerName, bool success) = 0;
    virtual void OnInterstitialDismissed(Placement* placement, const std::string& providerName) = 0;
    virtual void OnInterstitialClicked(Placement* placement, const std::string& providerName) = 0;
    virtual void OnInterstitialImpressionRegistered(Placement* placement, const std::string& providerName,
                                                    const ImpressionData& impressionData) = 0;
};

// The global listener of rewarded-video placements; as IInterstitialsListener.
class IRewardedVideosListener {
public:
    virtual ~IRewardedVideosListener() = default;
    virtual void OnRewardedVideoLoaded(Placement* placement, const std::string& providerName,
                                       bool success) = 0;
    virtual void OnRewardedVideoShown(Placement* placement, const std::string& providerName,
                                      bool success) = 0;
    virtual void OnRewardedVideoDismissed(Placement* placement, const std::string& providerName) = 0;
    virtual void OnRewardedVideoClicked(Placement* placement, const std::string& providerName) = 0;
    virtual void OnRewardedVideoRewarded(Placement* placement, const std::string& providerName,
                                         const std::string& currency, std::int32_t amount) = 0;
    virtual void OnRewardedVideoImpressionRegistered(Placement* placement, const std::string& providerName,
                                                     const ImpressionData& impressionData) = 0;
};

// The listener installed while nobody listens: every callback does nothing.
class StubListener final : public IInterstitialsListener, public IRewardedVideosListener {
public:
    void OnInterstitialLoaded(Placement*, const std::string&, bool) override {}
    void OnInterstitialShown(Placement*, const std::string&, bool) override {}
    void OnInterstitialDismissed(Placement*, const std::string&) override {}
    void OnInterstitialClicked(Placement*, const std::string&) override {}
    void OnInterstitialImpressionRegistered(Placement*, const std::string&, const ImpressionData&) override {}
    void OnRewardedVideoLoaded(Placement*, const std::string&, bool) override {}
    void OnRewardedVideoShown(Placement*, const std::string&, bool) override {}
    void OnRewardedVideoDismissed(Placement*, const std::string&) override {}
    void OnRewardedVideoClicked(Placement*, const std::string&) override {}
    void OnRewardedVideoRewarded(Placement*, const std::string&, const std::string&, std::int32_t) override {}
    void OnRewardedVideoImpressionRegistered(Placement*, const std::string&, const ImpressionData&) override {
    }
};

// The interstitial format: its one global listener and its placement factory.
// The listener is borrowed: whoever installs it keeps it alive while it is
// installed and installs null (the stub) before it goes. Reset to the stub
// when an engine is destroyed.
class Interstitials {
public:
    Interstitials() = delete;
    static void SetListener(IInterstitialsListener* listener) noexcept;
    [[nodiscard]] static IInterstitialsListener& Listener() noexcept;
    [[nodiscard]] static std::unique_ptr<IronSourceInterstitialsPlacement> CreateIronSourcePlacement(
        const std::string& placementName);
};

// The rewarded-video format; as Interstitials.
class RewardedVideos {
public:
    RewardedVideos() = delete;
    static void SetListener(IRewardedVideosListener* listener) noexcept;
    [[nodiscard]] static IRewardedVideosListener& Listener() noexcept;
    [[nodiscard]] static std::unique_ptr<IronSourceRewardedVideosPlacement> CreateIronSourcePlacement(
        const std::string& placementName);
};

}  // namespace Zq::Ads
