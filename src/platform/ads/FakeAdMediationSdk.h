#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ads/AdMediationSdk.h"

namespace Platform::Ads {

// A scriptable SDK that plays the ad network's side in tests. It records every
// call in order (Calls()) and answers nothing by itself: the test raises the
// SDK's events (Events(), or the helpers below) in any order it likes, such
// as a reward before or after the close. Main thread only.
class FakeAdMediationSdk final : public IAdMediationSdk {
public:
    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) override;
    void SetConsent(bool consent) override;
    void SetDynamicUserId(const std::string& userId) override;
    void SetSegment(const AdSegment& segment) override;
    void OnApplicationPause(bool paused) override;
    void LoadInterstitial() override;
    void ShowInterstitial(const std::string& placementName) override;
    [[nodiscard]] bool IsRewardedVideoAvailable() override;
    void ClearRewardedVideoServerParameters() override;
    void SetRewardedVideoServerParameters(const std::map<std::string, std::string>& parameters) override;
    void ShowRewardedVideo(const std::string& placementName) override;

    // What IsRewardedVideoAvailable answers from now on (false at first).
    void SetRewardedVideoAvailable(bool available) noexcept { rewardedVideoAvailable_ = available; }

    // Every call in order, one text each, such as "Init(key; RewardedVideo, Interstitial)",
    // "SetConsent(true)", "SetRewardedVideoServerParameters(token_data=abc)".
    [[nodiscard]] const std::vector<std::string>& Calls() const noexcept { return calls_; }
    void ClearCalls() { calls_.clear(); }
    [[nodiscard]] int CountOf(const std::string& callPrefix) const;
    // The segments handed over, in order.
    [[nodiscard]] const std::vector<AdSegment>& Segments() const noexcept { return segments_; }
    // How many times IsRewardedVideoAvailable was asked.
    [[nodiscard]] int AvailabilityChecks() const noexcept { return availabilityChecks_; }

    // Shorthands for the events a test raises most.
    void CompleteInitialization() { Events().initializationCompleted.Raise(); }
    void RaiseRewardedVideoShown() { Events().rewardedVideoOpened.Raise(); }
    void RaiseRewardedVideoRewarded(const std::string& reward, std::int32_t amount) {
        Events().rewardedVideoRewarded.Raise(reward, amount);
    }
    void RaiseRewardedVideoClosed() { Events().rewardedVideoClosed.Raise(); }
    void RaiseInterstitialReady() { Events().interstitialReady.Raise(); }
    void RaiseInterstitialShown() { Events().interstitialOpened.Raise(); }
    void RaiseInterstitialClosed() { Events().interstitialClosed.Raise(); }

private:
    bool rewardedVideoAvailable_ = false;
    int availabilityChecks_ = 0;
    std::vector<std::string> calls_;
    std::vector<AdSegment> segments_;
};

}  // namespace Platform::Ads
