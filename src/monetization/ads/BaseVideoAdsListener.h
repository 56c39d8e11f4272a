#pragma once

#include <cstdint>
#include <string>

#include "monetization/ads/AdsInterfaces.h"
#include "monetization/ads/AdsListenerEvents.h"

namespace Orvex::ZQAdsImplementation {

// The base of the rewarded-video listeners: turns the wrapper's rewarded-video
// callbacks into the manager's events and sends load and show failures to
// the game's error resolver. Constructing one makes it the wrapper's global
// rewarded-video listener; destroying it puts the stub back if it still is.
// The error resolver (may be null) and the manager outlive the listener.
class BaseVideoAdsListener : public AdsListenerEvents<IVideoAdsListener> {
public:
    explicit BaseVideoAdsListener(IVideoAdsErrorResolver* videoAdsErrorResolver);
    ~BaseVideoAdsListener() override;
    BaseVideoAdsListener(const BaseVideoAdsListener&) = delete;
    BaseVideoAdsListener& operator=(const BaseVideoAdsListener&) = delete;

    [[nodiscard]] IVideoAdsErrorResolver* VideoAdsErrorResolver() const override {
        return videoAdsErrorResolver_;
    }
    void SetVideoAdsErrorResolver(IVideoAdsErrorResolver* resolver) override {
        videoAdsErrorResolver_ = resolver;
    }

    void Setup(IAdsManager& manager) override;
    void OnRewardedVideoLoaded(Zq::Ads::Placement* placement, const std::string& providerName,
                               bool success) override;
    void OnRewardedVideoShown(Zq::Ads::Placement* placement, const std::string& providerName,
                              bool success) override;
    void OnRewardedVideoDismissed(Zq::Ads::Placement* placement, const std::string& providerName) override;
    void OnRewardedVideoClicked(Zq::Ads::Placement* placement, const std::string& providerName) override;
    void OnRewardedVideoRewarded(Zq::Ads::Placement* placement, const std::string& providerName,
                                 const std::string& currency, std::int32_t amount) override;
    void OnRewardedVideoImpressionRegistered(Zq::Ads::Placement* placement, const std::string& providerName,
                                             const Zq::Ads::ImpressionData& impressionData) override;

    // Null before Setup.
    [[nodiscard]] IAdsManager* AdsManager() const noexcept { return adsManager_; }

protected:
    // The backend's answer to the reward collection: reports the reward
    // attribution of the placement that last loaded or rewarded.
    virtual void OnRewardReceived(const std::string& reward, std::int32_t amount);

    // The placement that last reported a successful load or a reward; null before.
    Zq::Ads::Placement* currentPlacement = nullptr;

private:
    IVideoAdsErrorResolver* videoAdsErrorResolver_;
    IAdsManager* adsManager_ = nullptr;
};

}  // namespace Orvex::ZQAdsImplementation
