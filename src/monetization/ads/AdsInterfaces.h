#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monetization/ads/AdListeners.h"
#include "monetization/ads/AdTypes.h"
#include "monetization/ads/Configurator.h"
#include "platform/util/EventSource.h"

namespace Zq::Ads {
class Placement;
}

// The ad stack between the game and the mediation wrapper. Everything here
// runs on the main thread.
namespace Orvex::ZQAdsImplementation {

// The names that key a manager's placement: the manager class's own name.
// A manager class T names its key in `static constexpr std::string_view
// ManagerTypeName`; managers with the same key share one placement.
namespace ManagerTypes {
inline constexpr std::string_view ProgressiveAdsManager = "ProgressiveAdsManager";
inline constexpr std::string_view InterstitialAdsManager = "InterstitialAdsManager";
inline constexpr std::string_view GachaAccelerationAdsManager = "GachaAccelerationAdsManager";
inline constexpr std::string_view ExtraCardAdsManager = "ExtraCardAdsManager";
}  // namespace ManagerTypes

// A callback waiting for a placement to become ready. Its identity is the
// pointer: the same pointer given to PreloadAd withdraws it.
using AdReadyCallback = std::shared_ptr<const std::function<void()>>;
[[nodiscard]] inline AdReadyCallback MakeAdReadyCallback(std::function<void()> callback) {
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

// Receives whether the wrapper accepted a show request.
using AdShowCallback = std::function<void(bool)>;

// The common type of every manager.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;
};

// Told once the SDK has finished its initialisation.
class IAdsConfiguratorListener : public Zq::Ads::IConfiguratorListener {
public:
    [[nodiscard]] virtual bool IronSourceInitialised() const = 0;
};

// The one ad provider: it sets the SDK up and owns the placements by manager
// type. The generic operations take the manager type as a template argument
// (any class with a ManagerTypeName) or as its key.
class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    [[nodiscard]] virtual bool Initialized() const = 0;
    [[nodiscard]] virtual IAdsConfiguratorListener& AdsConfiguratorListener() = 0;
    virtual void Setup() = 0;

    // The placement of the manager type; null for a type without one or
    // before Setup.
    [[nodiscard]] virtual Zq::Ads::Placement* GetPlacement(std::string_view managerType) = 0;
    // True when the placement is ready now (the callback is then dropped);
    // otherwise the callback runs once it becomes ready.
    virtual bool PreloadAd(std::string_view managerType, AdReadyCallback onReady) = 0;
    // Parameters replace the placement's custom parameters; without, the
    // previous ones stay. The callback (optional) gets whether the show was accepted.
    virtual void ShowAd(std::string_view managerType, std::optional<Zq::Ads::CustomParameters> parameters,
                        AdShowCallback onShown) = 0;
    virtual void UnregisterFromAdsPreload(std::string_view managerType, const AdReadyCallback& onReady) = 0;

    template <class T>
    [[nodiscard]] Zq::Ads::Placement* GetPlacement() {
        return GetPlacement(T::ManagerTypeName);
    }
    template <class T>
    bool PreloadAd(AdReadyCallback onReady) {
        return PreloadAd(T::ManagerTypeName, std::move(onReady));
    }
    template <class T>
    void ShowAd(std::optional<Zq::Ads::CustomParameters> parameters, AdShowCallback onShown) {
        ShowAd(T::ManagerTypeName, std::move(parameters), std::move(onShown));
    }
    template <class T>
    void UnregisterFromAdsPreload(const AdReadyCallback& onReady) {
        UnregisterFromAdsPreload(T::ManagerTypeName, onReady);
    }
};

// A manager's listener: turns the wrapper's callbacks into the manager's
// events. Each event calls its handlers in subscription order; keep the
// returned Subscription while subscribed.
class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    [[nodiscard]] virtual bool Initialized() const = 0;
    // Whether the show succeeded.
    [[nodiscard]] virtual Platform::EventSource<bool>& OnAdShownCallback() = 0;
    [[nodiscard]] virtual Platform::EventSource<>& OnAdDismissedCallback() = 0;
    // The placement, the provider (ad network) name and the impression.
    [[nodiscard]] virtual Platform::EventSource<Zq::Ads::Placement*, std::string, Zq::Ads::ImpressionData>&
    OnImpressionRegisteredCallback() = 0;
    // Binds the listener to its manager, once.
    virtual void Setup(IAdsManager& manager) = 0;
};

// The game's answer to rewarded-video failures.
class IVideoAdsErrorResolver {
public:
    virtual ~IVideoAdsErrorResolver() = default;
    virtual void OnRewardedVideoFailedToLoad() = 0;
    virtual void OnRewardedVideoFailedToShow() = 0;
};

// A rewarded-video listener: also the wrapper's global rewarded-video listener.
class IVideoAdsListener : public IAdsListener, public Zq::Ads::IRewardedVideosListener {
public:
    [[nodiscard]] virtual IVideoAdsErrorResolver* VideoAdsErrorResolver() const = 0;
    virtual void SetVideoAdsErrorResolver(IVideoAdsErrorResolver* resolver) = 0;
};

// The game's hooks around a show: OnAdStarted after every show request.
class IAdsCallbackHandler {
public:
    virtual ~IAdsCallbackHandler() = default;
    virtual void OnAdStarted() = 0;
    virtual void OnAdFinished() = 0;
};

enum class AdMediation : std::int32_t { IronSource = 0, AdMob = 1 };

class IAppKey {
public:
    virtual ~IAppKey() = default;
    [[nodiscard]] virtual std::string GetKey() const = 0;
};

// The build's mediation app keys.
class IAdsAppKeyProvider {
public:
    virtual ~IAdsAppKeyProvider() = default;
    [[nodiscard]] virtual const std::vector<const IAppKey*>& AppKeys() const = 0;
    [[nodiscard]] virtual std::string GetKey(AdMediation mediation) const = 0;
};

// The player's privacy answer as the accounts subsystem keeps it.
class ITargetedAdsConsent {
public:
    virtual ~ITargetedAdsConsent() = default;
    // True only when the cached consent answer exists and grants targeted ads.
    [[nodiscard]] virtual bool GetTargetedAdsConsent() const = 0;
};

}  // namespace Orvex::ZQAdsImplementation
