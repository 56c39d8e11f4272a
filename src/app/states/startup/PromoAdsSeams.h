#pragma once

#include <string_view>

#include "platform/tasks/Task.h"
#include "windows/states/AppStateSeams.h"

namespace Platform {
class DiContainer;
}

// The seams of the promotion load and ads initialisation states towards the
// purchase, ad and analytics subsystems built later. Each call comes from the
// main thread, inside a frame; the game binds one instance of each in its
// container for the whole run.
namespace Corvalis::States {

// The pending-purchase handler: once subscribed, it treats every wallet
// transaction update the backend answered (success and failure events and
// the default handling). Registering twice without an unregister in between
// is the caller's fault; unregistering when not registered does nothing.
class IPendingPurchaseQbxUpdateHandler {
public:
    virtual ~IPendingPurchaseQbxUpdateHandler() = default;
    // Subscribes the handler to the wallet service's update event.
    virtual void RegisterToQbx() = 0;
    // Unsubscribes it.
    virtual void UnregisterFromQbx() = 0;
};

// The ad managers the locator holds, one per kind.
enum class AdManagerType {
    ProgressiveAds,     // rewarded videos in server-driven cycles
    GachaAcceleration,  // rewarded videos that speed up card-pack slots
    Interstitial,
    ExtraCard,  // the rewarded video for an extra reward card
};

[[nodiscard]] constexpr std::string_view AdManagerTypeName(AdManagerType type) noexcept {
    switch (type) {
        case AdManagerType::ProgressiveAds:
            return "ProgressiveAdsManager";
        case AdManagerType::GachaAcceleration:
            return "GachaAccelerationAdsManager";
        case AdManagerType::Interstitial:
            return "InterstitialAdsManager";
        case AdManagerType::ExtraCard:
            return "ExtraCardAdsManager";
    }
    return "";
}

// A manager's link to the backend's state of its rewarded-video cycles.
class ICustomAdsStateResolver {
public:
    virtual ~ICustomAdsStateResolver() = default;
    // Requests the cycle state of its manager; completes when the answer has
    // been applied, faults when the request fails.
    [[nodiscard]] virtual Platform::Task<void> SendGetCyclicVideoAdsStateRequest() = 0;
};

// One ad manager.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;
    // Marks the manager initialised and sets its provider and listener up,
    // once; a later call only keeps it initialised.
    virtual void Initialize() = 0;
    // The manager's state resolver; null for a manager without cycles.
    [[nodiscard]] virtual ICustomAdsStateResolver* StateResolver() = 0;
};

// The ad-mediation SDK as the locator's provider offers it.
class IAdProvider {
public:
    virtual ~IAdProvider() = default;
    // Starts the SDK's initialisation; it reports back in a later frame.
    virtual void Setup() = 0;
    // What the provider's configurator listener reports: the SDK has
    // finished its initialisation.
    [[nodiscard]] virtual bool IsInitialized() const = 0;
};

// The ad stack's locator: its provider and its managers. It is also what the
// states ask to preload ads.
class IAdsServiceLocator : public IAdPreloader {
public:
    [[nodiscard]] virtual IAdProvider& AdProvider() = 0;
    // The registered manager of that kind; null when there is none.
    [[nodiscard]] virtual IAdsManager* GetAdManagerOrNull(AdManagerType type) = 0;
    // Called once by the game installer, after the container is kept, with
    // the container as the resolver it builds the ad provider and the ad
    // managers from (borrowed: the container outlives the locator). The
    // default builds nothing.
    virtual void Initialize(Platform::DiContainer& resolver) { static_cast<void>(resolver); }
};

// Whether the extra-card rewarded video is on: both the progressive-ads and
// the card-pack feature switches are.
class IExtraCardConditionValidator {
public:
    virtual ~IExtraCardConditionValidator() = default;
    [[nodiscard]] virtual bool IsFeatureEnabled() const = 0;
};

// The analytics reporter of ad impressions.
class IAdImpressionAnalytics {
public:
    virtual ~IAdImpressionAnalytics() = default;
    // Subscribes to the impressions of the extra-card, card-pack
    // acceleration, progressive and interstitial managers, to report them.
    virtual void RegisterEvents() = 0;
};

}  // namespace Corvalis::States
