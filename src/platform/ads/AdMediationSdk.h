#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/util/EventSource.h"

// The ad-mediation SDK as the game sees it: what the mediation wrapper passes
// to it and the events it relies on. The SDK loads, caches and mediates ads
// by itself; none of that is visible here.
namespace Platform::Ads {

// The ad formats the SDK is initialised with.
enum class AdUnit { RewardedVideo, Interstitial };

// A user segment: a name and at most MaxSegmentCustomValues custom values.
struct AdSegment {
    static constexpr std::size_t MaxSegmentCustomValues = 5;
    std::string name;
    std::vector<std::pair<std::string, std::string>> customValues;
};

// One paid impression as the SDK reports it.
struct AdImpression {
    std::string adNetwork;
    std::optional<double> revenue;  // absent when the SDK gives none
    std::string adUnit;
    std::string placement;
    std::string precision;
};

// The SDK's events. Contract: the SDK raises them on the main thread, inside
// a frame, never from inside the call that caused them (a load or show is
// answered in a later frame). Handlers may be added and removed at any time;
// an error text is the SDK's own and may be empty.
struct AdMediationSdkEvents {
    EventSource<> initializationCompleted;

    EventSource<> interstitialReady;
    EventSource<std::string> interstitialLoadFailed;  // error text
    EventSource<> interstitialOpened;
    EventSource<> interstitialShowSucceeded;
    EventSource<std::string> interstitialShowFailed;  // error text
    EventSource<> interstitialClicked;
    EventSource<> interstitialClosed;

    EventSource<> rewardedVideoOpened;
    EventSource<> rewardedVideoClosed;
    EventSource<> rewardedVideoClicked;
    // Reward name and amount; may come before or after the close.
    EventSource<std::string, std::int32_t> rewardedVideoRewarded;
    EventSource<std::string> rewardedVideoShowFailed;  // error text
    EventSource<> rewardedVideoStarted;
    EventSource<> rewardedVideoEnded;
    EventSource<bool> rewardedVideoAvailabilityChanged;

    // An impression of either format; nullopt when the SDK has no data for it.
    EventSource<std::optional<AdImpression>> impressionDataReady;
};

// The SDK's calls. Main thread only; every call returns at once.
class IAdMediationSdk {
public:
    IAdMediationSdk() = default;
    virtual ~IAdMediationSdk() = default;
    IAdMediationSdk(const IAdMediationSdk&) = delete;
    IAdMediationSdk& operator=(const IAdMediationSdk&) = delete;

    // Starts the SDK with the app key and the ad units to serve; it raises
    // initializationCompleted once done.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) = 0;
    // The player's consent to targeted ads.
    virtual void SetConsent(bool consent) = 0;
    // The id the SDK reports rewards under (server-to-server callbacks).
    virtual void SetDynamicUserId(const std::string& userId) = 0;
    virtual void SetSegment(const AdSegment& segment) = 0;
    // Whether the application is paused (in the background or without focus).
    virtual void OnApplicationPause(bool paused) = 0;

    // Loads one interstitial: answered by interstitialReady or interstitialLoadFailed.
    virtual void LoadInterstitial() = 0;
    // Shows the loaded interstitial under the placement name.
    virtual void ShowInterstitial(const std::string& placementName) = 0;

    // Whether a rewarded video is loaded and can be shown now.
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() = 0;
    // The parameters the next rewarded video passes to the reward server.
    virtual void ClearRewardedVideoServerParameters() = 0;
    virtual void SetRewardedVideoServerParameters(const std::map<std::string, std::string>& parameters) = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    [[nodiscard]] AdMediationSdkEvents& Events() noexcept { return events_; }

private:
    AdMediationSdkEvents events_;
};

// The SDK of a device without an ad network, such as this desktop build: it
// never finishes its initialisation, has no rewarded video and never answers
// an interstitial load.
class UnavailableAdMediationSdk final : public IAdMediationSdk {
public:
    void Init(const std::string&, const std::vector<AdUnit>&) override {}
    void SetConsent(bool) override {}
    void SetDynamicUserId(const std::string&) override {}
    void SetSegment(const AdSegment&) override {}
    void OnApplicationPause(bool) override {}
    void LoadInterstitial() override {}
    void ShowInterstitial(const std::string&) override {}
    [[nodiscard]] bool IsRewardedVideoAvailable() override { return false; }
    void ClearRewardedVideoServerParameters() override {}
    void SetRewardedVideoServerParameters(const std::map<std::string, std::string>&) override {}
    void ShowRewardedVideo(const std::string&) override {}
};

// The process-wide SDK. Main thread only.
class AdMediation {
public:
    AdMediation() = delete;

    // The installed SDK, else the device's own (UnavailableAdMediationSdk).
    [[nodiscard]] static IAdMediationSdk& Current();
    // Installs `sdk` (null: the device's own again). The caller keeps it alive
    // while it is installed; it is uninstalled when an engine is destroyed.
    static void SetCurrent(IAdMediationSdk* sdk) noexcept;
};

}  // namespace Platform::Ads
