#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "monetization/ads/GachaAccelerationAdsTokenResolver.h"
#include "monetization/ads/GachaAccelerationNetworkManager.h"
#include "monetization/ads/GachaAccelerationRewardResolver.h"
#include "monetization/ads/GachaAccelerationVideoAdsStateResolver.h"
#include "monetization/ads/RewardedVideoAdsManager.h"
#include "platform/util/EventSource.h"

namespace Orvex::ZQAdsImplementation {

// The rewarded videos that speed a card-pack slot's unlock up, on the shared
// rewarded placement ("placementGachaAcceleration" in the funnel).
//
// Resolved at construction (they outlive the manager): Orvex::Net::VorlinkComm
// (its own network manager for state and token requests is built on it),
// Corvalis::Services::ServerTimestampConverter and the game's
// GachaAccelerationRewardResolver.
//
// A successful, not depleted state asks for the token of the current slot's
// next video and clears the reward's collected mark. A collected reward's
// state becomes the current state (which asks the next token); a success
// without state asks for the state again. Preloading and showing are
// RewardedVideoAdsManager's. Main thread only.
class GachaAccelerationAdsManager final : public RewardedVideoAdsManager<GachaAccelerationAdsManager> {
public:
    static constexpr std::string_view ManagerTypeName = ManagerTypes::GachaAccelerationAdsManager;
    static constexpr const char* EventReportingName = "placementGachaAcceleration";

    GachaAccelerationAdsManager(::Corvalis::Install::IDependencyResolver& resolver, IAdProvider& provider,
                                std::unique_ptr<IAdsListener> listener);

    [[nodiscard]] GachaAccelerationVideoAdsStateResolver& StateResolver() noexcept { return *stateResolver_; }
    [[nodiscard]] GachaAccelerationAdsTokenResolver& TokenResolver() noexcept { return *tokenResolver_; }
    [[nodiscard]] GachaAccelerationRewardResolver& RewardResolver() noexcept { return rewardResolver_; }

private:
    void OnAdStateUpdated(bool success, const std::shared_ptr<ProgressiveAdsState>& state);
    void OnStateReceived(const GachaAccelerationRewardResolver::State& state);
    void OnRewardReceived();

    GachaAccelerationNetworkManager networkManager_;
    std::unique_ptr<GachaAccelerationVideoAdsStateResolver> stateResolver_;
    std::unique_ptr<GachaAccelerationAdsTokenResolver> tokenResolver_;
    GachaAccelerationRewardResolver& rewardResolver_;
    Platform::Subscription rewarded_;
    Platform::Subscription stateUpdated_;
    Platform::Subscription stateReceived_;
};

}  // namespace Orvex::ZQAdsImplementation
