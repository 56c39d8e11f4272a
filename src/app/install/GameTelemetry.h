#pragma once

#include "analytics/telemetry/FirebaseAnalyticsCustomEvents.h"
#include "app/states/startup/PromoAdsSeams.h"
#include "monetization/ads/IDependencyResolver.h"
#include "platform/engine/Object.h"

namespace Platform {
class DiContainer;
class GameObject;
}  // namespace Platform

namespace Corvalis::Install {

// The ad-impression hook of the ads initialisation state: each
// RegisterEvents subscribes the analytics SDK's "custom_ad_impression"
// reports to the impressions of the ad stack's managers (bound as
// Orvex::ZQAdsImplementation::AdsServiceLocator; nothing when the container
// has no stack). The container outlives the hook. Main thread.
class GameAdImpressionAnalytics final : public States::IAdImpressionAnalytics {
public:
    explicit GameAdImpressionAnalytics(Platform::DiContainer& container) : container_(container) {}
    void RegisterEvents() override;

private:
    Platform::DiContainer& container_;
    Orvex::ZQFirebase::FirebaseAnalyticsCustomEvents customEvents_;
};

// The game's crash-report and monitoring telemetry on a persistent node of
// its own, "GameTelemetry": an event system when none is current (the
// interface's selection), the last-selected-button finder, the monitoring
// manager (its start-up phase ends when EnvironmentSelectorState is left)
// and the SDK manager over the states machine, the network services manager,
// the game's UI manager and the backend connection, all resolved from the
// container at construction. The SDKs are the process's
// (Platform::Telemetry): the no-op ones unless a program or test installed
// others.
//
// The game installer's container owns the one instance (made when the
// container finishes building) and outlives it; destroying it destroys the
// node. Main thread.
class GameTelemetry final {
public:
    static constexpr const char* NodeName = "GameTelemetry";

    explicit GameTelemetry(Platform::DiContainer& container);
    ~GameTelemetry();
    GameTelemetry(const GameTelemetry&) = delete;
    GameTelemetry& operator=(const GameTelemetry&) = delete;

    // Null once the engine destroyed it.
    [[nodiscard]] Platform::GameObject* Node() const noexcept { return node_.Get(); }

private:
    ContainerDependencyResolver resolver_;
    Platform::Handle<Platform::GameObject> node_;
};

// Binds the ad-impression hook and the telemetry (made at the build) in the
// game installer's container.
void BindGameTelemetry(Platform::DiContainer& container);

}  // namespace Corvalis::Install
